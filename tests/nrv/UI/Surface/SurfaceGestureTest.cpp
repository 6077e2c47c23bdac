// The surface's left-button gestures with synthesized mouse events in a
// window of the memory back end, over a layer whose heights are the real
// gains (-12..12 dB, three bands): what each gesture selects, which gains
// it writes and which undo step it leaves; the drag limits of a group, the
// axis locks, the Ctrl + double-click reset that swallows its release, the
// click on empty space, the selection area's growth and the sweep that
// leaves no undo step; events out of order; CSV files loaded as one undo
// step (a damaged one loading nothing) and saved through a temporary;
// right-button strokes and the select-all click; the wheel on sliders;
// zoom rectangles on the scroller views; band stepping; the point menu's
// picks; automatic scrolling of a selected band and of a rubber band.
#include "ControllerFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Resources/CColorSwatch.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CValueList.h"
#include "UI/Surface/CControlSurfaceLayer.h"
#include "UI/Surface/CControlSurfaceSelection.h"
#include "UI/Surface/CControlSurfaceVisual.h"
#include "UI/Text/CTextView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using nrv::CAttrMap;
using nrv::CTextString;
using Ref = nrv::CControlSurfaceStructs::CPointRef;

namespace {

using Mods = std::vector<std::pair<const char*, const char*>>;

// A window holding one control surface with one layer of three bands, plus helpers that send it
// mouse events and read the result. Only the band heights are bridged to the audio side, through
// "gains-bridge"; count, reset, selection and hover are simple attributes. That is why the audio
// history's undo count mainly tells what happened to the gains, and why some tests look at the
// surface's own step counter instead.
struct Surface {
    // Builds the tree from the outside in and then initialises it. A constructor cannot use the
    // fatal checks, so when the surface cannot be made it returns early with a null surface, and a
    // test has to check that pointer before it calls a helper.
    explicit Surface(const audiotest::Attrs& extra = {})
    {
        // The tags are registered once for the whole process. The static keeps the first answer,
        // so each later fixture checks the same text and does not register the tags a second time.
        static const std::string refused = nrvtest::registerTags({
            {"test:surface", &nrv::CControlSurfaceVisual::create, &nrv::CControlSurfaceVisual::registerClass},
            {"test:surface-layer", &nrv::CControlSurfaceLayer::create, &nrv::CControlSurfaceLayer::registerClass},
            {"test:swatch", &nrv::CColorSwatch::create, nullptr},
        });
        EXPECT_EQ(refused, "");
        // The swatch and the two captions are made before the surface, whose attributes refer to
        // them by path, such as "ui.swatch" and "ui.units-x". The captions keep their pointers
        // because the sweep test reads how their titles change and come back.
        w.t.add(w.t.ui.bridge, "test:swatch", "swatch", {});
        captionX = w.t.add(w.t.ui.bridge, "core:object", "units-x", {{"title", "Frequency"}});
        captionY = w.t.add(w.t.ui.bridge, "core:object", "units-y", {{"title", "Gain"}});
        audiotest::Attrs attrs = {{"placement", "left"},
                                  {"width", "200"},
                                  {"height", "100"},
                                  {"color-swatch", "ui.swatch"},
                                  {"interface-client", "ui.interface-client"},
                                  {"is-selection-area-enabled", "true"},
                                  {"label-units-x", "ui.units-x"},
                                  {"label-units-y", "ui.units-y"}};
        attrs.insert(attrs.end(), extra.begin(), extra.end());
        s = dynamic_cast<nrv::CControlSurfaceVisual*>(w.t.add(w.root, "test:surface", "surface", attrs, false));
        if (!s)
            return;
        // The layer holds x fixed, so in this fixture a plain drag changes heights only. Its own
        // point count is 0; the three bands come from the count parameter below, which also sets
        // the limit of 64 that the CSV load test runs into.
        nrv::CObject* layer = w.t.add(s, "test:surface-layer", "bands",
                                      {{"is-editable", "true"},
                                       {"is-vertical", "true"},
                                       {"is-balanced", "true"},
                                       {"is-fixed-x", "true"},
                                       {"point-count", "0"}},
                                      false);
        w.t.add(layer, "ui:ui-param", "ui-param-count",
                {{"is-simple-attr", "true"},
                 {"simple-min-value", "0"},
                 {"simple-max-value", "64"},
                 {"simple-def-value", "3"},
                 {"shared-attribute-value", "3"}});
        // Starts at 1 so that a write of 0 can be seen: the test of clicks on empty space tells
        // from this value whether the click asked for a reset.
        reset = dynamic_cast<nrv::CUIParam*>(w.t.add(layer, "ui:ui-param", "ui-param-reset",
                                                     {{"is-simple-attr", "true"},
                                                      {"simple-min-value", "0"},
                                                      {"simple-max-value", "1"},
                                                      {"shared-attribute-value", "1"}}));
        w.t.add(layer, "ui:ui-param", "ui-param-sel",
                {{"is-simple-attr", "true"},
                 {"simple-min-value", "0"},
                 {"simple-max-value", "999"},
                 {"simple-def-value", "0"}});
        hover = dynamic_cast<nrv::CUIParam*>(w.t.add(layer, "ui:ui-param", "ui-param-hover",
                                                     {{"is-simple-attr", "true"},
                                                      {"simple-min-value", "0"},
                                                      {"simple-max-value", "999"},
                                                      {"simple-def-value", "0"}}));
        w.t.add(layer, "ui:ui-param", "ui-param-y", {{"bridge", "gains-bridge"}});
        // The children are initialised by hand once all the parameters hang on the layer, first
        // those of the layer and then those of the surface. The surface's result is kept in the
        // window's error text, which a test can compare with an empty string.
        EXPECT_EQ(audiotest::message(layer->initChilds()), "");
        w.t.error = audiotest::message(s->initChilds());
        w.finish();
        w.t.poll();
        layout();
        // The area's corner in the window is read after the first layout. The mouse helper adds it
        // to area coordinates, and the segment test uses it to place lines in window pixels.
        x0 = s->area()->totalRect().x;
        y0 = s->area()->totalRect().y;
    }
    // Hands the surface its present rectangles again, so the drawn points are computed at once and
    // not at some later paint. Positions read before this call may belong to older heights, so a
    // test that changes the gains or the layer directly has to lay out before it asks for a band's
    // position.
    void layout()
    {
        const nrv::CRealRect total = s->area()->totalRect();
        EXPECT_EQ(audiotest::message(s->handleViewAreaUpdate(total, s->area()->clipRect())), "");
    }
    /// Sets the gains (normalized) and lets the points follow.
    void setGains(const std::vector<double>& g)
    {
        w.setGains(g);
        layout();
    }
    /// The drawn position of band i (area pixels).
    std::pair<double, double> at(int i) const
    {
        for (const auto& g : s->graphPoints)
            if (g.ref == Ref{0, i})
                return {g.x, g.y};
        // The failure is recorded and the test goes on with the corner of the area, so later
        // failures in the same case may only follow from this one.
        ADD_FAILURE() << "band " << i << " not drawn";
        return {0, 0};
    }
    // Sends one event to the surface. The window's pointer and the event must agree, but they use
    // different origins: the pointer is placed in window pixels, the event carries area pixels. A
    // move is marked as made with the left button held, which is what the drags need.
    void mouse(const char* event, double x, double y, const Mods& more = {})
    {
        w.data->pointAt(x0 + x, y0 + y);
        CAttrMap args;
        args.obtain(CTextString("x"))->value.setReal(x);
        args.obtain(CTextString("y"))->value.setReal(y);
        if (std::string(event) == "mouse-move") {
            args.obtain(CTextString("button"))->value.setInteger(76);
            args.obtain(CTextString("is-button-l"))->value.setText(CTextString("true"));
        }
        // The caller's entries are written last so that they win over the defaults above. A hover
        // is a move sent with "is-button-l" set to "false"; without it the move would claim that a
        // button is held.
        for (const auto& [k, v] : more)
            args.obtain(CTextString(k))->value.setText(CTextString(v));
        EXPECT_EQ(audiotest::message(s->runEvent(CTextString(event), args)), "") << event;
    }
    /// Press at a, moves through the offsets, release at the last.
    void drag(std::pair<double, double> a, const std::vector<std::pair<double, double>>& offsets, const Mods& mods = {})
    {
        // Each offset counts from the press and not from the previous stop, so {0, -5} followed by
        // {0, -10} ends 10 pixels above the start. Without offsets the press and the release fall
        // on one spot, which makes a plain click. The poll comes only after the release, so the
        // gains can be read as soon as this returns.
        mouse("mouse-press", a.first, a.second, mods);
        double x = a.first, y = a.second;
        for (const auto& [dx, dy] : offsets) {
            x = a.first + dx, y = a.second + dy;
            mouse("mouse-move", x, y, mods);
        }
        mouse("mouse-release", x, y, mods);
        w.t.poll();
    }
    std::vector<Ref> selected() const { return s->getSelection()->items(false); }
    double H() const { return s->plotHeight; }
    /// A one-element mode parameter (0 .. 9) of the "bands" layer holding
    /// `value`, as band 0's parameter in the role `role`; null when it
    /// could not be made.
    nrv::CUIParam* addBandMode(const char* name, const char* value, nrv::CControlSurfaceStructs::ParamRole role)
    {
        // The parameter is added after the layer was initialised, so it is entered in the layer's
        // role table by hand. It has a single element, so it can speak for band 0 only. The table
        // does not own it; the window's tree does.
        nrv::CObject* layer = s->findChild(CTextString("bands"));
        if (!layer)
            return nullptr;
        auto* mode = dynamic_cast<nrv::CUIParam*>(w.t.add(layer, "ui:ui-param", name,
                                                          {{"is-simple-attr", "true"},
                                                           {"simple-min-value", "0"},
                                                           {"simple-max-value", "9"},
                                                           {"shared-attribute-value", value}}));
        if (mode)
            s->layerAt(0)->params[role] = mode;
        return mode;
    }

    // Declared first, so it exists before the constructor's body runs and is destroyed after the
    // members below, which only point into its tree. Both precision settings are "0", the same
    // index the tests pass to the factor functions when they work out a fine drag or a wheel step.
    controltest::Window w{audiotest::Attrs{{"shift-key-precision", "0"}, {"mouse-wheel-precision", "0"}}};
    nrv::CControlSurfaceVisual* s = nullptr;
    nrv::CUIParam* reset = nullptr;
    nrv::CUIParam* hover = nullptr;
    nrv::CObject* captionX = nullptr;
    nrv::CObject* captionY = nullptr;
    double x0 = 0, y0 = 0;
};

} // namespace

// Runs each gesture on a surface of its own, so neither selection nor history is carried from case
// to case. It checks the gains, the selection, the number of undo steps and the step's name, and
// then takes the step back to show that it held the whole gesture.
TEST(SurfaceGestures, EachGestureWritesItsGainsAndLeavesItsUndoStep)
{
    struct Case {
        const char* what;
        std::vector<double> gains;
        /// Bands Shift-clicked before the gesture.
        std::vector<int> preselect;
        int grabbed;
        std::vector<std::pair<double, double>> offsets; // in plot heights
        Mods mods;
        std::vector<double> expected;
        std::vector<Ref> selection;
        int steps;
        const char* text;
    };
    const double fine = nrv::CGlobalSettings::shiftFactorOf(0);
    // Screen y grows downwards, so a negative offset raises a band: 0.25 of the height up takes
    // 0.5 to 0.75. In the group pushed against the top, the bands at 0.5 and 0.9 are dragged 0.7
    // up; the move is cut at 0.5, where the lower one reaches 1.0 and the other already stands
    // there. Turning back by 0.1 leaves a move of 0.4, hence 0.9 and 1.0. The 0.2 dragged past the
    // limit is not owed first.
    const Case cases[] = {
        {"a click selects and writes nothing", {0.5, 0.5, 0.5}, {}, 1, {}, {}, {0.5, 0.5, 0.5}, {{0, 1}}, 0, nullptr},
        {"a drag moves one band",
         {0.5, 0.5, 0.5},
         {},
         1,
         {{0, -0.1}, {0, -0.25}},
         {},
         {0.5, 0.75, 0.5},
         {{0, 1}},
         1,
         "Control point position change"},
        {"down to the bottom and past it",
         {0.5, 0.5, 0.5},
         {},
         2,
         {{0, 0.3}, {0, 0.9}},
         {},
         {0.5, 0.5, 0.0},
         {{0, 2}},
         1,
         "Control point position change"},
        {"Ctrl + Alt holds the height",
         {0.5, 0.5, 0.5},
         {},
         0,
         {{0, -0.25}},
         {{"is-ctrl", "true"}, {"is-alt", "true"}},
         {0.5, 0.5, 0.5},
         {{0, 0}},
         0,
         nullptr},
        {"Ctrl alone moves vertically",
         {0.5, 0.5, 0.5},
         {},
         0,
         {{0.2, -0.25}},
         {{"is-ctrl", "true"}},
         {0.75, 0.5, 0.5},
         {{0, 0}},
         1,
         "Control point position change"},
        {"Shift makes the drag fine",
         {0.5, 0.5, 0.5},
         {},
         1,
         {{0, -0.25}},
         {{"is-shift", "true"}},
         {0.5, 0.5 + 0.25 * fine, 0.5},
         {{0, 1}},
         1,
         "Control point position change"},
        {"a group moves as one step",
         {0.2, 0.5, 0.4},
         {0, 2},
         2,
         {{0, -0.1}, {0, -0.25}},
         {},
         {0.45, 0.5, 0.65},
         {{0, 0}, {0, 2}},
         1,
         "Control points group position change"},
        {"a group pushed against the top: the last to reach it stops it",
         {0.5, 0.5, 0.9},
         {0, 2},
         0,
         {{0, -0.3}, {0, -0.7}},
         {},
         {1.0, 0.5, 1.0},
         {{0, 0}, {0, 2}},
         1,
         "Control points group position change"},
        {"and turning back moves at once",
         {0.5, 0.5, 0.9},
         {0, 2},
         0,
         {{0, -0.7}, {0, -0.6}},
         {},
         {0.9, 0.5, 1.0},
         {{0, 0}, {0, 2}},
         1,
         "Control points group position change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u;
        ASSERT_NE(u.s, nullptr);
        ASSERT_EQ(u.w.t.error, "");
        u.setGains(c.gains);
        // Shift-clicks add bands one at a time, so a following plain press on one of them drags
        // the group. A plain click would leave just its own band selected.
        for (int p : c.preselect) {
            const auto [px, py] = u.at(p);
            u.mouse("mouse-press", px, py, {{"is-shift", "true"}});
            u.mouse("mouse-release", px, py, {{"is-shift", "true"}});
        }
        u.w.t.poll();
        // Counted after the preselection, so only what the gesture itself leaves is compared.
        const std::int32_t steps = u.w.t.undoCount();
        const auto grab = u.at(c.grabbed);
        std::vector<std::pair<double, double>> px;
        // The first number of an offset is scaled by the plot's width and the second by its
        // height, so the cases do not depend on the pixel size the layout arrives at.
        for (const auto& [dx, dy] : c.offsets)
            px.push_back({dx * u.s->plotWidth, dy * u.H()});
        u.drag(grab, px, c.mods);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(u.w.gain(i), c.expected[std::size_t(i)], 1e-9) << "band " << i;
        EXPECT_EQ(u.selected(), c.selection);
        EXPECT_EQ(u.w.t.undoCount(), steps + c.steps);
        if (c.text) {
            EXPECT_EQ(u.s->lastUndoText.toUtf8(), c.text);
        }
        // A drag hides the pointer while it lasts. A gesture that ended without showing it again
        // would leave the user without one, so this is checked for the cases that move nothing as
        // well.
        EXPECT_FALSE(u.w.data->hidden()) << "the pointer is shown again";
        // Setting the history one position below its length takes back the last step alone. All
        // three bands must then be at their first values; a group drag split into one step per
        // band would leave some of them moved.
        if (c.steps > 0) {
            // One undo takes the whole gesture back.
            u.w.t.audio.base->setHistoryPos(u.w.t.audio.base->getLength() - 1, true);
            u.w.t.poll();
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(u.w.gain(i), c.gains[std::size_t(i)], 1e-9) << "undone band " << i;
        }
    }
}

// The reset happens at the press, and the release that follows must do nothing. If it were handled
// as an ordinary release, it could select the clicked band alone or add a second undo step.
TEST(SurfaceGestures, CtrlDoubleClickResetsTheSelectedHeightsAndSwallowsTheRelease)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    u.setGains({0.9, 0.1, 0.3});
    for (int p : {0, 1}) {
        const auto [px, py] = u.at(p);
        u.mouse("mouse-press", px, py, {{"is-shift", "true"}});
        u.mouse("mouse-release", px, py, {{"is-shift", "true"}});
    }
    u.w.t.poll();
    const std::int32_t steps = u.w.t.undoCount();
    const auto [px, py] = u.at(0);
    // Band 0 is clicked while bands 0 and 1 are selected, so both go to 0.5, the middle of the
    // range. The press marks the click as consumed and leaves the button as not held; the next
    // release clears that mark again.
    u.mouse("mouse-press", px, py, {{"is-ctrl", "true"}, {"is-double-click", "true"}});
    EXPECT_TRUE(u.s->isClickConsumed);
    EXPECT_FALSE(u.s->isButtonDown);
    u.mouse("mouse-release", px, py, {{"is-ctrl", "true"}});
    u.w.t.poll();
    EXPECT_NEAR(u.w.gain(0), 0.5, 1e-9);
    EXPECT_NEAR(u.w.gain(1), 0.5, 1e-9);
    EXPECT_NEAR(u.w.gain(2), 0.3, 1e-9) << "not selected";
    EXPECT_EQ(u.w.t.undoCount(), steps + 1) << "the reset, and nothing from the release";
    EXPECT_FALSE(u.s->isClickConsumed);
    EXPECT_EQ(u.selected(), (std::vector<Ref>{{0, 0}, {0, 1}})) << "the swallowed release keeps the selection";
}

// A click on empty space does one of two things. With a band selected it only clears the
// selection, and the reset parameter keeps its 1. With nothing selected it writes 0 there. Neither
// leaves an undo step, and no band moves because none is under the pointer.
TEST(SurfaceGestures, ClicksOnEmptySpaceClearAndResetOnlyFromNothingToNothing)
{
    struct Case {
        const char* what;
        bool selectFirst;
        double resetAfter;
    };
    const Case cases[] = {{"nothing selected before", false, 0.0}, {"a band was selected", true, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u;
        ASSERT_NE(u.s, nullptr);
        if (c.selectFirst)
            u.drag(u.at(1), {});
        ASSERT_EQ(u.selected().size(), c.selectFirst ? 1u : 0u);
        const std::int32_t steps = u.w.t.undoCount();
        // Halfway between two bands, far above them.
        const auto a = u.at(0), b = u.at(1);
        // One pixel below the plot's top and halfway between two bands, the click is well away
        // from the knobs, which stand at half height here. The empty offset list makes it a click
        // and not a rubber band.
        u.drag({(a.first + b.first) / 2, u.s->plotTop + 1}, {});
        EXPECT_TRUE(u.selected().empty());
        EXPECT_EQ(u.reset->getValues(0).v[0], c.resetAfter);
        EXPECT_EQ(u.w.t.undoCount(), steps);
    }
}

// Follows a Shift drag from empty space. The frame is recomputed at each move from the fixed start
// and the present pointer, so it may grow, shrink or turn over to the other side. The selection
// itself is made at the release.
TEST(SurfaceGestures, TheSelectionAreaGrowsWithThePointerAndSelectsWhatItHolds)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    u.setGains({0.5, 0.5, 0.5});
    const auto a = u.at(0), b = u.at(1);
    const double startX = a.first - 4, startY = a.second - 10;
    u.mouse("mouse-press", startX, startY, {{"is-shift", "true"}});
    EXPECT_TRUE(u.s->isAreaSelecting);
    struct Step {
        double x, y;
    };
    // The stops lie right of and below the start, then further out, then left of and above it.
    // With a start at 100, a pointer at 108 gives an edge of 109 and a width of 9, while a pointer
    // at 80 gives an edge of 80 and a width of 20.
    const Step steps[] = {{a.first + 4, a.second + 10}, {b.first + 4, b.second + 10}, {startX - 20, startY - 5}};
    for (const Step& st : steps) {
        u.mouse("mouse-move", st.x, st.y, {{"is-shift", "true"}});
        // Right of or below the start the frame takes in the pixel under
        // the pointer.
        const double ex = st.x > startX ? st.x + 1 : st.x, ey = st.y > startY ? st.y + 1 : st.y;
        EXPECT_DOUBLE_EQ(u.s->selectionArea.x, std::min(startX, ex));
        EXPECT_DOUBLE_EQ(u.s->selectionArea.y, std::min(startY, ey));
        EXPECT_DOUBLE_EQ(u.s->selectionArea.width, std::fabs(ex - startX));
        EXPECT_DOUBLE_EQ(u.s->selectionArea.height, std::fabs(ey - startY));
    }
    EXPECT_TRUE(u.selected().empty()) << "nothing is selected before the release";
    // Moves back over bands 0 and 1 before the release, since the last stop above had left them
    // outside the frame. Band 2 lies further right and stays unselected.
    u.mouse("mouse-move", b.first + 4, b.second + 10, {{"is-shift", "true"}});
    u.mouse("mouse-release", b.first + 4, b.second + 10, {{"is-shift", "true"}});
    EXPECT_EQ(u.selected(), (std::vector<Ref>{{0, 0}, {0, 1}}));
    EXPECT_FALSE(u.s->isAreaSelecting);
    EXPECT_NEAR(u.w.gain(0), 0.5, 1e-12);
}

// Holding Ctrl on empty space puts a fourth band in the layer for as long as the button is down.
// The release has to take back everything the press changed: the band, the caption's text and the
// selection. The history must look as if nothing had happened.
TEST(SurfaceGestures, ACtrlPressOnEmptySpaceSweepsATemporaryBandWithoutAnUndoStep)
{
    Surface u(audiotest::Attrs{{"is-sweeping-enabled", "true"}});
    ASSERT_NE(u.s, nullptr);
    ASSERT_EQ(u.s->layerAt(0)->pointCount, 3);
    const std::int32_t steps = u.w.t.undoCount();
    const auto a = u.at(0), b = u.at(1);
    const double x = (a.first + b.first) / 2, y = u.s->plotTop + u.H() / 4;
    u.mouse("mouse-press", x, y, {{"is-ctrl", "true"}});
    // The new band is counted after a poll, once the work queued by the press has run. The same
    // holds after the release, where the count must be back at three.
    u.w.t.poll();
    EXPECT_EQ(u.s->layerAt(0)->pointCount, 4);
    EXPECT_EQ(u.captionX->getAttrText(CTextString("title")).toUtf8(), "Hz");
    u.mouse("mouse-move", x, y + 10, {{"is-ctrl", "true"}});
    u.mouse("mouse-release", x, y + 10, {{"is-ctrl", "true"}});
    u.w.t.poll();
    EXPECT_EQ(u.s->layerAt(0)->pointCount, 3);
    EXPECT_EQ(u.captionX->getAttrText(CTextString("title")).toUtf8(), "Frequency");
    EXPECT_EQ(u.w.t.undoCount(), steps) << "a sweep leaves no undo step";
    EXPECT_TRUE(u.selected().empty()) << "the selection before the sweep comes back";
}

// Sends events in orders a window system can produce when a press or release is lost. The state to
// protect is the drag: it must not begin without a press, must end once, and must not leave the
// button held or the pointer hidden.
TEST(SurfaceGestures, EventsOutOfOrderChangeNothingAndLeaveNoDragBehind)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    u.setGains({0.5, 0.5, 0.5});
    const std::int32_t steps = u.w.t.undoCount();
    const auto p = u.at(1);
    // A release and a move without a press.
    u.mouse("mouse-release", p.first, p.second);
    // The helper marks this move as made with the left button held, yet no drag may start from it,
    // because there was no press to start from.
    u.mouse("mouse-move", p.first, p.second - 30);
    EXPECT_FALSE(u.s->isPointDragActive());
    // Two presses in a row: the first gesture ends at the second press.
    u.mouse("mouse-press", p.first, p.second);
    u.mouse("mouse-move", p.first, p.second - u.H() / 4);
    // This press arrives while the first drag is still open. It closes that drag with its quarter
    // of the height written, so band 1 stands at 0.75. The press and release that follow are a
    // click and add no step of their own, which is why one step is counted and not two.
    u.mouse("mouse-press", p.first, p.second - u.H() / 4);
    u.mouse("mouse-release", p.first, p.second - u.H() / 4);
    u.w.t.poll();
    EXPECT_NEAR(u.w.gain(1), 0.75, 1e-9);
    EXPECT_EQ(u.w.t.undoCount(), steps + 1);
    EXPECT_FALSE(u.s->isPointDragActive());
    EXPECT_FALSE(u.s->isButtonDown);
    EXPECT_FALSE(u.w.data->hidden());
    // A release that went elsewhere: the gesture ends where the pointer
    // was last seen, one step, nothing left held or hidden.
    const auto q = u.at(0);
    u.mouse("mouse-press", q.first, q.second);
    u.mouse("mouse-move", q.first, q.second - u.H() / 4);
    EXPECT_TRUE(u.w.data->hidden());
    // Cancel takes the place of the missing release and carries no position. The drag is kept and
    // not thrown away: band 0 ends at the height of the last move, as a second step.
    EXPECT_EQ(audiotest::message(u.s->runEvent(CTextString("mouse-cancel"))), "");
    u.w.t.poll();
    EXPECT_NEAR(u.w.gain(0), 0.75, 1e-9);
    EXPECT_EQ(u.w.t.undoCount(), steps + 2);
    EXPECT_FALSE(u.s->isButtonDown);
    EXPECT_FALSE(u.s->isPointDragActive());
    EXPECT_FALSE(u.w.data->hidden());
}

namespace {

/// A file under the test's temporary folder, removed afterwards.
struct TempFile {
    // With creation switched off only the path is made, which gives a load a file that is not
    // there. Binary mode keeps the line endings as the case wrote them, and the destructor's
    // removal of a file that does not exist has no effect.
    explicit TempFile(const std::string& name, const std::string& text = "", bool create = true)
        : path(testing::TempDir() + "surface-csv-" + name)
    {
        if (create) {
            std::FILE* f = std::fopen(path.c_str(), "wb");
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    ~TempFile() { std::remove(path.c_str()); }
    // Reads the file in blocks until a read returns nothing. A file that cannot be opened gives an
    // empty string, the same as an empty file.
    std::string read() const
    {
        std::string out;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                out.append(buffer, n);
            std::fclose(f);
        }
        return out;
    }
    std::string path;
};

// Builds n rows with the frequencies 100, 101 and so on, all at 6 dB. With 65 rows they run to 164
// and are one more than the count parameter's maximum.
std::string rows(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += std::to_string(100 + i) + ",6,1\n";
    return text;
}

} // namespace

// Loads through the surface's event, as the window would ask for it. The event returns no error
// even when the file is refused; the reason is then found in the surface's CSV message, and both
// the count and the gains are as before.
TEST(SurfaceCsvFiles, ALoadIsOneStepAndADamagedFileLoadsNothing)
{
    struct Case {
        const char* what;
        std::string text;
        bool exists;
        std::int32_t count;
        std::vector<double> gains; // the first bands, normalized
        int steps;
        std::string message;
    };
    // The file's dB values become normalized gains over -12..12. In the first case -6 gives (-6 +
    // 12) / 24 = 0.25 and 12 gives 1.0. The 100 Hz row is written second but becomes band 0, so
    // 1.0 comes first. A readable file without a usable row is not an error: it sets the count to
    // 0 and leaves the gains alone.
    const Case cases[] = {
        {"two bands in frequency order", "# gains\n8000;-6;1\n100,12,0.5\n", true, 2, {1.0, 0.25}, 1, ""},
        // Read with four decimals, the half rounded away from zero: 2.0001 dB.
        {"a half at the fifth decimal", "100,2.00005,1\n", true, 1, {(2.0001 + 12.0) / 24.0}, 1, ""},
        // The count is a simple parameter here: it leaves no undo content.
        {"no usable row: no bands", "abc\n", true, 0, {0.5, 0.5, 0.5}, 0, ""},
        {"a file that cannot be read", "", false, 3, {0.5, 0.5, 0.5}, 0, "File open error."},
        {"more rows than bands",
         rows(65),
         true,
         3,
         {0.5, 0.5, 0.5},
         0,
         "65 bands in the file; at most 64 can be loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u(audiotest::Attrs{{"csv-table-format", "2"}});
        ASSERT_NE(u.s, nullptr);
        TempFile file("load.csv", c.text, c.exists);
        const std::int32_t steps = u.w.t.undoCount();
        CAttrMap args;
        // Folder and file name travel as two attributes. The name must be the one the temporary
        // file builds from its prefix and "load.csv", otherwise each case would test a missing
        // file.
        args.obtain(CTextString("path"))->value.setText(CTextString(testing::TempDir().c_str()));
        args.obtain(CTextString("filename"))->value.setText(CTextString("surface-csv-load.csv"));
        EXPECT_EQ(audiotest::message(u.s->runEvent(CTextString("perform-csv-load"), args)), "");
        // The editor runs a simple parameter's queued handlers later.
        EXPECT_EQ(
            audiotest::message(u.s->layerAt(0)->param(nrv::CControlSurfaceStructs::kParamCount)->runAttrHandlers()),
            "");
        u.w.t.poll();
        // The count's handler has to run before the poll, and the layout comes last, so that the
        // number of points and their positions belong to the loaded file.
        u.layout();
        EXPECT_EQ(u.s->layerAt(0)->pointCount, c.count);
        for (std::size_t i = 0; i < c.gains.size(); ++i)
            EXPECT_NEAR(u.w.gain(std::int32_t(i)), c.gains[i], 1e-9) << i;
        EXPECT_EQ(u.w.t.undoCount(), steps + c.steps);
        EXPECT_EQ(u.s->csvMessage.toUtf8(), c.message);
        if (c.steps) {
            EXPECT_EQ(u.s->lastUndoText.toUtf8(), "CSV file load");
        }
    }
}

// Saves over an existing file and checks that its old text is gone as a whole, or still there as a
// whole when nothing could be written. As with loading, the call returns no error and the reason
// is kept in the message.
TEST(SurfaceCsvFiles, ASaveWritesTheGainsSortedAndReplacesTheFileWhole)
{
    Surface u(audiotest::Attrs{{"csv-table-format", "2"}});
    ASSERT_NE(u.s, nullptr);
    TempFile file("save.csv", "old contents\n");
    // Without both axis ranges nothing is written.
    ASSERT_EQ(audiotest::message(u.s->saveCsvFile(CTextString(file.path.c_str()))), "");
    EXPECT_EQ(file.read(), "old contents\n");
    nrv::CMinMax range;
    u.s->layerAt(0)->minMaxX = &range;
    u.s->layerAt(0)->minMaxY = &range;
    // The normalized gains 0.25, 1.0 and 0.5 are -6, 12 and 0 dB, the three texts looked for
    // below. They are searched one by one because rows with equal frequency keys say nothing about
    // which comes first.
    u.setGains({0.25, 1.0, 0.5});
    ASSERT_EQ(audiotest::message(u.s->saveCsvFile(CTextString(file.path.c_str()))), "");
    EXPECT_EQ(u.s->csvMessage.toUtf8(), "");
    // Only the gains exist: the frequency column stays empty (all sort as 0).
    std::string text = file.read();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    // The gains' own display texts (their converter keeps two decimals).
    for (const char* gain : {",-6.00\r\n", ",12.00\r\n", ",0.00\r\n"})
        EXPECT_NE(text.find(gain), std::string::npos) << gain << " in " << text;
    // A folder that does not exist: the old file stays, the reason is kept.
    const std::string missing = testing::TempDir() + "no-such-folder/x.csv";
    ASSERT_EQ(audiotest::message(u.s->saveCsvFile(CTextString(missing.c_str()))), "");
    EXPECT_EQ(u.s->csvMessage.toUtf8(), "File write error.");
    // The range is declared after the surface, so it is destroyed first. Without this the layer
    // would keep a pointer to a dead object while the surface is being taken down. Other tests
    // that lend the layer a local range clear it for the same reason.
    u.s->layerAt(0)->minMaxX = u.s->layerAt(0)->minMaxY = nullptr;
}

// A right-button press is either a click or the start of a stroke, and the distance moved decides.
// From 3 pixels on, the bands crossed take the stroke's height; below that the release counts as a
// click and selects the whole layer. A stroke leaves the selection empty.
TEST(SurfaceRightButton, StrokesDrawWhatTheyCrossAndAClickSelectsTheLayer)
{
    struct Case {
        const char* what;
        std::vector<double> gains;
        /// Pointer stops in plot fractions (x of the plot width, y down from
        /// the top); the first is the press.
        std::vector<std::pair<double, double>> stops;
        bool ctrl;
        std::vector<double> expected;
        int steps;
        bool selectsAll;
    };
    // Band 1's height where the stroke from 0.75 to 0.01 of the width
    // crossed it (filled in with its drawn position).
    const double crossed = -1.0;
    // In the stroke from right to left, band 2 is under the first stops, 0.2 down, and gets 0.8,
    // while band 0 is under the last, 0.6 down, and gets 0.4. With Ctrl the same path writes 0.5
    // to each band it crosses, whatever the pointer's height.
    const Case cases[] = {
        {"a click", {0.5, 0.2, 0.5}, {{0.3, 0.5}}, false, {0.5, 0.2, 0.5}, 0, true},
        {"two pixels draw nothing", {0.5, 0.2, 0.5}, {{0.3, 0.5}, {0.31, 0.5}}, false, {0.5, 0.2, 0.5}, 0, true},
        {"a stroke from right to left: under the pointer and crossed",
         {0.5, 0.5, 0.5},
         {{0.95, 0.2}, {0.75, 0.2}, {0.01, 0.6}},
         false,
         {0.4, crossed, 0.8},
         1,
         false},
        {"Ctrl: every crossed band to its default",
         {0.9, 0.1, 0.9},
         {{0.95, 0.2}, {0.75, 0.2}, {0.01, 0.6}},
         true,
         {0.5, 0.5, 0.5},
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u(audiotest::Attrs{{"is-freehand-mode-allowed", "true"}, {"freehand-right-button-delta", "3"}});
        ASSERT_NE(u.s, nullptr);
        u.setGains(c.gains);
        const std::int32_t steps = u.w.t.undoCount();
        const Mods mods = {{"is-ctrl", c.ctrl ? "true" : "false"}, {"is-button-r", "true"}};
        // Turns a case's plot fraction into area pixels. It is made per case because the plot's
        // size belongs to the surface built just above.
        const auto pixel = [&](std::pair<double, double> f) {
            return std::make_pair(u.s->plotLeft + f.first * u.s->plotWidth, u.s->plotTop + f.second * u.H());
        };
        auto at = pixel(c.stops.front());
        u.mouse("mouse-press-r", at.first, at.second, mods);
        for (std::size_t i = 1; i < c.stops.size(); ++i) {
            at = pixel(c.stops[i]);
            u.mouse("mouse-move", at.first, at.second, mods);
        }
        u.mouse("mouse-release-r", at.first, at.second, mods);
        u.w.t.poll();
        std::vector<double> expected = c.expected;
        // The negative value only marks the band whose height depends on the layout. The stroke
        // falls from 0.8 to 0.4 between its last two stops, and the band's share of that way gives
        // its height. A band at half the width would get 0.8 - 0.4 × 0.25 / 0.74, about 0.665.
        if (expected[1] < 0) {
            const double from = pixel({0.75, 0}).first, to = pixel({0.01, 0}).first;
            expected[1] = 0.8 - 0.4 * (u.at(1).first - from) / (to - from);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(u.w.gain(i), expected[std::size_t(i)], 1e-9) << "band " << i;
        EXPECT_EQ(u.w.t.undoCount(), steps + c.steps);
        EXPECT_EQ(u.selected().size(), c.selectsAll ? 3u : 0u);
    }
}

// Drawing on a band that is off would have no audible result, so the stroke also switches it on.
// The type comes from the parameter that holds the previous one, here 3.
TEST(SurfaceRightButton, AStrokeSwitchesTheBandsItDrawsBackOn)
{
    Surface u(audiotest::Attrs{{"is-freehand-mode-allowed", "true"}, {"freehand-right-button-delta", "3"}});
    ASSERT_NE(u.s, nullptr);
    // Band 0 is off and remembers type 3.
    auto* mode = u.addBandMode("ui-param-filter-mode", "0", nrv::CControlSurfaceStructs::kParamFilterMode);
    auto* prev = u.addBandMode("ui-param-prev-filter-mode", "3", nrv::CControlSurfaceStructs::kParamPrevFilterMode);
    ASSERT_TRUE(mode && prev);
    u.setGains({0.5, 0.5, 0.5});
    const auto b0 = u.at(0);
    const Mods mods = {{"is-button-r", "true"}};
    u.mouse("mouse-press-r", b0.first, u.s->plotTop + 0.2 * u.H(), mods);
    // The move is straight down, from 0.2 to 0.4 of the height, which is far more than the 3
    // pixels a stroke needs. The band ends where the stroke does, at 1 - 0.4 = 0.6.
    u.mouse("mouse-move", b0.first, u.s->plotTop + 0.4 * u.H(), mods);
    u.mouse("mouse-release-r", b0.first, u.s->plotTop + 0.4 * u.H(), mods);
    u.w.t.poll();
    EXPECT_EQ(mode->getValues(0).v[0], 3.0) << "on again with its type";
    EXPECT_NEAR(u.w.gain(0), 0.6, 1e-9);
    u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamFilterMode] = nullptr;
    u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamPrevFilterMode] = nullptr;
}

// One turn of the wheel changes the slider by delta times the wheel factor, and Shift multiplies
// that by the fine factor. Each wheel event is an undo step of its own, and the other sliders stay
// where they are.
TEST(SurfaceWheel, InSliderModeTheWheelStepsTheSliderUnderThePointer)
{
    const double wheel = nrv::CGlobalSettings::wheelFactorOf(0);
    const double fine = nrv::CGlobalSettings::shiftFactorOf(0);
    struct Case {
        double delta;
        bool shift;
        double expected;
    };
    // The two deltas of 1000 are meant to run far past the ends: the result is held at exactly 1.0
    // or 0.0.
    const Case cases[] = {{1, false, 0.5 + wheel},
                          {-2, false, 0.5 - 2 * wheel},
                          {1, true, 0.5 + fine * wheel},
                          {1000, false, 1.0},
                          {-1000, false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta << (c.shift ? " fine" : ""));
        Surface u(audiotest::Attrs{{"is-slider-mode", "true"}});
        ASSERT_NE(u.s, nullptr);
        u.setGains({0.5, 0.5, 0.5});
        const std::int32_t steps = u.w.t.undoCount();
        const auto p = u.at(1);
        // Hovers 20 pixels below the knob. In slider mode it is the track that counts, so the band
        // is found although the pointer is not on its knob. The wheel event acts on the band found
        // here, so this move has to come first.
        u.mouse("mouse-move", p.first, p.second + 20, {{"is-button-l", "false"}});
        ASSERT_EQ(u.s->hoverTrackPoint, (Ref{0, 1}));
        // The event's attributes hold plain character pointers. The text made from the delta is a
        // temporary that lives until the end of this statement, so it has to stay inside the call;
        // kept in a list made beforehand, the pointer would outlive it.
        u.mouse("mouse-wheel", p.first, p.second + 20,
                {{"delta", std::to_string(c.delta).c_str()}, {"is-shift", c.shift ? "true" : "false"}});
        u.w.t.poll();
        EXPECT_NEAR(u.w.gain(1), c.expected, 1e-9);
        EXPECT_NEAR(u.w.gain(0), 0.5, 1e-12);
        EXPECT_EQ(u.w.t.undoCount(), steps + 1);
    }
}

// A knob has some width, so a rubber band that ends just short of its centre still takes it. The
// reach lies between the two gaps tried, 6.5 and 7.5 pixels.
TEST(SurfaceGestures, ASelectionAreaCatchesPointsUpToSevenPixelsOutside)
{
    struct Case {
        double gap;
        bool caught;
    };
    const Case cases[] = {{6.5, true}, {7.5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        Surface u;
        ASSERT_NE(u.s, nullptr);
        u.setGains({0.5, 0.5, 0.5});
        const auto b = u.at(1);
        // A band that ends c.gap pixels left of and above band 1.
        const double ex = b.first - c.gap - 1, ey = b.second - c.gap - 1;
        u.mouse("mouse-press", ex - 20, ey - 20, {{"is-shift", "true"}});
        u.mouse("mouse-move", ex, ey, {{"is-shift", "true"}});
        u.mouse("mouse-release", ex, ey, {{"is-shift", "true"}});
        EXPECT_EQ(u.selected(), (c.caught ? std::vector<Ref>{{0, 1}} : std::vector<Ref>{}));
    }
}

// An Alt drag marks a rectangle, and at the release the scroller view is set to show just that
// part. Ratio is the visible share and offset the start of the visible part, both as fractions of
// the whole. The selection is not touched.
TEST(SurfaceZoom, ZoomRectanglesSetTheScrollerViewsAndAltDoubleClickResets)
{
    struct Case {
        const char* what;
        double minRatio;
        double x0, y0, x1, y1; // plot fractions
        double ratioX, offsetX, ratioY, offsetY;
    };
    // Dragging from (0.6, 0.5) to (0.2, 0.1) gives the ratio 0.4 on both axes with the offsets 0.2
    // and 0.1, whatever the direction. In the last case x spans 0.7..0.9, less than the minimum of
    // 0.5: about the centre 0.8 it would be 0.55..1.05, so it is pushed back to 0.5..1.0. Its
    // height of 0.6 is enough and stays.
    const Case cases[] = {
        {"below 10 pixels nothing changes", 0.0, 0.3, 0.3, 0.32, 0.32, 1.0, 0.0, 1.0, 0.0},
        {"the dragged rectangle", 0.0, 0.6, 0.5, 0.2, 0.1, 0.4, 0.2, 0.4, 0.1},
        {"narrower than the minimum grows about its centre, within the view", 0.5, 0.7, 0.2, 0.9, 0.8, 0.5, 0.5, 0.6,
         0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The surface gets the path of the view before the view exists, so the path has to be
        // resolved when it is needed. Both axes name one view, which therefore receives all four
        // values.
        Surface u(audiotest::Attrs{{"is-zooming-enabled", "true"},
                                   {"scroller-base-view-x", "ui.root.scroller"},
                                   {"scroller-base-view-y-alt", "ui.root.scroller"}});
        ASSERT_NE(u.s, nullptr);
        const std::string m = std::to_string(c.minRatio);
        nrv::CObject* view = u.w.addView("test:view", "scroller",
                                         {{"offset-x", "0"},
                                          {"ratio-x", "1"},
                                          {"offset-y", "0"},
                                          {"ratio-y", "1"},
                                          {"min-ratio-x", m.c_str()},
                                          {"min-ratio-y", m.c_str()}});
        ASSERT_NE(view, nullptr);
        const auto px = [&](double f) { return u.s->plotLeft + f * u.s->plotWidth; };
        const auto py = [&](double f) { return u.s->plotTop + f * u.H(); };
        const Mods alt = {{"is-alt", "true"}};
        u.mouse("mouse-press", px(c.x0), py(c.y0), alt);
        EXPECT_TRUE(u.s->isZoomDragging);
        u.mouse("mouse-move", px(c.x1), py(c.y1), alt);
        u.mouse("mouse-release", px(c.x1), py(c.y1), alt);
        EXPECT_FALSE(u.s->isZoomDragging);
        const auto attr = [&](const char* name) { return view->getAttrDouble(CTextString(name)); };
        EXPECT_NEAR(attr("ratio-x"), c.ratioX, 1e-12);
        EXPECT_NEAR(attr("offset-x"), c.offsetX, 1e-12);
        EXPECT_NEAR(attr("ratio-y"), c.ratioY, 1e-12);
        EXPECT_NEAR(attr("offset-y"), c.offsetY, 1e-12);
        EXPECT_TRUE(u.selected().empty());
        // Set by hand, since no earlier step of this test arms the scrolling. Left armed, the next
        // timer tick could move the view away from the full range that the double-click has just
        // restored.
        u.s->isScrollPending = true;
        u.mouse("mouse-press", px(0.5), py(0.5), {{"is-alt", "true"}, {"is-double-click", "true"}});
        u.mouse("mouse-release", px(0.5), py(0.5), alt);
        EXPECT_FALSE(u.s->isScrollPending) << "no automatic scrolling away from the reset";
        EXPECT_EQ(attr("ratio-x"), 1.0);
        EXPECT_EQ(attr("offset-x"), 0.0);
        EXPECT_EQ(attr("ratio-y"), 1.0);
        EXPECT_EQ(attr("offset-y"), 0.0);
    }
}

// The label that shows the zoom must stay at the rectangle's top left corner, wherever the drag
// began. Its view is placed by the surface during the move, so the position is checked before the
// release.
TEST(SurfaceZoom, TheZoomLabelRidesTheRectanglesTopLeftCorner)
{
    static const std::string refused =
        nrvtest::registerTags({{"test:zoom-label", &nrv::CTextView::create, &nrv::CTextView::registerHandlers}});
    EXPECT_EQ(refused, "");
    Surface u(audiotest::Attrs{{"is-zooming-enabled", "true"}, {"zoom-in-label", "ui.root.zoom-label"}});
    ASSERT_NE(u.s, nullptr);
    auto* label = dynamic_cast<nrv::CTextView*>(
        u.w.addView("test:zoom-label", "zoom-label",
                    {{"placement", "overlay"}, {"width", "40"}, {"height", "10"}, {"is-hidden", "true"}}));
    ASSERT_NE(label, nullptr) << u.w.t.error;
    ASSERT_NE(label->area(), nullptr);
    // A scale other than 1 shows whether the label's distance from the corner is scaled: here it
    // must be 8 pixels across and 2 down, not 4 and 1.
    u.s->windowScale = 2.0;
    const auto px = [&](double f) { return u.s->plotLeft + f * u.s->plotWidth; };
    const auto py = [&](double f) { return u.s->plotTop + f * u.H(); };
    const Mods alt = {{"is-alt", "true"}};
    struct Case {
        double x0, y0, x1, y1; // plot fractions
        bool hidden;
    };
    // Dragged down-right and up-left: the corner is the rectangle's, not
    // the press; a rectangle below 10 pixels hides the label.
    const Case cases[] = {{0.2, 0.2, 0.6, 0.7, false}, {0.8, 0.9, 0.3, 0.4, false}, {0.85, 0.15, 0.86, 0.15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x0);
        u.mouse("mouse-press", px(c.x0), py(c.y0), alt);
        ASSERT_TRUE(u.s->isZoomDragging);
        u.mouse("mouse-move", px(c.x1), py(c.y1), alt);
        EXPECT_EQ(label->getAttrBool(CTextString("is-hidden")), c.hidden);
        if (!c.hidden) {
            const double scale = u.s->windowScale;
            using Reg = nrv::CViewArea::Reg;
            EXPECT_NEAR(label->area()->value(Reg::outerBorderLeft), u.s->selectionArea.x + 4 * scale, 1e-3);
            EXPECT_NEAR(label->area()->value(Reg::outerBorderTop), u.s->selectionArea.y + scale, 1e-3);
        }
        u.mouse("mouse-release", px(c.x1), py(c.y1), alt);
    }
}

TEST(SurfaceReadout, NotesAndDetunes)
{
    struct Case {
        double f;
        const char* note;
        const char* detune;
    };
    // The nearest semitone gives the name, and the rest is in cents. 452.6 Hz is 48.9 cents above
    // A4 and reads 49; 452.9 Hz is just over 50 above, so the name moves on to A#4 and the detune
    // turns to -50. A tiny positive frequency still has a note, far below the usual octaves, while
    // zero and negative values have none.
    const Case cases[] = {
        {440.0, "A4", "0"},      {261.6255653, "C4", "0"}, {466.1637615, "A#4", "0"}, {27.5, "A0", "0"},
        {452.6, "A4", "49"},     {427.6, "A4", "-49"},     {452.9, "A#4", "-50"},     {16.3515978, "C0", "0"},
        {8.1757989, "C-1", "0"}, {20000.0, "D#10", "8"},   {1e-300, "F-1001", "-32"}, {0.0, "", ""},
        {-5.0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        // Both texts start with a mark, so the cases without a note show that they are emptied and
        // not left as they were. The return value must be true just when there is a note.
        std::string note = "x", detune = "x";
        EXPECT_EQ(nrv::CControlSurfaceEvents::noteOf(c.f, note, detune), *c.note != 0);
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(detune, c.detune);
    }
}

// Checks what the read-out shows for three pointer places: free space, a band, and outside the
// view. Over a band the band's own values replace those of the pointer. The read-out is updated by
// a direct call here, since the test does not paint.
TEST(SurfaceReadout, TheReadOutFollowsThePointerAndTheBandUnderIt)
{
    Surface u(audiotest::Attrs{{"is-export-x", "true"}, {"is-export-y", "true"}, {"is-gain-shown", "true"}});
    ASSERT_NE(u.s, nullptr);
    nrv::CMinMax range;
    range.minValue = 20.0;
    range.maxValue = 20000.0;
    range.isLog = true;
    range.scalePower = 1.0;
    u.s->layerAt(0)->minMaxX = &range;
    u.setGains({0.5, 0.25, 0.5});
    const auto text = [&](const char* name) { return u.s->getAttrText(CTextString(name)).toUtf8(); };
    // The expected text comes from the converter of the gains themselves, so the test holds
    // whatever number of decimals that converter uses.
    const auto gainText = [&](double normalized) {
        CTextString t;
        u.w.gains->getBridge()->normalizedToText(t, normalized, 0, -1);
        return t.toUtf8();
    };
    // Positions run from the first pixel to the last, so the spans are the plot's size minus one.
    // A quarter down is the normalized height 0.75.
    const double sx = u.s->plotWidth - 1, sy = u.H() - 1;
    // 440 Hz lies at ln(22) / ln(1000) of the log range 20..20000.
    const double x = u.s->plotLeft + sx * std::log(22.0) / std::log(1000.0);
    const double y = u.s->plotTop + sy * 0.25;
    const std::int32_t redraws = u.s->redrawCount;
    u.mouse("mouse-move", x, y, {{"is-button-l", "false"}});
    EXPECT_GT(u.s->redrawCount, redraws) << "a move asks for the paint that reads out";
    ASSERT_EQ(audiotest::message(u.s->updateReadout()), "");
    EXPECT_EQ(text("curpos-note"), "A4");
    EXPECT_EQ(text("curpos-detune"), "0");
    EXPECT_FALSE(text("curpos-x").empty());
    EXPECT_EQ(text("curpos-y"), gainText(0.75));
    EXPECT_EQ(u.s->getAttrDouble(CTextString("curpos-y-opacity")), 1.0);
    EXPECT_EQ(u.s->getAttrInt(CTextString("curpos-hide-labels")), 0);
    // The crosshair crosses at the pointer, one pixel thick, across the area.
    EXPECT_NEAR(u.s->crosshairV.x, x, 1e-9);
    EXPECT_NEAR(u.s->crosshairH.y, y, 1e-9);
    EXPECT_EQ(u.s->crosshairV.width, 1.0);
    EXPECT_EQ(u.s->crosshairV.height, u.s->areaHeight);
    EXPECT_EQ(u.s->crosshairH.width, u.s->areaWidth);
    EXPECT_EQ(u.s->crosshairH.height, 1.0);
    // Over band 1 the read-out shows the band, not the pointer.
    const auto b = u.at(1);
    // The pointer is 2 pixels below the knob, yet the text must be that of 0.25 exactly. The
    // frequency is the band's as well: halfway on the log range lies the square root of 20 ×
    // 20000, about 632 Hz, whose nearest note is D#5.
    u.mouse("mouse-move", b.first, b.second + 2, {{"is-button-l", "false"}});
    ASSERT_EQ(u.s->hoverPoint, (Ref{0, 1}));
    ASSERT_EQ(audiotest::message(u.s->updateReadout()), "");
    EXPECT_EQ(text("curpos-y"), gainText(0.25));
    EXPECT_EQ(text("curpos-note"), "D#5") << "the middle of 20..20000 is 632 Hz";
    // Outside the view the labels hide.
    EXPECT_EQ(audiotest::message(u.s->runEvent(CTextString("mouse-exit"))), "");
    ASSERT_EQ(audiotest::message(u.s->updateReadout()), "");
    EXPECT_EQ(u.s->getAttrInt(CTextString("curpos-hide-labels")), 1);
    EXPECT_EQ(u.s->crosshairV.x, -1.0) << "outside, the lines stand just out of sight";
    EXPECT_EQ(u.s->crosshairH.y, -1.0);
    u.s->layerAt(0)->minMaxX = nullptr;
}

// A layer may have a second vertical range whose value depends on the view that scrolls with it.
// Without such a view the text stays empty, and with one it follows the pointer or the band like
// the first range.
TEST(SurfaceReadout, TheAlternateRangeReadsTheHeightInItsScrolledView)
{
    Surface u(audiotest::Attrs{{"is-export-y", "true"}});
    ASSERT_NE(u.s, nullptr);
    nrv::CMinMax range;
    range.minValue = -24.0;
    range.maxValue = 24.0;
    range.scalePower = 1.0;
    u.s->layerAt(0)->minMaxYAlt = &range;
    u.setGains({0.5, 0.25, 0.5});
    // The expected values take the area's height for the plot's height. These two checks stop the
    // test if a margin should ever break that.
    ASSERT_EQ(u.s->plotTop, 0.0);
    ASSERT_EQ(u.s->plotHeight, u.s->areaHeight);
    const auto alt = [&] {
        EXPECT_EQ(audiotest::message(u.s->updateReadout()), "");
        return u.s->getAttrText(CTextString("curpos-y-alt")).toUtf8();
    };
    const double y = (u.H() - 1) * 0.25;
    u.mouse("mouse-move", 20, y, {{"is-button-l", "false"}});
    EXPECT_EQ(alt(), "") << "no view scrolls with the range";
    // The surface itself is the view that scrolls with the range.
    ASSERT_EQ(audiotest::message(u.s->setAttrText(CTextString("scroller-base-view-y-alt"), u.s->getFullName(), true)),
              "");
    // Over -24..24, a quarter down is -24 + 48 × 0.75 = 12. Band 1 at the height 0.25 gives -24 +
    // 48 × 0.25 = -12.
    EXPECT_EQ(alt(), "12.0") << "the pointer a quarter down";
    const auto b = u.at(1);
    u.mouse("mouse-move", b.first, b.second + 2, {{"is-button-l", "false"}});
    ASSERT_EQ(u.s->hoverPoint, (Ref{0, 1}));
    EXPECT_EQ(alt(), "-12.0") << "band 1 a quarter up";
    u.s->layerAt(0)->minMaxYAlt = nullptr;
}

// Between two bands the read-out belongs to the segment drawn there. Over the line it gives the
// height of the line at that place and not that of the pointer; with the button held it gives the
// point of the segment that was grabbed.
TEST(SurfaceReadout, OverOrHoldingASegmentTheReadOutIsOfItsPoint)
{
    Surface u(audiotest::Attrs{{"is-export-y", "true"}, {"is-gain-shown", "true"}});
    ASSERT_NE(u.s, nullptr);
    u.setGains({0.25, 1.0, 0.75});
    const auto gainText = [&](double normalized) {
        CTextString t;
        u.w.gains->getBridge()->normalizedToText(t, normalized, 0, -1);
        return t.toUtf8();
    };
    const auto readout = [&] {
        EXPECT_EQ(audiotest::message(u.s->updateReadout()), "");
        return u.s->getAttrText(CTextString("curpos-y")).toUtf8();
    };
    // The segments' lines are in window pixels.
    const auto line = [&](Ref from, Ref to, std::pair<double, double> a, std::pair<double, double> b) {
        // Replaces the surface's segments by a single line, so the segment found can only be index
        // 0. The points come in area pixels and are shifted by the area's corner. A new layout may
        // rebuild the list, so none is run between this and the check.
        u.s->graphSegments = {{from, to, u.x0 + a.first, u.y0 + a.second, u.x0 + b.first, u.y0 + b.second}};
    };
    const double sy = u.H() - 1;
    // Over a flat segment 4 pixels below it: the read-out is on the line.
    const double flat = u.s->plotTop + sy * 0.25;
    line(Ref{0, 0}, Ref{0, 2}, {20, flat}, {180, flat});
    u.mouse("mouse-move", 60, flat + 4, {{"is-button-l", "false"}});
    ASSERT_EQ(u.s->hoverSegment, 0);
    EXPECT_EQ(readout(), gainText(0.75));
    EXPECT_DOUBLE_EQ(u.s->crosshairH.y, flat);

    // Holding the segment between bands 0 and 2 at its middle: the read-out
    // is of the segment's point there, half way between their heights.
    const auto a = u.at(0), b = u.at(2);
    // The line joins the heights 0.25 and 0.75, so its middle is 0.5. Band 1 stands at 1.0 and
    // would give a different text if it were taken by mistake.
    line(Ref{0, 0}, Ref{0, 2}, a, b);
    const std::pair<double, double> middle{(a.first + b.first) / 2, (a.second + b.second) / 2};
    u.mouse("mouse-press", middle.first, middle.second);
    ASSERT_GE(u.s->dragSegment, 0);
    ASSERT_TRUE(u.s->currentPoint.isNone());
    EXPECT_EQ(readout(), gainText(0.5));
    u.mouse("mouse-release", middle.first, middle.second);
}

// The crosshair and the texts depend on an exported group. With none asked for, the lines get a
// thickness of zero and the text attributes stay empty, even with the pointer inside the area.
TEST(SurfaceReadout, WithoutAnExportedGroupTheCrosshairIsHidden)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    u.mouse("mouse-move", 50, 40, {{"is-button-l", "false"}});
    ASSERT_EQ(audiotest::message(u.s->updateReadout()), "");
    EXPECT_EQ(u.s->crosshairV.width, 0.0);
    EXPECT_EQ(u.s->crosshairH.height, 0.0);
    EXPECT_EQ(u.s->getAttrText(CTextString("curpos-x")).toUtf8(), "") << "nothing published";
}

// A band's type doubles as its switch: 0 is off. Two parameters work together, one for the present
// type and one that remembers the type from before, so switching on can bring back what switching
// off removed.
TEST(SurfaceBands, ADoubleClickSwitchesABandOffAndOnAndADragSwitchesItOn)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    // One-element modes: band 0's type and the type it had before.
    auto* mode = u.addBandMode("ui-param-filter-mode", "3", nrv::CControlSurfaceStructs::kParamFilterMode);
    auto* prev = u.addBandMode("ui-param-prev-filter-mode", "0", nrv::CControlSurfaceStructs::kParamPrevFilterMode);
    ASSERT_TRUE(mode && prev);
    const auto value = [](nrv::CUIParam* p) { return p->getValues(0).v[0]; };
    const auto p0 = u.at(0);
    struct Step {
        const char* what;
        bool dbl;
        double mode, prev;
    };
    // The pair goes from 3 and 0 to 0 and 3 at the first double-click, then to 3 and 3 at the
    // second: switching on reads the remembered type but does not clear it. The band remains
    // selected through all of it.
    const Step steps[] = {{"a click only selects", false, 3, 0},
                          {"a double click switches it off, keeping its type", true, 0, 3},
                          {"another switches it back on", true, 3, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        u.mouse("mouse-press", p0.first, p0.second, {{"is-double-click", s.dbl ? "true" : "false"}});
        u.mouse("mouse-release", p0.first, p0.second);
        EXPECT_EQ(value(mode), s.mode);
        EXPECT_EQ(value(prev), s.prev);
        EXPECT_EQ(u.selected(), (std::vector<Ref>{{0, 0}}));
    }
    // Off again; the first real step of a drag switches it on.
    u.mouse("mouse-press", p0.first, p0.second, {{"is-double-click", "true"}});
    u.mouse("mouse-release", p0.first, p0.second);
    ASSERT_EQ(value(mode), 0);
    u.mouse("mouse-press", p0.first, p0.second);
    // The band is off and is grabbed again. A movement below one pixel must not switch it on,
    // otherwise a slightly shaky click would; the 10-pixel move does, and restores type 3.
    u.mouse("mouse-move", p0.first, p0.second - 0.5);
    EXPECT_EQ(value(mode), 0) << "half a pixel is no step";
    u.mouse("mouse-move", p0.first, p0.second - 10);
    EXPECT_EQ(value(mode), 3);
    u.mouse("mouse-release", p0.first, p0.second - 10);
    u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamFilterMode] = nullptr;
    u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamPrevFilterMode] = nullptr;
}

// The update rate decides whether a timer exists as a child of the surface. With one, a drag is
// written at each tick and not at each move, which limits how often the audio side is bothered.
TEST(SurfaceUpdateTimer, TheRateMakesRetimesAndRemovesTheTimerWhoseTicksWriteTheDrag)
{
    Surface u(audiotest::Attrs{{"timer-tag", "test:update-timer"}});
    ASSERT_NE(u.s, nullptr);
    const auto timer = [&] { return u.s->findChild(CTextString("update-timer")); };
    struct Step {
        const char* fps;
        bool exists;
        std::int32_t rate;
    };
    // Zero and a text that is no number both mean no timer. The last step shows that one can be
    // made again after it was removed.
    const Step steps[] = {{"30", true, 30}, {"60", true, 60}, {"0", false, 0}, {"x", false, 0}, {"25", true, 25}};
    nrv::CObject* first = nullptr;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.fps);
        ASSERT_EQ(audiotest::message(u.s->setAttrText(CTextString("update-fps"), CTextString(s.fps), true)), "");
        ASSERT_EQ(timer() != nullptr, s.exists);
        if (!s.exists)
            continue;
        EXPECT_EQ(timer()->getAttrInt(CTextString("fps")), s.rate);
        // From 30 to 60 the same object must be kept with a new rate. The pointer is compared in
        // this step alone; after the steps that remove the timer it points to an object that is
        // gone and must not be read.
        if (std::string(s.fps) == "60") {
            EXPECT_EQ(timer(), first) << "re-timed, not made again";
        }
        first = timer();
    }
    // While the drag is held each tick writes the marked edits.
    u.setGains({0.5, 0.5, 0.5});
    const auto p = u.at(1);
    u.mouse("mouse-press", p.first, p.second);
    u.mouse("mouse-move", p.first, p.second - u.H() / 4);
    // The poll would deliver a written gain, so the 0.5 read after it shows that the move has only
    // marked the edit. The tick then writes the 0.75, and the release finds nothing different left
    // to write.
    u.w.t.poll();
    EXPECT_NEAR(u.w.gain(1), 0.5, 1e-12) << "a move writes nothing";
    ASSERT_EQ(audiotest::message(timer()->notify(CTextString("tick"))), "");
    u.w.t.poll();
    EXPECT_NEAR(u.w.gain(1), 0.75, 1e-9);
    u.mouse("mouse-release", p.first, p.second - u.H() / 4);
    u.w.t.poll();
    EXPECT_NEAR(u.w.gain(1), 0.75, 1e-9);
}

// The reset event sets the three gains to 0.5 in one undo step. The cases differ in the step's
// name, which is built from a title and a group when the event carries a title that is not empty.
TEST(SurfaceCommands, ResetIsOneStepThatOneUndoTakesBack)
{
    struct Case {
        const char* what;
        const char* title;
        const char* group;
        bool isNamed;
    };
    const Case cases[] = {
        {"without a title", nullptr, nullptr, false},
        {"a title names the step with its group", "Band gains", "1", true},
        {"an empty title", "", "1", false},
        {"a group that does not read as a number is group 0", "Band gains", "x", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u;
        ASSERT_NE(u.s, nullptr);
        u.setGains({0.9, 0.1, 0.3});
        const std::int32_t steps = u.w.t.undoCount();
        // A null title leaves the attribute out altogether, while an empty one sends it without
        // text. Both must fall back to the general name.
        CAttrMap args;
        if (c.title)
            args.obtain(CTextString("title"))->value.setText(CTextString(c.title));
        if (c.group)
            args.obtain(CTextString("group"))->value.setText(CTextString(c.group));
        ASSERT_EQ(audiotest::message(u.s->runEvent(CTextString("reset"), args)), "");
        u.w.t.poll();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(u.w.gain(i), 0.5, 1e-12) << i;
        EXPECT_EQ(u.w.t.undoCount(), steps + 1);
        // With the title "Band gains" and group "1", the name is the title, the name of group 1 in
        // parentheses, and "reset". The group "x" cannot be read and takes the name of group 0.
        const std::int32_t group = c.group && std::string(c.group) == "1" ? 1 : 0;
        const std::string name =
            c.isNamed ? std::string(c.title) + " (" + u.w.t.ui.client->getGroupName(group).toUtf8() + ") reset"
                      : std::string("Control surface reset");
        EXPECT_EQ(u.w.t.lastUndoName(), name);
        u.w.t.audio.base->setHistoryPos(u.w.t.audio.base->getLength() - 1, true);
        u.w.t.poll();
        EXPECT_NEAR(u.w.gain(0), 0.9, 1e-12) << "one undo takes the reset back";
    }
}

// A host may change the number of bands while the user holds a group. The drag has remembered band
// 2, which no longer exists at the next move, so it must not read or write a point past the end of
// the list.
TEST(SurfaceGestures, ABandCountShrinkingMidDragMovesOnlyTheBandsLeft)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    u.setGains({0.5, 0.5, 0.5});
    for (int p : {0, 2}) {
        const auto [px, py] = u.at(p);
        u.mouse("mouse-press", px, py, {{"is-shift", "true"}});
        u.mouse("mouse-release", px, py, {{"is-shift", "true"}});
    }
    const auto p0 = u.at(0);
    u.mouse("mouse-press", p0.first, p0.second);
    u.mouse("mouse-move", p0.first, p0.second - u.H() / 10);
    // The host drops band 2 while the drag is held.
    auto* count = u.s->layerAt(0)->param(nrv::CControlSurfaceStructs::kParamCount);
    // The new count is set directly on the parameter. Its handlers are run by hand and then
    // polled, so the layer has two points before the next move arrives.
    nrv::CUIParam::Values two;
    two.v[0] = 2;
    count->setValues(0, two);
    EXPECT_EQ(audiotest::message(count->runAttrHandlers()), "");
    u.w.t.poll();
    u.mouse("mouse-move", p0.first, p0.second - u.H() / 4);
    u.mouse("mouse-release", p0.first, p0.second - u.H() / 4);
    u.w.t.poll();
    // Band 0 ends a quarter above the press, the full distance and not the one since the count
    // changed. Band 1 was never part of the group.
    EXPECT_NEAR(u.w.gain(0), 0.75, 1e-9);
    EXPECT_NEAR(u.w.gain(1), 0.5, 1e-12);
    EXPECT_FALSE(u.s->isPointDragActive());
}

// With Alt a horizontal drag changes the band's width and leaves its height alone. The width is
// held to the parameter's range, and past a border the reference moves along, so the width changes
// again as soon as the pointer turns.
TEST(SurfaceGestures, AnAltDragWidensTheBandAndTurnsBackAtOnceFromTheBorder)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    nrv::CObject* layer = u.s->findChild(CTextString("bands"));
    // A one-element width: band 0's.
    auto* bw = dynamic_cast<nrv::CUIParam*>(u.w.t.add(layer, "ui:ui-param", "ui-param-bw",
                                                      {{"is-simple-attr", "true"},
                                                       {"simple-min-value", "0"},
                                                       {"simple-max-value", "1"},
                                                       {"shared-attribute-value", "0"}}));
    ASSERT_NE(bw, nullptr);
    u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamBW] = bw;
    const auto p = u.at(0);
    const double w = u.s->plotWidth;
    const Mods alt = {{"is-alt", "true"}};
    u.mouse("mouse-press", p.first, p.second, alt);
    struct Step {
        double dx; // in plot widths from the press
        double width;
    };
    // The width drag starts at the first move and measures from there.
    const Step steps[] = {{0.25, 0.0}, {0.5, 0.25}, {2.25, 1.0}, {2.15, 0.9}, {1.0, 0.0}, {0.9, 0.0}, {1.1, 0.2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dx);
        u.mouse("mouse-move", p.first + s.dx * w, p.second, alt);
        EXPECT_TRUE(u.s->isBandwidthDragging);
        EXPECT_NEAR(u.s->layerAt(0)->points[0].bw, s.width, 1e-9);
        EXPECT_NEAR(u.s->layerAt(0)->points[0].y, 0.5, 1e-12) << "the height stays";
    }
    u.mouse("mouse-release", p.first + 1.1 * w, p.second, alt);
    u.w.t.poll();
    EXPECT_FALSE(u.s->isBandwidthDragging);
    // The parameter is read after the release and the poll, while the values in the loop are those
    // of the layer's point, which follows the pointer during the drag.
    EXPECT_NEAR(bw->getValues(0).v[0], 0.2, 1e-9);
    EXPECT_NEAR(u.w.gain(0), 0.5, 1e-12);
    u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamBW] = nullptr;
}

// The same double-click is sent with the option on and off. Only with it on does the count go from
// three to four. In both cases the gesture must be closed at the end, with no button left held.
TEST(SurfaceGestures, ADoubleClickOnEmptySpaceAddsABandOnlyWhenAsked)
{
    struct Case {
        const char* enabled;
        std::int32_t count;
    };
    const Case cases[] = {{"true", 4}, {"false", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enabled);
        Surface u(audiotest::Attrs{{"is-dblclick-add-point", c.enabled}});
        ASSERT_NE(u.s, nullptr);
        const auto a = u.at(0), b = u.at(1);
        const double x = (a.first + b.first) / 2, y = u.s->plotTop + u.H() / 4;
        u.mouse("mouse-press", x, y, {{"is-double-click", "true"}});
        u.mouse("mouse-release", x, y);
        // The count is a simple parameter whose handlers are run by hand. Without this and the
        // poll, the layer could still have its old number of points.
        EXPECT_EQ(
            audiotest::message(u.s->layerAt(0)->param(nrv::CControlSurfaceStructs::kParamCount)->runAttrHandlers()),
            "");
        u.w.t.poll();
        EXPECT_EQ(u.s->layerAt(0)->pointCount, c.count);
        EXPECT_FALSE(u.s->isButtonDown);
    }
}

// Stepping is a command without a pointer. It selects a band and makes it the current one, running
// from the last band on to the first and the other way round, and it must not write a gain.
TEST(SurfaceCommands, BandSteppingSelectsTheNextOrPreviousBandAndWraps)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    u.setGains({0.5, 0.5, 0.5});
    auto* sel = u.s->layerAt(0)->param(nrv::CControlSurfaceStructs::kParamSel);
    ASSERT_NE(sel, nullptr);
    struct Step {
        const char* event;
        int band;
    };
    // Without a current band either direction starts at band 0.
    const Step steps[] = {{"sel-prev", 0}, {"sel-next", 1}, {"sel-next", 2}, {"sel-next", 0},
                          {"sel-prev", 2}, {"sel-prev", 1}, {"sel-prev", 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.event << " to " << step.band);
        ASSERT_EQ(audiotest::message(u.s->runEvent(CTextString(step.event))), "");
        // The current band's parameter reports back; the next paint makes
        // the band current.
        ASSERT_EQ(audiotest::message(sel->runAttrHandlers()), "");
        u.w.t.poll();
        u.s->prepareDraw();
        EXPECT_EQ(u.selected(), (std::vector<Ref>{{0, step.band}}));
        // The parameter counts from 1, so band 0 is stored as 1 and the value 0 is free to mean
        // that there is no current band.
        EXPECT_EQ(sel->getValues(0).v[0], step.band + 1) << "the current band's parameter follows";
        EXPECT_EQ(u.s->currentPoint, (Ref{0, step.band}));
    }
    EXPECT_NEAR(u.w.gain(1), 0.5, 1e-12) << "stepping writes no band";
}

namespace {

/// Filter types for the point menu: two entries before the types ("remove"
/// and a rule), so the list's index offset is 2.
struct MenuSurface : Surface {
    MenuSurface() : Surface(audiotest::Attrs{{"is-freehand-mode-allowed", "false"}})
    {
        // The base may have given up before making the layer. The surface is then null, and
        // everything below, like the destructor, has to be left out.
        if (!s)
            return;
        types = dynamic_cast<nrv::CValueList*>(
            w.t.add(w.t.ui.bridge, "ui:value-list-manual", "types", {{"index-offset", "2"}}));
        nrv::CTextStringArray items;
        // The position in this list minus the offset of 2 is the type: "Off" is entry 2 and type
        // 0, "High shelf" is entry 5 and type 3. The first two entries come out negative and are
        // no types.
        for (const char* item : {"Remove band", "---", "Off", "Bell", "Low shelf", "High shelf"})
            items.add(CTextString(item));
        if (types) {
            EXPECT_EQ(audiotest::message(types->setValues(items)), "");
        }
        nrv::CObject* layer = s->findChild(CTextString("bands"));
        mode = dynamic_cast<nrv::CUIParam*>(w.t.add(layer, "ui:ui-param", "ui-param-filter-mode",
                                                    {{"is-simple-attr", "true"},
                                                     {"simple-min-value", "0"},
                                                     {"simple-max-value", "9"},
                                                     {"shared-attribute-value", "1"}}));
        // The mode parameter joins the layer after its initialisation, so it is put in the role
        // table by hand, along with the path of the list that gives the types their names.
        s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamFilterMode] = mode;
        s->layerAt(0)->filterModeValueList = CTextString("ui.types");
    }
    // Runs before the base class takes the window down, so the layer's role entry is emptied while
    // the layer still exists.
    ~MenuSurface()
    {
        if (s)
            s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamFilterMode] = nullptr;
    }
    // Answers the open menu with an entry of the list, counted from 0 and including the two
    // entries before the types. Returns the event's error text, which is empty on success.
    std::string pick(std::int32_t index)
    {
        CAttrMap args;
        args.obtain(CTextString("index"))->value.setInteger(index);
        return audiotest::message(s->runEvent(CTextString("popup-result"), args));
    }
    nrv::CValueList* types = nullptr;
    nrv::CUIParam* mode = nullptr;
};

} // namespace

// A right click on a band opens the menu, and a pick closes it whether or not the entry does
// anything. The band to change is the one the click selected.
TEST(SurfacePointMenu, APickTypesTheBandOrRemovesIt)
{
    struct Case {
        const char* what;
        std::int32_t index;
        double mode;
        std::int32_t count;
        int surfaceSteps;
        bool removes;
    };
    // Index 5 is type 5 - 2 = 3 and index 2 is type 0. Index 1 would be type -1 and index -4 is no
    // entry, so both leave the type at 1. For the removal the mode of -1 means that the type is
    // not compared.
    const Case cases[] = {
        {"a type", 5, 3, 3, 1, false},
        {"off", 2, 0, 3, 1, false},
        {"the rule between remove and the types", 1, 1, 3, 0, false},
        {"past the list's start", -4, 1, 3, 0, false},
        {"remove", 0, -1, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuSurface u;
        ASSERT_NE(u.s, nullptr);
        ASSERT_NE(u.types, nullptr);
        ASSERT_NE(u.mode, nullptr);
        u.setGains({0.2, 0.5, 0.8});
        const auto p = u.at(0);
        u.mouse("mouse-press-r", p.first, p.second);
        u.mouse("mouse-release-r", p.first, p.second);
        ASSERT_EQ(u.selected(), (std::vector<Ref>{{0, 0}}));
        EXPECT_TRUE(u.s->isTypePopupOpen);
        // Two counters are needed. The type is a simple parameter, so its change shows in the
        // surface's own count; removing a band rewrites bridged gains and shows in the audio
        // history.
        const std::int32_t steps = u.w.t.undoCount(), surfaceSteps = u.s->gestureUndoCount;
        ASSERT_EQ(u.pick(c.index), "");
        u.w.t.poll();
        EXPECT_FALSE(u.s->isTypePopupOpen);
        if (c.mode >= 0) {
            EXPECT_EQ(u.mode->getValues(0).v[0], c.mode);
        }
        EXPECT_EQ(u.s->gestureUndoCount, surfaceSteps + c.surfaceSteps);
        EXPECT_EQ(
            audiotest::message(u.s->layerAt(0)->param(nrv::CControlSurfaceStructs::kParamCount)->runAttrHandlers()),
            "");
        u.w.t.poll();
        EXPECT_EQ(u.s->layerAt(0)->pointCount, c.count);
        if (c.removes) {
            EXPECT_EQ(u.w.t.undoCount(), steps + 1) << "one step";
            // The last band took the removed one's place.
            EXPECT_NEAR(u.w.gain(0), 0.8, 1e-9);
        }
    }
}

// A timer event moves the scroller view a part of the way to its target, so the selected band
// glides into view. The scrolling is armed by a drag, ends by itself at the target, and does not
// take place in slider mode.
TEST(SurfaceAutoScroll, TheSelectedBandIsScrolledIntoViewFifteenPercentATick)
{
    struct Case {
        const char* what;
        const char* sliderMode;
        bool moves;
    };
    const Case cases[] = {{"band editor", "false", true}, {"slider mode", "true", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u(audiotest::Attrs{{"scroller-base-view-x", "ui.root.scroller"},
                                   {"scroller-base-view-y", "ui.root.scroller"},
                                   {"is-slider-mode", c.sliderMode}});
        ASSERT_NE(u.s, nullptr);
        nrv::CObject* view = u.w.addView("test:view", "scroller",
                                         {{"placement", "left"},
                                          {"width", "150"},
                                          {"height", "80"},
                                          {"offset-x", "0"},
                                          {"ratio-x", "0.5"},
                                          {"offset-y", "0"},
                                          {"ratio-y", "1"}});
        ASSERT_NE(view, nullptr);
        // Gives the new view its size before the surface is laid out and dragged on.
        EXPECT_EQ(audiotest::message(u.w.root->updateNow()), "");
        u.setGains({0.5, 0.5, 0.5});
        const auto offsetX = [&] { return view->getAttrDouble(CTextString("offset-x")); };
        // A drag of the last band (at the far right) arms the scrolling.
        const auto p = u.at(2);
        u.drag(p, {{0, -5}, {0, -10}});
        ASSERT_EQ(u.selected(), (std::vector<Ref>{{0, 2}}));
        EXPECT_TRUE(u.s->isScrollPending) << "a drag step arms the scrolling";
        // The band at x = 1 is past the visible half: the target is the
        // largest offset, 1 - 0.5; each tick goes 15 % of the way left.
        double expected = 0.0;
        for (int tick = 0; tick < 3; ++tick) {
            ASSERT_EQ(audiotest::message(u.s->runEvent(CTextString("auto-scroll-timer"))), "");
            // Each tick keeps 85 % of the old offset and adds 15 % of the target 0.5: 0.075, then
            // 0.13875, then 0.1929375. In slider mode the expected offset stays 0.
            if (c.moves)
                expected = 0.85 * expected + 0.15 * 0.5;
            EXPECT_NEAR(offsetX(), expected, 1e-12) << "tick " << tick;
            EXPECT_EQ(view->getAttrDouble(CTextString("offset-y")), 0.0) << "the whole height shows";
        }
        if (!c.moves)
            continue;
        // The distance left shrinks by a fixed share each time and would not reach zero that way,
        // so the surface has to finish the last bit itself. The limit of 400 ticks keeps a
        // scrolling that does not end from hanging the test.
        for (int tick = 0; tick < 400 && u.s->isScrollPending; ++tick)
            ASSERT_EQ(audiotest::message(u.s->runEvent(CTextString("auto-scroll-timer"))), "");
        EXPECT_FALSE(u.s->isScrollPending) << "the scrolling ends at its target";
        EXPECT_NEAR(offsetX(), 0.5, 1e-12);
    }
}

// During a rubber band no mouse event arrives while the pointer is still, so the timer has to do
// two jobs: scroll the view and stretch the frame to the pointer's place.
TEST(SurfaceAutoScroll, ARubberBandAtTheEdgeKeepsScrollingUnderAStillPointer)
{
    Surface u(audiotest::Attrs{{"scroller-base-view-y", "ui.root.scroller"}});
    ASSERT_NE(u.s, nullptr);
    nrv::CView* view = dynamic_cast<nrv::CView*>(u.w.addView(
        "test:view", "scroller",
        {{"placement", "left"}, {"width", "150"}, {"height", "200"}, {"offset-y", "0"}, {"ratio-y", "0.5"}}));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(audiotest::message(u.w.root->updateNow()), "");
    u.layout();
    const double size = view->area()->totalRect().height;
    // With the view's ratio of 0.5, half of more than 160 pixels is visible. The last part of the
    // test needs that: 50 pixels down with 20 to spare must still fit in the visible half.
    ASSERT_GT(size, 160.0);
    const double height = u.s->areaHeight;
    ASSERT_GT(height, 40.0);
    const auto offsetY = [&] { return view->getAttrDouble(CTextString("offset-y")); };
    // A band from empty space near the top to 5 pixels above the bottom.
    const auto a = u.at(0), b = u.at(1);
    const double x0 = (a.first + b.first) / 2, y0 = 5, y1 = height - 5;
    u.mouse("mouse-press", x0, y0);
    ASSERT_TRUE(u.s->isAreaSelecting);
    u.mouse("mouse-move", x0 + 30, y1);
    // The pointer lies at y1 / height of the surface; the view is to show it
    // with 20 pixels to spare: (h + 20 - ratio × size) / size, within 0..0.5.
    const double h = y1 / height * size;
    // With a view of 200 pixels and a surface of 100, the pointer at 95 lies at 190. Showing it
    // with 20 to spare takes (190 + 20 - 100) / 200 = 0.55, which is held at 0.5, the largest
    // offset for this ratio.
    const double target = std::clamp((h + 20 - 0.5 * size) / size, 0.0, 0.5);
    // A target of 0 would let the loop below pass without any scrolling.
    ASSERT_GT(target, 0.0);
    double expected = 0.0;
    for (int tick = 0; tick < 4; ++tick) {
        ASSERT_EQ(audiotest::message(u.s->runEvent(CTextString("auto-scroll-timer"))), "");
        expected = 0.85 * expected + 0.15 * target;
        EXPECT_NEAR(offsetY(), expected, 1e-12) << "tick " << tick;
        // The band follows the pointer, covering the pixel under it.
        EXPECT_NEAR(u.s->selectionArea.y + u.s->selectionArea.height, y1 + 1, 1e-9);
    }
    u.mouse("mouse-release", x0 + 30, y1);
    // Back at the top, a pointer more than 20 pixels inside the visible
    // half scrolls nothing.
    ASSERT_EQ(audiotest::message(view->setAttrDouble(CTextString("offset-y"), 0.0)), "");
    const double inside = height * 50.0 / size;
    u.mouse("mouse-press", x0, y0);
    u.mouse("mouse-move", x0 + 30, inside);
    ASSERT_EQ(audiotest::message(u.s->runEvent(CTextString("auto-scroll-timer"))), "");
    EXPECT_EQ(offsetY(), 0.0);
    u.mouse("mouse-release", x0 + 30, inside);
    EXPECT_FALSE(u.s->isAreaSelecting);
}

namespace {

/// How many queued draw operations of the list satisfy a test.
template <typename Test> int countOps(const nrv::CControlSurfaceVisual& s, Test test)
{
    return int(std::count_if(s.drawList.begin(), s.drawList.end(), test));
}

} // namespace

// The drawing switches of the definition's bindings, changed after set-up,
// reach the next paint's list: the crosshair lines, slider mode (laid out
// again into tracks) and the knobs' shadows.
TEST(SurfaceDrawing, SwitchesChangedLaterReachTheNextPaint)
{
    // Shadows shown from the start (a new surface hides them).
    Surface u(audiotest::Attrs{{"is-export-x", "true"}, {"is-export-y", "true"}, {"ui-style-shadow-hidden", "false"}});
    ASSERT_NE(u.s, nullptr);
    // Changes one switch and brings everything up to date. The layout builds or clears the slider
    // tracks and the paint preparation fills the draw list, so both must run before either is
    // counted.
    const auto set = [&](const char* name, const char* value) {
        EXPECT_EQ(audiotest::message(u.s->setAttrText(CTextString(name), CTextString(value), true)), "") << name;
        u.layout();
        u.s->prepareDraw();
    };
    const auto crosshair = [](const nrv::CDrawOp& op) {
        return op.layer == nrv::CDrawOp::kCrosshairH || op.layer == nrv::CDrawOp::kCrosshairV;
    };
    const auto shadow = [](const nrv::CDrawOp& op) { return op.colorName.toUtf8() == "Shadow"; };
    u.s->prepareDraw();
    EXPECT_EQ(countOps(*u.s, crosshair), 0);
    set("is-crosshair-shown", "true");
    EXPECT_EQ(countOps(*u.s, crosshair), 2) << "both lines";
    set("is-crosshair-shown", "false");
    EXPECT_EQ(countOps(*u.s, crosshair), 0);

    ASSERT_TRUE(u.s->sliderTracks.empty());
    set("is-slider-mode", "true");
    EXPECT_EQ(u.s->sliderTracks.size(), 3u) << "a track per band";
    // Nothing is selected in this test, so all three knobs have a shadow. The last check shows
    // that shadows belong to slider mode: they are allowed there, yet none is queued once the mode
    // is off.
    EXPECT_EQ(countOps(*u.s, shadow), 3) << "every unselected knob over its shadow";
    set("ui-style-shadow-hidden", "true");
    EXPECT_EQ(countOps(*u.s, shadow), 0);
    set("ui-style-shadow-hidden", "false");
    EXPECT_EQ(countOps(*u.s, shadow), 3);
    set("is-slider-mode", "false");
    EXPECT_TRUE(u.s->sliderTracks.empty());
    EXPECT_EQ(countOps(*u.s, shadow), 0);
}

namespace {

/// A surface reading out the gain over a range of -12..12 dB.
struct ReadoutSurface : Surface {
    // The attributes are completed by a static function because they are needed before the base
    // class, and with it this object, is built. The range is handed to the layer afterwards.
    explicit ReadoutSurface(const audiotest::Attrs& extra = {}) : Surface(withExports(extra))
    {
        range.minValue = -12.0;
        range.maxValue = 12.0;
        range.scalePower = 1.0;
        if (s)
            s->layerAt(0)->minMaxY = &range;
    }
    // The range is a member of this class and dies before the base class with its window, so the
    // layer's pointer to it is cleared first.
    ~ReadoutSurface()
    {
        if (s)
            s->layerAt(0)->minMaxY = nullptr;
    }
    static audiotest::Attrs withExports(audiotest::Attrs extra)
    {
        extra.push_back({"is-export-y", "true"});
        extra.push_back({"is-gain-shown", "true"});
        return extra;
    }
    /// Moves over empty space a quarter across at area pixel y and reads out.
    void readAt(double y)
    {
        // The move is sent without a held button, so it is a hover. A quarter across lies between
        // the bands, so the height read out is that of the pointer.
        mouse("mouse-move", s->plotLeft + 0.25 * (s->plotWidth - 1), y, {{"is-button-l", "false"}});
        EXPECT_EQ(audiotest::message(s->updateReadout()), "");
    }
    std::string text(const char* name) const { return s->getAttrText(CTextString(name)).toUtf8(); }
    nrv::CMinMax range;
};

} // namespace

// The read-out panel leaves the edge the read-out comes within 30 pixels
// of; kept at the top, it only ever moves there.
TEST(SurfaceReadout, ThePanelLeavesTheEdgeTheReadOutComesNear)
{
    struct Step {
        double y;
        const char* alignment;
    };
    struct Case {
        const char* what;
        bool isFixed;
        std::vector<Step> steps;
    };
    // In an area about 100 pixels high, 85 is near the bottom and sends the panel to the top; 15
    // is near the top and sends it back. In between it stays where it was, so 50 gives "bottom" at
    // first and "top" later. Kept at the top, it goes there at the first read-out and ignores the
    // 15.
    const Case cases[] = {
        {"free", false, {{50, "bottom"}, {85, "top"}, {50, "top"}, {15, "bottom"}, {65, "bottom"}}},
        {"kept at the top", true, {{50, "top"}, {15, "top"}, {85, "top"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadoutSurface u(c.isFixed ? audiotest::Attrs{{"is-readout-position-fixed", "true"}} : audiotest::Attrs{});
        ASSERT_NE(u.s, nullptr);
        ASSERT_EQ(u.text("curpos-alignment"), "bottom") << "as set up";
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.y);
            u.readAt(step.y);
            EXPECT_EQ(u.text("curpos-alignment"), step.alignment);
        }
    }
}

// Which values the current band's read-out shows, its colour, and the
// band under the pointer in the layer's hover parameter.
TEST(SurfaceReadout, TheCurrentBandsGroupColourAndHover)
{
    ReadoutSurface u;
    ASSERT_NE(u.s, nullptr);
    u.readAt(20);
    EXPECT_EQ(u.s->getAttrInt(CTextString("curpos-hide-values")), 1) << "no current band";
    EXPECT_EQ(u.s->getAttrInt(CTextString("curpos-hide-td-values")), 1);
    // The hover parameter counts from 1 like the selection, so 0 stands for no band and band 1 is
    // stored as 2.
    EXPECT_EQ(u.hover->getValues(0).v[0], 0) << "nothing under the pointer";
    const auto b = u.at(1);
    u.mouse("mouse-press", b.first, b.second);
    u.mouse("mouse-release", b.first, b.second);
    // The click's current band comes back through its parameter and is
    // made current at the next paint.
    auto* sel = u.s->layerAt(0)->param(nrv::CControlSurfaceStructs::kParamSel);
    ASSERT_NE(sel, nullptr);
    ASSERT_EQ(audiotest::message(sel->runAttrHandlers()), "");
    u.w.t.poll();
    u.s->prepareDraw();
    ASSERT_EQ(u.s->currentPoint, (Ref{0, 1}));
    u.mouse("mouse-move", b.first, b.second + 1, {{"is-button-l", "false"}});
    ASSERT_EQ(audiotest::message(u.s->updateReadout()), "");
    EXPECT_EQ(u.s->getAttrInt(CTextString("curpos-hide-values")), 0) << "a band of the current layer";
    EXPECT_EQ(u.s->getAttrInt(CTextString("curpos-hide-td-values")), 1);
    EXPECT_EQ(u.hover->getValues(0).v[0], 2) << "band 1 under the pointer, 1-based";
    std::string name;
    // The expected name is taken from the drawn point itself, so the test does not depend on which
    // colour the swatch gives a selected band.
    for (const auto& g : u.s->graphPoints)
        if (g.ref == Ref{0, 1})
            name = g.colorName.toUtf8();
    EXPECT_EQ(u.text("curpos-active-color"), name);
    // Coloured by frequency, the band in the middle of the area takes the
    // hue of its place as #rrggbb.
    u.s->isColorizedBandsOn = true;
    ASSERT_EQ(audiotest::message(u.s->updateReadout()), "");
    const std::string colour = u.text("curpos-active-color");
    ASSERT_EQ(colour.size(), 7u) << colour;
    EXPECT_EQ(colour[0], '#');
    EXPECT_EQ(colour.find_first_not_of("0123456789abcdef", 1), std::string::npos) << colour;
    EXPECT_NE(colour, name);
}

// A range read out whose parameter lost its audio side hides every
// read-out group and both lines instead of showing stale numbers.
TEST(SurfaceReadout, ALostRangeHidesEveryGroupAndTheLines)
{
    ReadoutSurface u;
    ASSERT_NE(u.s, nullptr);
    u.readAt(50);
    EXPECT_EQ(u.s->getAttrInt(CTextString("curpos-hide-labels")), 0);
    EXPECT_GT(u.s->crosshairH.width, 0.0);
    // Any parameter will do to make the range depend on one; it is the cleared connection flag
    // that makes the range unusable. The borrowed pointer is taken out again at the end.
    u.range.uiParamMin = u.reset;
    u.range.isMinConnected = false;
    u.readAt(60);
    for (const char* name :
         {"curpos-hide-labels", "curpos-hide-spectrum", "curpos-hide-values", "curpos-hide-td-values"})
        EXPECT_EQ(u.s->getAttrInt(CTextString(name)), 1) << name;
    EXPECT_EQ(u.s->crosshairH.width, 0.0);
    EXPECT_EQ(u.s->crosshairV.height, 0.0);
    // The loss must not be final: once connected, the next read-out shows the labels again.
    u.range.isMinConnected = true;
    u.readAt(60);
    EXPECT_EQ(u.s->getAttrInt(CTextString("curpos-hide-labels")), 0) << "connected again";
    u.range.uiParamMin = nullptr;
}

// Band on/off by its filter type: off remembers the type, on restores it
// without an automatic choice, a band never typed gets the automatic type
// (0 here: the bands' x has no bridged parameter to give a frequency), and
// switching on a band that is on changes nothing; each change one "Filter
// type change" step.
TEST(SurfaceBands, ToggledTypesRememberTheirTypeAndSwitchingOnLeavesABandThatIsOn)
{
    // The pairs are the present and the remembered type, before and after. In the last case 0 and
    // 4 become 4 and 4. The band never typed stays at 0 because the automatic type is 0 here, yet
    // it still counts as a step.
    struct Case {
        const char* what;
        double mode, prev;
        bool onlySwitchOn;
        double modeAfter, prevAfter;
        bool isStep;
    };
    const Case cases[] = {
        {"type 3 off, remembering it", 3, 0, false, 0, 3, true},
        {"back on with the remembered type", 0, 3, false, 3, 3, true},
        {"a band never typed takes the automatic type", 0, 0, false, 0, 0, true},
        {"switching on a band that is on changes nothing", 2, 0, true, 2, 0, false},
        {"switching on a band that is off", 0, 4, true, 4, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u;
        ASSERT_NE(u.s, nullptr);
        nrv::CObject* layer = u.s->findChild(CTextString("bands"));
        ASSERT_NE(layer, nullptr);
        const auto typeParam = [&](const char* name, double value) {
            return dynamic_cast<nrv::CUIParam*>(u.w.t.add(layer, "ui:ui-param", name,
                                                          {{"is-simple-attr", "true"},
                                                           {"simple-min-value", "0"},
                                                           {"simple-max-value", "9"},
                                                           {"shared-attribute-value", std::to_string(value)}}));
        };
        nrv::CUIParam* mode = typeParam("ui-param-filter-mode", c.mode);
        nrv::CUIParam* prev = typeParam("ui-param-prev-filter-mode", c.prev);
        ASSERT_TRUE(mode && prev);
        u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamFilterMode] = mode;
        u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamPrevFilterMode] = prev;
        // The types are the surface's own here (no audio side): the step
        // is the one the surface submits.
        const std::int32_t steps = u.s->gestureUndoCount;
        u.s->lastUndoText = CTextString();
        // Starts as true, so the check below shows that the call writes its answer in this case
        // too.
        bool glued = true;
        ASSERT_EQ(audiotest::message(u.s->toggleBandType(Ref{0, 0}, c.onlySwitchOn, true, glued)), "");
        u.w.t.poll();
        EXPECT_FALSE(glued) << "not in glued mode";
        EXPECT_EQ(mode->getValues(0).v[0], c.modeAfter);
        EXPECT_EQ(prev->getValues(0).v[0], c.prevAfter);
        EXPECT_EQ(u.s->gestureUndoCount, steps + (c.isStep ? 1 : 0));
        EXPECT_EQ(u.s->lastUndoText.toUtf8(), c.isStep ? "Filter type change" : "");
        u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamFilterMode] = nullptr;
        u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamPrevFilterMode] = nullptr;
    }
}

// The extra buttons over a band step its filter type through the layer's
// list (four types after the offset of 2), wrapping at both ends; another
// button, or the extra buttons away from every band, do nothing.
TEST(SurfaceExtraButtons, TheyStepTheTypeOfTheBandUnderThePointerAndWrap)
{
    MenuSurface u;
    ASSERT_NE(u.s, nullptr);
    ASSERT_NE(u.mode, nullptr);
    u.setGains({0.2, 0.5, 0.8});
    const auto p = u.at(0);
    const auto press = [&](const char* button) {
        CAttrMap args;
        args.obtain(CTextString("xbutton"))->value.setText(CTextString(button));
        EXPECT_EQ(audiotest::message(u.s->runEvent(CTextString("mouse-xbutton-press"), args)), "");
    };
    struct Step {
        const char* button;
        double type;
        bool isStep;
    };
    // The band starts as type 1.
    const Step steps[] = {{"1", 2, true}, {"1", 3, true}, {"1", 0, true},
                          {"2", 3, true}, {"2", 2, true}, {"7", 2, false}};
    // The press carries no position, so the band is the one the last move found. This hover has to
    // come before the presses, and the later move to free space is what turns them off.
    u.mouse("mouse-move", p.first, p.second, {{"is-button-l", "false"}});
    ASSERT_EQ(u.s->hoverPoint, (Ref{0, 0}));
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "button " << step.button << " to " << step.type);
        const std::int32_t before = u.s->gestureUndoCount;
        press(step.button);
        EXPECT_EQ(u.mode->getValues(0).v[0], step.type);
        EXPECT_EQ(u.s->gestureUndoCount, before + (step.isStep ? 1 : 0)) << "one step a press";
    }
    // Off every band: nothing.
    u.mouse("mouse-move", p.first + 0.25 * u.s->plotWidth, 5, {{"is-button-l", "false"}});
    ASSERT_TRUE(u.s->hoverPoint.isNone());
    const std::int32_t before = u.s->gestureUndoCount;
    press("1");
    EXPECT_EQ(u.mode->getValues(0).v[0], 2);
    EXPECT_EQ(u.s->gestureUndoCount, before);
}

// With "is-scale-multiple-points" a group drag scales the bands' distances
// from the middle: grabbing the band farthest from it moves that band with
// the pointer and the others by the same factor (the middle stays); when
// the current band grabbed lies on the other side, the group follows its
// direction.
TEST(SurfaceGestures, AProportionalGroupDragScalesAboutTheMiddle)
{
    struct Case {
        const char* what;
        int grabbed;
        double dy; // plot heights, up negative
        double grabbedMoves;
    };
    // Moving band 2 from 0.9 to 0.95 stretches its distance from 0.4 to 0.45, a factor of 1.125.
    // Band 0 dragged up goes towards the middle, so the group shrinks: the farthest band still
    // moves 0.05, to 0.85, giving the factor 0.875. Band 0's distance of 0.3 becomes 0.2625, so it
    // moves 0.0375 and not the pointer's 0.05.
    const Case cases[] = {
        {"the farthest band moves with the pointer", 2, -0.05, 0.05},
        {"a band below the middle takes the group its way", 0, -0.05, 0.0375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface u(audiotest::Attrs{{"is-scale-multiple-points", "true"}});
        ASSERT_NE(u.s, nullptr);
        const std::vector<double> start = {0.2, 0.5, 0.9};
        u.setGains(start);
        for (int p : {0, 1, 2}) {
            const auto [px, py] = u.at(p);
            u.mouse("mouse-press", px, py, {{"is-shift", "true"}});
            u.mouse("mouse-release", px, py, {{"is-shift", "true"}});
        }
        u.w.t.poll();
        ASSERT_EQ(u.selected().size(), 3u);
        // The grabbed band is the current one (its direction decides), as
        // after a paint that followed a click on it.
        u.s->getSelection()->setCurrent(Ref{0, c.grabbed});
        auto* sel = u.s->layerAt(0)->param(nrv::CControlSurfaceStructs::kParamSel);
        ASSERT_NE(sel, nullptr);
        ASSERT_EQ(audiotest::message(sel->runAttrHandlers()), "");
        u.w.t.poll();
        // The selection reports the current band through its parameter, and the surface takes it
        // over when it prepares a paint. Without the handlers, the poll and this call, the drag
        // would still go by the band selected last.
        u.s->prepareDraw();
        ASSERT_EQ(u.s->currentPoint, (Ref{0, c.grabbed}));
        const std::int32_t steps = u.w.t.undoCount();
        u.drag(u.at(c.grabbed), {{0, c.dy * u.H()}});
        EXPECT_NEAR(u.w.gain(c.grabbed) - start[std::size_t(c.grabbed)], c.grabbedMoves, 1e-9);
        EXPECT_NEAR(u.w.gain(1), 0.5, 1e-9) << "the middle stays";
        // Every distance from the middle scaled by one factor.
        const double factor = (u.w.gain(2) - 0.5) / (start[2] - 0.5);
        EXPECT_NEAR((u.w.gain(0) - 0.5) / (start[0] - 0.5), factor, 1e-9);
        EXPECT_EQ(u.w.t.undoCount(), steps + 1);
        EXPECT_EQ(u.s->lastUndoText.toUtf8(), "Control points group position change");
    }
}

TEST(SurfacePaint, AChangedLayoutPublishesTheCurrentPointAtTheNextPaint)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    // Every band of type 3: each is a filter whose number is published.
    ASSERT_NE(u.addBandMode("ui-param-filter-mode", "3", nrv::CControlSurfaceStructs::kParamFilterMode), nullptr);
    const struct {
        bool popupOpen;
        bool layoutDirty;
        std::int32_t published; // "current-graph-point" after the paint
    } cases[] = {{false, false, -1}, {true, true, -1}, {false, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "popup " << c.popupOpen << " dirty " << c.layoutDirty);
        // Each case sets all of this anew because preparing a paint changes it: the dirty mark and
        // the open menu are both cleared. The number is published only for a changed layout, and
        // not at the paint that finds the menu open.
        u.s->currentPoint = Ref{0, 1};
        u.s->currentGraphPoint = -1;
        u.s->isTypePopupOpen = c.popupOpen;
        u.s->layoutDirty = c.layoutDirty;
        u.s->prepareDraw();
        EXPECT_EQ(u.s->currentGraphPoint, c.published);
        EXPECT_FALSE(u.s->layoutDirty);
        EXPECT_FALSE(u.s->isTypePopupOpen);
    }
}

TEST(SurfaceGestures, ASimpleXYListsEndsKeepTheirXAndItsInnerPointsStayInside)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    nrv::CObject* layer = u.s->findChild(CTextString("bands"));
    ASSERT_NE(layer, nullptr);
    // The list's x is each gain; the heights are not written here.
    auto* xy =
        dynamic_cast<nrv::CUIParam*>(u.w.t.add(layer, "ui:ui-param", "ui-param-xy", {{"bridge", "gains-bridge"}}));
    ASSERT_NE(xy, nullptr);
    auto& l = *u.s->layerAt(0);
    // The parameter is entered as the list's x and the height's entry is emptied, so a drag shows
    // its effect in the gains through x alone.
    l.params[nrv::CControlSurfaceStructs::kParamXY] = xy;
    l.params[nrv::CControlSurfaceStructs::kParamY] = nullptr;
    u.s->isSimpleXYMode = true;
    u.s->isSliderMode = false;
    u.s->sweep.tempLayer = 1;
    struct Case {
        const char* what;
        int grabbed;
        double dx; // in plot widths
        std::vector<double> expected;
    };
    // Point 1 would go from 0.5 to 1.3 but must stay before the last one at 0.9, so it stops at
    // 0.9 - 0.001 = 0.899. The order of the points is kept that way. The two end points refuse the
    // move altogether.
    const Case cases[] = {
        {"an inner point stops 0.001 before the last", 1, 0.8, {0.1, 0.899, 0.9}},
        {"the first point keeps its x", 0, 0.2, {0.1, 0.5, 0.9}},
        {"the last point keeps its x", 2, -0.2, {0.1, 0.5, 0.9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        u.setGains({0.1, 0.5, 0.9});
        // Brings the new gains into the points as their x. The fixture's layer holds x fixed, so
        // the flag is cleared on each point after this, and the layout then gives the positions to
        // grab.
        ASSERT_EQ(audiotest::message(u.s->onLayerParamUpdate(0, xy, 0, 0)), "");
        for (auto& p : l.points)
            p.isFixedX = false;
        u.layout();
        u.drag(u.at(c.grabbed), {{c.dx * u.s->plotWidth / 2, 0}, {c.dx * u.s->plotWidth, 0}});
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(u.w.gain(i), c.expected[std::size_t(i)], 1e-9) << "point " << i;
    }
    // A list drawn as segments is written at every step, not at the release.
    u.setGains({0.1, 0.5, 0.9});
    ASSERT_EQ(audiotest::message(u.s->onLayerParamUpdate(0, xy, 0, 0)), "");
    for (auto& p : l.points)
        p.isFixedX = false;
    l.isDragSegments = true;
    u.layout();
    const auto p1 = u.at(1);
    u.mouse("mouse-press", p1.first, p1.second);
    u.mouse("mouse-move", p1.first + 0.1 * u.s->plotWidth, p1.second);
    // The button is still held here. The gain of 0.6 is read before the release, so only the move
    // can have written it.
    u.w.t.poll();
    EXPECT_NEAR(u.w.gain(1), 0.6, 1e-9) << "written during the drag";
    u.mouse("mouse-release", p1.first + 0.1 * u.s->plotWidth, p1.second);
    l.isDragSegments = false;
    l.params[nrv::CControlSurfaceStructs::kParamXY] = nullptr;
}

// A list without segments would leave the plot empty, so a single flat line is drawn in their
// place. It is recognised in the draw list by being a polyline, the one kind looked at here.
TEST(SurfacePaint, ASimpleXYLayerWithoutSegmentsDrawsItsHorizon)
{
    Surface u;
    ASSERT_NE(u.s, nullptr);
    nrv::CObject* layer = u.s->findChild(CTextString("bands"));
    ASSERT_NE(layer, nullptr);
    auto* xy =
        dynamic_cast<nrv::CUIParam*>(u.w.t.add(layer, "ui:ui-param", "ui-param-xy", {{"bridge", "gains-bridge"}}));
    ASSERT_NE(xy, nullptr);
    ASSERT_NE(xy->getBridge(), nullptr);
    u.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamXY] = xy;
    u.s->isSimpleXYMode = true;
    u.s->isSliderMode = false;
    u.s->graphSegments.clear();
    ASSERT_TRUE(u.s->prepareDraw());
    // One line across the plot at half its height, in the segments' colour
    // and the horizon's width.
    const nrv::CRealRect total = u.s->area()->totalRect();
    const double y = total.y + u.s->plotTop + u.s->plotHeight / 2.0;
    int horizons = 0;
    for (const nrv::CDrawOp& op : u.s->drawList) {
        if (op.kind != nrv::CDrawOp::kPolyline)
            continue;
        // The four numbers are x and y of the two ends. The size is checked fatally because the
        // lines below index into it.
        ASSERT_EQ(op.points.size(), 4u);
        EXPECT_EQ(op.colorSlot, 2);
        EXPECT_DOUBLE_EQ(op.brushWidth, 1.5 * u.s->windowScale);
        EXPECT_DOUBLE_EQ(op.points[0], total.x + u.s->plotLeft);
        EXPECT_DOUBLE_EQ(op.points[2], total.x + u.s->plotLeft + u.s->plotWidth);
        EXPECT_DOUBLE_EQ(op.points[1], y);
        EXPECT_DOUBLE_EQ(op.points[3], y);
        ++horizons;
    }
    EXPECT_EQ(horizons, 1);
    // Outside simple-XY mode there is none.
    u.s->isSimpleXYMode = false;
    // The same surface is prepared again with only the mode changed, so the list has to be built
    // afresh and the old line must not stay in it.
    ASSERT_TRUE(u.s->prepareDraw());
    for (const nrv::CDrawOp& op : u.s->drawList)
        EXPECT_NE(op.kind, nrv::CDrawOp::kPolyline);
}
