/*
 * Keeps a native bitmap in a counted record and makes cairo drawing surfaces on it, a new one at
 * each call; without a usable bitmap the caller gets null.
 */
#include "Wicker/Graphics/COffscreen.h"

#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/CairoDrawSurface.h"

namespace Wicker::Graphics {

void COffscreen::Attach(HBITMAP handle) {
  mRecord->Release();
  mRecord = SharedHandleRecord::Create(handle);
}

Core::C2DSize COffscreen::GetSize() const {
  return GetBitmapSize(GetHandle());
}

IDrawSurface* COffscreen::CreateDrawSurface(Runtime::IDynamicObject* reference) const {
  return const_cast<COffscreen*>(this)->CreateDrawSurface(reference);
}

IDrawSurface* COffscreen::CreateDrawSurface(Runtime::IDynamicObject*) {
  cairo_surface_t* surface = CreateCairoSurfaceForHandle(GetHandle());
  if (surface == nullptr)
    return nullptr;
  cairo_t* cr = cairo_create(surface);
  // The context holds its own reference to the surface, so this one can be dropped at once.
  cairo_surface_destroy(surface);
  IDrawSurface* result = nullptr;
  // cairo_create reports failure through the context's status, not by returning null.
  if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)
    result = new CairoDrawSurface(cr);
  cairo_destroy(cr);
  return result;
}

CDDBOffscreen::CDDBOffscreen(const Core::C2DSize& size, Runtime::IDynamicObject*) {
  // The reference's device context would only choose a format; there is one.
  if (size.GetWidth() != 0 && size.GetHeight() != 0)
    Attach(CreateDIBSectionBitmap(size, 32));
}

} // namespace Wicker::Graphics
