/*
 * Runs the resource manager on small pictures written to a temporary folder and checks what it
 * caches, shares, remembers as failed and drops. CountingManager sits in front of the real
 * LoadImage and logs its calls, so an answer from the cache shows as an unchanged count. Files
 * writes the pictures and turns a short name into a full path. The caller owns each returned
 * bitmap, and whether it still holds one decides what trimming and purging may remove.
 */
#include "PngTestFiles.h"

#include "Wicker/Graphics/CGraphicResourcesManager.h"

#include "platform/gui/PixelBuffer.h"
#include "TempFolder.h"

#include <png.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Wicker::Graphics {
namespace {

/// Counts the decodes (scale-1 loads and SVG rasters) by key.
class CountingManager final : public CGraphicResourcesManager {
public:
  int decodes = 0;
  std::vector<std::string> loaded;

protected:
  // The base class comes back through this method when it needs the scale-1 picture for a scaled
  // copy, so one request can log two keys. Logging happens before the base call, which keeps the
  // outer request first in the list.
  ISharedBitmap* LoadImage(const ResourceKey& key, bool& hasAlpha) override {
    loaded.push_back(key.name + "@" + std::to_string(key.scale));
    // Other scales of a bitmap file are copies of the scale-1 picture and do not count. The length
    // test keeps size() - 4 from wrapping around on short names.
    if (key.scale == 1.0 || (key.name.size() > 4 && key.name.compare(key.name.size() - 4, 4, ".svg") == 0))
      ++decodes;
    return CGraphicResourcesManager::LoadImage(key, hasAlpha);
  }
};

// The folder member is declared last but is still constructed before the constructor body runs, so
// Write can use it there.
struct Files {
  Files() {
    // 4 x 2 pixels of three bytes make the 24 bytes, all of them 200: a light grey without alpha.
    Write("opaque.png", Testing::EncodePng({4, 2, PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::uint8_t>(24, 200)}));
    // In both rows the left pixel is opaque red and the right one has alpha 0.
    Write(
        "alpha.png",
        Testing::EncodePng(
            {2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {255, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0}}));
    // White at (0, 0) and (1, 1), black at the other two pixels.
    Write("mask.png", Testing::EncodePng({2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {255, 0, 0, 255}}));
    const std::string svg = "<svg width='6' height='4'><rect width='6' height='4' fill='#ffffff'/></svg>";
    // The stream is a temporary, so the file is closed when the statement ends. Both SVG files
    // hold the same text, which leaves the case of the name as their only difference.
    std::ofstream(folder.file("pic.svg")) << svg;
    std::ofstream(folder.file("PIC.SVG")) << svg;
  }
  void Write(const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder.file(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  std::string operator()(const char* name) const { return folder.file(name); }
  lmx::test::TempFolder folder;
};

TEST(GraphicResourcesManagerTest, DecodesOncePerNameAndScale) {
  Files files;
  CountingManager manager;
  // It starts as true, so the check for false below proves that the call wrote it.
  bool hasAlpha = true;
  std::unique_ptr<ISharedBitmap> first(manager.GetImage(files("opaque.png").c_str(), 1.0, &hasAlpha));
  std::unique_ptr<ISharedBitmap> second(manager.GetImage(files("opaque.png").c_str(), 1.0, nullptr));
  ASSERT_NE(first, nullptr);
  // Each call returns its own wrapper, while both wrappers share one pixel buffer.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->GetHandle(), second->GetHandle());
  EXPECT_FALSE(hasAlpha);
  EXPECT_EQ(manager.decodes, 1);
  std::unique_ptr<ISharedBitmap> twice(manager.GetImage(files("opaque.png").c_str(), 2.0, nullptr));
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->GetSize(), Core::C2DSize(8, 4));
  EXPECT_EQ(manager.decodes, 1) << "a scaled copy of the cached unscaled picture";
  // The scale-2 picture has its own pixels and adds nothing to this count.
  EXPECT_EQ(first->GetShareCount(), 3) << "two callers and the cache";
}

TEST(GraphicResourcesManagerTest, SvgIsRasterizedAtEachScaleButNotSvgInCapitals) {
  Files files;
  CountingManager manager;
  std::unique_ptr<ISharedBitmap> one(manager.GetImage(files("pic.svg").c_str(), 1.0, nullptr));
  std::unique_ptr<ISharedBitmap> two(manager.GetImage(files("pic.svg").c_str(), 2.0, nullptr));
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->GetSize(), Core::C2DSize(12, 8));
  EXPECT_EQ(manager.decodes, 2) << "both rasterized directly";
  // A fresh manager starts with an empty log and cache, so the exact list of loads can be
  // compared.
  CountingManager capitals;
  std::unique_ptr<ISharedBitmap> big(capitals.GetImage(files("PIC.SVG").c_str(), 2.0, nullptr));
  // ".SVG" is not ".svg": the scale-2 picture is a scaled copy of the scale-1
  // decode (a bitmap-file decode, which fails for SVG text, so null).
  EXPECT_EQ(capitals.loaded,
            (std::vector<std::string>{files("PIC.SVG") + "@2.000000", files("PIC.SVG") + "@1.000000"}));
  EXPECT_EQ(big, nullptr);
}

TEST(GraphicResourcesManagerTest, EmptyNamesAndFailuresAreRemembered) {
  Files files;
  CountingManager manager;
  // Null and empty names are answered with null before anything is stored, so the entry count
  // stays 0.
  EXPECT_EQ(manager.GetImage(nullptr, 1.0, nullptr), nullptr);
  EXPECT_EQ(manager.GetImage("", 1.0, nullptr), nullptr);
  EXPECT_EQ(manager.GetAlphaMask(nullptr, 1.0), nullptr);
  EXPECT_EQ(manager.GetMonochromeBitmap("", 1.0), nullptr);
  EXPECT_EQ(manager.GetEntryCount(), 0u);
  // The first call tries the file and stores the failure; the second is answered from that entry,
  // which leaves one decode for two calls.
  EXPECT_EQ(manager.GetImage(files("missing.png").c_str(), 1.0, nullptr), nullptr);
  EXPECT_EQ(manager.GetImage(files("missing.png").c_str(), 1.0, nullptr), nullptr);
  EXPECT_EQ(manager.decodes, 1);
  EXPECT_EQ(manager.GetAlphaMask(files("opaque.png").c_str(), 1.0), nullptr) << "no alpha";
  // Taken after the first mask request, so an equal count later means that the repeat added no
  // entry.
  const std::size_t entries = manager.GetEntryCount();
  EXPECT_EQ(manager.GetAlphaMask(files("opaque.png").c_str(), 1.0), nullptr);
  EXPECT_EQ(manager.GetEntryCount(), entries) << "the null was cached";
}

TEST(GraphicResourcesManagerTest, MasksAndMaskedImages) {
  Files files;
  CountingManager manager;
  std::unique_ptr<ISharedBitmap> alphaMask(manager.GetAlphaMask(files("alpha.png").c_str(), 1.0));
  ASSERT_NE(alphaMask, nullptr);
  EXPECT_EQ(alphaMask->GetBitsPerPixel(), 1);
  // Alpha 255 becomes white in the mask and alpha 0 becomes black.
  EXPECT_EQ(alphaMask->GetHandle()->getPixel(0, 0), (platform::gui::Rgb{255, 255, 255}));
  EXPECT_EQ(alphaMask->GetHandle()->getPixel(1, 0), (platform::gui::Rgb{}));
  std::unique_ptr<ISharedBitmap> mono(manager.GetMonochromeBitmap(files("opaque.png").c_str(), 1.0));
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(mono->GetBitsPerPixel(), 1);
  EXPECT_EQ(mono->GetHandle()->getPixel(1, 1), (platform::gui::Rgb{255, 255, 255})) << "grey 200 is light";
  bool hasAlpha = false;
  std::unique_ptr<ISharedBitmap> masked(
      manager.GetMaskedImage(files("opaque.png").c_str(), files("mask.png").c_str(), 1.0, &hasAlpha));
  ASSERT_NE(masked, nullptr);
  EXPECT_TRUE(hasAlpha);
  // Pixels take four bytes with alpha last, so bytes 3 and 7 are the alphas of (0, 0) and (1, 0),
  // taken from the white and the black mask pixel.
  EXPECT_EQ(masked->GetData()[3], 255);
  EXPECT_EQ(masked->GetData()[7], 0);
  // A missing mask gives the plain image and keeps no combined entry.
  const int before = manager.decodes;
  std::unique_ptr<ISharedBitmap> plain(
      manager.GetMaskedImage(files("opaque.png").c_str(), files("nomask.png").c_str(), 1.0, &hasAlpha));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(hasAlpha);
  std::unique_ptr<ISharedBitmap> again(
      manager.GetMaskedImage(files("opaque.png").c_str(), files("nomask.png").c_str(), 1.0, nullptr));
  // Both calls fall back to the cached plain picture and so share its buffer.
  EXPECT_EQ(again->GetHandle(), plain->GetHandle());
  EXPECT_EQ(manager.decodes, before + 1) << "only the missing mask was tried, once";
}

TEST(GraphicResourcesManagerTest, PurgeAndTrim) {
  Files files;
  CountingManager manager;
  std::unique_ptr<ISharedBitmap> held(manager.GetImage(files("opaque.png").c_str(), 1.0, nullptr));
  // Deleting the wrapper at once leaves the cache as the only holder, which makes this entry
  // removable.
  delete manager.GetImage(files("alpha.png").c_str(), 1.0, nullptr);
  EXPECT_EQ(manager.GetImage(files("missing.png").c_str(), 1.0, nullptr), nullptr);
  // Four bytes per pixel: 32 for the 4x2 picture and 16 for the 2x2 one. The remembered failure
  // adds no bytes.
  EXPECT_EQ(manager.GetCachedBytes(), 4 * 2 * 4 + 2 * 2 * 4);
  manager.SetCacheBudget(1000);
  manager.TrimCache();
  EXPECT_EQ(manager.GetEntryCount(), 3u) << "within the budget nothing goes";
  // Even a budget of 0 does not push out a picture that a caller still holds, so 32 bytes remain
  // cached.
  manager.SetCacheBudget(0);
  manager.TrimCache();
  EXPECT_EQ(manager.GetEntryCount(), 2u) << "the held picture and the remembered failure stay";
  EXPECT_EQ(manager.GetCachedBytes(), 4 * 2 * 4);
  held.reset();
  // With false, entries without an outside holder go but remembered failures stay; with true, the
  // failures go too.
  manager.PurgeCache(false);
  EXPECT_EQ(manager.GetEntryCount(), 1u);
  EXPECT_EQ(manager.GetCachedBytes(), 0);
  manager.PurgeCache(true);
  EXPECT_EQ(manager.GetEntryCount(), 0u);
}

// The generation moves exactly when an earlier answer may no longer be the
// one a repeat gets: entries leaving, or an answer the cache does not keep.
TEST(GraphicResourcesManagerTest, GenerationMovesWhenAnAnswerMayChange) {
  Files files;
  CountingManager manager;
  // Declared outside the table so that the picture from the first step stays held during all later
  // ones. The lambdas refer to it, the files and the manager by reference.
  std::unique_ptr<ISharedBitmap> held;
  // The steps share one manager and build on each other, so their order matters. The purge of
  // nothing unused, for example, expects no change only because the trim before it has already
  // removed what could go.
  const struct {
    const char* step;
    std::function<void()> run;
    bool moves;
  } steps[] = {
      {"a load", [&] { held.reset(manager.GetImage(files("opaque.png").c_str(), 1.0, nullptr)); }, false},
      {"a remembered failure", [&] { delete manager.GetImage(files("missing.png").c_str(), 1.0, nullptr); }, false},
      {"a kept masked image",
       [&] { delete manager.GetMaskedImage(files("alpha.png").c_str(), files("mask.png").c_str(), 1.0, nullptr); },
       false},
      {"a mask that fails",
       [&] { delete manager.GetMaskedImage(files("alpha.png").c_str(), files("nomask.png").c_str(), 1.0, nullptr); },
       true},
      {"a repeat of what is kept", [&] { delete manager.GetMonochromeBitmap(files("opaque.png").c_str(), 1.0); },
       false},
      {"a trim within the budget",
       [&] {
         manager.SetCacheBudget(1 << 20);
         manager.TrimCache();
       },
       false},
      {"a trim over the budget",
       [&] {
         // The unheld pictures leave here, and entries leaving is what moves the generation.
         manager.SetCacheBudget(0);
         manager.TrimCache();
       },
       true},
      {"a purge of nothing unused", [&] { manager.PurgeCache(false); }, false},
      {"a full purge", [&] { manager.PurgeCache(true); }, true},
      {"a full purge of nothing", [&] { manager.PurgeCache(true); }, false},
  };
  for (const auto& s : steps) {
    // Read anew before each step, so a step answers only for its own change. Only the fact of a
    // change is tested, not its amount.
    const std::uint64_t before = manager.GetCacheGeneration();
    s.run();
    EXPECT_EQ(manager.GetCacheGeneration() != before, s.moves) << s.step;
  }
}

TEST(GraphicResourcesManagerTest, HandlesOutliveAFullPurge) {
  Files files;
  auto manager = std::make_unique<CountingManager>();
  std::unique_ptr<ISharedBitmap> held(manager->GetImage(files("opaque.png").c_str(), 1.0, nullptr));
  manager->PurgeCache(true);
  manager.reset();
  EXPECT_EQ(held->GetSize(), Core::C2DSize(4, 2));
  // The purge and the end of the manager gave up the cache's share, so the caller is the last
  // holder and the pixels are still valid.
  EXPECT_EQ(held->GetShareCount(), 1);
}

TEST(GraphicResourcesManagerTest, KeysHashTheScaleExactly) {
  ResourceKeyHash hash;
  // 0.0 and -0.0 compare equal but differ in their bits, so hashing the raw bits would break the
  // rule that equal keys have equal hashes.
  EXPECT_EQ(hash({"a", 0.0}), hash({"a", -0.0}));
  EXPECT_NE(hash({"a", 1.0}), hash({"a", 2.0}));
  // Names are compared with their case, as the SVG test in capitals also relies on.
  EXPECT_FALSE((ResourceKey{"a", 1.0} == ResourceKey{"A", 1.0}));
}

} // namespace
} // namespace Wicker::Graphics
