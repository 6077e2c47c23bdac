// The text drawer: automatic size, fit modes judged by the ink boxes of what
// it draws, invalidation and opacity.
#include "GraphicsTestSupport.h"

#include "Wicker/Core/TValue.h"
#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CTextDrawer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Wicker;
using namespace Wicker::Graphics;
using Wicker::Graphics::Testing::Canvas;
using CText = Core::TValue<const char*, Core::CEventProvider, Core::StringEquals>;

// The edges are inclusive, so ink in column 39 alone has left and right 39. Comparing two boxes
// stands in for comparing two drawings.
struct CInk {
  int left = -1, top = -1, right = -1, bottom = -1; // inclusive; -1: no ink
  bool operator==(const CInk& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// Rows are scanned downwards, so the first row with ink sets `top` and the latest one overwrites
// `bottom`. Faint antialiased pixels count as ink too. The area must lie within the canvas.
CInk InkOf(Canvas& c, int w, int h) {
  CInk ink;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (c.Alpha(x, y) != 0) {
        ink.left = ink.left < 0 ? x : std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = ink.top < 0 ? y : ink.top;
        ink.bottom = y;
      }
  return ink;
}

// Draws `text` with the fit mode into a transparent, left-aligned drawer of
// the given width and returns the ink box.
CInk Drawn(const char* text, int fitMode, int width) {
  CText value;
  value.SetValue(text);
  CTextDrawer drawer(&value);
  drawer.SetDrawFlag(true);
  CTextOptions left;
  left.horizontalAlignment = 0;
  drawer.SetTextOptions(left);
  // Automatic width goes off before SetSize, so that the given width holds; the height passed on
  // is the one the drawer measured.
  drawer.SetAutoSize(false, true);
  drawer.SetSize(Core::C2DSize(width, drawer.GetSize().GetHeight()));
  drawer.SetFitMode(fitMode);
  Canvas canvas(200, 40);
  drawer.Draw(*canvas.surface);
  return InkOf(canvas, 200, 40);
}

TEST(TextDrawerTest, AutomaticSizeIsTheMeasuredExtent) {
  CText value;
  value.SetValue("");
  CTextDrawer drawer(&value);
  EXPECT_EQ(drawer.GetSize(), MeasureText("", &GetDefaultFont(), nullptr));
  // The drawer follows its value: the size is right after SetValue with no call on the drawer
  // itself.
  value.SetValue("Level meter");
  EXPECT_EQ(drawer.GetSize(), MeasureText("Level meter", &GetDefaultFont(), nullptr));
  drawer.SetAutoSize(false, true);
  value.SetValue("a much longer label than before");
  // With the first flag false the width stays that of the earlier text, though the new one is
  // longer.
  EXPECT_EQ(drawer.GetSize().GetWidth(), MeasureText("Level meter", &GetDefaultFont(), nullptr).GetWidth());
}

TEST(TextDrawerTest, FitModesByTheirInk) {
  const CInk none;
  const CInk dots = Drawn("...", CTextDrawer::kFitNone, 200);
  ASSERT_NE(dots, none);
  // The ellipsis is drawn whole even when the drawer is too narrow for it, so in this case the ink
  // may pass the width; truncation draws nothing instead.
  EXPECT_EQ(Drawn("Output gain", CTextDrawer::kFitEllipsis, 4), dots) << "narrower than the ellipsis";
  EXPECT_EQ(Drawn("Output gain", CTextDrawer::kFitTruncate, 4), none);
  const CInk whole = Drawn("Output gain", CTextDrawer::kFitNone, 200);
  for (int mode : {1, 2, 3})
    EXPECT_EQ(Drawn("Output gain", mode, 200), whole) << "a text that fits, mode " << mode;
  // Cut to a box: the ink never passes the drawer's width.
  for (int mode : {1, 2, 3}) {
    CInk cut = Drawn("Output gain", mode, 40);
    EXPECT_LT(cut.right, 40) << mode;
    // Shows that the text was really cut, and did not merely fit into 40 pixels.
    EXPECT_LT(cut.right, whole.right) << mode;
  }
}

TEST(TextDrawerTest, MegabyteTextFitsQuickly) {
  std::string big(1 << 20, 'x');
  // Two bytes replace two, so the length stays at 1048576 while one character near the cut now
  // spans bytes 10 and 11.
  big.replace(10, 2, "\xC3\xA9"); // a two-byte character near the start
  CInk ink = Drawn(big.c_str(), CTextDrawer::kFitEllipsis, 60);
  EXPECT_LT(ink.right, 60);
  // An empty box has left -1, so this demands that something was drawn.
  EXPECT_GE(ink.left, 0);
}

TEST(TextDrawerTest, EqualValuesDoNotInvalidateAndOpacityNeedsTransparency) {
  struct CCount : Core::TIArgCommand<const Core::C2DRectangle&> {
    void Execute(const Core::C2DRectangle&) override { ++n; }
    int n = 0;
  } count;
  CText value;
  value.SetValue("x");
  CTextDrawer drawer(&value);
  drawer.GetEventProvider()->AddListener(&count);
  drawer.SetColor({1, 2, 3});
  drawer.SetColor({1, 2, 3});
  drawer.SetFitMode(2);
  drawer.SetFitMode(2);
  // One notification from the first SetColor and one from the first SetFitMode; the repeats add
  // none.
  EXPECT_EQ(count.n, 2);
  // Opacity is refused until the draw flag is set, and the return value is how the caller learns
  // of it.
  EXPECT_FALSE(drawer.SetOpacity(0.5));
  drawer.SetDrawFlag(true);
  EXPECT_TRUE(drawer.SetOpacity(0.5));
  EXPECT_TRUE(drawer.HitTest({-5, 1000}));
  drawer.GetEventProvider()->RemoveListener(&count);
}

} // namespace
