// The rotary knob in a live tree over the real parameter binding (the gains:
// three elements, -12..12 dB, default 0): presses in each hit zone with and
// without "radial-knob-mode", radial positions read back from the audio
// side, a linear drag as one edit, the double-click reset, the wheel,
// linked knobs (the right button, self-links skipped), the element switch
// at run time, the labels' "show" state following "show-knob-labels" (a
// ring hidden until shown centred all the same), the
// end-of-scale titles and the strip frame choice.
#include "ControllerFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/Views/CViewState.h"
#include "UI/Views/CViewStateData.h"
#include "UI/Controls/CUIParamController.h"
#include "UI/Controls/CKnob.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageSet.h"
#include "UI/Params/CValueList.h"
#include "UI/Params/CValueListAudio.h"

#include <gtest/gtest.h>

using controltest::Window;
using nrv::CAttrMap;
using nrv::CKnob;
using nrv::CTextString;

namespace {

void registerKnobTags()
{
    // The result is kept from the first call, so addKnob and the tests that need a list before
    // their first knob can both call this.
    static const std::string refused = nrvtest::registerTags({
        {"test:knob", &CKnob::create, &CKnob::registerHandlers},
        {"test:value-list", &nrv::CValueList::create, &nrv::CValueList::registerClass},
        {"test:value-list-audio", &nrv::CValueListAudio::create, &nrv::CValueListAudio::registerClass},
        {"test:view-state", &nrv::CViewState::create, &nrv::registerObjectClass},
    });
    ASSERT_EQ(refused, "");
}

/// A 74 × 74 knob "<name>.knob-base" in a container under the root, as the
/// definitions lay it out: centre (37, 33.3), radii 19.98 and 32.56.
CKnob* addKnob(Window& w, const char* name, audiotest::Attrs attrs, bool withLabels = false)
{
    registerKnobTags();
    // Each knob gets a container of its own, so the path "^^b" leads from knob "a" up through its
    // container to the root and from there to container "b". Links therefore name the container,
    // not the knob-base inside it.
    nrv::CObject* box = w.addView("test:view", name, {{"width", "74"}, {"height", "90"}});
    // Fractions of the 74-pixel side: 0.5 × 74 = 37, 0.45 × 74 = 33.3, 0.27 × 74 = 19.98 and 0.44
    // × 74 = 32.56. The zone runs from 0.89 of a turn through the wrap at 1 to 0.60, a sweep of
    // 0.60 − 0.89 + 1 = 0.71.
    const audiotest::Attrs base = {{"width", "74"},        {"height", "74"},         {"center-x", "0.5"},
                                   {"center-y", "0.45"},   {"inner-radius", "0.27"}, {"outer-radius", "0.44"},
                                   {"zone-start", "0.89"}, {"zone-end", "0.60"}};
    // The common attributes go in front, so those a test passes come after them in the list.
    attrs.insert(attrs.begin(), base.begin(), base.end());
    std::vector<uiparamtest::Editor::Child> children = {
        {"ui:ui-param", "ui-param", {{"bridge", "gains-bridge"}}},
        {"test:ui-param-controller", "ui-param-controller", {{"ui-param", "^ui-param"}, {"is-vertical", "true"}}},
    };
    // The labels have to be among the children handed to addView, which adds them before it
    // finishes the knob.
    if (withLabels)
        children.push_back({"test:view", "knob-labels", {{"width", "100"}, {"height", "100"}}});
    auto* knob = dynamic_cast<CKnob*>(w.addView("test:knob", "knob-base", attrs, children, box));
    return knob;
}

/// The argument map of a mouse event at (x, y) in view pixels.
struct Mouse {
    Mouse(double x, double y, std::initializer_list<const char*> flags = {}, char button = 'L')
    {
        args.obtain(CTextString("x"))->value.setReal(x);
        args.obtain(CTextString("y"))->value.setReal(y);
        // The button travels as its character code. A flag that is not listed stays out of the
        // map; it is not stored as false.
        args.obtain(CTextString("button"))->value.setInteger(button);
        for (const char* f : flags)
            args.obtain(CTextString(f))->value.setBoolean(true);
    }
    // Lets an event be passed straight to the handlers, which take the argument map.
    operator CAttrMap&() { return args; }
    CAttrMap args;
};

std::string msg(nrv::CError* error)
{
    return audiotest::message(error);
}

} // namespace

TEST(Knob, PressChoosesTheDragByZoneAndSetting)
{
    struct Case {
        const char* radial;
        double x, y;
        std::int32_t mode;
    };
    const double cx = 37, cy = 74 * 0.45;
    // The distance from the centre picks the zone. 19 lies within the inner radius of 19.98 and
    // drags linearly under either setting; 25 lies in the ring, where the setting decides; 32.56
    // is the outer radius itself and already counts as outside. The offset (24, 24) is about 33.9
    // away, so it is outside although each coordinate alone is below the radius.
    const Case cases[] = {
        {"false", cx, cy, CKnob::kDragLinear},       {"true", cx, cy, CKnob::kDragLinear},
        {"true", cx + 19, cy, CKnob::kDragLinear},   {"false", cx + 25, cy, CKnob::kDragLinear},
        {"true", cx + 25, cy, CKnob::kDragRadial},   {"true", cx + 32.56, cy, CKnob::kDragIdle},
        {"false", cx + 32.56, cy, CKnob::kDragIdle}, {"true", cx + 24, cy + 24, CKnob::kDragIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radial << " " << c.x << "," << c.y);
        Window w(audiotest::Attrs{{"radial-knob-mode", c.radial}});
        CKnob* knob = addKnob(w, "k", {});
        w.finish();
        ASSERT_EQ(w.t.error, "");
        ASSERT_NE(knob, nullptr);
        EXPECT_NEAR(knob->centreY(), cy, 1e-9);
        EXPECT_NEAR(knob->outerRadiusPx(), 32.56, 1e-9);
        Mouse press(c.x, c.y);
        ASSERT_EQ(msg(knob->onMousePress(press)), "");
        EXPECT_EQ(knob->dragMode(), c.mode);
        // Linear and radial drags both run through the controller, so its drag is active exactly
        // when the knob has a mode other than idle.
        EXPECT_EQ(knob->controller()->isDragActive(), c.mode != CKnob::kDragIdle);
        Mouse release(c.x, c.y);
        // This runs after idle presses too: a release without a drag has to succeed and leave the
        // knob idle.
        ASSERT_EQ(msg(knob->onMouseRelease(release)), "");
        EXPECT_EQ(knob->dragMode(), CKnob::kDragIdle);
        EXPECT_FALSE(knob->controller()->isDragActive());
    }
}

TEST(Knob, RadialDragFollowsTheAngleAsOneEdit)
{
    struct Step {
        double dx, dy;
        double want; // element 1, normalized
    };
    // Angles count in turns clockwise from the left: left 0, top 0.25, right 0.5, bottom 0.75. The
    // value is the way from zone-start divided by the sweep, so the top gives (0.25 − 0.89 + 1) /
    // 0.71 = 0.36 / 0.71. The bottom lies in the gap between 0.60 and 0.89, whose middle is 0.745:
    // 0.75 is nearer the start and gives 0, while (1, 25) is at about 0.744, nearer the end, and
    // gives 1.
    const Step steps[] = {
        {-25, 0, 0.11 / 0.71}, {0, -25, 0.36 / 0.71}, {25, 0, 0.61 / 0.71}, {0, 25, 0.0}, {1, 25, 1.0},
    };
    Window w(audiotest::Attrs{{"radial-knob-mode", "true"}});
    w.setGains({0.5, 0.5, 0.5});
    CKnob* knob = addKnob(w, "k", {{"element", "1"}});
    w.finish();
    ASSERT_EQ(w.t.error, "");
    // Counted after the setup, so the difference at the end is due to the drag alone.
    const int undo = w.t.undoCount();
    const double cx = knob->centreX(), cy = knob->centreY();
    Mouse press(cx + steps[0].dx, cy + steps[0].dy);
    ASSERT_EQ(msg(knob->onMousePress(press)), "");
    ASSERT_EQ(knob->dragMode(), CKnob::kDragRadial);
    for (const Step& s : steps) {
        Mouse move(cx + s.dx, cy + s.dy);
        ASSERT_EQ(msg(knob->onMouseMove(move)), "");
        w.t.poll();
        EXPECT_NEAR(w.gain(1), s.want, 1e-6) << s.dx << "," << s.dy;
        EXPECT_NEAR(w.gain(0), 0.5, 1e-12);
        EXPECT_TRUE(knob->isHover()); // a drag keeps the hover
    }
    // The release comes at the centre, away from the last move, and must not change the value: it
    // is still 1.0 below.
    Mouse release(cx, cy);
    ASSERT_EQ(msg(knob->onMouseRelease(release)), "");
    w.t.poll();
    EXPECT_EQ(w.t.undoCount(), undo + 1);
    // Depth zero shows that the edit begun by the press was ended by the release.
    EXPECT_EQ(knob->uiParam()->getEditDepth(), 0);
    EXPECT_NEAR(knob->currentValue(), 1.0, 1e-6);
}

// A controller that paces its writes gets the radial positions as pending
// values, written at its timer's tick inside the drag's one edit.
TEST(Knob, RadialDragHandsThePositionsToTheController)
{
    Window w(audiotest::Attrs{{"radial-knob-mode", "true"}});
    w.setGains({0.5, 0.5, 0.5});
    CKnob* knob = addKnob(w, "k", {{"element", "1"}});
    w.finish();
    ASSERT_EQ(w.t.error, "");
    nrv::CUIParamController* ctl = knob->controller();
    ASSERT_EQ(msg(ctl->setAttrText(CTextString("timer-tag"), CTextString("test:update-timer"), true)), "");
    ASSERT_EQ(msg(ctl->setAttrText(CTextString("update-fps"), CTextString("30"), true)), "");
    // The timer has to exist before the drag, because the test sends the tick itself further down.
    ASSERT_NE(ctl->updateTimer(), nullptr);
    const int undo = w.t.undoCount();
    const double cx = knob->centreX(), cy = knob->centreY();
    // The press at the top stands for 0.36 / 0.71 and the move to the right for 0.61 / 0.71, so
    // the two positions can be told apart in the pending value.
    Mouse press(cx, cy - 25);
    ASSERT_EQ(msg(knob->onMousePress(press)), "");
    EXPECT_TRUE(ctl->isDragActive());
    Mouse move(cx + 25, cy);
    ASSERT_EQ(msg(knob->onMouseMove(move)), "");
    w.t.poll();
    EXPECT_NEAR(w.gain(1), 0.5, 1e-12); // waits for the tick
    // One entry, keyed by element 1: the later position is what is left waiting, about 0.859.
    ASSERT_EQ(ctl->pendingValues().size(), 1u);
    EXPECT_NEAR(ctl->pendingValues().at(1), 0.61 / 0.71, 1e-9);
    ASSERT_EQ(msg(ctl->updateTimer()->notify(CTextString("tick"))), "");
    w.t.poll();
    EXPECT_NEAR(w.gain(1), 0.61 / 0.71, 1e-6);
    Mouse release(cx + 25, cy);
    ASSERT_EQ(msg(knob->onMouseRelease(release)), "");
    w.t.poll();
    EXPECT_FALSE(ctl->isDragActive());
    EXPECT_EQ(w.t.undoCount(), undo + 1);
    EXPECT_EQ(knob->uiParam()->getEditDepth(), 0);
}

TEST(Knob, LinearDragWheelAndDoubleClick)
{
    Window w(audiotest::Attrs{{"mouse-wheel-precision", "0"}});
    w.setGains({0.3, 0.3, 0.3});
    CKnob* knob = addKnob(w, "k", {});
    w.finish();
    ASSERT_EQ(w.t.error, "");
    const int undo = w.t.undoCount();
    // Close to the centre at (37, 33.3), well inside the inner radius, where a drag is linear.
    Mouse press(37, 33);
    ASSERT_EQ(msg(knob->onMousePress(press)), "");
    // Set after the press, once the drag's items exist. With 0.005 a pixel, 40 px up adds 0.2,
    // which takes 0.3 to 0.5 whatever factor the controller had chosen.
    knob->controller()->dragInfo.item(0).factorY = 0.005;
    // A linear drag takes its distance from the window's pointer, not from the event: the move
    // below repeats the coordinates of the press and the value changes all the same.
    w.data->pointAt(200, 110); // 40 px up
    Mouse move(37, 33);
    ASSERT_EQ(msg(knob->onMouseMove(move)), "");
    EXPECT_NEAR(w.gain(0), 0.5, 1e-9);
    EXPECT_NEAR(w.gain(1), 0.3, 1e-12);
    Mouse release(37, 33);
    ASSERT_EQ(msg(knob->onMouseRelease(release)), "");
    w.t.poll();
    EXPECT_EQ(w.t.undoCount(), undo + 1);
    EXPECT_NEAR(knob->currentValue(), 0.5, 1e-9);

    // The wheel steps up; a double click resets to 0 dB and starts no drag.
    Mouse wheel(37, 33);
    // Mouse has no parameter for the wheel's delta, so it is added to the map by hand.
    wheel.args.obtain(CTextString("delta"))->value.setReal(1.0);
    ASSERT_EQ(msg(knob->onMouseWheel(wheel)), "");
    w.t.poll();
    EXPECT_NEAR(w.gain(0), 0.5 + nrv::CGlobalSettings::wheelFactorOf(0), 1e-9);
    Mouse dbl(37, 33, {"is-double-click"});
    // The expected 0.5 is 0 dB on the normalized scale: (0 + 12) / 24.
    ASSERT_EQ(msg(knob->onMousePress(dbl)), "");
    EXPECT_EQ(knob->dragMode(), CKnob::kDragIdle);
    w.t.poll();
    EXPECT_NEAR(w.gain(0), 0.5, 1e-9);
}

TEST(Knob, LinkedKnobsFollowTheRightButton)
{
    struct Case {
        const char* links;
        char button;
        std::initializer_list<const char*> flags;
        // The number of links held, not of knobs that moved: "^^nothing" counts as 1 although it
        // finds no knob, a left press without Ctrl also leaves 1, and a link to the knob itself is
        // not counted.
        std::uint32_t linked;
        double other; // element 1 after 40 px up
    };
    const Case cases[] = {
        {"^^b", 'R', {}, 1, 0.5},          // right button: linked
        {"^^b", 'L', {"is-ctrl"}, 1, 0.5}, // Ctrl: linked
        {"^^b", 'L', {}, 1, 0.3},          // left alone: not
        {"^^a ^^b", 'R', {}, 1, 0.5},      // the self-link is skipped
        {"^^nothing", 'R', {}, 1, 0.3},    // a name of nothing moves nothing
        {"", 'R', {}, 0, 0.3},             // the right button without links
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.links << " " << c.button);
        Window w;
        w.setGains({0.3, 0.3, 0.3});
        // Knob "a" is created before "b" exists, so its link cannot be resolved at this point and
        // has to be looked up later.
        CKnob* a = addKnob(w, "a", {{"linked-knob", c.links}});
        CKnob* b = addKnob(w, "b", {{"element", "1"}});
        w.finish();
        ASSERT_EQ(w.t.error, "");
        Mouse press(37, 33, c.flags, c.button);
        // The right button has its own press and release handlers, while the move handler serves
        // both buttons.
        ASSERT_EQ(msg(c.button == 'R' ? a->onMousePressR(press) : a->onMousePress(press)), "");
        EXPECT_EQ(a->linkedKnobCount(), c.linked);
        a->controller()->dragInfo.item(0).factorY = 0.005;
        // The follower has drag items to adjust only if the press started its drag. Giving it the
        // leader's factor makes the same 40 px add 0.2 to both, so element 1 goes from 0.3 to 0.5.
        if (b->controller()->isDragActive())
            b->controller()->dragInfo.item(0).factorY = 0.005;
        w.data->pointAt(200, 110);
        Mouse move(37, 33, c.flags, c.button);
        ASSERT_EQ(msg(a->onMouseMove(move)), "");
        EXPECT_NEAR(w.gain(0), 0.5, 1e-9);
        EXPECT_NEAR(w.gain(1), c.other, 1e-9);
        // The release carries no flags, so the links have to end whether Ctrl or the right button
        // had started them.
        Mouse release(37, 33);
        ASSERT_EQ(msg(c.button == 'R' ? a->onMouseReleaseR(release) : a->onMouseRelease(release)), "");
        EXPECT_FALSE(a->isLinksActive());
        EXPECT_FALSE(b->controller()->isDragActive());
    }
}

// With Alt and Ctrl the linked knob's multichange panel opens with the
// leader's; letting Ctrl go mid-drag ends the links and closes it, and the
// release closes every panel.
TEST(Knob, LinkedKnobPanelClosesWhenTheLinksEnd)
{
    Window w;
    w.setGains({0.3, 0.3, 0.3});
    // The list below uses one of these tags before the first addKnob would register them.
    registerKnobTags();
    w.addView("test:value-list", "groups", {});
    w.addView("test:view", "panel-a", {}, {{"test:view", "items", {}}});
    w.addView("test:view", "panel-b", {}, {{"test:view", "items", {}}});
    // Both knobs name the same groups list but a panel of their own, so the checks can tell which
    // panel is open.
    CKnob* a = addKnob(
        w, "a", {{"linked-knob", "^^b"}, {"knob-multichange", "^^panel-a"}, {"active-audio-groups", "^^groups"}});
    CKnob* b =
        addKnob(w, "b", {{"element", "1"}, {"knob-multichange", "^^panel-b"}, {"active-audio-groups", "^^groups"}});
    w.finish();
    ASSERT_EQ(w.t.error, "");
    EXPECT_FALSE(a->controller()->isMultiGroup());
    Mouse press(37, 33, {"is-ctrl", "is-alt"});
    ASSERT_EQ(msg(a->onMousePress(press)), "");
    EXPECT_TRUE(a->isMultichangeShown());
    EXPECT_TRUE(a->controller()->isMultiGroup()); // the panel's groups edit together
    // Alt is no longer set in this event, but Ctrl is: the links hold, and the follower's panel is
    // open after the move.
    Mouse linkedMove(37, 30, {"is-ctrl"});
    ASSERT_EQ(msg(a->onMouseMove(linkedMove)), "");
    EXPECT_TRUE(b->isMultichangeShown());
    EXPECT_TRUE(b->controller()->isMultiGroup());
    // Without Ctrl the links end at this move, while the button is still down. The follower loses
    // its panel and its multi-group editing now; the leader is checked after its release.
    Mouse aloneMove(37, 28);
    ASSERT_EQ(msg(a->onMouseMove(aloneMove)), "");
    EXPECT_FALSE(a->isLinksActive());
    EXPECT_FALSE(b->isMultichangeShown());
    EXPECT_FALSE(b->controller()->isMultiGroup());
    Mouse release(37, 28);
    ASSERT_EQ(msg(a->onMouseRelease(release)), "");
    EXPECT_FALSE(a->isMultichangeShown());
    EXPECT_FALSE(b->isMultichangeShown());
    EXPECT_FALSE(a->controller()->isMultiGroup());
}

TEST(Knob, ElementBelowZeroDisablesUntilSetAtRunTime)
{
    Window w;
    w.setGains({0.3, 0.7, 0.5});
    CKnob* knob = addKnob(w, "k", {{"element", "-1"}});
    w.finish();
    ASSERT_EQ(w.t.error, "");
    EXPECT_TRUE(knob->isDisabled());
    Mouse press(37, 33);
    // A press on a disabled knob is no error; it just starts no drag.
    ASSERT_EQ(msg(knob->onMousePress(press)), "");
    EXPECT_EQ(knob->dragMode(), CKnob::kDragIdle);
    ASSERT_EQ(msg(knob->setAttrText(CTextString("element"), CTextString("1"), true)), "");
    EXPECT_FALSE(knob->isDisabled());
    // The knob takes the stored value of its new element straight away, without a change of the
    // gains or a poll in between.
    EXPECT_NEAR(knob->currentValue(), 0.7, 1e-9);
    // An update of another element leaves the shown value alone.
    w.setGains({0.3, 0.7, 0.9});
    EXPECT_NEAR(knob->currentValue(), 0.7, 1e-9);
    // Now the shown element itself changes, which shows that the knob follows element 1 and did
    // not merely stop updating.
    w.setGains({0.3, 0.2, 0.9});
    EXPECT_NEAR(knob->currentValue(), 0.2, 1e-9);
}

TEST(Knob, LabelsShowOnEnterOnlyWithTheSetting)
{
    struct Case {
        const char* show;
        bool want;
    };
    const Case cases[] = {{"true", true}, {"false", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        Window w(audiotest::Attrs{{"show-knob-labels", c.show}});
        CKnob* knob = addKnob(w, "k", {}, true);
        w.finish();
        ASSERT_EQ(w.t.error, "");
        auto* labels = dynamic_cast<nrv::CView*>(knob->findChild(CTextString("knob-labels")));
        ASSERT_NE(labels, nullptr);
        // This labels view has no "show" state among its children, so its state data is created
        // here before the state is queried.
        labels->ensureStateData();
        ASSERT_EQ(msg(knob->onMouseEnter()), "");
        EXPECT_EQ(labels->isStateActive(CTextString("show")), c.want);
        // Hover follows the pointer inside the outer radius.
        Mouse inside(37 + 30, 33.3);
        ASSERT_EQ(msg(knob->onMouseMove(inside)), "");
        EXPECT_TRUE(knob->isHover());
        // 33 is just beyond the outer radius of 32.56, while the 30 above is inside it.
        Mouse outside(37 + 33, 33.3);
        ASSERT_EQ(msg(knob->onMouseMove(outside)), "");
        EXPECT_FALSE(knob->isHover());
        // The pointer has left by the last move, so it enters again first; with the setting on,
        // the exit then has a shown state to clear.
        ASSERT_EQ(msg(knob->onMouseEnter()), "");
        ASSERT_EQ(msg(knob->onMouseExit()), "");
        EXPECT_FALSE(labels->isStateActive(CTextString("show")));
    }
}

// A ring hidden until its "show" state makes it visible (so that it takes
// no pointer input over the neighbouring controls) has no size before: it
// is measured once shown, and centred on the knob all the same.
TEST(Knob, ARingHiddenUntilShownIsCentredOnTheKnob)
{
    Window w(audiotest::Attrs{{"show-knob-labels", "true"}});
    // Built without the standard labels, because this ring needs a placement, a hidden start and a
    // state child, and is added under the finished knob instead.
    CKnob* knob = addKnob(w, "k", {});
    // Over the knob, as the definitions place it.
    auto* labels = dynamic_cast<nrv::CView*>(w.addView(
        "test:view", "knob-labels",
        {{"width", "100"}, {"height", "100"}, {"placement", "overlay"}, {"is-visible", "false"}},
        {{"test:view-state", "show", {{"state-name", "show"}, {"state-attrs", "is-visible"}, {"is-visible", "true"}}}},
        knob));
    ASSERT_NE(labels, nullptr);
    w.finish();
    ASSERT_EQ(w.t.error, "");
    // The zero width confirms that the ring was not measured during the layout, so the size found
    // after the entry comes from showing it.
    ASSERT_EQ(labels->area()->totalRect().width, 0.0);
    ASSERT_EQ(msg(knob->onMouseEnter()), "");
    EXPECT_TRUE(labels->isStateActive(CTextString("show")));
    EXPECT_TRUE(labels->getAttrBool(CTextString("is-visible")));
    // The 100-unit ring around the 74-unit knob: 13 units out on each side.
    const nrv::CRealRect& ring = labels->area()->totalRect();
    // Half the difference of the sizes, (100 − 74) / 2 = 13, is the offset to the left and top.
    const nrv::CRealRect& mine = knob->area()->totalRect();
    EXPECT_EQ(ring.width, 100.0);
    EXPECT_DOUBLE_EQ(ring.x, mine.x - 13);
    EXPECT_DOUBLE_EQ(ring.y, mine.y - 13);
}

TEST(Knob, EndOfScaleTitlesNeedExactlyTwoTexts)
{
    struct Case {
        std::vector<const char*> items;
        const char* min;
        const char* max;
    };
    // One text or three must leave both titles empty; taking the first and last of three, for
    // example, would wrongly give "1" and "3".
    const Case cases[] = {{{"0", "100"}, "0", "100"}, {{"5"}, "", ""}, {{"1", "2", "3"}, "", ""}};
    for (const Case& c : cases) {
        Window w;
        registerKnobTags();
        auto* list = dynamic_cast<nrv::CValueList*>(w.addView("test:value-list", "ends", {}));
        ASSERT_NE(list, nullptr);
        nrv::CObject* lo = w.addView("test:view", "lo", {});
        nrv::CObject* hi = w.addView("test:view", "hi", {});
        // The titles and the list are named by full paths from "ui", so they do not depend on
        // where the knob sits in the tree.
        CKnob* knob = addKnob(w, "k",
                              {{"knob-path-label-min", "ui.root.lo"},
                               {"knob-path-label-max", "ui.root.hi"},
                               {"knob-path-label-values", "ui.root.ends"}});
        w.finish();
        ASSERT_NE(knob, nullptr);
        nrv::CTextStringArray items;
        for (const char* i : c.items)
            items.add(CTextString(i));
        ASSERT_EQ(msg(list->setValues(items)), "");
        // The handler is called directly, so the titles are checked without relying on the list to
        // announce its change.
        ASSERT_EQ(msg(knob->onLabelValuesChange()), "");
        EXPECT_EQ(lo->getAttrText(CTextString("title")).toUtf8(), c.min);
        EXPECT_EQ(hi->getAttrText(CTextString("title")).toUtf8(), c.max);
    }
}

namespace {

/// Images 0 … count − 1 with the given number of layers each.
void fillImages(nrv::CImageSet& set, std::uint32_t from, std::uint32_t count, std::uint32_t layers)
{
    // Indices run from "from" to from + count − 1: a start of 85 and a count of 2 give images 85
    // and 86. This lets one set be filled in several ranges with different layer counts.
    for (std::uint32_t k = from; k < from + count; ++k) {
        nrv::CImage& image = set.createImage(k);
        for (std::uint32_t l = 0; l < layers; ++l)
            image.addLayer();
    }
}

// Repeats the area update with the rectangles of the last one, so the knob looks at its image set
// again although its position has not changed. Needed after a set is assigned and after a group is
// moved.
void relayout(CKnob* knob)
{
    ASSERT_EQ(msg(knob->handleViewAreaUpdate(knob->render().lastTotalRect(), knob->render().lastClipRect())), "");
}

} // namespace

TEST(Knob, StripFrameFollowsTheValue)
{
    struct Case {
        double value;
        std::int32_t frame;
    };
    // 85 frames before the label backgrounds; a third layer on frame 0.
    const Case cases[] = {{0.0, 0}, {0.5, 42}, {0.006, 1}, {0.994, 83}, {1.0, 84}};
    nrv::CImageSet set;
    fillImages(set, 0, 85, 2);
    // Gives frame 0 its third layer, without which prepareDraw refuses the strip, as the end of
    // the test shows.
    set.image(0)->addLayer();
    fillImages(set, 85, 2, 1);
    set.setGroup(CTextString("LabelBG"), 85, 85);
    set.setGroup(CTextString("LabelSmallBG"), 86, 86);
    Window w;
    CKnob* knob = addKnob(w, "k", {});
    w.finish();
    ASSERT_EQ(w.t.error, "");
    knob->render().setImageSet(&set);
    relayout(knob);
    EXPECT_EQ(knob->drawMode(), CKnob::kDrawStrip);
    EXPECT_EQ(knob->baseRange().first, 0);
    // The strip ends at 84 because images from 85 on belong to the label groups.
    EXPECT_EQ(knob->baseRange().last, 84);
    for (const Case& c : cases) {
        // The frame is the value times 84, rounded to the nearest: 0.006 × 84 = 0.504 gives 1 and
        // 0.994 × 84 = 83.496 gives 83. The knob shows element 0, so the other two gains can stay
        // at 0.5.
        w.setGains({c.value, 0.5, 0.5});
        EXPECT_TRUE(knob->prepareDraw()) << c.value;
        EXPECT_EQ(knob->valueImage(), c.frame) << c.value;
    }
    // Frame 0 without its third layer is nothing the knob can draw.
    set.createImage(0).addLayer();
    EXPECT_FALSE(knob->prepareDraw());
    // The set is a local handed over by address, so the knob lets go of it before the test ends.
    knob->render().setImageSet(nullptr);
}

TEST(Knob, PartsPickBodyPointerAndLed)
{
    struct Case {
        double value;
        std::int32_t body, pointer, led;
    };
    // Background 0; body frames 1 … 10; pointer 11 … 281 (one a degree); LED
    // 282 … 291; hairlines 292.
    const Case cases[] = {
        {0.5, 1, 146, 287},
        {1.0 / 270, 7, 12, 282},
        {0.0, 6, 11, 282},
        {1.0, 6, 281, 291},
    };
    nrv::CImageSet set;
    // One image for each index from 0 to 292; the groups below divide them without gaps or
    // overlaps.
    fillImages(set, 0, 293, 1);
    set.setGroup(CTextString("BG"), 0, 0);
    set.setGroup(CTextString("Base"), 1, 10);
    set.setGroup(CTextString("Indicator"), 11, 281);
    set.setGroup(CTextString("LED"), 282, 291);
    set.setGroup(CTextString("Hairlines"), 292, 292);
    Window w;
    CKnob* knob = addKnob(w, "k", {});
    w.finish();
    knob->render().setImageSet(&set);
    relayout(knob);
    EXPECT_EQ(knob->drawMode(), CKnob::kDrawParts);
    for (const Case& c : cases) {
        w.setGains({c.value, 0.5, 0.5});
        EXPECT_TRUE(knob->prepareDraw()) << c.value;
        // The body repeats every ten degrees. With d degrees from the start of the scale the
        // expected frames fit 1 + (d + 5) mod 10: d = 0 and d = 270 give 6, d = 1 gives 7, and d =
        // 135, the middle, gives 1.
        EXPECT_EQ(knob->valueImage(), c.body) << c.value;
        // The pointer is 11 + value × 270: 0.5 gives 11 + 135 = 146, and 1 / 270 is one degree and
        // gives 12.
        EXPECT_EQ(knob->indicatorImage(), c.pointer) << c.value;
        // The LED has ten frames for the whole scale, so one degree from the start still shows the
        // first, 282.
        EXPECT_EQ(knob->ledImage(), c.led) << c.value;
    }
    // Without hairlines the knob is not drawn.
    set.setGroup(CTextString("Hairlines"), 400, 400);
    // The group now points at image 400, which the set of 293 does not have, and the layout update
    // makes the knob take that in.
    relayout(knob);
    EXPECT_FALSE(knob->prepareDraw());
    knob->render().setImageSet(nullptr);
}

TEST(Knob, ScaleListFollowsTheBridge)
{
    Window w;
    // No knob is added here, so the tags have to be registered by the test itself.
    registerKnobTags();
    nrv::CObject* list = w.addView("test:value-list-audio", "scale",
                                   {{"mode", "audio-min-max"},
                                    {"bridge", "gains-bridge"},
                                    {"value-count", "7"},
                                    {"format", "%1.0f"},
                                    {"format-id", "knob-circle"}});
    w.finish();
    // The list takes its scale from the bridge, so pending changes are passed on before it is
    // counted.
    w.t.poll();
    // The cast gives null both when addView failed and when the object is of another class, so the
    // check below covers both and prints the error.
    auto* values = dynamic_cast<nrv::CValueList*>(list);
    ASSERT_NE(values, nullptr) << w.t.error;
    EXPECT_EQ(values->values.count(), 7u);
}

TEST(Knob, KnobsSharingABridgeEditOnlyTheirElement)
{
    struct Case {
        std::vector<double> stored; // the group's elements before the drag
        int dragged;
        std::vector<double> want; // the three elements after 40 px up
    };
    const Case cases[] = {
        {{0.3, 0.3, 0.3}, 0, {0.5, 0.3, 0.3}},
        {{0.3, 0.3, 0.3}, 1, {0.3, 0.5, 0.3}},
        {{0.3, 0.3, 0.3}, 2, {0.3, 0.3, 0.5}},
        // A program that stores two of the three: the third knob still
        // writes its element, from the default (0 dB, 0.5).
        {{0.3, 0.3}, 2, {0.3, 0.3, 0.7}},
        // One stored: the missing middle element is filled with its default.
        {{0.3}, 2, {0.3, 0.5, 0.7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored.size() << " stored, dragged " << c.dragged);
        Window w;
        // Replacing cuts off the elements after the stored ones, which is how a case with one or
        // two values gets a shorter group.
        w.setGains(c.stored, true);
        // The three knobs have parameters of their own over the one bridge, so an edit through one
        // must reach the others by way of the shared gains.
        CKnob* knobs[3] = {addKnob(w, "lo", {{"element", "0"}}), addKnob(w, "mid", {{"element", "1"}}),
                           addKnob(w, "hi", {{"element", "2"}})};
        w.finish();
        ASSERT_EQ(w.t.error, "");
        CKnob* k = knobs[c.dragged];
        Mouse press(37, 33);
        ASSERT_EQ(msg(k->onMousePress(press)), "");
        // Again 40 px × 0.005 = 0.2: a stored 0.3 goes to 0.5, and an element that was not stored
        // starts from its default 0.5 and goes to 0.7.
        k->controller()->dragInfo.item(0).factorY = 0.005;
        w.data->pointAt(200, 110);
        Mouse move(37, 33);
        ASSERT_EQ(msg(k->onMouseMove(move)), "");
        Mouse release(37, 33);
        ASSERT_EQ(msg(k->onMouseRelease(release)), "");
        w.t.poll();
        // Three elements in every case: writing the third one extends a shorter group up to it.
        ASSERT_EQ(w.gains->getElementCount(), 3);
        for (int e = 0; e < 3; ++e) {
            EXPECT_NEAR(w.gain(e), c.want[std::size_t(e)], 1e-9) << e;
            // The knobs that were not dragged have to show the result too, including a middle
            // element that was filled in along the way.
            EXPECT_NEAR(knobs[e]->currentValue(), c.want[std::size_t(e)], 1e-9) << e;
        }
    }
}

TEST(Knob, SettingsChangedDuringADragApplyFromTheNextPress)
{
    Window w(audiotest::Attrs{{"radial-knob-mode", "false"}, {"show-knob-labels", "true"}});
    w.setGains({0.3, 0.3, 0.3});
    CKnob* knob = addKnob(w, "k", {}, true);
    w.finish();
    ASSERT_EQ(w.t.error, "");
    // The settings are needed as an object here, because the test changes them while a drag is
    // running.
    auto* settings = w.t.ui.bridge->findChild(CTextString("global-settings"));
    ASSERT_NE(settings, nullptr);
    auto* labels = dynamic_cast<nrv::CView*>(knob->findChild(CTextString("knob-labels")));
    labels->ensureStateData();
    // 25 px from the centre lies in the ring, the zone where the setting decides between linear
    // and radial; nearer the centre both presses would be linear.
    const double ringX = knob->centreX() + 25, y = knob->centreY();
    Mouse press(ringX, y);
    ASSERT_EQ(msg(knob->onMousePress(press)), "");
    ASSERT_EQ(knob->dragMode(), CKnob::kDragLinear);
    // Switched on mid-drag: the drag keeps its kind, a wheel with Shift is
    // ignored while the drag writes, and the labels follow the setting at
    // the next entry.
    ASSERT_EQ(msg(settings->setAttrText(CTextString("radial-knob-mode"), CTextString("true"), true)), "");
    ASSERT_EQ(msg(settings->setAttrText(CTextString("show-knob-labels"), CTextString("false"), true)), "");
    // The usual 40 px × 0.005 takes 0.3 to 0.5, and this result at a ring position shows that the
    // drag still computes linearly.
    knob->controller()->dragInfo.item(0).factorY = 0.005;
    w.data->pointAt(200, 110);
    Mouse move(ringX, y);
    ASSERT_EQ(msg(knob->onMouseMove(move)), "");
    EXPECT_EQ(knob->dragMode(), CKnob::kDragLinear);
    EXPECT_NEAR(w.gain(0), 0.5, 1e-9);
    Mouse wheel(ringX, y, {"is-shift"});
    wheel.args.obtain(CTextString("delta"))->value.setReal(1.0);
    ASSERT_EQ(msg(knob->onMouseWheel(wheel)), "");
    // Still the value of the drag: the wheel step was neither written nor added.
    EXPECT_NEAR(w.gain(0), 0.5, 1e-9);
    // The labels exist and the pointer enters, but the setting is read at this moment and is now
    // off.
    ASSERT_EQ(msg(knob->onMouseEnter()), "");
    EXPECT_FALSE(labels->isStateActive(CTextString("show")));
    Mouse release(ringX, y);
    ASSERT_EQ(msg(knob->onMouseRelease(release)), "");
    // Same position as the first press, so the different mode can come only from the changed
    // setting.
    Mouse again(ringX, y);
    ASSERT_EQ(msg(knob->onMousePress(again)), "");
    EXPECT_EQ(knob->dragMode(), CKnob::kDragRadial);
    Mouse done(ringX, y);
    ASSERT_EQ(msg(knob->onMouseRelease(done)), "");
}
