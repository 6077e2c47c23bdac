#pragma once

// What an image element's attributes come to — its mask switches, its
// "image_scaling" and the files it names (the image, its transparency mask
// and its mouse mask, as the preprocessor's file lookups find them) — kept
// for one parse. A skin names the same pictures over and over (every knob
// of a strip, every state of a button), and each lookup builds candidate
// paths, normalises them and asks the existence cache; the answers are the
// same for the same attribute values as long as the parser's root and
// allowed folders stay, which its file lookup serial tells.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/Graphics/CGraphicResourcesManager.h"

namespace Wicker::AppEngine {

class CSkinParser;

class CImagePathCache {
public:
  /// Which companions are looked for (bits of SLookup::options).
  enum EOption : unsigned {
    kMask = 1,          // the transparency mask
    kMaskEvenIfPng = 2, // a ".png" or ".svg" image looks for one too
    kMouseMask = 4,     // the mouse mask file
  };

  /// What an element's attributes come to; a flag false means no path.
  struct SLookup {
    /// From the switches, each counting only when exactly "true" (or, for
    /// kMaskEvenIfPng, "ignore_mask_file" exactly "false"):
    /// "ignore_mask_files" clears all, "ignore_mask_file" kMask,
    /// "ignore_mouse_mask_file" kMouseMask.
    unsigned options = 0;
    /// "image_scaling"; 1 when it is not a finite number above 0.
    double imageScaling = 1.0;
    std::string image;
    std::string mask;
    std::string mouseMask;
    bool hasImage = false;
    bool hasMask = false;
    bool hasMouseMask = false;
    /// What the image reader last loaded for these files: the pictures,
    /// the manager, scale and manager generation they were loaded with,
    /// and the transparency. Its own sharers, shared again for a repeat
    /// while the generation stays (the manager would answer the same
    /// bitmaps); they go with the entry, so for one parse at most. Kept
    /// entries only.
    struct SLoaded {
      const Graphics::IGraphicResourcesManager* resources = nullptr;
      std::uint64_t generation = 0;
      double scale = 0.0;
      int transparency = 0;
      std::unique_ptr<Graphics::ISharedBitmap> image;
      std::unique_ptr<Graphics::ISharedBitmap> mouseMask;
    };
    std::unique_ptr<SLoaded> loaded;
  };

  /// Entries kept at most: a skin of more distinct pictures starts over.
  static constexpr std::size_t kMaxEntries = 4096;

  /// The element's switches and scaling, and the paths of the attribute
  /// named by parts: the image as CSkinParser::FindFileAttribute finds it;
  /// when it is not empty, the mask (with kMask; a ".png" or ".svg" image,
  /// compared exactly, only with kMaskEvenIfPng) as
  /// FindFileAttributeWithSuffix with "_mask" finds it, and the mouse mask
  /// (with kMouseMask) with "_mouse", "_mask". The answer is the one kept
  /// for the same parts and the same values of the attributes it depends on
  /// since the parser's file lookup serial last changed, else looked up and
  /// kept. Valid until the next call; its `loaded` is the caller's to fill
  /// (an answer that is not kept has none and keeps none).
  SLookup& Find(CSkinParser& parser, const Containers::IConstNamedAttributes& attributes,
                const std::vector<const char*>& parts);
  /// True when the answer of the last Find is a kept one.
  bool LastFoundKept() const { return mLastKept; }
  /// The same answer, looked up every time.
  static SLookup Lookup(CSkinParser& parser, const Containers::IConstNamedAttributes& attributes,
                        const std::vector<const char*>& parts);

  std::size_t GetSize() const { return mEntries.size(); }

private:
  /// The key of the call in mKey: the parts, then the attributes the answer
  /// depends on with their values. False when the call is not to be kept
  /// (no parts, or names or attributes beyond what a key holds).
  bool BuildKey(const Containers::IConstNamedAttributes& attributes, const std::vector<const char*>& parts);

  /// The entry of mKey, or null.
  SLookup* FindEntry(std::uint64_t hash);
  SLookup& AddEntry(std::uint64_t hash, SLookup lookup);
  void Clear();

  struct SEntry {
    std::uint64_t hash;
    std::string key;
    SLookup lookup;
  };
  // Open addressing over a power-of-two table of entry numbers + 1 (0:
  // free), at most half full: a kept answer costs one hash of the key and,
  // mostly, one comparison.
  std::vector<SEntry> mEntries;
  std::vector<std::uint32_t> mSlots;
  std::uint64_t mSerial = 0;
  bool mSerialKnown = false;
  bool mLastKept = false;
  // Reused between calls, so that a kept answer costs no allocation.
  std::string mKey;
  SLookup mUncached;
};

} // namespace Wicker::AppEngine
