/*
 * Draws on small Canvas bitmaps through the IDrawSurface interfaces and compares the results with
 * matrices, pixels and extents worked out by hand. Transform, source, mask, path and font are
 * reached through the surface but act on one shared cairo context, so they must be set before the
 * paint, fill or stroke that uses them. Pixels are read back as 0xAARRGGBB. Where bad input is
 * tried, the context's status is checked and a plain red rectangle drawn afterwards, because cairo
 * ignores further drawing once a context holds an error.
 */
#include "GraphicsTestSupport.h"

#include "Wicker/Graphics/CairoPattern.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Wicker::Graphics {
namespace {

using Testing::Canvas;

// Reads the matrix from the cairo context itself, so the result is what cairo will draw with. It
// is returned by value because the canvas ends with this call.
cairo_matrix_t MatrixAfterRotate(double degrees) {
  Canvas canvas(4, 4);
  canvas.surface->GetTransform()->Rotate(degrees);
  cairo_matrix_t m;
  cairo_get_matrix(canvas.Context(), &m);
  return m;
}

// The fields follow cairo's matrix: x' = xx*x + xy*y and y' = yx*x + yy*y. The 90 degree row (0,
// 1, -1, 0) therefore sends (1, 0) to (0, 1), a clockwise turn on a surface whose y grows
// downwards.
struct RotateCase {
  double degrees;
  double xx, yx, xy, yy;
};

// Angles outside one turn must reduce to the same quarter: 450 - 360 and -270 + 360 are both 90.
// Going through cos and sin would not pass, since the cosine of pi/2 in doubles is about 6e-17 and
// not 0.
TEST(CairoDrawSurfaceTest, QuarterTurnsAreExactMatrices) {
  const RotateCase cases[] = {
      {90, 0, 1, -1, 0},  {450, 0, 1, -1, 0}, {-270, 0, 1, -1, 0}, {180, -1, 0, 0, -1},
      {270, 0, -1, 1, 0}, {-90, 0, -1, 1, 0}, {360, 1, 0, 0, 1},   {0, 1, 0, 0, 1},
  };
  for (const RotateCase& c : cases) {
    const cairo_matrix_t m = MatrixAfterRotate(c.degrees);
    // Exact equality: no rounding error may creep into a quarter turn.
    EXPECT_EQ(m.xx, c.xx) << c.degrees;
    EXPECT_EQ(m.yx, c.yx) << c.degrees;
    EXPECT_EQ(m.xy, c.xy) << c.degrees;
    EXPECT_EQ(m.yy, c.yy) << c.degrees;
  }
}

// 30 degrees is pi/6, so xx is about 0.866 and yx 0.5. Had the angle been taken as radians, xx
// would be about 0.154.
TEST(CairoDrawSurfaceTest, OtherAnglesRotateByDegrees) {
  const cairo_matrix_t m = MatrixAfterRotate(30);
  EXPECT_NEAR(m.xx, std::cos(3.14159265358979323846 / 6), 1e-12);
  EXPECT_NEAR(m.yx, std::sin(3.14159265358979323846 / 6), 1e-12);
}

TEST(CairoDrawSurfaceTest, InterfacesByIdentifier) {
  Canvas canvas(8, 8);
  IDrawSurface& s = *canvas.surface;
  EXPECT_EQ(s.GetInterface(kCairoContextInterfaceId), canvas.Context());
  void* bitmap = s.GetInterface(kTargetBitmapInterfaceId);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(s.GetInterface(kTargetBitmapInterfaceId), bitmap);
  // GetInterface returns void*, and a static_cast from it adjusts nothing. The surface must
  // therefore hand out exactly an IBitmap pointer, not one to a derived object with another base
  // in front.
  EXPECT_EQ(static_cast<IBitmap*>(bitmap)->GetSize(), Core::C2DSize(8, 8));
  // A bitmap's surface has no paint context behind it.
  EXPECT_EQ(s.GetInterface(kDeviceContextInterfaceId), nullptr);
  EXPECT_EQ(s.GetInterface("{00000000-0000-0000-0000-000000000000}"), nullptr);
  EXPECT_EQ(s.GetInterface(nullptr), nullptr);
}

TEST(CairoDrawSurfaceTest, PaintWithMaskWithoutMaskPaintsLikePaint) {
  Canvas canvas(4, 4);
  canvas.surface->GetSource()->SetRGB(1, 0, 0);
  canvas.surface->PaintWithMask();
  EXPECT_EQ(canvas.At(1, 1), 0xFFFF0000u);
}

// Only the mask's alpha counts, not its black colour. Half of 255 is 127.5, which may round either
// way, hence the tolerance of 1. Red is near 128 as well because the stored colour is multiplied
// by alpha.
TEST(CairoDrawSurfaceTest, HalfMaskPaintsHalfCoverage) {
  Canvas canvas(4, 4);
  canvas.surface->GetMask()->SetRGBA(0, 0, 0, 0.5);
  canvas.surface->GetSource()->SetRGB(1, 0, 0);
  canvas.surface->PaintWithMask();
  EXPECT_NEAR(canvas.Alpha(1, 1), 128, 1);
  EXPECT_NEAR(canvas.Red(1, 1), 128, 1);
}

// Stroke and fill must use cairo's path-preserving forms, as callers draw an outline and its
// interior from one path. The point (10, 10) lies 5 pixels inside each edge, so it shows the fill
// and not the stroke.
TEST(CairoDrawSurfaceTest, StrokeAndFillKeepThePathUntilCleared) {
  Canvas canvas(20, 20);
  IDrawSurface& s = *canvas.surface;
  s.GetSource()->SetRGB(0, 0, 1);
  s.GetPath()->Rectangle(5, 5, 10, 10);
  s.StrokePath();
  s.FillPath();
  EXPECT_EQ(canvas.At(10, 10), 0xFF0000FFu) << "the fill used the stroked path";
  // After Clear the source turns red, so if any of the path were left the centre would change from
  // blue to red.
  s.GetPath()->Clear();
  s.GetSource()->SetRGB(1, 0, 0);
  s.FillPath();
  s.StrokePath();
  EXPECT_EQ(canvas.At(10, 10), 0xFF0000FFu) << "nothing left to draw after Clear";
  EXPECT_EQ(canvas.At(1, 1), 0u);
}

// The same offset (10, 20) has two meanings. For NewBitmapPattern it is where the bitmap's origin
// lands on the surface; for SetBitmap it is the bitmap point that lands on the surface's origin.
// The red and green marker pixels tell the two apart.
TEST(CairoDrawSurfaceTest, BitmapPatternAndSourceOffsetsGoOppositeWays) {
  CDIBBitmap marker(Core::C2DSize(30, 30), 32);
  {
    // The accessor lives in its own block, so the pixel writes are over before the bitmap serves
    // as a source.
    std::unique_ptr<IRGBPixelAccess> access(marker.CreatePixelAccess());
    access->SetPixel({0, 0}, {255, 0, 0});
    access->SetPixel({10, 20}, {0, 255, 0});
  }
  {
    Canvas canvas(40, 40);
    std::unique_ptr<IDrawPattern> pattern(canvas.surface->GetPatterns()->NewBitmapPattern(&marker, 10, 20));
    ASSERT_NE(pattern, nullptr);
    // Nearest sampling keeps the single marker pixels from blending with their neighbours, which
    // the exact colour comparison needs.
    pattern->SetFilter(3); // nearest
    pattern->SelectAsSource();
    canvas.surface->Paint();
    EXPECT_EQ(canvas.At(10, 20), 0xFFFF0000u) << "the bitmap's origin lies at (10, 20)";
  }
  {
    Canvas canvas(40, 40);
    canvas.surface->GetSource()->SetBitmap(&marker, 10, 20, 0, 3);
    canvas.surface->Paint();
    EXPECT_EQ(canvas.At(0, 0), 0xFF00FF00u) << "bitmap point (10, 20) lies at the origin";
  }
}

// SetPixel makes (1, 1) opaque, while untouched pixels of a new 32-bit bitmap keep alpha 0. Blue
// therefore passes the mask at (1, 1) only, and (2, 2) stays fully transparent.
TEST(CairoDrawSurfaceTest, BitmapMaskSelectsCoverage) {
  CDIBBitmap mask(Core::C2DSize(4, 4), 32);
  {
    std::unique_ptr<IRGBPixelAccess> access(mask.CreatePixelAccess());
    access->SetPixel({1, 1}, {255, 255, 255}); // opaque: full coverage there only
  }
  Canvas canvas(4, 4);
  canvas.surface->GetMask()->SetBitmap(&mask, 0, 0, 0, 3);
  canvas.surface->GetSource()->SetRGB(0, 0, 1);
  canvas.surface->PaintWithMask();
  EXPECT_EQ(canvas.At(1, 1), 0xFF0000FFu);
  EXPECT_EQ(canvas.At(2, 2), 0u);
}

// PushGroup sends drawing to a temporary surface, and PopGroup returns that as a pattern the
// caller must delete. The green source set inside the group is dropped by the pop, so the pattern
// has to be selected before painting.
TEST(CairoDrawSurfaceTest, GroupsComeBackAsPatterns) {
  Canvas canvas(4, 4);
  IDrawSurface& s = *canvas.surface;
  s.PushGroup();
  s.GetSource()->SetRGB(0, 1, 0);
  s.Paint();
  std::unique_ptr<IDrawPattern> group(s.PopGroup());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(canvas.At(0, 0), 0u) << "nothing reaches the target before the group is painted";
  group->SelectAsSource();
  s.PaintWithAlpha(1.0);
  EXPECT_EQ(canvas.At(0, 0), 0xFF00FF00u);
}

// Colours are taken at pixel centres. Pixel 2 lies at 2.5 of 100, giving red 255 * 0.975, about
// 249; pixel 97 mirrors that in blue; pixel 50 lies at 50.5, giving red about 126.
TEST(CairoDrawSurfaceTest, GradientPatternsTakeColourStops) {
  Canvas canvas(100, 4);
  std::unique_ptr<IGradientDrawPattern> gradient(canvas.surface->GetPatterns()->NewLinearGradient(0, 0, 100, 0));
  ASSERT_NE(gradient, nullptr);
  gradient->AddColorStopRGB(0, 1, 0, 0);
  gradient->AddColorStopRGBA(1, 0, 0, 1, 1);
  gradient->SelectAsSource();
  canvas.surface->Paint();
  EXPECT_GT(canvas.Red(2, 2), 240);
  EXPECT_GT(canvas.Blue(97, 2), 240);
  EXPECT_NEAR(canvas.Red(50, 2), 127, 4);
}

// Cairo reports a clip as two corners, here (10, 5) and (30, 35), and GetClipExtents must turn
// them into a width of 20 and a height of 30.
TEST(CairoDrawSurfaceTest, ClipExtentsAreRectangles) {
  Canvas canvas(50, 50);
  IDrawSurface& s = *canvas.surface;
  s.GetPath()->Rectangle(10, 5, 20, 30);
  s.ClipWithPath();
  const DrawRect clip = s.GetClipping()->GetClipExtents();
  EXPECT_EQ(clip.x, 10);
  EXPECT_EQ(clip.y, 5);
  EXPECT_EQ(clip.width, 20);
  EXPECT_EQ(clip.height, 30);
  EXPECT_TRUE(s.GetClipping()->IsInClip(15, 15));
  EXPECT_FALSE(s.GetClipping()->IsInClip(5, 15));
  // This also shows that ClipWithPath keeps the path: had it been used up, the extents would be
  // empty. Here x2 is 10 + 20, a corner and not a width.
  const DrawExtents path = s.GetPath()->GetExtents();
  EXPECT_EQ(path.x2, 30) << "path extents are two corners";
}

// Different factors for x and y catch swapped axes or a single averaged scale.
TEST(CairoDrawSurfaceTest, DeviceScaleFollowsTheTransform) {
  Canvas canvas(4, 4);
  canvas.surface->GetTransform()->Scale(2, 3);
  const DrawPoint scale = canvas.surface->GetDeviceScale();
  EXPECT_EQ(scale.x, 2);
  EXPECT_EQ(scale.y, 3);
}

// Mode 0 measures the ink, so "gyp" with its descenders differs in height from "ace". Mode 1
// reports the font's own line, the same for both strings, which lets callers align different texts
// on one baseline.
TEST(CairoDrawSurfaceTest, FontModeOneGivesTheFontLine) {
  Canvas canvas(4, 4);
  IDrawFont* font = canvas.surface->GetFont();
  font->SelectFontFace("DejaVu Sans", 0, 0);
  font->SetFontSize(20);
  const DrawRect ink = font->GetTextExtents("ace", 0);
  const DrawRect descender = font->GetTextExtents("gyp", 0);
  EXPECT_NE(ink.height, descender.height);
  const DrawRect line1 = font->GetTextExtents("ace", 1);
  const DrawRect line2 = font->GetTextExtents("gyp", 1);
  EXPECT_EQ(line1.height, line2.height);
  EXPECT_EQ(line1.y, line2.y);
  // The extents are relative to the baseline and y grows downwards, so a line that starts above
  // the baseline has a negative y.
  EXPECT_LT(line1.y, 0);
  const DrawSize size = font->GetTextSize("ace", 1);
  EXPECT_EQ(size.width, line1.width);
  EXPECT_EQ(size.height, line1.height);
}

TEST(CairoDrawSurfaceTest, NullTextsDrawAndMeasureNothing) {
  Canvas canvas(4, 4);
  const DrawRect r = canvas.surface->GetFont()->GetTextExtents(nullptr, 0);
  EXPECT_EQ(r.width, 0);
  canvas.surface->WriteText(nullptr);
  canvas.surface->GetPath()->Text(nullptr);
  EXPECT_EQ(canvas.At(0, 0), 0u);
}

// Cairo puts the context into an error state when it is given invalid UTF-8. Measuring, WriteText
// and the path's Text must therefore replace bad bytes before cairo sees them.
TEST(CairoDrawSurfaceTest, TextsThatAreNotUtf8AreDrawnAndMeasuredWithoutEndingTheDrawing) {
  Canvas canvas(40, 20);
  IDrawSurface& s = *canvas.surface;
  s.GetFont()->SetFontSize(12);
  // A Latin-1 degree sign: measured as the replacement character's width.
  const DrawRect invalid = s.GetFont()->GetTextExtents("20\xB0", 0);
  // These three bytes are U+FFFD in UTF-8. The invalid text must be wider than "20" alone, so the
  // bad byte is replaced and not dropped.
  const DrawRect replaced = s.GetFont()->GetTextExtents("20\xEF\xBF\xBD", 0);
  EXPECT_GT(invalid.width, s.GetFont()->GetTextExtents("20", 0).width);
  EXPECT_DOUBLE_EQ(invalid.width, replaced.width);
  s.GetPath()->MoveTo(0, 15);
  s.GetSource()->SetRGB(0, 0, 1);
  // A hex escape takes every hex digit that follows, so the letter after \x80 must not be one of a
  // to f.
  s.WriteText("a\x80z");
  // Writing text advances the current point, so it is set again before the next text. The bytes C0
  // AF are an overlong form of "/", which UTF-8 forbids.
  s.GetPath()->MoveTo(0, 15);
  s.GetPath()->Text("\xC0\xAF");
  s.FillPath();
  EXPECT_EQ(cairo_status(canvas.Context()), CAIRO_STATUS_SUCCESS);
  // Drawing still reaches the pixels afterwards.
  s.GetSource()->SetRGB(1, 0, 0);
  s.GetPath()->Clear();
  s.GetPath()->Rectangle(30, 0, 10, 20);
  s.FillPath();
  EXPECT_EQ(canvas.At(35, 10), 0xFFFF0000u);
}

struct HugeTextCase {
  const char* name;
  double fontSize, scaleX, scaleY;
  bool drawn;
};

// The size is judged in device pixels, after the transform. 100 scaled by 1000 on just one axis
// gives 100 000 and is refused, while 1e9 * 1e-6 gives 1000 and is drawn. NaN needs care because
// every ordered comparison with it is false, so a bare "too large" check would let it through.
TEST(CairoDrawSurfaceTest, TextsOfAHugeEmAreNeitherDrawnNorMeasuredAndTheDrawingGoesOn) {
  // An em at or above FreeType's 65 536 pixels made cairo keep part of a
  // failed scaled font on every call and end all drawing on the context.
  const HugeTextCase cases[] = {
      {"a large text still draws", 30000, 1, 1, true},
      {"font size at the limit", 32768, 1, 1, false},
      {"font size past FreeType's", 100000, 1, 1, false},
      {"negative size", -100000, 1, 1, false},
      {"the transform widens a small font", 100, 1000, 1, false},
      {"the transform heightens it", 100, 1, 1000, false},
      {"a shrinking transform brings a huge size back", 1e9, 1e-6, 1e-6, true},
      {"not a number", std::nan(""), 1, 1, false},
  };
  for (const HugeTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(8, 8);
    IDrawSurface& s = *canvas.surface;
    s.SaveState();
    s.GetTransform()->Scale(c.scaleX, c.scaleY);
    s.GetFont()->SetFontSize(c.fontSize);
    s.GetSource()->SetRGB(0, 0, 1);
    s.GetPath()->MoveTo(0, 0);
    const DrawRect extents = s.GetFont()->GetTextExtents("l", 0);
    s.WriteText("l");
    s.GetPath()->Text("l");
    // Undoes the scale and font size, so the red rectangle below is placed in plain pixels.
    s.RestoreState();
    if (c.drawn) {
      EXPECT_GT(extents.height, 0);
    } else {
      EXPECT_EQ(extents.width, 0);
      EXPECT_EQ(extents.height, 0);
    }
    EXPECT_EQ(cairo_status(canvas.Context()), CAIRO_STATUS_SUCCESS);
    // The path is not part of cairo's saved state, so outlines added by Text outlive RestoreState
    // and must be removed here.
    s.GetPath()->Clear();
    s.GetSource()->SetRGB(1, 0, 0);
    s.GetPath()->Rectangle(6, 6, 2, 2);
    s.FillPath();
    EXPECT_EQ(canvas.At(7, 7), 0xFFFF0000u);
  }
}

// Arc and stroke are judged separately: added tells whether the arc entered the path, stroked
// whether StrokePath reached the pixels. The flag negative picks ArcNegative.
struct BoundlessWorkCase {
  const char* name;
  double scale, lineWidth;
  double radius, angle1, angle2;
  bool negative, added, stroked;
};

// Both bounds apply to device sizes. With scale 1e40 a radius of 3 becomes 3e40 and is refused,
// while the line width 2e-40 becomes 2 and is stroked. With scale 1e13 a width of 1 becomes 1e13
// and is refused, while the radius 3e-13 becomes 3 and is added.
TEST(CairoDrawSurfaceTest, ArcsAndStrokesPastCairosBoundsAreLeftOutAndTheDrawingGoesOn) {
  // Without the bounds, the refused rows never end: cairo's arc and pen
  // work grows with the radius, the turns and the line width.
  const BoundlessWorkCase cases[] = {
      {"an ordinary arc and stroke", 1, 2, 3, 0, 90, false, true, true},
      {"a large radius", 1, 2, 1e6, 0, 1e-3, false, true, true},
      {"1 000 turns", 1, 2, 3, 0, 1000 * 360.0, false, true, true},
      {"radius past the bound", 1, 2, 1e300, 0, 90, false, false, true},
      {"the transform takes the radius past it", 1e40, 2e-40, 3, 0, 90, false, false, true},
      {"turns past the bound", 1, 2, 3, 0, 1e15, false, false, true},
      {"turns past the bound, negative", 1, 2, 3, 1e15, 0, true, false, true},
      {"radius not a number", 1, 2, std::nan(""), 0, 90, false, false, true},
      {"a line far wider than any window", 1, 1e13, 3, 0, 90, false, true, false},
      {"the transform widens the line past it", 1e13, 1, 3e-13, 0, 90, false, true, false},
  };
  for (const BoundlessWorkCase& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(8, 8);
    IDrawSurface& s = *canvas.surface;
    s.SaveState();
    s.GetTransform()->Scale(c.scale, c.scale);
    s.GetSettings()->SetLineWidth(c.lineWidth);
    s.GetSource()->SetRGB(0, 0, 1);
    // Divides the scale out, so the centre lies at device point (4, 4) in every row.
    const double center = 4 / c.scale;
    if (c.negative)
      s.GetPath()->ArcNegative(center, center, c.radius, c.angle1, c.angle2);
    else
      s.GetPath()->Arc(center, center, c.radius, c.angle1, c.angle2);
    const DrawExtents e = s.GetPath()->GetExtents();
    // Extents are in user units and may be as small as 1e-13, so the test is "greater than zero"
    // and not a fixed threshold.
    EXPECT_EQ(e.x2 - e.x1 + e.y2 - e.y1 > 0, c.added);
    // A path for the refused arcs, so that the stroke has something to draw.
    s.GetPath()->Rectangle(center, center, 1 / c.scale, 1 / c.scale);
    // The line width is scaled by the transform in force when stroking, so this must come before
    // RestoreState.
    s.StrokePath();
    s.RestoreState();
    EXPECT_EQ(canvas.At(4, 4) != 0, c.stroked);
    EXPECT_EQ(cairo_status(canvas.Context()), CAIRO_STATUS_SUCCESS);
    s.GetPath()->Clear();
    s.GetSource()->SetRGB(1, 0, 0);
    s.GetPath()->Rectangle(6, 6, 2, 2);
    s.FillPath();
    EXPECT_EQ(canvas.At(7, 7), 0xFFFF0000u);
  }
}

} // namespace
} // namespace Wicker::Graphics
