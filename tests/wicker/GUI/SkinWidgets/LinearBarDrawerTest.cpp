// The two-image bar: which image each row (or column) is copied from for a
// value, margins and the reverse flag, right-aligned reading of a wide lit
// image, the hit test's choice of image, the fitted size, invalidation only
// on change, and values and margins out of range.

#include "SkinWidgetsTestSupport.h"

#include "Wicker/GUI/SkinWidgets/CMultiBitmapLinearDrawer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace Wicker::Testing {
namespace {

using Graphics::CMultiBitmapLinearDrawer;

constexpr int kNormal = 0;   // FrameColor of the normal image
constexpr int kSelected = 3; // FrameColor of the selected image

/// 'N' and 'S' runs along the bar: {{10, 'N'}, {40, 'S'}} is "NNNNNNNNNNSSSS...".
std::string Runs(std::initializer_list<std::pair<int, char>> runs) {
  std::string s;
  for (const auto& [count, c] : runs)
    s.append(std::size_t(count), c);
  return s;
}

/// A bar of length x 6 (or 6 x length when vertical) over two solid images.
struct CBar {
  CBar(int length, bool horizontal) : horizontal(horizontal) {
    const int w = horizontal ? length : 6;
    const int h = horizontal ? 6 : length;
    normal.reset(MakeStrip(w, h, 1, true, kNormal));
    selected.reset(MakeStrip(w, h, 1, true, kSelected));
    bar.GetNormalImages().SetCount(2);
    bar.GetSelectedImages().SetCount(2);
    bar.GetNormalImages().SetImage(0, normal.get(), nullptr);
    bar.GetSelectedImages().SetImage(0, selected.get(), nullptr);
    bar.SetHorizontal(horizontal);
    bar.FitSizeToImages();
  }
  /// Top to bottom, or left to right: N normal, S selected, - nothing.
  std::string Profile() {
    const Core::C2DSize s = bar.GetSize();
    Graphics::Testing::Canvas canvas(s.GetWidth(), s.GetHeight());
    bar.Draw(*canvas.surface);
    std::string out;
    const int length = horizontal ? s.GetWidth() : s.GetHeight();
    for (int i = 0; i < length; ++i) {
      const std::uint32_t pixel = horizontal ? canvas.At(i, 3) : canvas.At(3, i);
      out += pixel == FrameColor(kNormal) ? 'N' : pixel == FrameColor(kSelected) ? 'S' : '-';
    }
    return out;
  }
  bool horizontal;
  std::unique_ptr<Graphics::CDIBBitmap> normal, selected;
  CMultiBitmapLinearDrawer bar;
};

TEST(LinearBarDrawerTest, SegmentsFollowValueMarginsAndReverse) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    bool horizontal;
    float value;
    bool reverse;
    int length, before, after;
    std::string profile; // top to bottom, or left to right
  };
  const Case cases[] = {
      // vertical: the after margin on top, the fill from the bottom
      {false, 0.5f, false, 100, 10, 10, Runs({{10, 'N'}, {40, 'N'}, {40, 'S'}, {10, 'S'}})},
      {false, 0.25f, true, 100, 10, 10, Runs({{10, 'S'}, {60, 'S'}, {20, 'N'}, {10, 'N'}})},
      {false, 0.0f, false, 100, 10, 10, Runs({{100, 'N'}})},
      {false, 1.0f, false, 100, 10, 10, Runs({{100, 'S'}})},
      {false, 0.004f, false, 100, 10, 10, Runs({{90, 'N'}, {10, 'S'}})}, // 0.32 px of fill rounds away
      {false, 0.99f, false, 100, 10, 10, Runs({{10, 'N'}, {1, 'N'}, {79, 'S'}, {10, 'S'}})},
      {false, 0.5f, false, 20, 0, 0, Runs({{10, 'N'}, {10, 'S'}})},
      // horizontal: the before margin on the left, the fill from the left
      {true, 0.5f, false, 100, 10, 10, Runs({{10, 'S'}, {40, 'S'}, {40, 'N'}, {10, 'N'}})},
      {true, 0.25f, true, 100, 10, 10, Runs({{10, 'N'}, {20, 'N'}, {60, 'S'}, {10, 'S'}})},
      {true, 1.0f, false, 100, 10, 10, Runs({{100, 'S'}})},
      // out of range: clamped, NaN as 0, negative margins as 0, margins
      // longer than the bar leave no fill and overlap
      {false, 2.0f, false, 100, 10, 10, Runs({{100, 'S'}})},
      {false, -1.0f, false, 100, 10, 10, Runs({{100, 'N'}})},
      {false, nan, false, 100, 10, 10, Runs({{100, 'N'}})},
      {false, 0.5f, false, 20, -5, -5, Runs({{10, 'N'}, {10, 'S'}})},
      {false, 0.5f, false, 10, 8, 8, Runs({{2, 'N'}, {8, 'S'}})},
      {true, 0.5f, false, 10, 8, 8, Runs({{2, 'S'}, {8, 'N'}})},
  };
  for (const Case& c : cases) {
    CBar b(c.length, c.horizontal);
    b.bar.SetMarginBefore(c.before);
    b.bar.SetMarginAfter(c.after);
    b.bar.SetReverse(c.reverse);
    b.bar.SetValue(c.value);
    EXPECT_EQ(b.Profile(), c.profile) << (c.horizontal ? "horizontal " : "vertical ") << c.value << " reverse "
                                      << c.reverse << " margins " << c.before << "/" << c.after;
  }
}

TEST(LinearBarDrawerTest, AWideLitImageIsReadRightAligned) {
  CBar b(40, true);
  // 60 wide, in six columns of ten, colours 1..6: the bar shows columns 20..59.
  std::unique_ptr<Graphics::CDIBBitmap> wide(MakeStrip(10, 6, 6, false, 1));
  b.bar.GetSelectedImages().SetImage(0, wide.get(), nullptr);
  b.bar.SetMarginBefore(5);
  b.bar.SetValue(1.0f);
  EXPECT_EQ(b.bar.GetSize(), Core::C2DSize(40, 6)); // sized before the wide image came
  Graphics::Testing::Canvas canvas(40, 6);
  b.bar.Draw(*canvas.surface);
  EXPECT_EQ(canvas.At(0, 3), FrameColor(1 + 0));  // the margin: the image's own column 0
  EXPECT_EQ(canvas.At(5, 3), FrameColor(1 + 2));  // the fill starts at column 5 + 20
  EXPECT_EQ(canvas.At(39, 3), FrameColor(1 + 5)); // and ends at the image's right edge
  b.bar.FitSizeToImages();
  EXPECT_EQ(b.bar.GetSize(), Core::C2DSize(60, 6));
}

TEST(LinearBarDrawerTest, HitTestAsksTheLitImageBelowTheFillLine) {
  CBar b(100, false);
  // Only the selected image is solid for the mouse.
  std::unique_ptr<Graphics::CDIBBitmap> clear(MakeMask(6, 100, 0)), solid(MakeMask(6, 100, 255));
  b.bar.GetNormalImages().SetImage(0, b.normal.get(), clear.get());
  b.bar.GetSelectedImages().SetImage(0, b.selected.get(), solid.get());
  b.bar.SetMarginBefore(30); // margins and reverse play no part
  b.bar.SetReverse(true);
  b.bar.SetValue(0.5f);
  EXPECT_TRUE(b.bar.HitTest({3, 50}));
  EXPECT_TRUE(b.bar.HitTest({3, 99}));
  EXPECT_FALSE(b.bar.HitTest({3, 49}));
  b.bar.SetHorizontal(true); // now the lit part is x < 3 of the 6-wide image
  EXPECT_TRUE(b.bar.HitTest({2, 10}));
  EXPECT_FALSE(b.bar.HitTest({3, 10}));
}

TEST(LinearBarDrawerTest, InvalidatesOnlyOnChangeAndAnswersTransparency) {
  CBar b(50, false);
  CInvalidations inv(b.bar);
  b.bar.SetValue(0.5f);
  b.bar.SetValue(0.5f);
  b.bar.SetImageIndex(1);
  b.bar.SetImageIndex(1);
  b.bar.SetMarginBefore(3);
  b.bar.SetMarginBefore(3);
  b.bar.SetMarginAfter(-2); // read as 0, which it already is
  EXPECT_EQ(inv.count, 3);
  EXPECT_EQ(inv.last, Core::C2DRectangle(0, 0, 6, 50));
  // Index 1 has no images: nothing drawn, transparent.
  EXPECT_TRUE(b.bar.IsTransparent());
  EXPECT_EQ(b.Profile(), std::string(50, '-'));
  b.bar.SetImageIndex(0);
  EXPECT_FALSE(b.bar.IsTransparent());
  b.bar.SetImageIndex(-4); // outside the lists: nothing drawn, no fault
  EXPECT_EQ(b.Profile(), std::string(50, '-'));
}

TEST(LinearBarDrawerTest, EmptyImagesGiveAnEmptyBar) {
  CMultiBitmapLinearDrawer bar;
  bar.GetNormalImages().SetCount(1);
  bar.GetSelectedImages().SetCount(1);
  std::unique_ptr<Graphics::CDIBBitmap> empty(new Graphics::CDIBBitmap(Core::C2DSize(0, 0), 32));
  bar.GetNormalImages().SetImage(0, empty.get(), nullptr);
  bar.FitSizeToImages();
  EXPECT_EQ(bar.GetSize(), Core::C2DSize(0, 0));
  bar.SetMarginBefore(5);
  bar.SetValue(0.7f);
  bar.SetSize(Core::C2DSize(4, 4)); // larger than the images: only their pixels draw
  Graphics::Testing::Canvas canvas(4, 4);
  bar.Draw(*canvas.surface);
  EXPECT_EQ(canvas.At(2, 2), 0u);
  EXPECT_FALSE(bar.HitTest({1, 1}));
}

} // namespace
} // namespace Wicker::Testing
