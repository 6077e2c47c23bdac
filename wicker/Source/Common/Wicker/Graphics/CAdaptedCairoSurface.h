#pragma once
#include "Wicker/Graphics/CairoDrawSurface.h"

namespace Wicker::Graphics {

/// A draw surface over a paint context the caller owns for one paint.
class IAdaptedDrawSurface : public virtual IDrawSurface {
public:
  /// Flushes every cairo drawing into the paint context and hands it back
  /// (null on a second call). The surface is only deleted afterwards.
  virtual HDC Detach() = 0;
};

class CAdaptedCairoSurface final : public IAdaptedDrawSurface, public CairoDrawSurface {
public:
  CAdaptedCairoSurface(cairo_t* context, HDC dc) : CairoDrawSurface(context), mDC(dc) {}
  /// Detaches implicitly.
  ~CAdaptedCairoSurface() override;
  HDC Detach() override;

private:
  HDC mDC;
};

/// Null for a null paint context or when no context can be made; the paint
/// context's origin becomes (0, 0) and its clip the cairo clip until Detach.
/// Owned by the caller.
IAdaptedDrawSurface* CreateAdaptedSurfaceForDC(HDC dc);

} // namespace Wicker::Graphics
