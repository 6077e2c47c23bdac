// The simple slider over its controller and the real parameter binding: the
// thumb's hit box, drags that follow the mouse one to one (finer with
// Shift, pinned at the ends), the pointer put back on the thumb, the double
// click reset, the wheel, the vertical orientation and a travel of zero;
// and the palette colours of its parts, read back from drawn pixels.
#include "ControllerFixture.h"
#include "TintedImageSupport.h"
#include "ViewImageSupport.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Controls/CSimpleSlider.h"
#include "UI/Controls/CUIParamController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using controltest::Window;
using nrv::CAttrMap;
using nrv::CSimpleSlider;
using nrv::CTextString;

namespace {

/// Thumb 20 × 10 (and 20 × 10 while dragged), caps 4 wide, middle 2, shadow.
struct SliderImages {
    SliderImages()
        : thumb(set, 0, 20, 10, 0), dragged(set, 1, 20, 10, 0), start(set, 2, 4, 10, 0), middle(set, 3, 2, 10, 0),
          end(set, 4, 4, 10, 0), shadow(set, 5, 20, 10, 0)
    {
    }
    // Declared before the images because members are built in this order and each image takes the
    // set in its constructor. Moving it below them would hand them a set that does not exist yet.
    nrv::CImageSet set;
    viewtest::OwnBlockImage thumb, dragged, start, middle, end, shadow;
};

// A slider with its parameter and controller as children, so a mouse event travels through the
// slider and the controller to the parameter and the thumb follows the value back. Tests send
// positions relative to the view and read the result from the window's gains, of which element 0
// is the one the slider shows.
struct Slider {
    explicit Slider(const char* vertical = "false", const char* length = "200")
    {
        static const std::string refused =
            nrvtest::registerTags({{"test:simple-slider", &CSimpleSlider::create, &CSimpleSlider::registerHandlers}});
        EXPECT_EQ(refused, "");
        // The length runs along the slider's axis and 20 pixels across it, so the flag decides
        // whether it becomes the width or the height.
        const bool v = std::string(vertical) == "true";
        slider = dynamic_cast<CSimpleSlider*>(w.addView(
            "test:simple-slider", "slider",
            {{"placement", "left"},
             {"width", v ? "20" : length},
             {"height", v ? length : "20"},
             {"is-vertical", vertical}},
            {{"ui:ui-param", "ui-param", {{"bridge", "gains-bridge"}}},
             {"test:ui-param-controller",
              "ui-param-controller",
              {{"ui-param", "^ui-param"}, {"is-vertical", vertical}, {"is-param-min-max-enabled", "true"}}}}));
        w.finish();
        EXPECT_EQ(w.t.error, "");
        slider->render().setImageSet(&images.set);
        const nrv::CRealRect total = slider->area()->totalRect();
        // The thumb's size comes from the images, which arrive after the window has laid out the
        // view. Handing the slider its area again makes it work out its travel with them.
        EXPECT_EQ(nrvtest::message(slider->handleViewAreaUpdate(total, slider->area()->clipRect())), "");
        x0 = total.x;
        y0 = total.y;
    }
    /// Sends a mouse event with view coordinates, the pointer moved there.
    void mouse(const char* event, double x, double y, std::vector<std::pair<const char*, const char*>> more = {})
    {
        // The pointer is placed in window coordinates while the event carries view coordinates,
        // hence the added origin. Both have to agree, since the slider later moves the pointer
        // itself and the tests read that position back.
        w.data->pointAt(x0 + x, y0 + y);
        CAttrMap args;
        args.obtain(CTextString("x"))->value.setReal(x);
        args.obtain(CTextString("y"))->value.setReal(y);
        for (const auto& [k, v] : more)
            args.obtain(CTextString(k))->value.setText(CTextString(v));
        EXPECT_EQ(nrvtest::message(slider->runEvent(CTextString(event), args)), "");
    }
    // Both precision settings are 0, matching the shiftFactorOf(0) and wheelFactorOf(0) with which
    // the tests work out their expected values. Change them together.
    Window w{audiotest::Attrs{{"shift-key-precision", "0"}, {"mouse-wheel-precision", "0"}}};
    SliderImages images;
    CSimpleSlider* slider = nullptr;
    double x0 = 0, y0 = 0;
};

} // namespace

TEST(SimpleSlider, OnlyTheThumbsMiddleTakesPresses)
{
    struct Case {
        double x, y;
        bool grabs;
    };
    // Value 0.5 on 180 px of travel: the thumb centre is at (100, 10); the
    // central 80 % reach ±8 across and ±4 down.
    const Case cases[] = {{100, 10, true},  {108, 10, true}, {92, 14, true},  {109, 10, false},
                          {100, 15, false}, {100, 5, false}, {30, 10, false}, {190, 10, false}};
    // The limits themselves still grab: 108 and 14 are inside, 109 and 15 are not. So a press on
    // the outermost pixels of the 20 × 10 thumb image does not start a drag.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Slider s;
        ASSERT_NE(s.slider, nullptr);
        EXPECT_FALSE(s.slider->isDisabled());
        EXPECT_DOUBLE_EQ(s.slider->travel(), 180);
        EXPECT_NEAR(s.slider->value(), 0.5, 1e-12);
        s.mouse("mouse-press", c.x, c.y);
        EXPECT_EQ(s.slider->controller()->isDragActive(), c.grabs);
        s.mouse("mouse-release", c.x, c.y);
        EXPECT_FALSE(s.slider->controller()->isDragActive());
        // A double click resets every element, only on the thumb.
        s.w.setGains({0.5, 0.2, 0.2});
        s.mouse("mouse-press", c.x, c.y, {{"is-double-click", "true"}});
        // Element 0 stays at 0.5 so that the thumb remains at the pressed position. Element 1
        // shows the reset: it goes from 0.2 to the default 0.5 if the thumb was hit and stays at
        // 0.2 otherwise.
        EXPECT_NEAR(s.w.gain(1), c.grabs ? 0.5 : 0.2, 1e-12);
    }
}

TEST(SimpleSlider, DragFollowsTheMouseAndPinsAtTheEnds)
{
    // The factor is asked from the settings and not written out, so the fine case holds whatever
    // value precision 0 maps to.
    const double shift = nrv::CGlobalSettings::shiftFactorOf(0);
    struct Step {
        double dx;
        double value;
    };
    struct Case {
        bool fine;
        std::vector<Step> steps;
    };
    // dx is measured from the press and 180 pixels are the full range, so 90 adds 0.5. What goes
    // beyond an end is dropped: after 300 the value is 1, and going back 18 pixels to 282 gives
    // 0.9 at once. The same happens at the lower end, where -45 pins at 0 and -27 gives 18 / 180 =
    // 0.1.
    const Case cases[] = {
        {false, {{90, 0.75}, {180, 1.0}, {300, 1.0}, {282, 0.9}, {-45, 0.0}, {-27, 0.1}}},
        {true, {{90, 0.25 + 0.5 * shift}, {180, 0.25 + shift}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fine);
        Slider s;
        s.w.setGains({0.25, 0.5, 0.5});
        EXPECT_NEAR(s.slider->value(), 0.25, 1e-12);
        // Taken after the gains are set, so the setup does not count towards the steps of the
        // drag.
        const int undo = s.w.t.undoCount();
        // Grabbed 2 px right of and below the centre (55, 10).
        s.mouse("mouse-press", 57, 12);
        ASSERT_TRUE(s.slider->controller()->isDragActive());
        for (const Step& step : c.steps) {
            s.mouse("mouse-move", 57 + step.dx, 12, {{"is-shift", c.fine ? "true" : "false"}});
            EXPECT_NEAR(s.w.gain(0), step.value, 1e-9) << step.dx;
            EXPECT_NEAR(s.slider->value(), step.value, 1e-9) << step.dx; // the thumb follows the parameter
        }
        EXPECT_TRUE(s.w.data->hidden());
        // The release is sent at the view's corner on purpose. The slider has to bring the pointer
        // back from there, or the checks below would find it at 0, 0.
        s.mouse("mouse-release", 0, 0);
        EXPECT_FALSE(s.w.data->hidden());
        // The pointer sits on the thumb at the grab offset.
        const double centre = 10 + std::floor(s.slider->value() * 180 + 0.5);
        // In the first case the value ends at 0.1, so the centre is 10 + 18 = 28 and the pointer
        // sits at 30. The 2 pixels are the distance from the centre at which the thumb was
        // grabbed, and the same holds for 10 + 2 = 12 vertically.
        EXPECT_DOUBLE_EQ(s.w.data->windowX(), s.x0 + centre + 2);
        EXPECT_DOUBLE_EQ(s.w.data->windowY(), s.y0 + 12);
        // Hovering goes by where the pointer was put back, not by the release position, which was
        // off the thumb.
        EXPECT_TRUE(s.slider->isHovered());
        s.w.t.poll();
        // However many moves a drag has, it makes one undo step. The count is read after poll().
        EXPECT_EQ(s.w.t.undoCount(), undo + 1);
    }
}

TEST(SimpleSlider, DoubleClickResetsAndTheWheelSteps)
{
    Slider s;
    s.w.setGains({0.9, 0.2, 0.2});
    // 0.9 of the travel is 162 pixels, so the thumb centre is at 172 and the press at 30 below is
    // well beside it.
    const double centre = 10 + std::floor(0.9 * 180 + 0.5);
    const int undo = s.w.t.undoCount();
    s.mouse("mouse-press", 30, 10, {{"is-double-click", "true"}});
    EXPECT_NEAR(s.w.gain(0), 0.9, 1e-12); // beside the thumb
    s.mouse("mouse-press", centre, 10, {{"is-double-click", "true"}});
    // The second press of a double click resets and must not also start a drag, since a following
    // move would change the value again.
    EXPECT_FALSE(s.slider->controller()->isDragActive());
    // All elements of the slider's parameter go back to their defaults.
    for (int e = 0; e < 3; ++e)
        EXPECT_NEAR(s.w.gain(e), 0.5, 1e-12) << e;
    s.w.t.poll();
    EXPECT_GT(s.w.t.undoCount(), undo);
    const double wheel = nrv::CGlobalSettings::wheelFactorOf(0);
    // The wheel works with the pointer beside the thumb: after the reset the thumb is at 100 and
    // the event is at 10.
    s.mouse("mouse-wheel", 10, 3, {{"delta", "1"}});
    EXPECT_NEAR(s.w.gain(0), 0.5 + wheel, 1e-9);
    s.mouse("mouse-wheel", 10, 3, {{"delta", "-1"}, {"is-shift", "true"}});
    // Shift scales the wheel step by the same factor as a drag, so one step back with Shift undoes
    // just that part of the full step before it.
    EXPECT_NEAR(s.w.gain(0), 0.5 + wheel - wheel * nrv::CGlobalSettings::shiftFactorOf(0), 1e-9);
}

TEST(SimpleSlider, VerticalHasZeroAtTheTopAndFollowsDown)
{
    Slider s("true");
    s.w.setGains({0.0, 0.5, 0.5});
    // Vertically the thumb's height of 10 counts, not its width of 20, so the travel is 200 - 10 =
    // 190 and the centre runs from 5 to 195.
    EXPECT_DOUBLE_EQ(s.slider->travel(), 190);
    EXPECT_DOUBLE_EQ(s.slider->thumbCenterAlong(0.0), s.y0 + 5);
    EXPECT_DOUBLE_EQ(s.slider->thumbCenterAlong(1.0), s.y0 + 195);
    s.mouse("mouse-press", 10, 5);
    ASSERT_TRUE(s.slider->controller()->isDragActive());
    s.mouse("mouse-move", 10, 5 + 95);
    // 95 of the 190 pixels downwards is half the range. The value grows with y, so nothing is
    // flipped for the vertical slider.
    EXPECT_NEAR(s.w.gain(0), 0.5, 1e-9);
    s.mouse("mouse-release", 10, 100);
}

TEST(SimpleSlider, NoTravelStaysFinite)
{
    struct Case {
        const char* length;
        double travel;
    };
    // As long as the thumb, shorter, one pixel longer.
    const Case cases[] = {{"20", 1}, {"12", 1}, {"21", 1}, {"22", 2}};
    // Length minus thumb gives 0, -8, 1 and 2. The travel is held at 1 or more, so the value per
    // pixel never divides by zero and does not change sign on a slider shorter than its thumb.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        Slider s("false", c.length);
        EXPECT_DOUBLE_EQ(s.slider->travel(), c.travel);
        EXPECT_TRUE(std::isfinite(s.slider->valuePerPixel()));
        s.w.setGains({0.0, 0.5, 0.5});
        s.mouse("mouse-press", 10, 10);
        s.mouse("mouse-move", 11, 10);
        // With a travel of 1 or 2 a single pixel covers the whole range or half of it, so what is
        // checked is that the value stays within 0 … 1 and not an exact number.
        EXPECT_LE(s.w.gain(0), 1.0);
        EXPECT_GE(s.w.gain(0), 0.0);
        s.mouse("mouse-release", 11, 10);
    }
}

TEST(SimpleSlider, GesturesInAnyOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> events; // "press", "move", "cancel", "release", "wheel", "exit"
        double value;                    // element 0 afterwards
        int undoSteps;
    };
    const double wheel = nrv::CGlobalSettings::wheelFactorOf(0);
    // A press at 55 and a move to 100 are 45 of 180 pixels, so 0.25 becomes 0.5. A wheel turn
    // during a writing drag is ignored. Before the first move it takes effect and makes an undo
    // step of its own, and the drag then adds its 0.25 on top. Leaving the slider does not end a
    // drag, and a second press does not open a second edit.
    const Case cases[] = {
        {"cancelled drag", {"press", "move", "cancel", "move"}, 0.5, 1},
        {"release without press", {"release", "move"}, 0.25, 0},
        {"wheel while writing", {"press", "move", "wheel", "release"}, 0.5, 1},
        {"wheel before moving", {"press", "wheel", "move", "release"}, 0.5 + wheel, 2},
        {"exit during the drag", {"press", "exit", "move", "release"}, 0.5, 1},
        {"press twice", {"press", "press", "move", "release"}, 0.5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider s;
        s.w.setGains({0.25, 0.5, 0.5});
        const int undo = s.w.t.undoCount();
        for (const std::string& e : c.events) {
            if (e == "press")
                s.mouse("mouse-press", 55, 10);
            else if (e == "move")
                s.mouse("mouse-move", 55 + 45, 10);
            else if (e == "cancel")
                EXPECT_EQ(audiotest::message(s.slider->runEvent(CTextString("mouse-cancel"))), "");
            else if (e == "release")
                s.mouse("mouse-release", 100, 10);
            else if (e == "wheel")
                s.mouse("mouse-wheel", 55, 10, {{"delta", "1"}});
            else if (e == "exit") {
                EXPECT_EQ(audiotest::message(s.slider->runEvent(CTextString("mouse-exit"))), "");
            }
        }
        EXPECT_NEAR(s.w.gain(0), c.value, 1e-9);
        // These conditions hold after each sequence, also the one that ends with a cancel and has
        // no release: no drag, a visible pointer and no open edit.
        EXPECT_FALSE(s.slider->controller()->isDragActive());
        EXPECT_FALSE(s.w.data->hidden());
        // The count must be exactly 0. A release without a press must not show the pointer once
        // more than it was hidden, which a plain check for hidden would miss.
        EXPECT_EQ(s.w.data->mouse.hiddenCursorCount, 0);
        EXPECT_EQ(s.w.gains->getEditDepth(), 0);
        s.w.t.poll();
        EXPECT_EQ(s.w.t.undoCount(), undo + c.undoSteps);
    }
}

TEST(SimpleSlider, PartsDrawInTheirOwnColours)
{
    using tinttest::Rgb;
    // Thumb 20 × 10, 16 wide while dragged; a shadow 2 wider each side.
    nrv::CImageSet set;
    tinttest::TintBlockImage thumb(set, 0, 20, 10), dragged(set, 1, 16, 10), start(set, 2, 4, 10),
        middle(set, 3, 2, 10), end(set, 4, 4, 10), shadow(set, 5, 24, 10);
    // The view's own colour ("Panel") must not show anywhere.
    const Rgb pit{40, 60, 80}, bar{200, 10, 10}, hover{250, 200, 0}, shade{5, 90, 5}, panel{255, 255, 255};
    // The hover entries of the shadow and the pit are set to the panel colour, so a part that
    // wrongly follows the hover state shows up as white. Of the parts probed here just the thumb
    // changes when hovered.
    tinttest::FlatPalette colours{
        {"CSSliderBarPit", pit}, {"CSSliderBar", bar},   {"CSSliderBar_Hover", hover}, {"Shadow", shade},
        {"Panel", panel},        {"Panel_Hover", panel}, {"Shadow_Hover", panel},      {"CSSliderBarPit_Hover", panel}};
    // Declared after the images and the palette because it is given pointers to both. Locals are
    // destroyed in reverse order, so the slider goes before them.
    Slider s;
    s.slider->render().setImageSet(&set);
    const nrv::CRealRect total = s.slider->area()->totalRect();
    ASSERT_EQ(nrvtest::message(s.slider->handleViewAreaUpdate(total, s.slider->area()->clipRect())), "");
    s.w.root->colorTable()->setPalette(&colours.palette);

    // Value 0.5: the thumb centre at (100, 10), the thumb over 90 … 109,
    // the shadow over 88 … 111, rows 5 … 14.
    struct Probe {
        double x, y;
    };
    // 91 lies on the normal thumb but outside the dragged one, which covers 92 … 107. 89 is on the
    // shadow alone. The points at 30, 1 and 198 are the pit and its two ends, and row 2 is above
    // the 10-pixel parts.
    const Probe probes[] = {{100, 10}, {91, 10}, {89, 10}, {30, 10}, {1, 6}, {198, 13}, {100, 2}};
    const Rgb none{0, 0, 0};
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<Rgb> want; // one per probe
    };
    // The steps run on one slider and in this order, as each starts from the hover and drag state
    // the last one left.
    const Step steps[] = {
        {"normal", [] {}, {bar, bar, shade, pit, pit, pit, none}},
        {"beside the thumb", [&] { s.mouse("mouse-move", 30, 10); }, {bar, bar, shade, pit, pit, pit, none}},
        {"hover", [&] { s.mouse("mouse-move", 100, 10); }, {hover, hover, shade, pit, pit, pit, none}},
        // Dragging: the narrower thumb image, no shadow.
        {"pressed", [&] { s.mouse("mouse-press", 100, 10); }, {hover, pit, pit, pit, pit, pit, none}},
        {"released", [&] { s.mouse("mouse-release", 100, 10); }, {hover, hover, shade, pit, pit, pit, none}},
        {"left", [&] { s.mouse("mouse-exit", 300, 10); }, {bar, bar, shade, pit, pit, pit, none}},
        {"shadow hidden",
         [&] {
             ASSERT_EQ(nrvtest::message(
                           s.slider->setAttrText(CTextString("ui-style-shadow-hidden"), CTextString("true"), true)),
                       "");
         },
         {bar, bar, pit, pit, pit, pit, none}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // The press and the release are at the same point, so the value and with it the thumb must
        // not move. Otherwise the probes would hit other parts.
        EXPECT_NEAR(s.slider->value(), 0.5, 1e-12);
        const tinttest::Drawn drawn(*s.slider, s.x0, s.y0);
        for (std::size_t i = 0; i < std::size(probes); ++i)
            EXPECT_EQ(drawn.at(s.x0 + probes[i].x, s.y0 + probes[i].y), step.want[i])
                << probes[i].x << "," << probes[i].y;
    }
}
