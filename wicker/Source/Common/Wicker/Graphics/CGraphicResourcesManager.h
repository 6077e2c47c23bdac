#pragma once
// The cache of skin pictures: each file is decoded once per scale and shared;
// plain images, images masked by a second picture, alpha masks and one-bit
// hit masks. Failures are remembered (null entries) until a full purge.
// Every operation holds the manager's recursive lock, loaders included.
#include "Wicker/Core/ILock.h"
#include "Wicker/Graphics/IBitmap.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Wicker::Graphics {

class IGraphicResourcesManager : public virtual Core::ILock {
public:
  /// Every result is a new handle owned by the caller, or null; a null or
  /// empty name gives null and leaves the cache alone.
  virtual ISharedBitmap* GetMonochromeBitmap(const char* name, double scale) = 0;
  /// Null for an image without alpha.
  virtual ISharedBitmap* GetAlphaMask(const char* name, double scale) = 0;
  virtual ISharedBitmap* GetImage(const char* name, double scale, bool* hasAlpha) = 0;
  /// The image with its alpha taken from maskName's brightness; the plain
  /// image when maskName is null, empty or fails.
  virtual ISharedBitmap* GetMaskedImage(const char* name, const char* maskName, double scale, bool* hasAlpha) = 0;
  /// all: every entry; else the entries only the cache holds (failures stay).
  virtual void PurgeCache(bool all) = 0;
  /// The unused entries, when the cache holds more than the budget.
  virtual void TrimCache() = 0;
  virtual void SetCacheBudget(std::int64_t bytes) = 0;
  /// Changes whenever an answer may no longer be the one given before: an
  /// entry left the cache, or an answer was given without being kept (a
  /// masked image whose mask failed). While it stays, every call repeated
  /// with the same arguments answers a sharer of the same bitmap, so a
  /// caller may keep its answers and share them again (under the lock).
  virtual std::uint64_t GetCacheGeneration() const = 0;
};

/// Name and scale; the scale compared exactly (-0.0 as 0.0).
struct ResourceKey {
  std::string name;
  double scale = 1.0;
  friend bool operator==(const ResourceKey& a, const ResourceKey& b) { return a.name == b.name && a.scale == b.scale; }
};

struct ResourceKeyHash {
  std::size_t operator()(const ResourceKey& key) const;
};

class CGraphicResourcesManagerBase : public virtual IGraphicResourcesManager {
public:
  CGraphicResourcesManagerBase() = default;
  CGraphicResourcesManagerBase(const CGraphicResourcesManagerBase&) = delete;
  CGraphicResourcesManagerBase& operator=(const CGraphicResourcesManagerBase&) = delete;
  ~CGraphicResourcesManagerBase() override;

  void Lock() override { mSection.lock(); }
  void Unlock() override { mSection.unlock(); }

  ISharedBitmap* GetMonochromeBitmap(const char* name, double scale) override;
  ISharedBitmap* GetAlphaMask(const char* name, double scale) override;
  ISharedBitmap* GetImage(const char* name, double scale, bool* hasAlpha) override;
  ISharedBitmap* GetMaskedImage(const char* name, const char* maskName, double scale, bool* hasAlpha) override;
  void PurgeCache(bool all) override;
  void TrimCache() override;
  void SetCacheBudget(std::int64_t bytes) override { mBudget = bytes; }
  std::uint64_t GetCacheGeneration() const override { return mGeneration.load(std::memory_order_acquire); }

  std::int64_t GetCachedBytes() const { return mImageBytes + mBitmapBytes; }
  std::size_t GetEntryCount() const { return mImages.size() + mBitmaps.size(); }

protected:
  virtual ISharedBitmap* LoadMonochromeBitmap(const ResourceKey& key) = 0;
  virtual ISharedBitmap* LoadAlphaMask(const ResourceKey& key) = 0;
  virtual ISharedBitmap* LoadImage(const ResourceKey& key, bool& hasAlpha) = 0;
  virtual ISharedBitmap* LoadMaskedImage(const char* name, const char* maskName, bool& maskFailed, double scale,
                                         bool& hasAlpha) = 0;

private:
  struct Entry {
    ISharedBitmap* bitmap = nullptr; // the cache's own handle; null remembers a failure
    bool hasAlpha = false;
  };
  using Map = std::unordered_map<ResourceKey, Entry, ResourceKeyHash>;
  /// Through the virtual lock, so that a manager's own locking is the one taken.
  struct Guard {
    explicit Guard(Core::ILock& lock) : mLock(lock) { mLock.Lock(); }
    ~Guard() { mLock.Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Core::ILock& mLock;
  };

  ISharedBitmap* FromBitmaps(ResourceKey key, bool alphaMask);
  /// True when an entry went.
  static bool Purge(Map& map, std::int64_t& bytes, bool all);
  void NextGeneration() { mGeneration.fetch_add(1, std::memory_order_acq_rel); }
  static std::int64_t SizeOf(const ISharedBitmap* bitmap);

  Map mBitmaps;
  Map mImages;
  std::int64_t mImageBytes = 0;
  std::int64_t mBitmapBytes = 0;
  std::int64_t mBudget = 0;
  // Read without the lock by callers that only compare it; changed under it.
  // Each manager starts far from every other, so that a manager made where
  // another was never answers a generation kept from that one.
  std::atomic<std::uint64_t> mGeneration{FirstGeneration()};
  static std::uint64_t FirstGeneration();
  std::recursive_mutex mSection;
};

/// Decodes files: ".png" by the PNG loader, ".svg" rasterized at the scale
/// (the test is case-sensitive), anything else as a bitmap file; other
/// scales of raster pictures are scaled copies of the cached unscaled one.
class CGraphicResourcesManager : public CGraphicResourcesManagerBase {
protected:
  ISharedBitmap* LoadMonochromeBitmap(const ResourceKey& key) override;
  ISharedBitmap* LoadAlphaMask(const ResourceKey& key) override;
  ISharedBitmap* LoadImage(const ResourceKey& key, bool& hasAlpha) override;
  ISharedBitmap* LoadMaskedImage(const char* name, const char* maskName, bool& maskFailed, double scale,
                                 bool& hasAlpha) override;
};

/// The picture file at scale 1: PNG, SVG or bitmap file by extension.
HBITMAP LoadImageFile(const char* path, bool* hasAlpha);

} // namespace Wicker::Graphics
