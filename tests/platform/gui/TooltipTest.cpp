// The drawn tooltip: delays from event timestamps (initial, autopop,
// reshow, the 0xFFFF defaults), hiding on leave and press, lines, colours.
#include "ControlsTestSupport.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/controls/Tooltip.h>

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

using controls::TipDelay;
using controls::Tooltip;

// One knob, 100 by 40, split into two tools that meet at x = 50: "Gain" covers x 0 to 49 and "Pan"
// 50 to 99. The tests pass times in by hand, through event timestamps and tick(), so no test
// sleeps to reach a delay.
struct Tips {
  ControlBench bench;
  // Declared after bench because its constructor takes the bench's UI thread; the reverse
  // destruction order then ends the tip before the bench.
  Tooltip tip{bench.scene().ui()};
  Window* knob = nullptr;
  Tips() {
    Scene::ensureClass("LmxTipOwner", 0, 0xFFFFFFFFu);
    knob = bench.scene().make("knob", "LmxTipOwner", &bench.dialog(), Rect::ofSize(10, 10, 100, 40));
    tip.addRectTool(*knob, 1, Rect::ofSize(0, 0, 50, 40), "Gain");
    tip.addRectTool(*knob, 2, Rect::ofSize(50, 0, 50, 40), "Pan");
  }
  // Takes x and y relative to the knob, not the screen. Pumping until idle lets messages that the
  // event caused run before the caller checks anything.
  void relay(std::uint32_t id, std::int32_t x, std::int32_t y, std::uint32_t time) {
    tip.relayEvent(*knob, Msg{id, 0, makeLParam(x, y), time});
    bench.scene().ui().pumpUntilIdle();
  }
  // Gives just the first line, or "-" while hidden, so one comparison checks both visibility and
  // which tool is showing.
  std::string shown() const { return tip.isShown() ? tip.shownLines().front() : "-"; }
};

TEST(Tooltip, ShowsAtTheInitialDelayAndPopsAtAutopop) {
  Tips t;
  ASSERT_NE(t.tip.tipWindow(), nullptr);
  EXPECT_EQ(t.bench.scene().backend().rootSpec(t.tip.tipWindow()->handle())->kind, RootKind::Popup);
  t.relay(msg::kMouseMove, 10, 10, 1000);
  t.tip.tick(1000 + Tooltip::kDefaultInitialMs - 1);
  EXPECT_FALSE(t.tip.isShown());
  // No tick follows this move: the relayed event's own timestamp is enough to bring the tip up.
  // The wait still counts from 1000, when the pointer entered the tool, although it has since
  // moved from x = 10 to 12.
  t.relay(msg::kMouseMove, 12, 10, 1000 + Tooltip::kDefaultInitialMs); // moving inside the tool keeps its time
  EXPECT_EQ(t.shown(), "Gain");
  EXPECT_TRUE(t.bench.scene().backend().isShown(t.tip.tipWindow()->handle()));
  // Below the pointer.
  EXPECT_EQ(t.tip.tipWindow()->bounds().top, 10 + 10 + Tooltip::kPointerOffset);
  // Autopop counts from the moment of showing, not from entering the tool. With the 5000 ms
  // default, a tip shown at 1500 is still up at 6499 and gone at 6500.
  const std::uint32_t shownAt = 1000 + Tooltip::kDefaultInitialMs;
  t.tip.tick(shownAt + t.tip.delay(TipDelay::AutoPop) - 1);
  EXPECT_TRUE(t.tip.isShown());
  t.tip.tick(shownAt + t.tip.delay(TipDelay::AutoPop));
  EXPECT_FALSE(t.tip.isShown());
  // Popped: not again while the pointer stays on the tool.
  t.relay(msg::kMouseMove, 14, 10, shownAt + 20000);
  t.tip.tick(shownAt + 30000);
  EXPECT_FALSE(t.tip.isShown());
}

TEST(Tooltip, NeighbouringToolsFollowAfterTheReshowDelay) {
  Tips t;
  t.relay(msg::kMouseMove, 10, 10, 1000);
  t.tip.tick(1500);
  ASSERT_EQ(t.shown(), "Gain");
  // x = 60 lies in "Pan", so "Gain" goes at once. As a tip was up just before, the new tool waits
  // only the reshow delay: with 100 ms, hidden at 1699 and shown at 1700.
  t.relay(msg::kMouseMove, 60, 10, 1600);
  EXPECT_EQ(t.shown(), "-");
  t.tip.tick(1600 + t.tip.delay(TipDelay::Reshow) - 1);
  EXPECT_EQ(t.shown(), "-");
  t.tip.tick(1600 + t.tip.delay(TipDelay::Reshow));
  EXPECT_EQ(t.shown(), "Pan");
  // Long after the last tip went, the initial delay applies again.
  t.relay(msg::kMouseLeave, 0, 0, 1700);
  EXPECT_EQ(t.shown(), "-");
  t.relay(msg::kMouseMove, 10, 10, 9000);
  // The last tip went at 1700, 7300 ms before this entry, so the short delay no longer applies:
  // nothing at 9100, "Gain" at 9500.
  t.tip.tick(9000 + t.tip.delay(TipDelay::Reshow));
  EXPECT_EQ(t.shown(), "-");
  t.tip.tick(9000 + t.tip.delay(TipDelay::Initial));
  EXPECT_EQ(t.shown(), "Gain");
}

TEST(Tooltip, DelaysAndTheirDefaults) {
  Tips t;
  struct Case {
    TipDelay which;
    std::uint32_t ms;
    std::uint32_t initial, autopop, reshow;
  };
  // The rows share one tooltip and depend on their order: the 700 set for autopop is still
  // expected in the reshow row. Automatic replaces all three delays, deriving autopop as ten times
  // the value and reshow as a fifth of it, so 1000 gives 1000, 10000 and 200. kDefaultDelay
  // restores the default instead of being taken as a number of milliseconds.
  for (const Case& c : std::vector<Case>{{TipDelay::Initial, 1234, 1234, 5000, 100},
                                         {TipDelay::Initial, Tooltip::kDefaultDelay, 500, 5000, 100},
                                         {TipDelay::AutoPop, 700, 500, 700, 100},
                                         {TipDelay::Reshow, 30, 500, 700, 30},
                                         {TipDelay::Automatic, 1000, 1000, 10000, 200},
                                         {TipDelay::Automatic, Tooltip::kDefaultDelay, 500, 5000, 100}}) {
    t.tip.setDelay(c.which, c.ms);
    EXPECT_EQ(t.tip.delay(TipDelay::Initial), c.initial);
    EXPECT_EQ(t.tip.delay(TipDelay::AutoPop), c.autopop);
    EXPECT_EQ(t.tip.delay(TipDelay::Reshow), c.reshow);
  }
  // A delay set is what the timing uses.
  t.tip.setDelay(TipDelay::Initial, 50);
  t.relay(msg::kMouseMove, 10, 10, 1000);
  t.tip.tick(1050);
  EXPECT_EQ(t.shown(), "Gain");
}

TEST(Tooltip, PressLeaveAndDeactivationHide) {
  Tips t;
  t.relay(msg::kMouseMove, 10, 10, 1000);
  t.tip.tick(1500);
  ASSERT_TRUE(t.tip.isShown());
  t.relay(msg::kLButtonDown, 10, 10, 1600);
  EXPECT_FALSE(t.tip.isShown());
  t.tip.tick(5000);
  EXPECT_FALSE(t.tip.isShown());           // pressed: not again on this tool
  // The knob is 100 wide, so x = 200 leaves both tools and ends the hold that the press put on
  // "Gain". The entry at 9000 then counts as a new visit and shows at 9500.
  t.relay(msg::kMouseMove, 200, 10, 5100); // off every tool
  t.relay(msg::kMouseMove, 10, 10, 9000);
  t.tip.tick(9500);
  EXPECT_TRUE(t.tip.isShown());
  t.tip.activate(false);
  EXPECT_FALSE(t.tip.isShown());
  // While deactivated, even entering the other tool and waiting 10400 ms brings nothing up.
  t.relay(msg::kMouseMove, 60, 10, 9600);
  t.tip.tick(20000);
  EXPECT_FALSE(t.tip.isShown());
  // A press outside while it holds the grab (the popup's close request).
  t.tip.activate(true);
  t.relay(msg::kMouseMove, 10, 10, 30000);
  t.tip.tick(30500);
  ASSERT_TRUE(t.tip.isShown());
  // This goes to the tip's own window rather than through relay(), because the popup is what
  // receives the close request.
  InputEvent outside;
  outside.kind = InputKind::CloseRequest;
  t.bench.inputTo(*t.tip.tipWindow(), outside);
  EXPECT_FALSE(t.tip.isShown());
}

TEST(Tooltip, PointerEventsTheTipHearsGoToTheToolsWindow) {
  Tips t;
  t.relay(msg::kMouseMove, 10, 10, 1000);
  t.tip.tick(1500);
  ASSERT_TRUE(t.tip.isShown());
  // Under its grab the tip hears the pointer: a move that lands off every
  // tool (here right of the knob) hides it, as the knob relaying it would.
  const Rect tb = t.tip.tipWindow()->bounds();
  // The knob sits at 10, 10, so this point is 150, 10 relative to it, 50 past its right edge.
  const std::int32_t screenX = 10 + 150, screenY = 10 + 10;
  int ownerMoves = 0;
  // Counts the moves that reach the knob. Its proc does not relay them to the tip, so the hiding
  // checked below comes from the tip's own handling.
  t.knob->setProc([&](Window& w, const Msg& m) -> std::int64_t {
    ownerMoves += m.id == msg::kMouseMove;
    return w.defaultProc(m);
  });
  // Input to the tip is relative to its window, hence the subtraction of its corner. tb was read
  // while the tip was still up.
  t.bench.inputTo(*t.tip.tipWindow(), pointer(InputKind::PointerMove, screenX - tb.left, screenY - tb.top));
  EXPECT_FALSE(t.tip.isShown());
  EXPECT_EQ(ownerMoves, 1); // and the knob heard the move itself
}

TEST(Tooltip, LinesBreakAtNewlinesAndTheMaximumWidthAndStopAtTheScreen) {
  Tips t;
  // A trailing newline yields an empty last line, and without a maximum width spaces never break a
  // line.
  EXPECT_EQ(t.tip.breakLines("Gain\nin dB\n"), (std::vector<std::string>{"Gain", "in dB", ""}));
  EXPECT_EQ(t.tip.breakLines("one two three four"), (std::vector<std::string>{"one two three four"}));
  t.tip.setMaxWidth(60);
  const std::vector<std::string> wrapped = t.tip.breakLines("one two three four");
  EXPECT_GT(wrapped.size(), 1u);
  // Joining the pieces with single spaces must restore the text, which shows that wrapping drops
  // only the space at a break and loses no word.
  std::string joined;
  for (const std::string& l : wrapped)
    joined += (joined.empty() ? "" : " ") + l;
  EXPECT_EQ(joined, "one two three four");
  // A word with no space to break at stays whole, even under the maximum width of 60.
  EXPECT_EQ(t.tip.breakLines("Supercalifragilistic"), (std::vector<std::string>{"Supercalifragilistic"}));
  t.tip.setMaxWidth(-1);
  // Ten thousand lines: cut at the work area's height.
  std::string many;
  for (int i = 0; i < 10000; ++i)
    many += "line " + std::to_string(i) + "\n";
  t.tip.updateText(*t.knob, 1, many);
  t.relay(msg::kMouseMove, 10, 10, 1000);
  t.tip.tick(1500);
  ASSERT_TRUE(t.tip.isShown());
  // Pointer position 10, 10 on a knob at 10, 10 is screen point 20, 20, so this asks for the
  // monitor the tip was opened on.
  const std::int32_t area = Monitors::nearest(20, 20).workArea.height();
  EXPECT_LE(t.tip.tipWindow()->bounds().height(), area);
  // shownLines() reports what was kept after the cut, not the full text.
  EXPECT_LT(t.tip.shownLines().size(), 10000u);
  t.bench.scene().ui().pumpUntilIdle();
}

TEST(Tooltip, ColoursFillTheBalloon) {
  Tips t;
  t.relay(msg::kMouseMove, 10, 10, 1000);
  t.tip.tick(1500);
  ASSERT_TRUE(t.tip.isShown());
  // Painting has to run before the readback, which looks at the window's drawn pixels.
  t.bench.scene().ui().tree().paintAll();
  const WindowHandle h = t.tip.tipWindow()->handle();
  const Rect b = t.tip.tipWindow()->bounds();
  EXPECT_EQ(t.bench.scene().backend().readback(h).pixel(2, b.height() - 3), controls::syscolor::kInfoBk);
  // The tip stays up here, so new colours must reach a visible balloon at its next paint. The
  // first argument is the fill that the pixel near the lower left corner shows.
  t.tip.setColors(0xFF203040u, 0xFFFFFFFFu);
  t.bench.scene().ui().tree().paintAll();
  EXPECT_EQ(t.bench.scene().backend().readback(h).pixel(2, b.height() - 3), 0xFF203040u);
}

} // namespace
} // namespace platform::gui::test
