#pragma once
// Free-standing bitmap helpers beside the drawing utilities: compositing
// an image with a separate mask, an alpha-only mask, a scaled copy (what
// the graphic resources manager does when it loads images), opacity blits
// and a pixel read for hit tests.
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/Graphics/IBitmap.h"

namespace Wicker::Graphics {

class IDrawSurface;

/// A 32-bit bitmap of the colour image's size whose alpha is the mask's
/// grey level (blue + 2 green + red) / 4 and whose colours are the image's
/// (at full strength: an image's own alpha is divided out first) times that
/// level / 255, premultiplied. Images of another depth are read through a
/// 32-bit copy; mask pixels outside the mask count as 0.
/// Owned by the caller; null when no bitmap can be made.
ISharedBitmap* CreateMaskedBitmap(IBitmap& colour, IBitmap& mask);
/// A 1-bit bitmap of the image's size made from its alpha channel (white
/// where opaque). Owned by the caller; null when no bitmap can be made.
ISharedBitmap* CreateAlphaMaskBitmap(IBitmap& image);
/// A copy at width x scale by height x scale (each rounded half away from
/// zero), the image's depth, drawn with the bilinear filter and padded
/// edges. Owned by the caller; null for an empty result or no surface.
ISharedBitmap* CreateScaledBitmap(IBitmap& image, double scale);

/// The whole image (or the part of it inside source, cut to the image's
/// bounds) at a point; below opacity 1 at alpha trunc(opacity x 255 + 0.5).
void DrawBitmap(IBitmap& image, IDrawSurface& surface, const Core::C2DPoint& at, double opacity);
void DrawBitmapRect(IBitmap& image, IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& at,
                    double opacity);
/// The same at a constant alpha of 0 to 255.
void DrawBitmapWithAlpha(IBitmap& image, IDrawSurface& surface, const Core::C2DPoint& at, int alpha);
void DrawBitmapRectWithAlpha(IBitmap& image, IDrawSurface& surface, const Core::C2DRectangle& source,
                             const Core::C2DPoint& at, int alpha);
/// Draws the image into target at a point, fully opaque.
void DrawBitmapIntoBitmap(IBitmap& image, IBitmap& target, const Core::C2DPoint& at);
/// The colour of one pixel; black outside the bitmap or without pixel
/// access.
RGBColor ReadPixel(const IBitmap& bitmap, const Core::C2DPoint& point);

} // namespace Wicker::Graphics
