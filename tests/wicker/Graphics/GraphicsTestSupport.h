#pragma once
// Small helpers of the drawing tests: a 32-bit bitmap with a draw surface on
// it, and pixel reads in un-premultiplied terms.
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CairoDrawSurface.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace Wicker::Graphics::Testing {

struct Canvas {
  explicit Canvas(int width, int height)
      : bitmap(Core::C2DSize(width, height), 32), surface(bitmap.CreateDrawSurface(nullptr)) {}

  /// The premultiplied word at (x, y); flushes the surface first.
  std::uint32_t At(int x, int y) {
    surface->Flush();
    std::uint32_t w;
    std::memcpy(&w, bitmap.GetData() + (std::ptrdiff_t(y) * bitmap.GetSize().GetWidth() + x) * 4, 4);
    return w;
  }
  int Alpha(int x, int y) { return int(At(x, y) >> 24); }
  int Red(int x, int y) { return int((At(x, y) >> 16) & 255); }
  int Green(int x, int y) { return int((At(x, y) >> 8) & 255); }
  int Blue(int x, int y) { return int(At(x, y) & 255); }

  cairo_t* Context() const { return static_cast<cairo_t*>(surface->GetInterface(kCairoContextInterfaceId)); }

  CDIBBitmap bitmap;
  std::unique_ptr<IDrawSurface> surface;
};

} // namespace Wicker::Graphics::Testing
