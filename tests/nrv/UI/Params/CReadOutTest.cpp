// The read-out over the real parameter binding: the element's text with the
// default value for an empty one, typed text committed through the
// parameter's conversion as one edit (trimmed; equal text writes nothing;
// an empty edit writes the default), the plain editable text without a
// parameter, drags and wheel steps through its controller, and the element
// switch.
#include "ControllerFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/Controls/CReadOut.h"
#include "UI/Controls/CUIParamController.h"

#include <gtest/gtest.h>

using controltest::Window;
using nrv::CAttrMap;
using nrv::CReadOut;
using nrv::CTextString;

namespace {

/// Counts the events it is made to listen to.
class EventCount : public nrv::CObject {
public:
    static nrv::CObject* create() { return new EventCount; }
    static void registerClass(nrv::CClassRecord& record)
    {
        nrv::registerObjectClass(record);
        record.addEvent("count", [](nrv::CObject* o) -> nrv::CError* {
            ++static_cast<EventCount*>(o)->count;
            return nullptr;
        });
    }
    // Kept in the object and not in a global, so each ReadOut starts counting from zero.
    int count = 0;
};

struct ReadOut {
    // attrs is taken by value because the constructor appends the tags and the size that every
    // case shares.
    explicit ReadOut(audiotest::Attrs attrs)
    {
        // Registration happens once per process, but its outcome is kept and checked again by each
        // ReadOut built.
        static const std::string refused =
            nrvtest::registerTags({{"test:readout", &CReadOut::create, &CReadOut::registerHandlers},
                                   {"test:event-count", &EventCount::create, &EventCount::registerClass}});
        EXPECT_EQ(refused, "");
        // Normalized values over -12..12, that is (plain + 12) / 24: 14 / 24 stands for 2.
        w.setGains({0.5, 14.0 / 24.0, 15.0 / 24.0}); // 0, 2, 3
        attrs.push_back({"ui-param-tag", "ui:ui-param"});
        attrs.push_back({"ui-param-controller-tag", "test:ui-param-controller"});
        attrs.push_back({"width", "60"});
        attrs.push_back({"height", "20"});
        readout = dynamic_cast<CReadOut*>(w.addView("test:readout", "readout", attrs));
        w.finish();
        EXPECT_EQ(w.t.error, "");
        // Added after finish(), so text changes during the setup are not counted; the cancelled
        // case relies on a count of 0.
        events = dynamic_cast<EventCount*>(w.t.add(w.t.ui.bridge, "test:event-count", "events", {}));
        events->listenObject(readout->getFullName(), CTextString("text-changed"), CTextString("count"));
    }
    std::string title() const { return readout->getAttrText(CTextString("title")).toUtf8(); }
    // Plays the part of the edit box by running the event it would send. Returns the error
    // message, which is empty on success.
    std::string typeIn(const char* text, bool cancelled = false)
    {
        CAttrMap args;
        args.obtain(CTextString("text"))->value.setText(CTextString(text));
        args.obtain(CTextString("is-cancelled"))->value.setInteger(cancelled ? 1 : 0);
        return audiotest::message(readout->runEvent(CTextString("editbox-text-changed"), args));
    }
    // Precision 0 matches the wheelFactorOf(0) that the wheel test expects.
    Window w{audiotest::Attrs{{"mouse-wheel-precision", "0"}}};
    CReadOut* readout = nullptr;
    EventCount* events = nullptr;
};

} // namespace

TEST(ReadOut, ShowsTheElementAndFollowsTheSwitch)
{
    ReadOut r({{"bridge", "gains-bridge"}, {"element", "1"}});
    ASSERT_NE(r.readout, nullptr);
    ASSERT_NE(r.readout->uiParam(), nullptr);
    EXPECT_EQ(r.readout->element(), 1);
    EXPECT_FALSE(r.readout->isDisabled());
    EXPECT_EQ(r.title(), "2.00");
    struct Case {
        std::int32_t element;
        const char* title;
        bool disabled;
    };
    // Setting element 2 twice must be harmless. -1 selects no element, which empties the text and
    // disables the control, and the last case shows that it recovers from that. Element 1 remains
    // selected for the check after the loop.
    const Case cases[] = {
        {2, "3.00", false}, {2, "3.00", false}, {0, "0.00", false}, {-1, "", true}, {1, "2.00", false}};
    for (const Case& c : cases) {
        ASSERT_EQ(audiotest::message(r.readout->setElement(c.element)), "");
        EXPECT_EQ(r.title(), c.title) << c.element;
        EXPECT_EQ(r.readout->isDisabled(), c.disabled) << c.element;
    }
    // The value follows the parameter.
    r.w.setGains({0.5, 0.75, 0.5});
    // 0.75 * 24 - 12 = 6, shown with two decimals.
    EXPECT_EQ(r.title(), "6.00");
}

TEST(ReadOut, TypedTextCommitsThroughTheConversion)
{
    struct Case {
        const char* typed;
        bool cancelled;
        double plain; // element 1 afterwards
        int undoSteps;
        int events;
    };
    // Element 1 starts at 2, shown as "2.00". 99 is limited to the maximum 12 and still makes one
    // undo step. The text-changed event reports the end of the edit, not a write, so it also comes
    // when the typed text equals the shown one; only a cancelled edit sends none.
    const Case cases[] = {
        {"5", false, 5, 1, 1},      {"  -7.5 ", false, -7.5, 1, 1}, {"2.00", false, 2, 0, 1}, // equal: nothing written
        {" 2.00 ", false, 2, 0, 1}, {"", false, -1, 1, 1}, // empty: the default value
        {"99", false, 12, 1, 1},    {"8", true, 2, 0, 0},  // cancelled: nothing at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new window for each case, so each starts again from 2 with an empty event count.
        ReadOut r({{"bridge", "gains-bridge"}, {"element", "1"}, {"default-value", "-1"}});
        const int undo = r.w.t.undoCount();
        ASSERT_EQ(r.typeIn(c.typed, c.cancelled), "");
        // Compared with a tolerance, because 14 / 24 has no exact binary form and the untouched 2
        // may come back slightly off.
        EXPECT_NEAR(r.w.t.audio.value(controltest::kGains, 0, 1), c.plain, 1e-9);
        r.w.t.poll();
        EXPECT_EQ(r.w.t.undoCount(), undo + c.undoSteps);
        EXPECT_EQ(r.events->count, c.events);
        // The title is the parameter's text of what was written.
        CTextString shown;
        // Asks the parameter for its own text, so after typing 99 the title has to show the
        // limited value and not what was typed.
        r.readout->uiParam()->getText(1, shown, -1);
        EXPECT_EQ(r.title(), shown.toUtf8());
    }
}

TEST(ReadOut, TextThatDoesNotParseLeavesAShownValue)
{
    // These inputs include a number too large for a double, a decimal comma and a tab that trims
    // to nothing. The test does not fix the resulting value: it requires only that the edit raises
    // no error, the gain stays within -12..12 and some text is shown.
    for (const char* typed : {"abc", "--", "1e999", "12,5", "\t"}) {
        SCOPED_TRACE(typed);
        ReadOut r({{"bridge", "gains-bridge"}, {"element", "1"}});
        ASSERT_EQ(r.typeIn(typed), "");
        const double v = r.w.t.audio.value(controltest::kGains, 0, 1);
        EXPECT_GE(v, -12.0);
        EXPECT_LE(v, 12.0);
        EXPECT_FALSE(r.title().empty());
    }
}

TEST(ReadOut, WithoutAParameterKeepsWhatIsTyped)
{
    // Without a bridge there is no parameter to convert or store the text, so the title itself
    // keeps it. Only the outer spaces are trimmed; the one inside "My preset" stays.
    ReadOut r({});
    EXPECT_EQ(r.readout->uiParam(), nullptr);
    ASSERT_EQ(r.typeIn("  My preset "), "");
    EXPECT_EQ(r.title(), "My preset");
    EXPECT_EQ(r.events->count, 1);
}

TEST(ReadOut, DragsAndWheelThroughTheController)
{
    const double wheel = nrv::CGlobalSettings::wheelFactorOf(0);
    struct Case {
        const char* dragDisabled;
        double afterDrag;
    };
    // Up by 40 px with a vertical controller at 0.005 a pixel: +0.2.
    const Case cases[] = {{"false", 14.0 / 24.0 + 0.2}, {"true", 14.0 / 24.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragDisabled);
        ReadOut r({{"bridge", "gains-bridge"},
                   {"element", "1"},
                   {"needs-ui-param-controller", "true"},
                   {"is-vertical-controller", "true"},
                   {"is-ui-param-controller-drag-disabled", c.dragDisabled}});
        ASSERT_NE(r.readout->controller(), nullptr);
        CAttrMap at;
        at.obtain(CTextString("x"))->value.setReal(5);
        at.obtain(CTextString("y"))->value.setReal(5);
        // The same x and y go with press, move and release, so the movement comes from the pointer
        // position alone: from 5 to -35 is 40 px up.
        r.w.data->pointAt(5, 5);
        ASSERT_EQ(audiotest::message(r.readout->runEvent(CTextString("mouse-press"), at)), "");
        // The drag's data exists only after a press that started one, so the factor is set here
        // and only if a drag is active. Fixing it at 0.005 makes the result independent of the
        // controller's own sensitivity.
        if (r.readout->controller()->isDragActive())
            r.readout->controller()->dragInfo.item(0).factorY = 0.005;
        r.w.data->pointAt(5, -35);
        ASSERT_EQ(audiotest::message(r.readout->runEvent(CTextString("mouse-move"), at)), "");
        ASSERT_EQ(audiotest::message(r.readout->runEvent(CTextString("mouse-release"), at)), "");
        EXPECT_NEAR(r.w.gain(1), c.afterDrag, 1e-9);
        // Element 0 must stay as it was: the drag may move only the element shown.
        EXPECT_NEAR(r.w.gain(0), 0.5, 1e-12);
        CAttrMap wheelArgs;
        wheelArgs.obtain(CTextString("delta"))->value.setReal(1);
        // The wheel is expected to work in both cases, so disabling drags does not disable it. A
        // delta of 1 adds one wheel factor to the normalized value.
        ASSERT_EQ(audiotest::message(r.readout->runEvent(CTextString("mouse-wheel"), wheelArgs)), "");
        EXPECT_NEAR(r.w.gain(1), c.afterDrag + wheel, 1e-9);
    }
}
