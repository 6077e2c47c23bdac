// The scroller bar on a scrolled view: offsets clamped and written, the
// 40-pixel thumb that keeps the true range inside, page steps towards the
// pointer and the arrows' continuous steps from the timer's ticks, the ratio
// about the centre at the end, the wheel, thumb drags within the travel and
// the two snapshots; and the hovered part's colour state and the line of
// the true range, read back from drawn pixels.
#include "ControllerFixture.h"
#include "TintedImageSupport.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Controls/CScrollerBar.h"

#include <gtest/gtest.h>

#include <functional>

using controltest::Window;
using nrv::CAttrMap;
using nrv::CScrollerBar;
using nrv::CTextString;

namespace {

// Fixture for the tests below: a bar inside a holder inside a scrolled view, all 200 pixels wide,
// driven through a fake clock and a timer that ticks when told to. At this width one pixel is
// 0.005 of the range, so an x of 150 means 0.75.
struct Bar {
    explicit Bar(audiotest::Attrs attrs = {})
    {
        // The static runs the registration once per process and keeps its message, so each later
        // Bar checks that same result without registering the tag again.
        static const std::string refused =
            nrvtest::registerTags({{"test:scroller-bar", &CScrollerBar::create, &CScrollerBar::registerHandlers}});
        EXPECT_EQ(refused, "");
        timer = w.t.add(w.t.ui.bridge, "test:update-timer", "tick", {{"fps", "30"}});
        text = dynamic_cast<nrv::CView*>(
            w.t.add(w.root, "test:view", "text", {{"placement", "left"}, {"width", "200"}, {"height", "100"}}, false));
        nrv::CObject* holder =
            w.t.add(text, "test:view", "holder",
                    {{"scrolled-view", "^"}, {"placement", "top"}, {"width", "200"}, {"height", "10"}}, false);
        // The fixed settings follow the caller's own. The scrolling tests rest on these numbers: a
        // hold of 0.2 s, 8 page steps a second, a page of 0.9 × ratio, an arrow step of 0.1 ×
        // ratio and 4 screens a second.
        for (const auto& a : audiotest::Attrs{{"width", "200"},
                                              {"height", "10"},
                                              {"scroll-timer", "ui.tick"},
                                              {"scroll-hold-time", "0.2"},
                                              {"scroll-fast-fps", "8"},
                                              {"scroll-frame-size", "0.9"},
                                              {"scroll-step-size", "0.1"},
                                              {"scroll-screens-per-second", "4"}})
            attrs.push_back(a);
        bar = dynamic_cast<CScrollerBar*>(w.t.add(holder, "test:scroller-bar", "bar", attrs));
        // The holder, which contains the bar, is initialised before the view that contains the
        // holder, and finish() comes after both.
        EXPECT_EQ(audiotest::message(holder->initChilds()), "");
        EXPECT_EQ(audiotest::message(text->initChilds()), "");
        w.finish();
        EXPECT_EQ(w.t.error, "");
    }
    /// The view's position, then the bar reads it.
    void show(double offset, double ratio)
    {
        EXPECT_EQ(audiotest::message(text->setAttrDouble(CTextString("ratio-x"), ratio)), "");
        EXPECT_EQ(audiotest::message(text->setAttrDouble(CTextString("offset-x"), offset)), "");
        EXPECT_EQ(audiotest::message(bar->syncFromView()), "");
    }
    // Reads the view's own attribute and not the bar's copy, so a test can tell a value that was
    // written through from one the bar merely remembers.
    double viewOffset() const { return text->getAttrDouble(CTextString("offset-x")); }
    void mouse(const char* event, audiotest::Attrs args)
    {
        CAttrMap map;
        for (const auto& [k, v] : args)
            map.obtain(CTextString(k))->value.setText(CTextString(v.c_str()));
        EXPECT_EQ(audiotest::message(bar->runEvent(CTextString(event), map)), "");
    }
    // The tick event carries no time, so the clock has to be set before the timer is notified.
    // Moving the clock alone scrolls nothing.
    void tickAt(double now)
    {
        w.data->now = now;
        EXPECT_EQ(audiotest::message(timer->notify(CTextString("tick"))), "");
    }
    Window w;
    nrv::CObject* timer = nullptr;
    nrv::CView* text = nullptr;
    CScrollerBar* bar = nullptr;
};

} // namespace

TEST(ScrollerBar, OffsetsAreClampedToTheRange)
{
    struct Case {
        double ratio, value, stored;
    };
    // The offset is kept within 0 … 1 - ratio. With ratio 0.25 the limit is 0.75, so 0.9 is stored
    // as 0.75 and -0.3 as 0. With ratio 1 the whole range is visible and nothing but 0 is left.
    const Case cases[] = {{0.25, 0.5, 0.5}, {0.25, 0.9, 0.75}, {0.25, -0.3, 0.0}, {1.0, 0.4, 0.0}, {0.5, 0.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ratio << " " << c.value);
        Bar b;
        ASSERT_NE(b.bar, nullptr);
        b.show(0.0, c.ratio);
        EXPECT_NEAR(b.bar->ratio(), c.ratio, 1e-12);
        ASSERT_EQ(audiotest::message(b.bar->setOffset(c.value, true, true)), "");
        EXPECT_NEAR(b.bar->offset(), c.stored, 1e-12);
        EXPECT_NEAR(b.viewOffset(), c.stored, 1e-12);
        // The same value again writes nothing to the view.
        ASSERT_EQ(audiotest::message(b.text->setAttrDouble(CTextString("offset-x"), 0.123)), "");
        ASSERT_EQ(audiotest::message(b.bar->setOffset(c.stored, true, true)), "");
        // The view was moved to 0.123 behind the bar's back while the bar still held the stored
        // value. No case stores 0.123, so a needless write would show up here as the stored value
        // coming back.
        EXPECT_NEAR(b.viewOffset(), 0.123, 1e-12);
    }
}

TEST(ScrollerBar, ShortThumbIsDrawnFortyPixelsAndMovesAtHalfSpeed)
{
    Bar b;
    b.show(0.0, 0.1);
    // A ratio of 0.1 would be 20 of the 200 pixels. The thumb is widened to 40, which is 0.2 of
    // the bar.
    EXPECT_NEAR(b.bar->displayLength(), 0.2, 1e-12);
    EXPECT_NEAR(b.bar->part(CScrollerBar::kMiddle).width, 40, 1e-9);
    struct Step {
        double offset, displayStart;
    };
    // Half speed until the true range reaches the thumb's end, then along.
    const Step steps[] = {{0.1, 0.05}, {0.2, 0.1}, {0.3, 0.2}, {0.4, 0.3}, {0.3, 0.25}, {0.0, 0.0}};
    // The steps share one bar because the drawn start depends on the path taken. From 0.2 to 0.3
    // half speed gives 0.15, but a thumb over 0.15 … 0.35 would miss the range's end at 0.4, so it
    // is pulled to 0.2. Coming back from 0.4 to 0.3 half speed gives 0.25, which holds the range
    // 0.3 … 0.4, so the same offset now has another start. The jump to 0 would give 0.1 and is
    // pulled back to 0.
    for (const Step& s : steps) {
        ASSERT_EQ(audiotest::message(b.bar->setOffset(s.offset, true, true)), "");
        EXPECT_NEAR(b.bar->displayStart(), s.displayStart, 1e-12) << s.offset;
        EXPECT_LE(b.bar->displayStart(), b.bar->offset() + 1e-12);
        // Together with the check above this is the rule the widened thumb keeps after each move:
        // the true range never sticks out at either end. The 1e-12 allows for rounding where the
        // two ends coincide.
        EXPECT_GE(b.bar->displayStart() + b.bar->displayLength(), b.bar->offset() + b.bar->ratio() - 1e-12);
    }
}

TEST(ScrollerBar, TrackPressPagesTowardsThePointer)
{
    Bar b;
    b.show(0.0, 0.1);
    // The hold time counts from the press, so the clock is set first. The tick times below are
    // then seconds since the press.
    b.w.data->now = 0.0;
    b.mouse("mouse-press", {{"x", "150"}, {"y", "5"}});
    EXPECT_TRUE(b.bar->isScrolling());
    EXPECT_NEAR(b.bar->offset(), 0.09, 1e-12); // 0.9 × ratio at once
    struct Tick {
        double now, offset;
    };
    // After the hold time, eight steps a second, until the thumb covers 0.75.
    const Tick ticks[] = {{0.1, 0.09}, {0.2, 0.18},   {0.3, 0.18},  {0.325, 0.27}, {0.45, 0.36}, {0.575, 0.45},
                          {0.7, 0.54}, {0.825, 0.63}, {0.95, 0.72}, {1.075, 0.72}, {1.2, 0.72}};
    // The tick at 0.1 falls within the hold. The one at 0.2 steps, the one at 0.3 comes before the
    // next eighth of a second is over, and 0.325 steps again. At 0.63 the thumb ends at 0.73,
    // still short of the pointer at 0.75, so one more page follows. At 0.72 it reaches 0.82 and
    // the last two ticks change nothing.
    for (const Tick& t : ticks) {
        b.tickAt(t.now);
        EXPECT_NEAR(b.bar->offset(), t.offset, 1e-9) << t.now;
    }
    b.mouse("mouse-release", {{"x", "150"}, {"y", "5"}});
    EXPECT_FALSE(b.bar->isScrolling());
}

TEST(ScrollerBar, ArrowScrollsContinuouslyUntilStopped)
{
    Bar b;
    b.show(0.2, 0.1);
    b.w.data->now = 1.0;
    b.mouse("scroll-start", {{"delta", "1"}});
    EXPECT_NEAR(b.bar->offset(), 0.21, 1e-12); // 0.1 × ratio
    // This comes to 0.0132 a tick. The movement goes by the timer's interval and not by the time
    // since the previous tick: 0.1 s lies between the ticks at 1.1 and 1.2, yet the second moves
    // the bar by a single 0.0132.
    const double perTick = 0.1 * 4 * 0.033;    // ratio × speed × the 33 ms interval
    b.tickAt(1.1);
    // The first step came with the start event itself. This tick is 0.1 s after it, inside the 0.2
    // s hold, so the offset has to stay.
    EXPECT_NEAR(b.bar->offset(), 0.21, 1e-12);
    b.tickAt(1.2);
    EXPECT_NEAR(b.bar->offset(), 0.21 + perTick, 1e-9);
    b.tickAt(1.233);
    EXPECT_NEAR(b.bar->offset(), 0.21 + 2 * perTick, 1e-9);
    b.mouse("scroll-stop", {});
    b.tickAt(1.3);
    // After the stop a tick no longer moves the bar, although the clock has gone on past the hold
    // time.
    EXPECT_NEAR(b.bar->offset(), 0.21 + 2 * perTick, 1e-9);
    b.mouse("scroll-start", {{"delta", "-1"}});
    // A new start steps at once again, here by -0.01, from where the last scroll ended: 0.2364
    // becomes 0.2264.
    EXPECT_NEAR(b.bar->offset(), 0.2 + 2 * perTick, 1e-9);
}

TEST(ScrollerBar, RatioAboutTheCentreAndTheWheel)
{
    struct Case {
        double offset, ratio, newRatio, wantOffset;
    };
    // The centre, offset + ratio / 2, stays in place. For 0.4 and 0.2 it is 0.5, so a ratio of 0.4
    // starts at 0.3. In the first case the centre 0.9 puts the new range at 0.8 … 1.0, exactly
    // against the end.
    const Case cases[] = {{0.85, 0.1, 0.2, 0.8}, {0.4, 0.2, 0.4, 0.3}, {0.0, 0.5, 0.25, 0.125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Bar b;
        b.show(c.offset, c.ratio);
        ASSERT_EQ(audiotest::message(b.bar->setRatio(c.newRatio, 0, true)), "");
        EXPECT_NEAR(b.bar->offset(), c.wantOffset, 1e-12);
        EXPECT_NEAR(b.text->getAttrDouble(CTextString("ratio-x")), c.newRatio, 1e-12);
    }
    struct Wheel {
        const char* delta;
        double offset;
    };
    Bar b;
    b.show(0.5, 0.2);
    // The turns add up on one bar. A positive delta moves towards the start, 0.1 per unit at this
    // ratio: 0.5 becomes 0.4, then 0.6. Five units on would be 1.1 and stop at 1 - 0.2 = 0.8, and
    // twenty back stop at 0.
    const Wheel wheels[] = {{"1", 0.4}, {"-2", 0.6}, {"-5", 0.8}, {"20", 0.0}};
    for (const Wheel& w : wheels) {
        b.mouse("mouse-wheel", {{"delta", w.delta}, {"x", "-1"}, {"y", "-1"}});
        EXPECT_NEAR(b.bar->offset(), w.offset, 1e-12) << w.delta;
    }
}

TEST(ScrollerBar, ThumbDragStaysWithinTheTravel)
{
    Bar b;
    b.show(0.2, 0.25);
    // The thumb covers 40 … 90 px.
    b.w.data->pointAt(60, 5);
    b.mouse("mouse-press", {{"x", "60"}, {"y", "5"}});
    EXPECT_EQ(b.bar->draggedPart(), CScrollerBar::kMiddle);
    // A press on the thumb starts a drag and no paging, so timer ticks have nothing to repeat
    // here.
    EXPECT_FALSE(b.bar->isScrolling());
    struct Step {
        double x, offset;
    };
    // The grab is at x 60, so 80 is 20 pixels on, or 0.1, and 0.2 becomes 0.3. At 300 the sum
    // would be 1.4 and is held at 1 - 0.25 = 0.75. At 20 it would be 0 exactly, and past the bar's
    // start it stays there.
    const Step steps[] = {{80, 0.3}, {300, 0.75}, {400, 0.75}, {20, 0.0}, {-50, 0.0}};
    for (const Step& s : steps) {
        b.w.data->pointAt(s.x, 5);
        b.mouse("mouse-move", {{"x", std::to_string(s.x)}, {"y", "5"}});
        EXPECT_NEAR(b.bar->offset(), s.offset, 1e-9) << s.x;
    }
    b.mouse("mouse-release", {{"x", "0"}, {"y", "5"}});
    // -1 stands for no part being dragged. The release itself does not move the offset back into
    // view of the pointer; it just ends the drag.
    EXPECT_EQ(b.bar->draggedPart(), -1);
}

TEST(ScrollerBar, DoubleClickSwitchesBetweenTwoSnapshots)
{
    Bar b(audiotest::Attrs{{"is-snapshots-enabled", "true"}});
    b.show(0.3, 0.2);
    b.mouse("mouse-press", {{"x", "70"}, {"y", "5"}, {"is-double-click", "true"}});
    // The second snapshot starts out as the full range, offset 0 and ratio 1. Switching to it
    // stores the current 0.3 and 0.2, which the next double click brings back.
    EXPECT_NEAR(b.viewOffset(), 0.0, 1e-12);
    EXPECT_NEAR(b.bar->ratio(), 1.0, 1e-12);
    b.mouse("mouse-release", {{"x", "70"}, {"y", "5"}});
    b.mouse("mouse-press", {{"x", "70"}, {"y", "5"}, {"is-double-click", "true"}});
    EXPECT_NEAR(b.viewOffset(), 0.3, 1e-12);
    EXPECT_NEAR(b.bar->offset(), 0.3, 1e-12);
    EXPECT_NEAR(b.bar->ratio(), 0.2, 1e-12);
    // Without snapshots a double click is a press.
    Bar plain;
    // The thumb covers 60 … 100 pixels here, so x 70 grabs it and does not page, which is why the
    // offset has to stay at 0.3.
    plain.show(0.3, 0.2);
    plain.mouse("mouse-press", {{"x", "70"}, {"y", "5"}, {"is-double-click", "true"}});
    EXPECT_NEAR(plain.viewOffset(), 0.3, 1e-12);
}

TEST(ScrollerBar, HoveredPartsDrawInTheirStates)
{
    using tinttest::Rgb;
    // Middle 2 wide (tiled), caps 4, edges 3; all 10 high.
    nrv::CImageSet set;
    tinttest::TintBlockImage middle(set, 0, 2, 10), endCap(set, 1, 4, 10), startCap(set, 2, 4, 10),
        endEdge(set, 3, 3, 10), startEdge(set, 4, 3, 10);
    const Rgb plain{100, 100, 100}, hilite{0, 200, 255}, hover{255, 128, 0}, none{0, 0, 0};
    // Each state has a colour of its own, so a single pixel tells which state its part was drawn
    // in. Black is what the probe beside the thumb expects, where nothing is drawn.
    tinttest::FlatPalette colours{{"ScrollerBar", plain}, {"ScrollerBar_Hilite", hilite}, {"ScrollerBar_Hover", hover}};
    // Offset 0.25, ratio 0.5 on 200 px: the thumb over 50 … 149, the start
    // cap 50 … 53 under the start edge 50 … 52, the end cap 146 … 149 under
    // the end edge 147 … 149. Probes: start edge, start cap, middle, end
    // cap, end edge, the track beside the thumb.
    const double probes[] = {50, 53, 100, 146, 149, 20};
    struct Step {
        const char* what;
        std::function<void(Bar&)> act;
        std::vector<Rgb> want; // one per probe
    };
    const auto move = [](double x) {
        // x is captured by value because the returned function is called long after move() has
        // returned. A reference would dangle.
        return [x](Bar& b) { b.mouse("mouse-move", {{"x", std::to_string(x)}, {"y", "5"}}); };
    };
    const auto press = [](double x) {
        return [x](Bar& b) { b.mouse("mouse-press", {{"x", std::to_string(x)}, {"y", "5"}}); };
    };
    struct Case {
        const char* resizeable;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // Without edges the caps are drawn to the thumb's ends.
        {"false",
         {{"normal", [](Bar&) {}, {plain, plain, plain, plain, plain, none}},
          {"hover", move(100), {hilite, hilite, hilite, hilite, hilite, none}},
          {"pressed", press(100), {hilite, hilite, hilite, hilite, hilite, none}},
          {"released",
           [](Bar& b) {
               b.mouse("mouse-release", {{"x", "100"}, {"y", "5"}});
           },
           {hilite, hilite, hilite, hilite, hilite, none}},
          {"left", [](Bar& b) { b.mouse("mouse-exit", {}); }, {plain, plain, plain, plain, plain, none}}}},
        {"true",
         {{"normal", [](Bar&) {}, {plain, plain, plain, plain, plain, none}},
          {"end edge", move(148), {plain, plain, plain, plain, hover, none}},
          {"start edge", move(51), {hover, plain, plain, plain, plain, none}},
          // The middle lights its caps and not the edges over them.
          {"middle", move(100), {plain, hilite, hilite, hilite, plain, none}},
          {"beside", move(20), {plain, plain, plain, plain, plain, none}},
          {"end edge pressed", [&](Bar& b) { move(148)(b), press(148)(b); }, {plain, plain, plain, plain, hover, none}},
          {"wheel",
           [](Bar& b) {
               // A delta of 0 keeps the thumb where the probes expect it. The pressed end edge
               // keeps its hover colour, although the event's x of -1 lies outside the bar.
               b.mouse("mouse-wheel", {{"delta", "0"}, {"x", "-1"}, {"y", "5"}});
           },
           {plain, plain, plain, plain, hover, none}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resizeable);
        Bar b({{"placement", "full"}, {"color", "ScrollerBar"}, {"is-resizeable", c.resizeable}});
        ASSERT_NE(b.bar, nullptr);
        b.w.root->colorTable()->setPalette(&colours.palette);
        // The bar and the colour table are handed pointers to the images and the palette. Those
        // are declared before the loop, so they outlive the bar of each round.
        b.bar->render().setImageSet(&set);
        b.show(0.25, 0.5);
        ASSERT_EQ(audiotest::message(b.w.root->updateNow()), "");
        const nrv::CRealRect total = b.bar->area()->totalRect();
        // The steps of a case build on each other: the press follows the hover, and the release
        // leaves the pointer on the thumb. Reordering them changes the expected colours.
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            step.act(b);
            const tinttest::Drawn drawn(*b.bar, total.x, total.y);
            for (std::size_t i = 0; i < std::size(probes); ++i)
                EXPECT_EQ(drawn.at(total.x + probes[i], total.y + 5), step.want[i]) << probes[i];
        }
    }
}

TEST(ScrollerBar, RealRangeIsDrawnInsideTheThumb)
{
    using tinttest::Rgb;
    nrv::CImageSet set;
    tinttest::TintBlockImage middle(set, 0, 2, 10), endCap(set, 1, 4, 10), startCap(set, 2, 4, 10);
    // The line's colour is half the thumb's in each channel, 100 to 50, while the palette supplies
    // no entry of its own for it.
    const Rgb plain{100, 100, 100}, line{50, 50, 50}, none{0, 0, 0};
    tinttest::FlatPalette colours{{"ScrollerBar", plain}};
    struct Case {
        double offset, ratio;
        // Along the bar: inside the true range, a point of the drawn thumb
        // and what its middle row shows there, the track.
        double inRange, thumb;
        Rgb thumbMiddle;
        double track;
    };
    // A half-length thumb is the range itself; a tenth is drawn 40 pixels
    // long with the range (0 … 20) at its start.
    const Case cases[] = {{0.25, 0.5, 100, 60, line, 20}, {0.0, 0.1, 10, 30, plain, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        Bar b({{"placement", "full"}, {"color", "ScrollerBar"}, {"is-show-real-range", "true"}});
        ASSERT_NE(b.bar, nullptr);
        b.w.root->colorTable()->setPalette(&colours.palette);
        b.bar->render().setImageSet(&set);
        b.show(c.offset, c.ratio);
        ASSERT_EQ(audiotest::message(b.w.root->updateNow()), "");
        const nrv::CRealRect total = b.bar->area()->totalRect();
        const tinttest::Drawn drawn(*b.bar, total.x, total.y);
        // The line runs across 40 … 60 % of the thickness (rows 4 and 5).
        EXPECT_EQ(drawn.at(total.x + c.inRange, total.y + 5), line);
        EXPECT_EQ(drawn.at(total.x + c.inRange, total.y + 1), plain);
        EXPECT_EQ(drawn.at(total.x + c.thumb, total.y + 5), c.thumbMiddle);
        // Row 8 lies below the line, so the thumb's plain colour shows there in both cases,
        // whether or not the true range reaches this column.
        EXPECT_EQ(drawn.at(total.x + c.thumb, total.y + 8), plain);
        EXPECT_EQ(drawn.at(total.x + c.track, total.y + 5), none);
    }
}
