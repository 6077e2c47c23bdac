/*
 * Builds widget drawing out of a surface's parts: a function sets up the transform or source, lays
 * a shape in the current path, then paints, strokes, fills or clips with it. The path survives a
 * stroke, fill or clip, so functions that lay a new shape clear it first. Lines, frames and fills
 * take colour and line width from whatever the caller set beforehand, for instance through
 * SetSourceColor.
 */
#include "Wicker/Graphics/DrawUtilities.h"

#include "Wicker/Graphics/CBitmap.h"

#include <cmath>
#include <memory>

namespace Wicker::Graphics {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kExtendNone = 0;
constexpr int kExtendPad = 3;
constexpr int kFilterBilinear = 4;

// Shared by DrawBitmap and DrawBitmapAlpha; a null alpha means a plain Paint. The clip is what
// limits the drawing to size, since painting itself has no bounds.
void PaintBitmapAt(IDrawSurface& s, IBitmap* bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                   const Core::C2DSize& size, const double* alpha) {
  s.SaveState();
  s.GetTransform()->Translate(destination.GetX(), destination.GetY());
  // SetBitmap ties the source point to the user origin, so the translation to destination has to
  // come first.
  s.GetSource()->SetBitmap(bitmap, source.GetX(), source.GetY(), kExtendNone, kFilterBilinear);
  IDrawPath* path = s.GetPath();
  path->Clear();
  path->Rectangle(0, 0, size.GetWidth(), size.GetHeight());
  s.ClipWithPath();
  if (alpha != nullptr)
    s.PaintWithAlpha(*alpha);
  else
    s.Paint();
  s.RestoreState();
}

/// Measuring without a surface happens on one scratch surface per thread:
/// making a bitmap and a context for every measurement costs more than the
/// measurement.
IDrawSurface* ScratchSurface() {
  // The order of the members matters: the surface draws on the bitmap's pixels, so it is created
  // after the bitmap and destroyed before it.
  struct Scratch {
    CDIBBitmap bitmap{Core::C2DSize(2, 2), 32};
    std::unique_ptr<IDrawSurface> surface{bitmap.CreateDrawSurface(nullptr)};
  };
  thread_local Scratch scratch;
  return scratch.surface.get();
}

int RoundHalfAway(double v) {
  return int(v >= 0 ? v + 0.5 : v - 0.5);
}

} // namespace

void DrawBitmap(IDrawSurface& s, IBitmap* bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                const Core::C2DSize& size) {
  PaintBitmapAt(s, bitmap, source, destination, size, nullptr);
}

void DrawBitmapAlpha(IDrawSurface& s, IBitmap* bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                     const Core::C2DSize& size, int alpha) {
  const double a = alpha * 0.00392156862745098;
  PaintBitmapAt(s, bitmap, source, destination, size, &a);
}

void DrawBitmapRect(IDrawSurface& s, IBitmap* bitmap, const Core::C2DRectangle& source,
                    const Core::C2DRectangle& destination, int filter, double opacity) {
  // An empty destination too: its scale of 0 would leave cairo a matrix it
  // cannot invert (and the context in error, keeping what it was given).
  if (source.GetWidth() == 0 || source.GetHeight() == 0 || destination.GetWidth() == 0 || destination.GetHeight() == 0)
    return;
  s.SaveState();
  IDrawTransform* transform = s.GetTransform();
  transform->Translate(destination.GetX(), destination.GetY());
  // From here on user units are source pixels: a source 10 wide on a destination 25 wide scales by
  // 2.5, and the 10-unit rectangle below covers all 25.
  transform->Scale(double(destination.GetWidth()) / source.GetWidth(),
                   double(destination.GetHeight()) / source.GetHeight());
  s.GetSource()->SetBitmap(bitmap, source.GetX(), source.GetY(), kExtendPad, filter);
  IDrawPath* path = s.GetPath();
  path->Clear();
  path->Rectangle(0, 0, source.GetWidth(), source.GetHeight());
  s.ClipWithPath();
  if (opacity == 1.0)
    s.Paint();
  else
    s.PaintWithAlpha(opacity);
  s.RestoreState();
}

void DrawLine(IDrawSurface& s, const DrawPoint& a, const DrawPoint& b) {
  IDrawPath* path = s.GetPath();
  path->Clear();
  path->MoveTo(a.x, a.y);
  path->LineTo(b.x, b.y);
  s.StrokePath();
}

void DrawPixelLine(IDrawSurface& s, const Core::C2DPoint& a, const Core::C2DPoint& b) {
  IDrawPath* path = s.GetPath();
  path->Clear();
  // The half pixel puts a line of width 1 in the middle of a pixel row or column instead of across
  // two. A horizontal line from (2, 5) to (6, 5) runs at y 5.5 from x 2 to 6.5.
  if (a.GetY() == b.GetY())
    path->MoveTo(a.GetX(), a.GetY() + 0.5);
  else
    path->MoveTo(a.GetX() + 0.5, a.GetY() + 0.5);
  path->LineTo(b.GetX() + 0.5, b.GetY() + 0.5);
  s.StrokePath();
}

void StrokeRect(IDrawSurface& s, const Core::C2DRectangle& r) {
  if (r.GetWidth() <= 0 || r.GetHeight() <= 0)
    return;
  IDrawPath* path = s.GetPath();
  path->Clear();
  // Inset by half a pixel so that the stroke stays inside r: for 10 by 5 at the origin the path
  // runs from 0.5 to 9.5 and 0.5 to 4.5, and a line of width 1 covers 0 to 10 and 0 to 5.
  path->Rectangle(r.GetX() + 0.5, r.GetY() + 0.5, r.GetWidth() - 1, r.GetHeight() - 1);
  s.StrokePath();
}

void FillRect(IDrawSurface& s, const Core::C2DRectangle& r) {
  IDrawPath* path = s.GetPath();
  path->Clear();
  path->Rectangle(r.GetX(), r.GetY(), r.GetWidth(), r.GetHeight());
  s.FillPath();
}

void ClipToRect(IDrawSurface& s, const Core::C2DRectangle& r) {
  IDrawPath* path = s.GetPath();
  path->Clear();
  path->Rectangle(r.GetX(), r.GetY(), r.GetWidth(), r.GetHeight());
  s.ClipWithPath();
}

Core::C2DRectangle GetClipRect(IDrawSurface& s) {
  const DrawRect e = s.GetClipping()->GetClipExtents();
  return {int(e.x), int(e.y), int(std::ceil(e.width)), int(std::ceil(e.height))};
}

bool IsClipEmpty(IDrawSurface& s) {
  const DrawRect e = s.GetClipping()->GetClipExtents();
  return e.width == 0 || e.height == 0;
}

void SetSourceColor(IDrawSurface& s, const CByteColor& colour, double opacity) {
  // Single-precision 1/255, as the colours have always been converted.
  constexpr float kByte = 1.0f / 255.0f;
  const double r = double(colour.red * kByte);
  const double g = double(colour.green * kByte);
  const double b = double(colour.blue * kByte);
  if (opacity >= 1)
    s.GetSource()->SetRGB(r, g, b);
  else
    s.GetSource()->SetRGBA(r, g, b, opacity);
}

// For a rotated text, first finds the unrotated box whose bounding box at that angle is r, moves
// the origin to that box's top left corner and turns the axes. Alignment then works in the box's
// own width and height, just as for upright text.
void DrawTextInRect(IDrawSurface& s, const char* text, const Core::C2DRectangle& r, const CTextPlacement& placement) {
  s.SaveState();
  s.GetTransform()->Translate(r.GetX(), r.GetY());
  double w = r.GetWidth();
  double h = r.GetHeight();
  const double a = placement.angle;
  if (a != 0) {
    // Absolute values suffice for the box's size, which is the same in every quadrant; the
    // quadrant matters only for the origin below.
    const double c = std::fabs(std::cos(a * kPi / 180.0));
    const double n = std::fabs(std::sin(a * kPi / 180.0));
    double usableWidth;
    double usableHeight;
    if (std::fabs(c - n) < 1e-6) {
      // Odd multiples of 45 degrees: the box equations are singular.
      const double th = s.GetFont()->GetTextExtents(text, 1).height;
      // With c equal to n, only the sum of both sides is fixed by h, so the font height is taken
      // as one side: h 70.7 and a text height of 20 leave a width of about 80.
      usableWidth = h / c - th;
      usableHeight = th;
    } else {
      // Solves w = c * usableWidth + n * usableHeight and h = n * usableWidth + c * usableHeight.
      // At 90 degrees a 100 by 20 rectangle gives a box 20 wide and 100 high.
      const double d = 1.0 / (c * c - n * n);
      usableWidth = (c * w - n * h) * d;
      usableHeight = (c * h - n * w) * d;
    }
    // Brings negative angles down to -360 into the range the quadrant tests expect: -90 becomes
    // 270.
    const double b = std::fmod(a + 360.0, 360.0);
    DrawPoint origin{0, 0};
    if (b <= 90)
      origin = {0, n * usableWidth};
    else if (b <= 180)
      origin = {c * usableWidth, h};
    else if (b <= 270)
      origin = {w, h - n * usableWidth};
    else if (b <= 360)
      origin = {w - c * usableWidth, 0};
    s.GetTransform()->Translate(origin.x, origin.y);
    // Negated because y grows downward, where a positive cairo rotation turns clockwise. At 90
    // degrees the origin is the lower left corner of r and the text reads upward.
    s.GetTransform()->Rotate(-a);
    w = usableWidth;
    h = usableHeight;
  }
  // Mode 1 keeps the vertical position independent of the letters, so texts with and without
  // descenders share a baseline.
  const DrawRect e = s.GetFont()->GetTextExtents(text, 1);
  double dy = 0;
  if (placement.verticalAlignment == 2)
    dy = h - e.height;
  else if (placement.verticalAlignment != 0)
    dy = (h - e.height) * 0.5;
  double dx = 0;
  if (placement.horizontalAlignment == 1)
    dx = (w - e.width) * 0.5;
  else if (placement.horizontalAlignment == 2)
    dx = w - e.width;
  // The extents are relative to the text's starting point on the baseline, so their offset is
  // taken off: with e.y at -12, top alignment puts the baseline at 12.
  s.GetPath()->MoveTo(dx - e.x, dy - e.y);
  s.WriteText(text);
  s.RestoreState();
}

Core::C2DSize MeasureText(const char* text, const IFont* font, IDrawSurface* s) {
  IDrawSurface* surface = s != nullptr ? s : ScratchSurface();
  if (surface == nullptr)
    return {3, 3};
  // The saved state keeps the font chosen for measuring from staying on the caller's surface or on
  // the scratch surface. A null font measures with the one already selected.
  surface->SaveState();
  if (font != nullptr)
    surface->GetFont()->SetFont(font);
  const DrawSize size = surface->GetFont()->GetTextSize(text, 1);
  surface->RestoreState();
  return {RoundHalfAway(size.width + 3), RoundHalfAway(size.height + 3)};
}

Core::C2DSize MeasureTextRotated(const char* text, const CTextPlacement& placement, const IFont* font,
                                 IDrawSurface* s) {
  const Core::C2DSize size = MeasureText(text, font, s);
  if (placement.angle == 0)
    return size;
  // Works on the already padded and rounded size, in single precision: 50 by 20 at 30 degrees
  // gives 53.8 and 42.8 with the half added, cut to 53 by 42.
  const float radians = float(placement.angle * kPi / 180.0);
  const float c = std::fabs(std::cos(radians));
  const float n = std::fabs(std::sin(radians));
  const float w = float(size.GetWidth());
  const float h = float(size.GetHeight());
  return {int(c * w + n * h + 0.5f), int(c * h + n * w + 0.5f)};
}

} // namespace Wicker::Graphics
