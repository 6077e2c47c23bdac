#pragma once
#include "Wicker/Graphics/IBitmap.h"

#include <cairo.h>

namespace Wicker::Graphics {

/// A bitmap view of a cairo image surface (a draw surface's target). Holds a
/// reference to the surface; no native handle.
class CCairoBitmap final : public IBitmap {
public:
  /// Takes its own reference (null allowed).
  explicit CCairoBitmap(cairo_surface_t* surface);
  CCairoBitmap(const CCairoBitmap&) = delete;
  CCairoBitmap& operator=(const CCairoBitmap&) = delete;
  ~CCairoBitmap() override;

  cairo_surface_t* GetSurface() const { return mSurface; }

  HBITMAP GetHandle() const override { return nullptr; }
  Core::C2DSize GetSize() const override;
  /// ARGB32 32; RGB24 and RGB30 24; A8 8; A1 1; RGB16_565 16; else 0.
  int GetBitsPerPixel() const override;
  const std::uint8_t* GetData() const override;
  std::uint8_t* GetData() override;
  IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* reference) const override;
  IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* reference) override;
  void Clear() override;
  ISharedImage* CreateSharedImage() override { return nullptr; }
  /// ARGB32 and RGB24 as 32-bit words, A8 as grey bytes; null for other formats.
  IRGBPixelAccess* CreatePixelAccess() const override;
  IRGBPixelAccess* CreatePixelAccess() override;

private:
  bool IsImage() const;
  cairo_surface_t* mSurface;
};

} // namespace Wicker::Graphics
