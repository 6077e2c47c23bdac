/*
 * Loads pictures by name and scale, derives 1-bit bitmaps, alpha masks and masked images from
 * them, and caches the results. The getters look in one of two maps, call a loader on a miss, keep
 * one share and hand another to the caller. The loaders call back into GetImage, so source
 * pictures are cached as well and the guard must allow re-entry on the same thread. Byte totals
 * follow insertions and removals, and the generation moves on when a purge removes something.
 */
#include "Wicker/Graphics/CGraphicResourcesManager.h"

#include "Wicker/Graphics/BitmapHelpers.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/DrawUtilities.h"
#include "Wicker/Graphics/PngLoader.h"
#include "Wicker/Graphics/SVGDrawing.h"

#include "platform/gui/PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Wicker::Graphics {

namespace {

std::uint64_t Fnv1a(const void* bytes, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= static_cast<const unsigned char*>(bytes)[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// The dot is part of the result: "skin/a.png" gives ".png", and a name without a dot gives an
// empty string.
std::string Extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

/// A copy of bitmap scaled by factor (bilinear), or null.
ISharedBitmap* ScaledCopy(ISharedBitmap& bitmap, double factor) {
  return CreateScaledBitmap(bitmap, factor);
}

} // namespace

std::size_t ResourceKeyHash::operator()(const ResourceKey& key) const {
  const std::uint64_t h = Fnv1a(key.name.data(), key.name.size());
  // The two zeros compare equal but differ in their bytes, and keys that are equal must hash
  // alike.
  const double scale = key.scale == 0 ? 0.0 : key.scale; // -0.0 as 0.0
  const std::uint64_t s = Fnv1a(&scale, sizeof scale);
  return std::size_t(h ^ (s + 0x9E3779B9ull + (h << 6) + (h >> 2)));
}

// Each call reserves a range of 2^32 numbers: the first gets 1, the second 4294967297. Ranges stay
// apart as long as none is used up. Relaxed order is enough, as the counter guards no other data.
std::uint64_t CGraphicResourcesManagerBase::FirstGeneration() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(std::uint64_t(1) << 32, std::memory_order_relaxed);
}

CGraphicResourcesManagerBase::~CGraphicResourcesManagerBase() {
  Purge(mImages, mImageBytes, true);
  Purge(mBitmaps, mBitmapBytes, true);
}

std::int64_t CGraphicResourcesManagerBase::SizeOf(const ISharedBitmap* bitmap) {
  if (bitmap == nullptr)
    return 0;
  const Core::C2DSize size = bitmap->GetSize();
  // The first factor is widened to 64 bits so that the product does not overflow an int: 20000 by
  // 20000 at 32 bits is 12,800,000,000 before the division. Row padding is not counted.
  return std::int64_t(size.GetWidth()) * size.GetHeight() * bitmap->GetBitsPerPixel() / 8;
}

ISharedBitmap* CGraphicResourcesManagerBase::FromBitmaps(ResourceKey key, bool alphaMask) {
  Guard guard(*this);
  if (key.name.empty())
    return nullptr;
  if (alphaMask)
    key.name += ":alpha";
  if (auto found = mBitmaps.find(key); found != mBitmaps.end())
    return found->second.bitmap != nullptr ? found->second.bitmap->Share() : nullptr;
  // Cuts the six characters of ":alpha" off again, since the loader needs the real name: the entry
  // "a.png:alpha" is loaded from "a.png".
  ResourceKey loadKey{alphaMask ? key.name.substr(0, key.name.size() - 6) : key.name, key.scale};
  ISharedBitmap* loaded = alphaMask ? LoadAlphaMask(loadKey) : LoadMonochromeBitmap(loadKey);
  // The cache keeps its own share and the caller gets the loaded object. A failure is stored as
  // null, so later requests answer null without loading again until a full purge.
  Entry entry{loaded != nullptr ? loaded->Share() : nullptr, false};
  mBitmapBytes += SizeOf(entry.bitmap);
  mBitmaps.emplace(std::move(key), entry);
  return loaded;
}

ISharedBitmap* CGraphicResourcesManagerBase::GetMonochromeBitmap(const char* name, double scale) {
  return FromBitmaps({name != nullptr ? name : "", scale}, false);
}

ISharedBitmap* CGraphicResourcesManagerBase::GetAlphaMask(const char* name, double scale) {
  return FromBitmaps({name != nullptr ? name : "", scale}, true);
}

// Writes hasAlpha only when a bitmap is returned, so a caller that reads it after a failure must
// set it beforehand.
ISharedBitmap* CGraphicResourcesManagerBase::GetImage(const char* name, double scale, bool* hasAlpha) {
  Guard guard(*this);
  ResourceKey key{name != nullptr ? name : "", scale};
  if (key.name.empty())
    return nullptr;
  if (auto found = mImages.find(key); found != mImages.end()) {
    if (found->second.bitmap == nullptr)
      return nullptr;
    if (hasAlpha != nullptr)
      *hasAlpha = found->second.hasAlpha;
    return found->second.bitmap->Share();
  }
  bool alpha = false;
  ISharedBitmap* loaded = LoadImage(key, alpha);
  Entry entry{loaded != nullptr ? loaded->Share() : nullptr, alpha};
  mImageBytes += SizeOf(entry.bitmap);
  mImages.emplace(std::move(key), entry);
  if (loaded != nullptr && hasAlpha != nullptr)
    *hasAlpha = alpha;
  return loaded;
}

ISharedBitmap* CGraphicResourcesManagerBase::GetMaskedImage(const char* name, const char* maskName, double scale,
                                                            bool* hasAlpha) {
  if (maskName == nullptr || *maskName == '\0')
    return GetImage(name, scale, hasAlpha);
  Guard guard(*this);
  ResourceKey key{name != nullptr ? name : "", scale};
  if (key.name.empty())
    return nullptr;
  // Keeps the combination apart from the plain picture in the same map: "a.png" with "m.png" is
  // stored as "a.png<+>m.png".
  key.name += std::string("<+>") + maskName;
  if (auto found = mImages.find(key); found != mImages.end()) {
    if (found->second.bitmap == nullptr)
      return nullptr;
    if (hasAlpha != nullptr)
      *hasAlpha = found->second.hasAlpha;
    return found->second.bitmap->Share();
  }
  bool maskFailed = false;
  bool alpha = false;
  ISharedBitmap* loaded = LoadMaskedImage(name, maskName, maskFailed, scale, alpha);
  if (!maskFailed) {
    Entry entry{loaded != nullptr ? loaded->Share() : nullptr, alpha};
    mImageBytes += SizeOf(entry.bitmap);
    mImages.emplace(std::move(key), entry);
  } else {
    // Asked again, the mask is tried again: this answer is not for keeping.
    NextGeneration();
  }
  if (loaded != nullptr && hasAlpha != nullptr)
    *hasAlpha = alpha;
  return loaded;
}

bool CGraphicResourcesManagerBase::Purge(Map& map, std::int64_t& bytes, bool all) {
  bool removed = false;
  for (auto it = map.begin(); it != map.end();) {
    ISharedBitmap* bitmap = it->second.bitmap;
    // A share count of 1 means that the cache alone still holds the bitmap. Null entries survive a
    // partial purge, so known failures stay known.
    if (all || (bitmap != nullptr && bitmap->GetShareCount() == 1)) {
      bytes -= SizeOf(bitmap);
      delete bitmap;
      it = map.erase(it);
      removed = true;
    } else {
      ++it;
    }
  }
  if (all)
    bytes = 0;
  return removed;
}

void CGraphicResourcesManagerBase::PurgeCache(bool all) {
  Guard guard(*this);
  const bool images = Purge(mImages, mImageBytes, all);
  // The purge stands left of the || so that it always runs; with images first, a removal there
  // would skip the second map.
  if (Purge(mBitmaps, mBitmapBytes, all) || images)
    NextGeneration();
}

void CGraphicResourcesManagerBase::TrimCache() {
  Guard guard(*this);
  if (mBitmapBytes + mImageBytes <= mBudget)
    return;
  // Drops each bitmap that only the cache holds, not just enough to get under the budget. Those in
  // use stay, even if the total remains above it.
  const bool images = Purge(mImages, mImageBytes, false);
  if (Purge(mBitmaps, mBitmapBytes, false) || images)
    NextGeneration();
}

// --- the file loaders -----------------------------------------------------------------------

HBITMAP LoadImageFile(const char* path, bool* hasAlpha) {
  if (path == nullptr || *path == '\0')
    return nullptr;
  const std::string extension = Extension(path);
  if (extension == ".png")
    return LoadPngFile(path, hasAlpha);
  if (extension == ".svg")
    return RasterizeSVGFile(path, 1.0, hasAlpha);
  return LoadBitmapFile(path, hasAlpha);
}

ISharedBitmap* CGraphicResourcesManager::LoadImage(const ResourceKey& key, bool& hasAlpha) {
  hasAlpha = false;
  // Full size comes straight from the file. This also ends the recursion, because the GetImage
  // calls below ask for scale 1.0.
  if (key.scale == 1.0) {
    HBITMAP bitmap = LoadImageFile(key.name.c_str(), &hasAlpha);
    return bitmap != nullptr ? new CSharedBitmap(bitmap) : nullptr;
  }
  if (Extension(key.name) == ".svg") {
    HBITMAP bitmap = RasterizeSVGFile(key.name.c_str(), key.scale, &hasAlpha);
    return bitmap != nullptr ? new CSharedBitmap(bitmap) : nullptr;
  }
  // A scale the picture cannot be drawn at (0, negative, not a number) is 1.
  if (!(key.scale > 0) || !std::isfinite(key.scale))
    return GetImage(key.name.c_str(), 1.0, &hasAlpha);
  // Leaves the full-size picture in the cache too, so another scale needs no second file read. The
  // pointer frees this function's share only.
  std::unique_ptr<ISharedBitmap> unscaled(GetImage(key.name.c_str(), 1.0, &hasAlpha));
  return unscaled != nullptr ? ScaledCopy(*unscaled, key.scale) : nullptr;
}

ISharedBitmap* CGraphicResourcesManager::LoadMonochromeBitmap(const ResourceKey& key) {
  std::unique_ptr<ISharedBitmap> image(GetImage(key.name.c_str(), key.scale, nullptr));
  if (image == nullptr)
    return nullptr;
  auto mono = std::make_unique<CDIBBitmap>(image->GetSize(), 1);
  std::unique_ptr<IDrawSurface> surface(mono->CreateDrawSurface(nullptr));
  if (surface == nullptr)
    return nullptr;
  DrawBitmap(*surface, image.get(), {0, 0}, {0, 0}, image->GetSize());
  surface.reset(); // the 1-bit pixels come from the shadow when it goes
  return mono.release();
}

ISharedBitmap* CGraphicResourcesManager::LoadAlphaMask(const ResourceKey& key) {
  bool hasAlpha = false;
  std::unique_ptr<ISharedBitmap> image(GetImage(key.name.c_str(), key.scale, &hasAlpha));
  if (image == nullptr || !hasAlpha || image->GetBitsPerPixel() != 32)
    return nullptr;
  const Core::C2DSize size = image->GetSize();
  auto mask = std::make_unique<CDIBBitmap>(size, 1);
  HBITMAP bits = mask->GetHandle();
  if (bits == nullptr)
    return nullptr;
  const std::uint8_t* pixels = image->GetData();
  for (int y = 0; y < size.GetHeight(); ++y)
    for (int x = 0; x < size.GetWidth(); ++x) {
      // Rows of 32-bit pixels need no padding, so the width alone gives the offset. With width 10,
      // x 3 and y 2 it is (20 + 3) * 4 + 3 = 95, the pixel's fourth byte, its alpha. An alpha of
      // 128 sets white, 127 the default colour.
      const std::uint8_t a = pixels[(std::size_t(y) * size.GetWidth() + x) * 4 + 3];
      bits->setPixel(x, y, a >= 128 ? platform::gui::Rgb{255, 255, 255} : platform::gui::Rgb{});
    }
  return mask.release();
}

ISharedBitmap* CGraphicResourcesManager::LoadMaskedImage(const char* name, const char* maskName, bool& maskFailed,
                                                         double scale, bool& hasAlpha) {
  maskFailed = false;
  bool imageAlpha = false;
  std::unique_ptr<ISharedBitmap> image(GetImage(name, scale, &imageAlpha));
  if (image == nullptr)
    return nullptr;
  std::unique_ptr<ISharedBitmap> mask(GetImage(maskName, scale, nullptr));
  if (mask == nullptr) {
    // The plain image goes back with its own alpha flag, and maskFailed keeps the caller from
    // storing it under the combined key.
    maskFailed = true;
    hasAlpha = imageAlpha;
    return image.release();
  }
  // The mask's brightness becomes alpha; colours are premultiplied by it.
  std::unique_ptr<ISharedBitmap> combined(CreateMaskedBitmap(*image, *mask));
  if (combined == nullptr)
    return nullptr;
  hasAlpha = true;
  return combined.release();
}

} // namespace Wicker::Graphics
