/*
 * Tests the drawing helpers in two ways. A RecordingDrawSurface writes down its calls as text,
 * which fixes their order and arguments; a Canvas renders them, which shows the pixels they
 * produce. Some checks pick a call by its index, so an added or moved step in a helper changes
 * which call they look at.
 */
#include "GraphicsTestSupport.h"
#include "RecordingDrawSurface.h"

#include "Wicker/Graphics/DrawUtilities.h"
#include "Wicker/Graphics/CFont.h"

#include "platform/gui/Fonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Wicker::Graphics {
namespace {

using Strings = std::vector<std::string>;
using Testing::Canvas;
using Testing::RecordingDrawSurface;

// A line one pixel wide at y = 5.5 covers row 5 exactly, from 5 to 6. At y = 5 it would spread
// over rows 4 and 5 at half strength.
TEST(DrawUtilitiesTest, PixelLinesRunThroughPixelCentres) {
  struct LineCase {
    Core::C2DPoint a, b;
    Strings steps;
  };
  const LineCase cases[] = {
      {{0, 5}, {10, 5}, {"Clear", "MoveTo 0 5.5", "LineTo 10.5 5.5", "StrokePath"}},
      {{5, 0}, {5, 10}, {"Clear", "MoveTo 5.5 0.5", "LineTo 5.5 10.5", "StrokePath"}},
  };
  for (const LineCase& c : cases) {
    RecordingDrawSurface s;
    DrawPixelLine(s, c.a, c.b);
    EXPECT_EQ(s.calls, c.steps);
  }
}

// For a 10 by 10 rectangle the outer ring is rows and columns 0 and 9. Full alpha there and none
// beside it requires a path half a pixel inside, from 0.5 to 9.5, under a line of width 1.
TEST(DrawUtilitiesTest, StrokeRectCoversTheOuterRing) {
  Canvas canvas(12, 12);
  canvas.surface->GetSource()->SetRGB(1, 0, 0);
  canvas.surface->GetSettings()->SetLineWidth(1);
  StrokeRect(*canvas.surface, Core::C2DRectangle(0, 0, 10, 10));
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool ring = x < 10 && y < 10 && (x == 0 || y == 0 || x == 9 || y == 9);
      EXPECT_EQ(canvas.Alpha(x, y), ring ? 255 : 0) << x << "," << y;
    }
  }
  RecordingDrawSurface s;
  // A rectangle without width draws nothing and leaves even the path untouched.
  StrokeRect(s, Core::C2DRectangle(0, 0, 0, 10));
  EXPECT_TRUE(s.calls.empty());
}

TEST(DrawUtilitiesTest, BitmapCopies) {
  CDIBBitmap bitmap(Core::C2DSize(10, 10), 32);
  {
    RecordingDrawSurface s;
    // An empty source rectangle must return before the scale is worked out, as 20 / 0 has no
    // usable value.
    DrawBitmapRect(s, &bitmap, Core::C2DRectangle(0, 0, 0, 10), Core::C2DRectangle(0, 0, 20, 40), 4, 1.0);
    EXPECT_TRUE(s.calls.empty());
  }
  {
    RecordingDrawSurface s;
    DrawBitmapRect(s, &bitmap, Core::C2DRectangle(0, 0, 10, 10), Core::C2DRectangle(0, 0, 20, 40), 4, 0.5);
    // The scale is destination over source, 20 / 10 and 40 / 10. The clip rectangle comes after it
    // and is thus in source units: 10 by 10 becomes 20 by 40 on the surface. Saving and restoring
    // keeps the scale and clip from leaking to the caller.
    EXPECT_EQ(s.calls, (Strings{"SaveState", "Translate 0 0", "Scale 2 4", "Source.SetBitmap 0 0 3 4", "Clear",
                                "Rectangle 0 0 10 10", "ClipWithPath", "PaintWithAlpha 0.5", "RestoreState"}));
  }
  {
    RecordingDrawSurface s;
    DrawBitmap(s, &bitmap, {2, 3}, {4, 5}, Core::C2DSize(6, 7));
    // Bitmap point (2, 3) lands on (4, 5): the translation moves the origin there, and SetBitmap's
    // offset picks the bitmap point that lies on it.
    EXPECT_EQ(s.calls, (Strings{"SaveState", "Translate 4 5", "Source.SetBitmap 2 3 0 4", "Clear", "Rectangle 0 0 6 7",
                                "ClipWithPath", "Paint", "RestoreState"}));
  }
  {
    RecordingDrawSurface s;
    DrawBitmapAlpha(s, &bitmap, {0, 0}, {0, 0}, Core::C2DSize(1, 1), 255);
    // Index 6 is the paint step, after save, translate, source, clear, rectangle and clip. The
    // byte 255 becomes 255 / 255 = 1.
    EXPECT_EQ(s.calls[6], "PaintWithAlpha 1");
  }
}

TEST(DrawUtilitiesTest, StretchedBitmapLandsScaled) {
  CDIBBitmap bitmap(Core::C2DSize(10, 10), 32);
  {
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        access->SetPixel({x, y}, x < 5 ? RGBColor{255, 0, 0} : RGBColor{0, 0, 255});
  }
  Canvas canvas(30, 50);
  DrawBitmapRect(*canvas.surface, &bitmap, Core::C2DRectangle(0, 0, 10, 10), Core::C2DRectangle(0, 0, 20, 40), 4, 1.0);
  EXPECT_EQ(canvas.At(4, 20), 0xFFFF0000u);
  EXPECT_EQ(canvas.At(15, 20), 0xFF0000FFu);
  // The centre of pixel 19 maps to 9.75, past the last source pixel's centre at 9.5. Full alpha
  // here shows that the border does not fade into transparency.
  EXPECT_EQ(canvas.Alpha(19, 39), 255);
  EXPECT_EQ(canvas.Alpha(20, 20), 0) << "clipped to the destination";
  EXPECT_EQ(canvas.Alpha(10, 40), 0);
}

TEST(DrawUtilitiesTest, ClipRectRoundsOutward) {
  RecordingDrawSurface s;
  s.clipExtents = {0.5, 0.5, 10.2, 9.0};
  EXPECT_EQ(GetClipRect(s), Core::C2DRectangle(0, 0, 11, 9));
  EXPECT_FALSE(IsClipEmpty(s));
  // One side of zero is enough for an empty clip, even with a height of 9.
  s.clipExtents = {3, 3, 0, 9};
  EXPECT_TRUE(IsClipEmpty(s));
}

// Colour bytes are divided by 255. Full opacity takes the plain RGB call, anything less the one
// with alpha.
TEST(DrawUtilitiesTest, SourceColourByOpacity) {
  RecordingDrawSurface s;
  SetSourceColor(s, {255, 0, 0}, 1.0);
  SetSourceColor(s, {255, 0, 0}, 0.5);
  EXPECT_EQ(s.calls, (Strings{"Source.SetRGB 1 0 0", "Source.SetRGBA 1 0 0 0.5"}));
  Canvas canvas(2, 2);
  SetSourceColor(*canvas.surface, {255, 0, 0}, 0.5);
  canvas.surface->Paint();
  EXPECT_NEAR(canvas.Alpha(0, 0), 128, 1);
}

// Every helper clears the path first, since filling and clipping leave the old one in place and it
// would be drawn again. DrawLine passes its coordinates on unchanged, without the half-pixel shift
// of DrawPixelLine.
TEST(DrawUtilitiesTest, FillAndClipToRectangles) {
  RecordingDrawSurface s;
  FillRect(s, Core::C2DRectangle(1, 2, 3, 4));
  ClipToRect(s, Core::C2DRectangle(5, 6, 7, 8));
  DrawLine(s, {0.5, 1}, {2, 3.5});
  EXPECT_EQ(s.calls, (Strings{"Clear", "Rectangle 1 2 3 4", "FillPath", "Clear", "Rectangle 5 6 7 8", "ClipWithPath",
                              "Clear", "MoveTo 0.5 1", "LineTo 2 3.5", "StrokePath"}));
}

// Returns the first MoveTo, which is where the text's baseline starts, or an empty string if no
// text was placed. Calling rfind with position 0 tests the start of the string only.
std::string MoveOf(const RecordingDrawSurface& s) {
  for (const std::string& call : s.calls)
    if (call.rfind("MoveTo", 0) == 0)
      return call;
  return {};
}

TEST(DrawUtilitiesTest, TextAlignmentsInRect) {
  // Text extents (0, -10, 30, 14): the font line starts 10 above the baseline.
  struct AlignCase {
    int vertical, horizontal;
    const char* move;
  };
  // The baseline lies 10 below the top of the text box. Top gives 0 + 10; bottom gives 50 - 14 +
  // 10 = 46; centre gives (50 - 14) / 2 + 10 = 28. Across, centre gives (100 - 30) / 2 = 35 and
  // right gives 100 - 30 = 70.
  const AlignCase cases[] = {
      {0, 0, "MoveTo 0 10"},  {2, 0, "MoveTo 0 46"},  {1, 0, "MoveTo 0 28"},
      {0, 1, "MoveTo 35 10"}, {0, 2, "MoveTo 70 10"},
  };
  for (const AlignCase& c : cases) {
    RecordingDrawSurface s;
    DrawTextInRect(s, "Gain", Core::C2DRectangle(0, 0, 100, 50), {c.vertical, c.horizontal, 0});
    EXPECT_EQ(MoveOf(s), c.move) << c.vertical << "/" << c.horizontal;
    EXPECT_EQ(s.calls.front(), "SaveState");
    EXPECT_EQ(s.calls.back(), "RestoreState");
  }
}

TEST(DrawUtilitiesTest, TextAtNinetyDegreesStartsBottomLeft) {
  RecordingDrawSurface s;
  DrawTextInRect(s, "Gain", Core::C2DRectangle(10, 20, 20, 100), {0, 0, 90});
  EXPECT_EQ(s.calls[1], "Translate 10 20");
  const std::string origin = s.calls[2];
  // Moves from the top left corner down the full height of 100, so that after the turn the text
  // reads upwards along the left side. Only the beginning is compared, so digits after the 100 do
  // not matter.
  EXPECT_EQ(origin.rfind("Translate 0 100", 0), 0u) << origin;
  EXPECT_EQ(s.calls[3], "Rotate -90");
  // The usable box is 100 x 20 after the turn: centring uses it.
  RecordingDrawSurface centred;
  DrawTextInRect(centred, "Gain", Core::C2DRectangle(0, 0, 20, 100), {0, 1, 90});
  // Centred along the turned width: (100 - 30) / 2 = 35. The unturned width of 20 would give -5.
  EXPECT_EQ(MoveOf(centred), "MoveTo 35 10");
}

TEST(DrawUtilitiesTest, TextAtFortyFiveDegreesUsesTheFontLine) {
  RecordingDrawSurface s;
  DrawTextInRect(s, "Gain", Core::C2DRectangle(0, 0, 50, 50), {0, 0, 45});
  // Measured once for the box, once for the placement.
  int measures = 0;
  for (const std::string& call : s.calls)
    measures += call.rfind("GetTextExtents", 0) == 0 ? 1 : 0;
  EXPECT_EQ(measures, 2);
  EXPECT_EQ(s.calls[4], "Rotate -45");
}

// The margin is added even to an empty text, which gets 0 + 3 in width and a full font line + 3 in
// height, so an empty label keeps its height. Sizes are whole numbers, hence the tolerance of half
// a pixel.
TEST(DrawUtilitiesTest, MeasureTextAddsThreeEachWay) {
  CFontDescription d;
  d.SetFaceName("DejaVu Sans");
  d.SetSize(20, 1);
  CFont font(d);
  ASSERT_FALSE(font.GetHandle()->isNull());
  const Core::C2DSize empty = MeasureText("", &font, nullptr);
  EXPECT_EQ(empty.GetWidth(), 3);
  const double line = font.GetHandle()->metrics().ascent + font.GetHandle()->metrics().descent;
  EXPECT_NEAR(empty.GetHeight(), line + 3, 0.5 + 1e-9);
  const Core::C2DSize text = MeasureText("Gain", &font, nullptr);
  EXPECT_EQ(text.GetHeight(), empty.GetHeight());
  EXPECT_GT(text.GetWidth(), 20);
  // The same on a given surface, whose state it leaves alone.
  Canvas canvas(4, 4);
  EXPECT_EQ(MeasureText("Gain", &font, canvas.surface.get()), text);
  const Core::C2DSize rotated = MeasureTextRotated("Gain", {0, 0, 90}, &font, nullptr);
  // A quarter turn swaps width and height with the margin already included.
  EXPECT_EQ(rotated, Core::C2DSize(text.GetHeight(), text.GetWidth()));
  EXPECT_EQ(MeasureTextRotated("Gain", {0, 0, 0}, &font, nullptr), text);
}

} // namespace
} // namespace Wicker::Graphics
