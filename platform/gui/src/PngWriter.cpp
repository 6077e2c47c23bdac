/*
 * Turns a view of 32-bit pixels into a PNG, in a file or in memory, by way of a temporary cairo
 * surface. Both writers go through surfaceOver, which validates the view and yields null on
 * failure, and both destroy the surface before returning.
 */
#include "platform/gui/PngWriter.h"

#include <cairo.h>

namespace platform::gui {

namespace {

constexpr std::int32_t kMaxSide = 32767; // cairo's own limit for image surfaces

// cairo reads through a mutable pointer but does not write while encoding.
cairo_surface_t* surfaceOver(const PixelView& view) {
  if (!view.isValid()) {
    return nullptr;
  }
  // The surface borrows the pixels without copying, so they must stay alive until it is destroyed.
  // CAIRO_FORMAT_ARGB32 means premultiplied alpha.
  cairo_surface_t* s =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(view.pixels)),
                                          CAIRO_FORMAT_ARGB32, view.width, view.height, view.strideBytes);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    // On failure cairo returns an error surface rather than null.
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

// cairo calls this repeatedly with successive pieces, so each is appended.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

} // namespace

bool PixelView::isValid() const {
  return pixels && width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && strideBytes % 4 == 0 &&
         strideBytes >= cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
}

bool writePngFile(const PixelView& view, const std::string& path) {
  cairo_surface_t* s = surfaceOver(view);
  if (!s) {
    return false;
  }
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

std::vector<std::uint8_t> encodePng(const PixelView& view) {
  std::vector<std::uint8_t> out;
  cairo_surface_t* s = surfaceOver(view);
  if (!s) {
    return out;
  }
  if (cairo_surface_write_to_png_stream(s, appendBytes, &out) != CAIRO_STATUS_SUCCESS) {
    // Drops a partial stream: the caller gets a whole PNG or nothing.
    out.clear();
  }
  cairo_surface_destroy(s);
  return out;
}

} // namespace platform::gui
