/*
 * Lets cairo draw into a caller's paint context and lets go of the cairo context before handing
 * that back.
 */
#include "Wicker/Graphics/CAdaptedCairoSurface.h"

#include "Wicker/Graphics/CairoBridge.h"

namespace Wicker::Graphics {

CAdaptedCairoSurface::~CAdaptedCairoSurface() {
  Detach();
}

HDC CAdaptedCairoSurface::Detach() {
  if (GetContext() != nullptr) {
    Flush();
    ReleaseContext();
  }
  HDC dc = mDC;
  // Makes the destructor's Detach harmless after an explicit one.
  mDC = nullptr;
  return dc;
}

IAdaptedDrawSurface* CreateAdaptedSurfaceForDC(HDC dc) {
  if (dc == nullptr)
    return nullptr;
  cairo_t* cr = CreateCairoContextForDC(dc);
  if (cr == nullptr)
    return nullptr;
  auto* surface = new CAdaptedCairoSurface(cr, dc);
  // Drops this function's reference; the surface relies on its own.
  cairo_destroy(cr);
  return surface;
}

} // namespace Wicker::Graphics
