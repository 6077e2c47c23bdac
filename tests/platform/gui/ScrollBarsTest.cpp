// The drawn scroll bars: SCROLLINFO normalisation, the SB_ codes of arrows,
// page areas, thumb, wheel and keys, and page repeat while held.
#include "ControlsTestSupport.h"

#include <platform/gui/Keys.h>
#include <platform/gui/controls/ScrollBars.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace platform::gui::test {
namespace {

using controls::ScrollBar;
using controls::ScrollBars;
using controls::ScrollBarSide;
using controls::ScrollInfo;
namespace sb = controls::sb;
namespace sif = controls::sif;

// Builds the line the bench's log is expected to hold, so vscroll(code, 90) ends in " 90". The
// position defaults to 0 because in these tests only the thumb codes report a position other than
// 0.
std::string vscroll(std::uint32_t code, std::int32_t pos = 0) {
  return "VScroll " + std::to_string(code) + " " + std::to_string(pos);
}
std::string hscroll(std::uint32_t code, std::int32_t pos = 0) {
  return "HScroll " + std::to_string(code) + " " + std::to_string(pos);
}

// Shared fixture. The vertical bar covers 0..99 with a page of 10, so its last position is 99 - 10
// + 1 = 90; the horizontal one covers 0..9 with a page of 5, so it ends at 5. The bench must be
// declared before the bars, whose initialiser uses its dialog.
struct Pane {
  ControlBench bench{200, 160};
  ScrollBars bars{bench.dialog(), true, true};
  Pane() {
    bars.setInfo(ScrollBarSide::Vertical, {sif::kAll, 0, 99, 10, 0, 0});
    bars.setInfo(ScrollBarSide::Horizontal, {sif::kAll, 0, 9, 5, 0, 0});
    bench.scene().ui().pumpUntilIdle();
  }
  ScrollBar& v() { return *bars.bar(ScrollBarSide::Vertical); }
  /// A point of the vertical bar in dialog coordinates.
  std::pair<std::int32_t, std::int32_t> onV(std::int32_t y) {
    // The bounds are read again on each call, so the point stays right after the bar has been
    // resized. The 8 keeps the pointer inside the bar's width, away from its left edge.
    const Rect b = v().window().bounds();
    return {b.left + 8, b.top + y};
  }
};

TEST(ScrollBars, InfoIsNormalisedAsSetScrollInfoDoes) {
  struct Case {
    const char* name;
    ScrollInfo in;
    std::int32_t min, max;
    std::uint32_t page;
    std::int32_t pos;
  };
  // The expected values follow from the limits: 95 is cut to 99 - 10 + 1 = 90, and a page of 100
  // over 0..9 is cut to the 10 values there are, which leaves 0 as the only position. A reversed
  // range collapses to 0..0, where the page of 4 becomes 1. From -2 to 0x7FFFFFFF is 2^31 + 1, too
  // wide, so everything becomes 0.
  const std::vector<Case> cases = {
      {"plain", {sif::kAll, 0, 99, 10, 50, 0}, 0, 99, 10, 50},
      {"position past the last page", {sif::kAll, 0, 99, 10, 95, 0}, 0, 99, 10, 90},
      {"position below the minimum", {sif::kAll, 5, 20, 0, -3, 0}, 5, 20, 0, 5},
      {"minimum above maximum", {sif::kAll, 50, 10, 4, 7, 0}, 0, 0, 1, 0},
      {"range of 2^31 or more", {sif::kAll, -2, 0x7FFFFFFF, 0, 3, 0}, 0, 0, 0, 0},
      {"page larger than the range", {sif::kAll, 0, 9, 100, 4, 0}, 0, 9, 10, 0},
      {"position alone keeps the range", {sif::kPos, 0, 0, 0, 60, 0}, 0, 99, 10, 60},
  };
  ControlBench bench;
  ScrollBars bars(bench.dialog(), false, true);
  bars.setInfo(ScrollBarSide::Vertical, {sif::kAll, 0, 99, 10, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The returned position is the one after clamping, so it must agree with what info() reads
    // back.
    const std::int32_t pos = bars.setInfo(ScrollBarSide::Vertical, c.in);
    const ScrollInfo got = bars.info(ScrollBarSide::Vertical);
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(got.min, c.min);
    EXPECT_EQ(got.max, c.max);
    EXPECT_EQ(got.page, c.page);
    EXPECT_EQ(got.pos, c.pos);
    if (c.in.mask != sif::kPos) // the next case starts from 0..99, page 10
      bars.setInfo(ScrollBarSide::Vertical, {sif::kAll, 0, 99, 10, 0, 0});
  }
  EXPECT_TRUE(bench.log().empty()); // requests notify nothing
}

TEST(ScrollBars, ArrowsPagesAndThumbSendTheirCodes) {
  Pane p;
  const std::int32_t len = p.v().window().bounds().height();
  struct Case {
    const char* name;
    std::int32_t y;
    std::vector<std::string> expected;
  };
  // One reading serves all the cases: nothing here answers the codes by setting a position, so the
  // thumb stays at 0, at the top of the track. That also shows that the top arrow sends its code
  // when the position is already at the minimum.
  const Rect thumb = p.v().thumbRect();
  const std::vector<Case> cases = {
      {"top arrow", 5, {vscroll(sb::kLineUp), vscroll(sb::kEndScroll)}},
      {"bottom arrow", len - 5, {vscroll(sb::kLineDown), vscroll(sb::kEndScroll)}},
      {"below the thumb", thumb.bottom + 5, {vscroll(sb::kPageDown), vscroll(sb::kEndScroll)}},
      {"on the thumb, no move", thumb.top + 2, {vscroll(sb::kThumbPosition, 0), vscroll(sb::kEndScroll)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.bench.log().clear();
    const auto [x, y] = p.onV(c.y);
    p.bench.click(x, y);
    EXPECT_EQ(p.bench.log(), c.expected);
  }
  // Above the thumb once it has moved down.
  p.bars.setInfo(ScrollBarSide::Vertical, {sif::kPos, 0, 0, 0, 50, 0});
  p.bench.log().clear();
  // With the position at 50 there is free track above the thumb, and a point 2 pixels past the top
  // arrow falls into it.
  const auto [x, y] = p.onV(ScrollBar::kThickness + 2);
  p.bench.click(x, y);
  EXPECT_EQ(p.bench.log(), (std::vector<std::string>{vscroll(sb::kPageUp), vscroll(sb::kEndScroll)}));
  // The horizontal bar speaks HScroll.
  p.bench.log().clear();
  // The right arrow shares kLineDown with the bottom arrow; only the message name tells the two
  // bars apart.
  const Rect hb = p.bars.bar(ScrollBarSide::Horizontal)->window().bounds();
  p.bench.click(hb.right - 5, hb.top + 8);
  EXPECT_EQ(p.bench.log(), (std::vector<std::string>{hscroll(sb::kLineDown), hscroll(sb::kEndScroll)}));
}

TEST(ScrollBars, DraggingTheThumbTracksThenSetsThePosition) {
  Pane p;
  const Rect thumb = p.v().thumbRect();
  const auto [x, y0] = p.onV(thumb.top + 3);
  p.bench.press(x, y0);
  p.bench.move(x, y0 + 30);
  // The exact value depends on the length of the track, so it is read from the bar and reused in
  // the expected log below.
  const std::int32_t track = p.v().info().trackPos;
  EXPECT_GT(track, 0);
  EXPECT_EQ(p.v().info().pos, 0); // the owner moves the position, not the bar
  p.bench.move(x, y0 + 30);       // no movement, no code
  p.bench.move(x, 2000);          // far past the end: the last position
  p.bench.release(x, 2000);
  // The second move to the same point adds no entry. The last position is 90, not 99, because the
  // page of 10 has to fit before the maximum.
  EXPECT_EQ(p.bench.log(), (std::vector<std::string>{vscroll(sb::kThumbTrack, track), vscroll(sb::kThumbTrack, 90),
                                                     vscroll(sb::kThumbPosition, 90), vscroll(sb::kEndScroll)}));
}

TEST(ScrollBars, APageAreaRepeatsWhileHeld) {
  Pane p;
  // The owner scrolls a page on each code, as applications do.
  int pages = 0;
  p.bench.onNotification = [&](const Msg& m) -> std::optional<std::int64_t> {
    // The low 16 bits of wParam hold the code, so the closing kEndScroll passes through here
    // without being counted.
    if ((m.wParam & 0xFFFF) == sb::kPageDown) {
      ++pages;
      ScrollInfo now = p.bars.info(ScrollBarSide::Vertical);
      // With kPos alone in the mask the range and page stay as they are; setInfo cuts the position
      // to 90 if adding 10 goes past it.
      now.mask = sif::kPos;
      now.pos += 10;
      p.bars.setInfo(ScrollBarSide::Vertical, now);
    }
    return std::nullopt;
  };
  const std::int32_t len = p.v().window().bounds().height();
  const auto [x, y] = p.onV(len - ScrollBar::kThickness - 3); // near the bottom of the track
  p.bench.press(x, y);
  // The first page comes from the press itself, before any timer has run.
  EXPECT_EQ(pages, 1);
  // Timers are real: wait (with a generous bound) for the repeats.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (pages < 4 && std::chrono::steady_clock::now() < deadline)
    p.bench.scene().ui().iterate(std::chrono::milliseconds(20));
  EXPECT_GE(pages, 4);
  p.bench.release(x, y);
  // The count is frozen at the release, and the loop then keeps turning so that a timer still
  // alive would show up as an extra page.
  const int atRelease = pages;
  for (int i = 0; i < 10; ++i)
    p.bench.scene().ui().iterate(std::chrono::milliseconds(10));
  EXPECT_EQ(pages, atRelease);
  EXPECT_EQ(p.bench.log().back(), vscroll(sb::kEndScroll));
  // The repeat stopped once the thumb came under the pointer, or at the end.
  EXPECT_LE(p.v().info().pos, 90);
}

TEST(ScrollBars, WheelOverABarScrollsLines) {
  Pane p;
  const auto [x, y] = p.onV(60);
  // A negative delta scrolls down. One notch gives three line codes, and no kEndScroll follows
  // them.
  p.bench.wheel(x, y, -kWheelDelta);
  EXPECT_EQ(p.bench.log(), std::vector<std::string>(3, vscroll(sb::kLineDown)));
}

TEST(ScrollBars, AFocusedBarScrollsFromTheKeys) {
  struct Case {
    const char* name;
    std::uint32_t key;
    std::vector<std::string> expected; // the press's code, then the release's
  };
  // Left and right keys need no horizontal bar: Right gives kLineDown on the vertical one. The
  // position remains 0 throughout, so Home, Up and Page Up show that keys are reported even when
  // there is nowhere left to go. A letter gives nothing, on release either.
  const std::vector<Case> cases = {
      {"Home", vk::kHome, {vscroll(sb::kTop), vscroll(sb::kEndScroll)}},
      {"End", vk::kEnd, {vscroll(sb::kBottom), vscroll(sb::kEndScroll)}},
      {"Up", vk::kUp, {vscroll(sb::kLineUp), vscroll(sb::kEndScroll)}},
      {"Right", vk::kRight, {vscroll(sb::kLineDown), vscroll(sb::kEndScroll)}},
      {"Page Up", vk::kPrior, {vscroll(sb::kPageUp), vscroll(sb::kEndScroll)}},
      {"Page Down", vk::kNext, {vscroll(sb::kPageDown), vscroll(sb::kEndScroll)}},
      {"a letter", 'A', {}},
  };
  Pane p;
  p.v().window().setFocus();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.bench.log().clear();
    p.bench.key(c.key);
    EXPECT_EQ(p.bench.log(), c.expected);
  }
  // A disabled bar is silent.
  p.v().window().enable(false);
  p.bench.log().clear();
  p.bench.key(vk::kHome);
  EXPECT_TRUE(p.bench.log().empty());
}

TEST(ScrollBars, BarsWithNothingToScrollHideAndGiveBackTheArea) {
  Pane p;
  EXPECT_EQ(p.bars.clientArea(), (Rect{0, 0, 200 - ScrollBar::kThickness, 160 - ScrollBar::kThickness}));
  // A page of 10 covers all ten values of 0..9, so the last position is 9 - 10 + 1 = 0 and there
  // is nothing to scroll.
  p.bars.setInfo(ScrollBarSide::Horizontal, {sif::kAll, 0, 9, 10, 0, 0});
  EXPECT_FALSE(p.bars.bar(ScrollBarSide::Horizontal)->window().isVisible());
  EXPECT_EQ(p.bars.clientArea(), (Rect{0, 0, 200 - ScrollBar::kThickness, 160}));
  // The vertical bar grows into the corner that the hidden horizontal bar has left.
  EXPECT_EQ(p.v().window().bounds().bottom, 160);
  // Kept, disabled, when asked.
  p.bars.setInfo(ScrollBarSide::Horizontal, {sif::kAll | sif::kDisableNoScroll, 0, 9, 10, 0, 0});
  EXPECT_TRUE(p.bars.bar(ScrollBarSide::Horizontal)->window().isVisible());
  // The click lands where the right arrow is. The log has not been cleared since the fixture was
  // built, so its being empty also covers the setInfo calls above.
  const Rect hb = p.bars.bar(ScrollBarSide::Horizontal)->window().bounds();
  p.bench.click(hb.right - 5, hb.top + 8);
  EXPECT_TRUE(p.bench.log().empty());
}

} // namespace
} // namespace platform::gui::test
