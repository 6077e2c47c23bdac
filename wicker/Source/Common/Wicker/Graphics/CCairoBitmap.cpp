/*
 * Lets a cairo surface serve as a bitmap: its pixels can be read, cleared, drawn on or wrapped in
 * a pixel accessor. Size, depth and data are answered for image surfaces alone, with IsImage as
 * the guard, while drawing needs just a surface. The object shares ownership of the surface
 * through cairo's reference count.
 */
#include "Wicker/Graphics/CCairoBitmap.h"

#include "Wicker/Graphics/CairoDrawSurface.h"
#include "Wicker/Graphics/DIBPixelAccess.h"

#include <cstring>

namespace Wicker::Graphics {

CCairoBitmap::CCairoBitmap(cairo_surface_t* surface)
    : mSurface(surface != nullptr ? cairo_surface_reference(surface) : nullptr) {}

CCairoBitmap::~CCairoBitmap() {
  if (mSurface != nullptr)
    cairo_surface_destroy(mSurface);
}

bool CCairoBitmap::IsImage() const {
  return mSurface != nullptr && cairo_surface_get_type(mSurface) == CAIRO_SURFACE_TYPE_IMAGE;
}

Core::C2DSize CCairoBitmap::GetSize() const {
  if (!IsImage())
    return {};
  return {cairo_image_surface_get_width(mSurface), cairo_image_surface_get_height(mSurface)};
}

// RGB24 answers 24 although cairo stores such a pixel in 32 bits, so row sizes must not be worked
// out from this value.
int CCairoBitmap::GetBitsPerPixel() const {
  if (!IsImage())
    return 0;
  switch (cairo_image_surface_get_format(mSurface)) {
  case CAIRO_FORMAT_ARGB32:
    return 32;
  case CAIRO_FORMAT_RGB24:
  case CAIRO_FORMAT_RGB30:
    return 24;
  case CAIRO_FORMAT_A8:
    return 8;
  case CAIRO_FORMAT_A1:
    return 1;
  case CAIRO_FORMAT_RGB16_565:
    return 16;
  default:
    return 0;
  }
}

const std::uint8_t* CCairoBitmap::GetData() const {
  return IsImage() ? cairo_image_surface_get_data(mSurface) : nullptr;
}

std::uint8_t* CCairoBitmap::GetData() {
  return IsImage() ? cairo_image_surface_get_data(mSurface) : nullptr;
}

// The cast selects the non-const overload; without it this method would call itself forever.
IDrawSurface* CCairoBitmap::CreateDrawSurface(Runtime::IDynamicObject* reference) const {
  return const_cast<CCairoBitmap*>(this)->CreateDrawSurface(reference);
}

IDrawSurface* CCairoBitmap::CreateDrawSurface(Runtime::IDynamicObject*) {
  if (mSurface == nullptr)
    return nullptr;
  cairo_t* cr = cairo_create(mSurface);
  IDrawSurface* result = nullptr;
  if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)
    result = new CairoDrawSurface(cr);
  // Runs on failure too, since cairo_create returns an error context rather than null. It drops
  // this function's reference, so the draw surface has to hold its own.
  cairo_destroy(cr);
  return result;
}

void CCairoBitmap::Clear() {
  std::uint8_t* pixels = GetData();
  if (pixels == nullptr)
    return;
  // cairo's own stride covers every format's padding.
  cairo_surface_flush(mSurface);
  std::memset(pixels, 0, std::size_t(cairo_image_surface_get_stride(mSurface)) * std::size_t(GetSize().GetHeight()));
  cairo_surface_mark_dirty(mSurface);
}

IRGBPixelAccess* CCairoBitmap::CreatePixelAccess() const {
  return const_cast<CCairoBitmap*>(this)->CreatePixelAccess();
}

IRGBPixelAccess* CCairoBitmap::CreatePixelAccess() {
  // RGB24 keeps one 32-bit word per pixel; RGB16_565 is not the x1R5G5B5
  // layout the 16-bit accessor reads, and A1 is not addressed by pixel.
  int accessDepth = 0;
  switch (GetBitsPerPixel()) {
  case 32:
  case 24:
    accessDepth = 32;
    break;
  case 8:
    accessDepth = 8;
    break;
  default:
    return nullptr;
  }
  const Core::C2DSize size = GetSize();
  // The accessor is given no stride, so the surface's rows must be exactly as long as
  // ClearRowBytes computes for this width and depth.
  if (cairo_image_surface_get_stride(mSurface) != ClearRowBytes(size.GetWidth(), accessDepth))
    return nullptr;
  return CreateDIBPixelAccess(GetData(), size.GetWidth(), size.GetHeight(), accessDepth);
}

} // namespace Wicker::Graphics
