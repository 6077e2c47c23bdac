#include "Wicker/Graphics/CairoBridge.h"

#include "Wicker/Graphics/CCairoBitmap.h"
#include "Wicker/Graphics/IBitmap.h"

#include "platform/gui/BmpFile.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/PaintContext.h"
#include "platform/gui/PixelBuffer.h"
#include "platform/gui/Region.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace Wicker::Graphics {

namespace {

// Only the keys' addresses matter.
const cairo_user_data_key_t kAttachedDCKey{};
const cairo_user_data_key_t kKeeperKey{};
const cairo_user_data_key_t kShadowKey{};

/// The 32-bit pixels a shadow surface draws on, and the bitmap they go back to.
struct Shadow {
  platform::gui::PixelBuffer target; // shares the bitmap's pixels
  std::vector<std::uint32_t> pixels;

  void CopyBack() { target.fromArgb32(pixels.data(), target.width() * 4); }
};

void DestroyShadow(void* data) {
  // The surface is finished here: cairo has written everything it drew.
  auto* shadow = static_cast<Shadow*>(data);
  shadow->CopyBack();
  delete shadow;
}

template <class T> void DeleteKeeper(void* data) {
  delete static_cast<T*>(data);
}

/// Destroys a surface in an error state; the survivors are returned.
cairo_surface_t* Checked(cairo_surface_t* surface) {
  if (surface != nullptr && cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

cairo_surface_t* InPlaceSurface(const platform::gui::PixelBuffer& pixels) {
  cairo_surface_t* surface = Checked(cairo_image_surface_create_for_data(
      pixels.data(), CAIRO_FORMAT_ARGB32, pixels.width(), pixels.height(), pixels.strideBytes()));
  if (surface == nullptr)
    return nullptr;
  // The surface keeps the pixels alive even if the bitmap goes first.
  auto* keeper = new platform::gui::PixelBuffer(pixels);
  if (cairo_surface_set_user_data(surface, &kKeeperKey, keeper, &DeleteKeeper<platform::gui::PixelBuffer>) !=
      CAIRO_STATUS_SUCCESS) {
    delete keeper;
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

cairo_surface_t* ShadowSurface(const platform::gui::PixelBuffer& pixels) {
  auto* shadow = new Shadow{pixels, std::vector<std::uint32_t>(std::size_t(pixels.width()) * pixels.height())};
  pixels.toArgb32(shadow->pixels.data(), pixels.width() * 4);
  cairo_surface_t* surface = Checked(
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(shadow->pixels.data()), CAIRO_FORMAT_ARGB32,
                                          pixels.width(), pixels.height(), pixels.width() * 4));
  if (surface == nullptr) {
    delete shadow;
    return nullptr;
  }
  if (cairo_surface_set_user_data(surface, &kShadowKey, shadow, &DestroyShadow) != CAIRO_STATUS_SUCCESS) {
    delete shadow;
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

/// The image surfaces last made over paint targets, kept for the next
/// context over the same pixels: a paint makes one context per widget
/// drawn, over a few targets (the root's back buffer, the buffered widgets'
/// own pixels). A kept surface is handed out again only while no context
/// uses it (the cache holds its only reference), so that a context made
/// while another draws on the same pixels gets its own surface and device
/// context (GetCairoSurfaceDC stays right for nested drawing).
class CKeptTargetSurfaces {
public:
  CKeptTargetSurfaces() = default;
  CKeptTargetSurfaces(const CKeptTargetSurfaces&) = delete;
  CKeptTargetSurfaces& operator=(const CKeptTargetSurfaces&) = delete;
  ~CKeptTargetSurfaces() {
    for (SKept& kept : mKept)
      Drop(kept);
  }

  /// A new reference on a surface over target, or null.
  cairo_surface_t* Take(const platform::gui::SharedImage& target) {
    // A surface whose pixels nobody but itself holds keeps them no longer.
    for (SKept& kept : mKept)
      if (kept.surface != nullptr && KeeperOf(kept.surface)->isSoleOwner())
        Drop(kept);
    SKept* free = nullptr;
    for (SKept& kept : mKept) {
      if (kept.surface == nullptr) {
        if (free == nullptr)
          free = &kept;
        continue;
      }
      if (kept.data != target.data() || kept.width != target.width() || kept.height != target.height() ||
          kept.stride != target.strideBytes() || cairo_surface_get_reference_count(kept.surface) != 1)
        continue;
      double x = 0, y = 0, sx = 1, sy = 1;
      cairo_surface_get_device_offset(kept.surface, &x, &y);
      cairo_surface_get_device_scale(kept.surface, &sx, &sy);
      if (x != 0 || y != 0 || sx != 1 || sy != 1 || cairo_surface_status(kept.surface) != CAIRO_STATUS_SUCCESS) {
        Drop(kept);
        free = free != nullptr ? free : &kept;
        continue;
      }
      // The pixels changed by other means since (copies, other surfaces).
      cairo_surface_mark_dirty(kept.surface);
      return cairo_surface_reference(kept.surface);
    }
    cairo_surface_t* surface = Make(target);
    if (surface == nullptr)
      return nullptr;
    SKept& slot = free != nullptr ? *free : mKept[mNext++ % std::size(mKept)];
    Drop(slot);
    slot = {cairo_surface_reference(surface), target.data(), target.width(), target.height(), target.strideBytes()};
    return surface;
  }

private:
  struct SKept {
    cairo_surface_t* surface = nullptr;
    const std::uint32_t* data = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t stride = 0;
  };

  static platform::gui::SharedImage* KeeperOf(cairo_surface_t* surface) {
    return static_cast<platform::gui::SharedImage*>(cairo_surface_get_user_data(surface, &kKeeperKey));
  }
  static void Drop(SKept& kept) {
    if (kept.surface != nullptr)
      cairo_surface_destroy(kept.surface);
    kept = {};
  }
  static cairo_surface_t* Make(const platform::gui::SharedImage& target) {
    cairo_surface_t* surface = Checked(
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.data()), CAIRO_FORMAT_ARGB32,
                                            target.width(), target.height(), target.strideBytes()));
    if (surface == nullptr)
      return nullptr;
    auto* keeper = new platform::gui::SharedImage(target);
    if (cairo_surface_set_user_data(surface, &kKeeperKey, keeper, &DeleteKeeper<platform::gui::SharedImage>) !=
        CAIRO_STATUS_SUCCESS) {
      delete keeper;
      cairo_surface_destroy(surface);
      return nullptr;
    }
    return surface;
  }

  SKept mKept[4];
  std::size_t mNext = 0;
};

std::int32_t RoundHalfAway(double v) {
  return std::int32_t(v >= 0 ? v + 0.5 : v - 0.5);
}

} // namespace

cairo_t* CreateCairoContextForDC(HDC dc) {
  if (dc == nullptr || dc->target().isEmpty())
    return nullptr;
  // Paints happen on the UI thread; each thread keeps its own surfaces.
  thread_local CKeptTargetSurfaces kept;
  cairo_surface_t* surface = kept.Take(dc->target());
  if (surface == nullptr)
    return nullptr;
  AttachDC(surface, dc);
  cairo_t* cr = cairo_create(surface);
  cairo_surface_destroy(surface);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    return nullptr;
  }
  // The origin moves from the paint context into the cairo matrix.
  const std::int32_t originX = dc->originX();
  const std::int32_t originY = dc->originY();
  dc->translate(-originX, -originY);
  ClipCairoToRegion(dc->clip(), cr);
  cairo_translate(cr, originX, originY);
  return cr;
}

cairo_surface_t* CreateCairoSurfaceForHandle(HBITMAP bitmap) {
  if (bitmap == nullptr || bitmap->isEmpty())
    return nullptr;
  if (bitmap->bitsPerPixel() == 32 && bitmap->rowOrder() == platform::gui::RowOrder::TopDown)
    return InPlaceSurface(*bitmap);
  return ShadowSurface(*bitmap);
}

cairo_surface_t* CreateCairoSurfaceForBitmap(IBitmap& bitmap) {
  if (auto* cairoBitmap = dynamic_cast<CCairoBitmap*>(&bitmap)) {
    cairo_surface_t* surface = cairoBitmap->GetSurface();
    return surface != nullptr ? cairo_surface_reference(surface) : nullptr;
  }
  return CreateCairoSurfaceForHandle(bitmap.GetHandle());
}

void FlushCairoShadow(cairo_surface_t* surface) {
  if (surface == nullptr)
    return;
  if (auto* shadow = static_cast<Shadow*>(cairo_surface_get_user_data(surface, &kShadowKey))) {
    cairo_surface_flush(surface);
    shadow->CopyBack();
  }
}

bool IsCairoShadow(cairo_surface_t* surface) {
  return surface != nullptr && cairo_surface_get_user_data(surface, &kShadowKey) != nullptr;
}

IBitmap* CreateBitmapForCairoContext(cairo_t* context) {
  return context != nullptr ? CreateBitmapForCairoSurface(cairo_get_target(context)) : nullptr;
}

IBitmap* CreateBitmapForCairoSurface(cairo_surface_t* surface) {
  if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
    return nullptr;
  return new CCairoBitmap(surface);
}

HDC GetCairoContextDC(cairo_t* context) {
  return context != nullptr ? GetCairoSurfaceDC(cairo_get_target(context)) : nullptr;
}

HDC GetCairoSurfaceDC(cairo_surface_t* surface) {
  if (surface == nullptr)
    return nullptr;
  return static_cast<HDC>(cairo_surface_get_user_data(surface, &kAttachedDCKey));
}

void AttachDC(cairo_surface_t* surface, HDC dc) {
  if (surface != nullptr)
    cairo_surface_set_user_data(surface, &kAttachedDCKey, dc, nullptr);
}

void ClipCairoToRegion(const platform::gui::Region& region, cairo_t* context) {
  if (context == nullptr)
    return;
  cairo_new_path(context);
  // An empty clip region means nothing is visible (a paint context always
  // has one), so it clips to nothing rather than leaving cairo unclipped.
  region.forEachRect(
      [&](const platform::gui::Rect& r) { cairo_rectangle(context, r.left, r.top, r.width(), r.height()); });
  cairo_clip(context);
}

std::optional<platform::gui::Region> RegionFromCairoClip(cairo_t* context) {
  if (context == nullptr)
    return std::nullopt;
  std::vector<cairo_rectangle_t> rects;
  cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(context);
  if (list != nullptr && list->status == CAIRO_STATUS_SUCCESS) {
    rects.assign(list->rectangles, list->rectangles + list->num_rectangles);
  } else {
    // Extents in device space: a rotated clip gives its device bounding box.
    double x1, y1, x2, y2;
    cairo_save(context);
    cairo_identity_matrix(context);
    cairo_clip_extents(context, &x1, &y1, &x2, &y2);
    cairo_restore(context);
    if (x2 - x1 != 0 && y2 - y1 != 0)
      rects.push_back({x1, y1, x2 - x1, y2 - y1});
  }
  if (list != nullptr)
    cairo_rectangle_list_destroy(list);
  if (rects.empty())
    return std::nullopt;
  platform::gui::Region region;
  for (const cairo_rectangle_t& r : rects)
    region.unite(platform::gui::Rect{RoundHalfAway(r.x), RoundHalfAway(r.y), RoundHalfAway(r.x + r.width),
                                     RoundHalfAway(r.y + r.height)});
  return region;
}

void ApplyCairoClipToDC(cairo_t* context, HDC dc) {
  if (context == nullptr || dc == nullptr)
    return;
  std::optional<platform::gui::Region> wanted = RegionFromCairoClip(context);
  if (!wanted)
    return;
  // Device pixels of the context are target pixels; the paint context takes
  // rectangles in its window coordinates.
  const std::int32_t ox = dc->originX();
  const std::int32_t oy = dc->originY();
  const platform::gui::Rect bounds = wanted->bounds();
  dc->clipTo(bounds.offsetBy(-ox, -oy));
  platform::gui::Region rest(bounds);
  rest.subtract(*wanted);
  for (const platform::gui::Rect& r : rest.rects())
    dc->excludeClip(r.offsetBy(-ox, -oy));
}

void ApplyCairoOriginToDC(cairo_t* context, HDC dc) {
  if (context == nullptr || dc == nullptr)
    return;
  cairo_matrix_t m;
  cairo_get_matrix(context, &m);
  dc->translate(RoundHalfAway(m.x0), RoundHalfAway(m.y0));
}

HBITMAP CreateDIBSectionBitmap(const Core::C2DSize& size, int bitsPerPixel) {
  if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
    return nullptr;
  // 16-bit pixels are addressed bottom row first, as bitmap files keep them.
  const auto order = bitsPerPixel == 16 ? platform::gui::RowOrder::BottomUp : platform::gui::RowOrder::TopDown;
  platform::gui::PixelBuffer pixels =
      platform::gui::PixelBuffer::allocate(size.GetWidth(), size.GetHeight(), bitsPerPixel, order);
  if (pixels.isEmpty())
    return nullptr;
  return new platform::gui::PixelBuffer(std::move(pixels));
}

HBITMAP LoadBitmapFile(const char* path, bool* hasAlpha) {
  if (path == nullptr || *path == '\0')
    return nullptr;
  platform::gui::BmpImage image = platform::gui::loadBmpFile(path);
  if (image.pixels.isEmpty())
    return nullptr;
  if (hasAlpha != nullptr)
    *hasAlpha = image.hasAlpha;
  return new platform::gui::PixelBuffer(std::move(image.pixels));
}

std::uint8_t* GetBitmapBits(HBITMAP bitmap) {
  return bitmap != nullptr ? bitmap->data() : nullptr;
}

Core::C2DSize GetBitmapSize(HBITMAP bitmap) {
  if (bitmap == nullptr || bitmap->isEmpty())
    return {};
  return {bitmap->width(), bitmap->height()};
}

int GetBitmapBitsPerPixel(HBITMAP bitmap) {
  return bitmap != nullptr && !bitmap->isEmpty() ? bitmap->bitsPerPixel() : 0;
}

bool WriteBitmapToPNG(IBitmap& bitmap, const char* path) {
  if (path == nullptr)
    return false;
  cairo_surface_t* surface = CreateCairoSurfaceForBitmap(bitmap);
  if (surface == nullptr)
    return false;
  const bool written = cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

double FontEmHeightFromLogFont(std::int32_t lfHeight, double internalLeading) {
  return lfHeight <= 0 ? -double(lfHeight) : double(lfHeight) - internalLeading;
}

double GetFontEmHeight(HFONT font, HDC) {
  if (font == nullptr || font->isNull())
    return 0;
  const std::int32_t height = font->description().height;
  // Height 0 (and the out-of-range heights) resolve to the default height,
  // whose em height the font knows itself.
  if (height == 0 || height > 4096 || height < -4096)
    return font->metrics().emHeight;
  return FontEmHeightFromLogFont(height, font->metrics().internalLeading);
}

} // namespace Wicker::Graphics
