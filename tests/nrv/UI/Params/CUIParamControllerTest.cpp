// The UI-parameter controller over the real parameter binding: offset and
// scale drags with pinning at an end and coming back, the value-per-pixel
// factor, the one-shot scale and mirror, wheel steps on continuous and
// discrete converters, resets, the surface's selection filter and its paced
// writes, the count parameter, and one edit per gesture.
#include "ControllerFixture.h"
#include "FakeSurface.h"

#include "AudioTestSupport.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/Controls/CUIParamController.h"

#include <gtest/gtest.h>

using controltest::Window;
using nrv::CAttrMap;
using nrv::CTextString;
using nrv::CUIParamController;

namespace {

/// A controller "ctl" on the gains with the attributes given.
CUIParamController* addController(Window& w, audiotest::Attrs attrs)
{
    // The parameter is bound here by its full name, so callers must not pass ui-param themselves.
    // The window is finished here too, so views that the controller refers to are added before
    // this call.
    attrs.push_back({"ui-param", w.gains->getFullName().toUtf8()});
    auto* c = dynamic_cast<CUIParamController*>(w.addView("test:ui-param-controller", "ctl", attrs));
    w.finish();
    EXPECT_EQ(w.t.error, "");
    return c;
}

// Fires an event by name with its arguments as text, the way a definition would, and returns the
// error message, which is empty on success.
std::string run(nrv::CObject* o, const char* event, audiotest::Attrs args = {})
{
    CAttrMap map;
    for (const auto& [k, v] : args)
        map.obtain(CTextString(k))->value.setText(CTextString(v.c_str()));
    return audiotest::message(o->runEvent(CTextString(event), map));
}

} // namespace

TEST(UIParamController, OffsetDragPinsAtAnEndAndComesBackAtOnce)
{
    // Offsets are measured from the press, not from the previous step, while the expected value
    // also depends on the steps before it.
    struct Step {
        double dx, dy; // pointer offset from the press, window pixels
        double value;  // element 1 afterwards
    };
    struct Case {
        const char* vertical;
        double start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // Right raises: +40 px × 0.005 = +0.2; +200 pins at 1; 20 back lowers at once.
        {"false", 0.3, {{40, 0, 0.5}, {200, 0, 1.0}, {180, 0, 0.9}, {240, 0, 1.0}, {220, 0, 0.9}}},
        // Up raises; the lower end pins the same way (at 60 px down), and
        // every pixel back from the pin counts.
        {"true", 0.3, {{0, -40, 0.5}, {0, 100, 0.0}, {0, 120, 0.0}, {0, 80, 0.2}, {0, 0, 0.6}}},
    };
    // In the first case 200 px would give 1.3 and pins at 1.0. Going back to 180 px then yields
    // 1.0 - 20 × 0.005 = 0.9, although counting from the press would still give 1.2. In the second
    // case the way back from 120 to 0 px adds 0.6 to the pinned 0.0, so the drag ends at 0.6 and
    // not at the initial 0.3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical);
        Window w;
        w.setGains({0.5, c.start, 0.5});
        CUIParamController* ctl = addController(w, {{"is-vertical", c.vertical}});
        ASSERT_NE(ctl, nullptr);
        // Read after the setup, so that the difference at the end counts the gesture alone.
        const int undo = w.t.undoCount();
        // A run that starts at element 1 and is one element long; its neighbours must stay as they
        // are.
        ctl->beginDrag(CUIParamController::kModeOffset, 1, 1, nullptr);
        ASSERT_TRUE(ctl->isDragActive());
        // beginDrag computes the factors itself, so they can be replaced by a round number only
        // after it. Both axes are set because the cases drag along either one.
        ctl->dragInfo.item(0).factorX = ctl->dragInfo.item(0).factorY = 0.005;
        for (const Step& s : c.steps) {
            // The press is at (200, 150) in window pixels, and pointAt takes absolute positions.
            w.data->pointAt(200 + s.dx, 150 + s.dy);
            ctl->dragMove(false, false, true);
            EXPECT_NEAR(w.gain(1), s.value, 1e-9) << s.dx << "," << s.dy;
            EXPECT_NEAR(w.gain(0), 0.5, 1e-12); // outside the run
        }
        EXPECT_TRUE(w.data->hidden());
        ctl->endDrag();
        EXPECT_FALSE(ctl->isDragActive());
        EXPECT_FALSE(w.data->hidden());
        // The pointer is back where the press was.
        EXPECT_DOUBLE_EQ(w.data->windowX(), 200);
        EXPECT_DOUBLE_EQ(w.data->windowY(), 150);
        w.t.poll();
        EXPECT_EQ(w.t.undoCount(), undo + 1); // the gesture is one step
        // A depth of 0 means that each edit opened during the gesture was closed again.
        EXPECT_EQ(w.gains->getEditDepth(), 0);
    }
}

TEST(UIParamController, ValuePerPixelFromDragPrecisionScaleAndSensitivity)
{
    struct Case {
        const char* precision;
        double scale;
        const char* sensitivity;
        double want;
    };
    // The expected factors come from the settings' own function, so the test checks how they are
    // combined and not their values.
    const double p0 = nrv::CGlobalSettings::dragFactorOf(0), p1 = nrv::CGlobalSettings::dragFactorOf(1);
    // The window scale divides the factor and the sensitivity multiplies it. A sensitivity that is
    // not a number gives 0, so such a drag moves nothing, instead of falling back to 1.
    const Case cases[] = {
        {"0", 1, "1.0", p0}, {"1", 1, "1.0", p1}, {"0", 2, "1.0", p0 / 2}, {"0", 1, "3", p0 * 3}, {"0", 1, "x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.precision << " " << c.scale << " " << c.sensitivity);
        Window w(audiotest::Attrs{{"drag-precision", c.precision}});
        // Must be set before beginDrag, which works out the factor.
        w.data->scale = c.scale;
        CUIParamController* ctl = addController(w, {{"is-vertical", "true"}, {"sensitivity", c.sensitivity}});
        ctl->beginDrag(CUIParamController::kModeOffset, 0, 1, nullptr);
        EXPECT_NEAR(ctl->dragInfo.item(0).factorY, c.want, 1e-15);
        ctl->endDrag();
    }
}

TEST(UIParamController, ScaleDragAboutTheCentreWithReadoutAndSelection)
{
    struct Case {
        std::set<std::int32_t> selected;
        std::vector<double> want;
    };
    // Up by 50 px × 0.01: d = −0.5, factor 1.5 about (0.3 + 0.7) / 2.
    const Case cases[] = {{{}, {0.8, 0.2, 0.5}}, {{0}, {0.8, 0.3, 0.5}}, {{1, 2}, {0.7, 0.2, 0.5}}};
    // The values 0.7 and 0.3 lie 0.2 from the centre 0.5 and move to 0.5 ± 0.2 × 1.5, that is 0.8
    // and 0.2. The selection limits which elements are written but not where the centre lies: with
    // {1, 2} selected, a centre of 0.4 taken from those two would move 0.3 to 0.25, not to 0.2. An
    // empty selection lets the whole run through.
    for (const Case& c : cases) {
        Window w;
        w.setGains({0.7, 0.3, 0.5});
        auto* frame = w.addView("test:view", "frame", {{"is-hidden", "true"}}, {{"test:view", "label", {}}});
        auto* surface = dynamic_cast<controltest::FakeSurface*>(w.addView("test:fake-surface", "surface", {}));
        ASSERT_NE(surface, nullptr);
        surface->selected = c.selected;
        CUIParamController* ctl = addController(w, {{"is-vertical", "true"},
                                                    {"control-surface", "ui.root.surface"},
                                                    {"scale-readout", "ui.root.frame.label"}});
        ASSERT_EQ(run(ctl, "start-scale"), "");
        // The scale-readout attribute names the label, but it is the label's parent that is shown
        // at the start and hidden at the end.
        EXPECT_EQ(frame->getAttrText(CTextString("is-hidden")).toUtf8(), "0");
        EXPECT_EQ(frame->findChild(CTextString("label"))->getAttrText(CTextString("title")).toUtf8(), "100%");
        // Replaced after the start event, because starting the drag sets the factor anew.
        ctl->dragInfo.item(0).factorY = 0.01;
        w.data->pointAt(200, 100);
        ASSERT_EQ(run(ctl, "advance-scale", {{"is-shift", "false"}}), "");
        for (int e = 0; e < 3; ++e)
            EXPECT_NEAR(w.gain(e), c.want[std::size_t(e)], 1e-9) << e;
        // The readout shows the factor itself: 1.5 becomes "150%".
        EXPECT_EQ(frame->findChild(CTextString("label"))->getAttrText(CTextString("title")).toUtf8(), "150%");
        ASSERT_EQ(run(ctl, "finish-scale"), "");
        EXPECT_EQ(frame->getAttrText(CTextString("is-hidden")).toUtf8(), "1");
    }
}

TEST(UIParamController, OneShotScaleAndMirror)
{
    struct Case {
        const char* factor;
        std::vector<double> start, want;
    };
    // The centre is the midpoint of the lowest and highest value, not the mean: 0.1, 0.9 and 0.3
    // collapse onto 0.5 with factor 0, where the mean would be about 0.43. With factor 3 the outer
    // values would reach -1 and 2, and each is clamped on its own.
    const Case cases[] = {
        {"-1", {0.2, 0.5, 0.6}, {0.6, 0.3, 0.2}}, // about (0.2 + 0.6) / 2, whatever the axis
        {"2", {0.4, 0.5, 0.6}, {0.3, 0.5, 0.7}},
        {"0", {0.1, 0.9, 0.3}, {0.5, 0.5, 0.5}},
        {"3", {0.0, 0.5, 1.0}, {0.0, 0.5, 1.0}}, // clamped to 0..1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        Window w;
        w.setGains(c.start);
        // The axis attribute is set to show that this event does not follow it and still scales
        // about the midpoint.
        CUIParamController* ctl = addController(w, {{"is-axis-zero", "true"}});
        const int undo = w.t.undoCount();
        ASSERT_EQ(run(ctl, "scale", {{"scale", c.factor}}), "");
        for (int e = 0; e < 3; ++e)
            EXPECT_NEAR(w.gain(e), c.want[std::size_t(e)], 1e-9) << e;
        w.t.poll();
        // An upper bound and not an equality, since the last case ends with the values it started
        // from and need not add a step.
        EXPECT_LE(w.t.undoCount(), undo + 1);
    }
}

TEST(UIParamController, WheelStepsContinuousAndDiscrete)
{
    const double wheel = nrv::CGlobalSettings::wheelFactorOf(0), shift = nrv::CGlobalSettings::shiftFactorOf(0);
    struct Case {
        bool discrete;
        double delta;
        bool fine;
        double start, want;
    };
    // On the continuous converter the change is delta times the wheel factor, so -2 moves twice as
    // far, and the fine flag multiplies it by the Shift factor. On the discrete one 0.5 is step 12
    // of 24, and delta only picks the direction: 13/24 up or 11/24 down.
    const Case cases[] = {
        {false, 1, false, 0.5, 0.5 + wheel},        {false, -2, false, 0.5, 0.5 - 2 * wheel},
        {false, 1, true, 0.5, 0.5 + wheel * shift}, {false, 1, false, 0.99, 1.0}, // clamped
        {true, 1, false, 0.5, 13.0 / 24.0},                                       // one whole step up
        {true, 0.01, false, 0.5, 11.0 / 24.0},                                    // 0.01 or less steps down
        {true, -1, true, 0.5, 11.0 / 24.0}, // the Shift key does not shrink a step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.discrete << " " << c.delta << " " << c.fine);
        Window w({{"mouse-wheel-precision", "0"}, {"shift-key-precision", "0"}}, c.discrete);
        w.setGains({c.start, c.start, c.start});
        CUIParamController* ctl = addController(w, {});
        const int undo = w.t.undoCount();
        // Steps element 1 alone; element 0 is checked below to stay at its start.
        ctl->wheelStep(c.delta, 1, 1, c.fine);
        EXPECT_NEAR(w.gain(1), c.want, 1e-9);
        EXPECT_NEAR(w.gain(0), c.start, 1e-12);
        w.t.poll();
        // A single wheel step is a complete edit of its own and adds one undo step.
        EXPECT_EQ(w.t.undoCount(), undo + 1);
    }
}

TEST(UIParamController, WheelDuringADrag)
{
    const double wheel = nrv::CGlobalSettings::wheelFactorOf(0);
    Window w(audiotest::Attrs{{"mouse-wheel-precision", "0"}});
    w.setGains({0.3, 0.3, 0.3});
    CUIParamController* ctl = addController(w, {{"is-vertical", "true"}});
    ctl->beginDrag(CUIParamController::kModeOffset, 0, 1, nullptr);
    ctl->dragInfo.item(0).factorY = 0.01;
    // Pressed, not moved: the wheel steps and the drag continues from there.
    ctl->wheelStep(1, 0, 1, false);
    EXPECT_NEAR(w.gain(0), 0.3 + wheel, 1e-9);
    // Ten pixels up × 0.01 add 0.1 to the value the wheel left, giving 0.4 + wheel. Had the drag
    // kept the value from the press as its base, the wheel step would be lost here.
    w.data->pointAt(200, 140);
    ctl->dragMove(false, false, true);
    EXPECT_NEAR(w.gain(0), 0.4 + wheel, 1e-9);
    // Now the drag writes: the wheel is ignored.
    ctl->wheelStep(1, 0, 1, false);
    EXPECT_NEAR(w.gain(0), 0.4 + wheel, 1e-9);
    ctl->endDrag();
    ctl->endDrag(); // a second release changes nothing
    // The wheel step fell inside the drag's edit, and after the two releases the depth must be
    // exactly 0, neither left open nor closed twice.
    EXPECT_EQ(w.gains->getEditDepth(), 0);
}

TEST(UIParamController, ResetElementsToTheirDefaults)
{
    struct Case {
        std::int32_t first, count;
        std::vector<double> want;
    };
    // A negative count resets every element, whatever the first one is: {1, -1} changes element 0
    // too. A count of 0 resets nothing, and {1, 1} touches only element 1. The default of each
    // gain is 0.5.
    const Case cases[] = {
        {-1, -1, {0.5, 0.5, 0.5}}, {1, 1, {0.1, 0.5, 0.9}}, {1, -1, {0.5, 0.5, 0.5}}, {0, 0, {0.1, 0.2, 0.9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.count);
        Window w;
        w.setGains({0.1, 0.2, 0.9});
        CUIParamController* ctl = addController(w, {});
        ctl->resetElements(c.first, c.count);
        for (int e = 0; e < 3; ++e)
            EXPECT_NEAR(w.gain(e), c.want[std::size_t(e)], 1e-9) << e;
    }
}

TEST(UIParamController, SurfaceRatePacesTheWrites)
{
    Window w;
    w.setGains({0.7, 0.3, 0.5});
    // The rate is given on the surface, and the controller's timer below must take it over.
    w.addView("test:fake-surface", "surface", {{"update-fps", "30"}});
    CUIParamController* ctl = addController(
        w, {{"is-vertical", "true"}, {"control-surface", "ui.root.surface"}, {"timer-tag", "test:update-timer"}});
    const int undo = w.t.undoCount();
    ctl->beginDrag(CUIParamController::kModeScale, -1, -1, nullptr);
    // The timer is there once the drag has begun; timer-tag tells the controller which kind of
    // object to create for it.
    ASSERT_NE(ctl->updateTimer(), nullptr);
    EXPECT_EQ(ctl->updateTimer()->getAttrInt(CTextString("fps")), 30);
    ctl->dragInfo.item(0).factorY = 0.01;
    // The last position is 50 px up, so the factor is 1.5 and element 0 should become 0.5 + 0.2 ×
    // 1.5 = 0.8. The two earlier positions give values that are replaced before they are written.
    for (double y : {140.0, 120.0, 100.0}) {
        w.data->pointAt(200, y);
        ctl->dragMove(false, false, false);
    }
    // Nothing written yet; only the latest value of each band waits.
    EXPECT_NEAR(w.gain(0), 0.7, 1e-12);
    // Pending values are keyed by element, so three moves over three elements leave three entries
    // and not nine.
    ASSERT_EQ(ctl->pendingValues().size(), 3u);
    EXPECT_NEAR(ctl->pendingValues().at(0), 0.8, 1e-9);
    // The tick is sent by hand, so the test does not depend on real time.
    ASSERT_EQ(audiotest::message(ctl->updateTimer()->notify(CTextString("tick"))), "");
    EXPECT_NEAR(w.gain(0), 0.8, 1e-9);
    EXPECT_NEAR(w.gain(1), 0.2, 1e-9);
    EXPECT_TRUE(ctl->pendingValues().empty());
    w.data->pointAt(200, 130);
    ctl->dragMove(false, false, false);
    ctl->endDrag(); // flushes at once
    // At 20 px the factor is 1.2 and applies to the value at the press, 0.7, giving 0.74. Scaling
    // the 0.8 already written would give 0.86.
    EXPECT_NEAR(w.gain(0), 0.5 + 0.2 * 1.2, 1e-9);
    w.t.poll();
    // Writes made by the tick and by the release belong to the same gesture and count as one undo
    // step.
    EXPECT_EQ(w.t.undoCount(), undo + 1);
    // The controller's own rate is ignored while a surface is bound.
    ASSERT_EQ(audiotest::message(ctl->setAttrText(CTextString("update-fps"), CTextString("0"), true)), "");
    EXPECT_NE(ctl->updateTimer(), nullptr);
}

TEST(UIParamController, CountParameterBoundsTheRun)
{
    struct Case {
        double count; // plain value of the count parameter
        std::vector<double> want;
    };
    // Offset drag of all elements by +0.2.
    const Case cases[] = {{0, {0.3, 0.3, 0.3}}, {1, {0.5, 0.3, 0.3}}, {2.5, {0.5, 0.5, 0.5}}, {-3, {0.3, 0.3, 0.3}}};
    // The drag asks for all elements, and the count parameter cuts the run: 20 px × 0.01 adds 0.2
    // only to the elements inside it. A count of 2.5 covers three elements, while 0 and -3 cover
    // none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Window w;
        w.t.addBridge("count-bridge", "plugin.modMain.bypass");
        // Created before the controller, which refers to it by its full name. The bypass parameter
        // serves here merely as a carrier for one plain number.
        nrv::CUIParam* count = w.t.addUIParam("count-knob", {{"bridge", "count-bridge"}});
        w.t.audio.set("plugin.modMain.bypass", {c.count});
        w.setGains({0.3, 0.3, 0.3});
        CUIParamController* ctl =
            addController(w, {{"is-vertical", "true"}, {"ui-param-count", count->getFullName().toUtf8()}});
        ctl->beginDrag(CUIParamController::kModeOffset, -1, -1, nullptr);
        ctl->dragInfo.item(0).factorY = 0.01;
        w.data->pointAt(200, 130);
        ctl->dragMove(false, false, true);
        ctl->endDrag();
        for (int e = 0; e < 3; ++e)
            EXPECT_NEAR(w.gain(e), c.want[std::size_t(e)], 1e-9) << e;
    }
}

TEST(UIParamController, WithoutAParameterNothingHappens)
{
    Window w;
    w.setGains({0.3, 0.3, 0.3});
    // The helper is not used because it would add a valid ui-param of its own and expect the
    // editor to report no error.
    auto* ctl =
        dynamic_cast<CUIParamController*>(w.addView("test:ui-param-controller", "ctl", {{"ui-param", "ui.nothing"}}));
    w.finish();
    ASSERT_NE(ctl, nullptr);
    // The drag does not start, so each call after it runs without a parameter and without an
    // active drag and must simply return.
    ctl->beginDrag(CUIParamController::kModeOffset, -1, -1, nullptr);
    EXPECT_FALSE(ctl->isDragActive());
    ctl->dragMove(false, false, true);
    ctl->wheelStep(1, -1, -1, false);
    ctl->resetElements(-1, -1);
    ctl->scaleElements(-1, -1, -1);
    ctl->endDrag();
    // The gains exist in the window but are not bound to this controller, so none of the calls may
    // reach them.
    for (int e = 0; e < 3; ++e)
        EXPECT_NEAR(w.gain(e), 0.3, 1e-12);
}
