/*
 * Draws small scenes into in-memory 32-bit bitmaps and compares them with stored PNG pictures: a
 * gradient path, enlarged bitmaps, and tiled and stretched image graphics. ViewOf exposes the
 * pixels of a canvas, Golden gives the path of the reference, and matchesGoldenCrop compares the
 * two. Rotated text has no reference picture: InkBox finds the pixels it covered, and that box is
 * held against the measured sizes.
 */
#include "GraphicsTestSupport.h"

#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CImageGraphics.h"
#include "Wicker/Graphics/DrawUtilities.h"

#include "GoldenCrop.h"
#include "platform/gui/PngWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Wicker::Graphics {
namespace {

using Testing::Canvas;

// The view points into the canvas's own bitmap, so the canvas must outlive it. Flushing comes
// first because drawing may still be pending in the surface. Rows have no padding: a canvas 64
// pixels wide gives a row length of 256 bytes.
platform::gui::PixelView ViewOf(Canvas& canvas) {
  canvas.surface->Flush();
  const Core::C2DSize size = canvas.bitmap.GetSize();
  return {reinterpret_cast<const std::uint32_t*>(canvas.bitmap.GetData()), size.GetWidth(), size.GetHeight(),
          size.GetWidth() * 4};
}

std::string Golden(const char* name) {
  return std::string(LMX_GOLDEN_DIR) + "/" + name;
}

TEST(GoldenTest, GradientFilledPath) {
  Canvas canvas(64, 48);
  IDrawSurface& s = *canvas.surface;
  IDrawPath* path = s.GetPath();
  path->MoveTo(8, 40);
  path->LineTo(8, 16);
  // The arc starts at x 32 - 24 = 8 and ends at 32 + 24 = 56, both at y 16, so it joins the two
  // upright sides without a gap.
  path->Arc(32, 16, 24, 180, 360);
  path->LineTo(56, 40);
  path->Close();
  std::unique_ptr<IGradientDrawPattern> gradient(s.GetPatterns()->NewLinearGradient(8, 0, 56, 0));
  gradient->AddColorStopRGB(0, 1, 0, 0);
  gradient->AddColorStopRGBA(1, 0, 0, 1, 0.5);
  gradient->SelectAsSource();
  // No path is built after this point, so the stroke and the second fill below depend on the path
  // still being there.
  s.FillPath();
  // The radial pattern fades from opaque white at radius 2 to alpha 0 at radius 14, so the linear
  // gradient stays visible around it.
  std::unique_ptr<IGradientDrawPattern> radial(s.GetPatterns()->NewRadialGradient(32, 28, 2, 32, 28, 14));
  radial->AddColorStopRGB(0, 1, 1, 1);
  radial->AddColorStopRGBA(1, 0, 1, 0, 0);
  radial->SelectAsSource();
  s.GetSettings()->SetLineWidth(2);
  s.StrokePath();
  s.FillPath();
  EXPECT_TRUE(lmx::test::matchesGoldenCrop(ViewOf(canvas), {0, 0, 64, 48}, Golden("gradient-path.png")));
}

TEST(GoldenTest, StretchedImage) {
  CDIBBitmap checker(Core::C2DSize(4, 4), 32);
  {
    std::unique_ptr<IRGBPixelAccess> access(checker.CreatePixelAccess());
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        access->SetPixel({x, y}, (x + y) % 2 ? RGBColor{240, 200, 0} : RGBColor{20, 40, 160});
  }
  Canvas canvas(48, 40);
  // The whole 4x4 checker grows to 40x32, up to x 44. The next call takes only its inner 2x2
  // pixels, and its target spans x 30 to 46, so it overlaps the first and reaches past its right
  // edge.
  DrawBitmapRect(*canvas.surface, &checker, Core::C2DRectangle(0, 0, 4, 4), Core::C2DRectangle(4, 4, 40, 32), 4, 1.0);
  DrawBitmapRect(*canvas.surface, &checker, Core::C2DRectangle(1, 1, 2, 2), Core::C2DRectangle(30, 2, 16, 16), 3, 0.5);
  EXPECT_TRUE(lmx::test::matchesGoldenCrop(ViewOf(canvas), {0, 0, 48, 40}, Golden("stretched-image.png")));
}

TEST(GoldenTest, TiledAndStretchedImageGraphics) {
  CDIBBitmap tile(Core::C2DSize(10, 10), 32);
  {
    // The block ends the tile's surface before the tile is used as an image.
    std::unique_ptr<IDrawSurface> s(tile.CreateDrawSurface(nullptr));
    s->GetSource()->SetRGB(0.1, 0.5, 0.3);
    s->Paint();
    s->GetSource()->SetRGBA(1, 1, 0.2, 0.8);
    s->GetPath()->Arc(5, 5, 3.5, 0, 360);
    s->FillPath();
  }
  Canvas canvas(60, 40);
  CImageGraphics tiled;
  tiled.SetImage(&tile, nullptr);
  tiled.SetMode(CImageGraphics::kTiled);
  // Tiles of 10 in 25x15 make three columns and two rows, with the last tile cut to 5x5. Pixel
  // (24, 14) is therefore the last one covered, and column 25 the first one outside.
  tiled.SetSize(Core::C2DSize(25, 15));
  tiled.Draw(*canvas.surface);
  CImageGraphics stretched;
  stretched.SetAlphaImage(&tile, nullptr, 255);
  stretched.SetMode(CImageGraphics::kStretched);
  stretched.SetSize(Core::C2DSize(30, 20));
  stretched.SetOpacity(0.5);
  canvas.surface->SaveState();
  // The 30x20 picture lands at (28, 18) to (58, 38), clear of the tiled area and inside the
  // canvas.
  canvas.surface->GetTransform()->Translate(28, 18);
  stretched.Draw(*canvas.surface);
  canvas.surface->RestoreState();
  EXPECT_EQ(canvas.Alpha(24, 14), 255) << "the last, cut tile";
  EXPECT_EQ(canvas.Alpha(25, 5), 0) << "nothing beyond the area";
  EXPECT_TRUE(lmx::test::matchesGoldenCrop(ViewOf(canvas), {0, 0, 60, 40}, Golden("image-graphics.png")));
}

/// The smallest rectangle holding every pixel with some coverage.
Core::C2DRectangle InkBox(Canvas& canvas) {
  const Core::C2DSize size = canvas.bitmap.GetSize();
  // The box starts inside out, so the first covered pixel sets all four sides. If none is found,
  // right stays -1 and the result is the empty rectangle. The sides are inclusive, hence the + 1
  // below: a single pixel at (5, 7) gives width and height 1.
  int left = size.GetWidth(), top = size.GetHeight(), right = -1, bottom = -1;
  for (int y = 0; y < size.GetHeight(); ++y)
    for (int x = 0; x < size.GetWidth(); ++x)
      if (canvas.Alpha(x, y) > 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  return right < 0 ? Core::C2DRectangle() : Core::C2DRectangle(left, top, right - left + 1, bottom - top + 1);
}

TEST(GoldenTest, RotatedTextByMetricsAndBoxes) {
  CFontDescription d;
  d.SetFaceName("DejaVu Sans");
  d.SetSize(16, 1);
  CFont font(d);
  const char* text = "Low Pass";
  const Core::C2DSize measured = MeasureText(text, &font, nullptr);

  struct AngleCase {
    double angle;
    bool upright;
  };
  const AngleCase cases[] = {{0, true}, {90, false}, {180, true}, {270, false}};
  for (const AngleCase& c : cases) {
    Canvas canvas(120, 120);
    IDrawSurface& s = *canvas.surface;
    s.GetFont()->SetFont(&font);
    s.GetSource()->SetRGB(0, 0, 0);
    const Core::C2DSize box = MeasureTextRotated(text, {0, 0, c.angle}, &font, &s);
    const Core::C2DRectangle rect(10, 10, box.GetWidth(), box.GetHeight());
    DrawTextInRect(s, text, rect, {0, 0, c.angle});
    const Core::C2DRectangle ink = InkBox(canvas);
    ASSERT_FALSE(ink.IsEmpty()) << c.angle;
    // The ink lies inside the rectangle of the rotated measurement (one
    // pixel of antialiasing aside) and runs along the reading direction.
    EXPECT_GE(ink.GetX(), rect.GetX() - 1) << c.angle;
    EXPECT_GE(ink.GetY(), rect.GetY() - 1) << c.angle;
    EXPECT_LE(ink.GetRight(), rect.GetRight() + 1) << c.angle;
    EXPECT_LE(ink.GetBottom(), rect.GetBottom() + 1) << c.angle;
    // At 90 and 270 degrees the text runs down or up the canvas, so its length is the height of
    // the ink.
    const int along = c.upright ? ink.GetWidth() : ink.GetHeight();
    const int across = c.upright ? ink.GetHeight() : ink.GetWidth();
    // Text left unturned at 90 degrees would be longer across than along and fail here.
    EXPECT_GT(along, 2 * across) << c.angle;
    // Ink may differ from the measured width by side bearings: for a measured 60, lengths from 53
    // to 61 pass.
    EXPECT_NEAR(along, measured.GetWidth() - 3, 4) << c.angle;
  }
}

} // namespace
} // namespace Wicker::Graphics
