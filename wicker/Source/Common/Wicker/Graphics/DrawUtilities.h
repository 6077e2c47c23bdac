#pragma once
// The common drawing steps of widgets and drawers on any IDrawSurface.
// DrawBitmap, DrawBitmapAlpha, DrawBitmapRect, DrawTextInRect and
// MeasureText bracket their work with SaveState / RestoreState; the line,
// frame, fill, clip and colour functions leave their path, the narrowed clip
// or the new source in place.
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/Core/C2DSize.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <cstdint>

namespace Wicker::Graphics {

class IBitmap;
class IFont;

struct CByteColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

/// The fields of a text drawer's options placement reads.
struct CTextPlacement {
  int verticalAlignment = 0;   ///< 0 top, 1 centre, 2 bottom
  int horizontalAlignment = 0; ///< 0 left, 1 centre, 2 right
  double angle = 0;            ///< degrees, counter-clockwise as the text reads
};

/// Bitmap pixel source lands on destination.
void DrawBitmap(IDrawSurface& s, IBitmap* bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                const Core::C2DSize& size);
/// As DrawBitmap at alpha / 255.
void DrawBitmapAlpha(IDrawSurface& s, IBitmap* bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                     const Core::C2DSize& size, int alpha);
/// Stretches source onto destination with the edge pixels extended; nothing
/// for an empty source or destination.
void DrawBitmapRect(IDrawSurface& s, IBitmap* bitmap, const Core::C2DRectangle& source,
                    const Core::C2DRectangle& destination, int filter, double opacity);
void DrawLine(IDrawSurface& s, const DrawPoint& a, const DrawPoint& b);
/// Through pixel centres: a horizontal line keeps a.x, every other starts at a + 0.5.
void DrawPixelLine(IDrawSurface& s, const Core::C2DPoint& a, const Core::C2DPoint& b);
/// The outer pixel ring at line width 1; nothing for an empty rectangle.
void StrokeRect(IDrawSurface& s, const Core::C2DRectangle& r);
void FillRect(IDrawSurface& s, const Core::C2DRectangle& r);
void ClipToRect(IDrawSurface& s, const Core::C2DRectangle& r);
/// x and y truncated toward zero, width and height rounded up.
Core::C2DRectangle GetClipRect(IDrawSurface& s);
bool IsClipEmpty(IDrawSurface& s);
void SetSourceColor(IDrawSurface& s, const CByteColor& colour, double opacity);
/// Aligned in r (and rotated about it); not clipped to r.
void DrawTextInRect(IDrawSurface& s, const char* text, const Core::C2DRectangle& r, const CTextPlacement& placement);
/// The font line's size plus 3 pixels each way, rounded half away from zero;
/// without a surface on a small scratch bitmap of the calling thread.
Core::C2DSize MeasureText(const char* text, const IFont* font, IDrawSurface* s);
/// The bounding box of the measured text at the placement's angle.
Core::C2DSize MeasureTextRotated(const char* text, const CTextPlacement& placement, const IFont* font, IDrawSurface* s);

} // namespace Wicker::Graphics
