// View states: when a view keeps a state record, the active names, the
// order in which states combine, the colour-state rules, the registration
// refusals of state objects, and the morphs and "state-ready" on a window
// clock the test drives through the window's "render" event.
#include "ViewTreeSupport.h"

#include "NrvTagRegistration.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CViewState.h"
#include "UI/Views/CViewStateData.h"

#include <cmath>
#include <numbers>

using namespace nrv;
using viewtest::ViewTree;

namespace {

// Counts its "ping" events ("state-ready" commands ping it).
class CCounter : public CObject {
public:
    // Handed to registerTags together with registerClass, so each test:counter tag in a tree's XML
    // becomes one of these.
    static CObject* create() { return new CCounter; }
    static void registerClass(CClassRecord& record)
    {
        registerObjectClass(record);
        // The cast holds because the handler is put on the record of this class alone. Returning
        // nullptr reports no error, so a ping never adds an entry to the result of the event that
        // caused it.
        record.addArgEvent("ping", [](CObject* o, CAttrMap&) -> CError* {
            ++static_cast<CCounter*>(o)->pings;
            return nullptr;
        });
    }
    // Nothing here sets it back to zero. Loading a tree may already ping it, so tests compare with
    // a count read after loading.
    int pings = 0;
};

void registerCounter()
{
    // A function-local static, so the tags are registered on the first call alone and a refusal
    // text would be kept for later calls.
    static const std::string refused =
        nrvtest::registerTags({{"test:counter", &CCounter::create, &CCounter::registerClass}});
    ASSERT_EQ(refused, "");
}

/// Every tree of these tests has a counter and a window.
struct Registered {
    // An ASSERT inside registerCounter returns from that helper only, so the window is registered
    // even when the counter was refused.
    Registered()
    {
        registerCounter();
        viewtest::registerTestWindow();
    }
};

/// A window object ("ui.win") beside the views; the root view names it.
std::string windowTree(const std::string& views)
{
    // Runs before the XML text is returned, and so before any ViewTree can parse the two test
    // tags. Tests that build their tree without this helper must not use those tags.
    static Registered once;
    return R"(<test:window name="win"/><test:counter name="ready"/>
      <ui:view name="root" is-root-view="true" window="ui.win">)" +
           views + "</ui:view>";
}

/// One frame: the window clock moves to the time, then "render".
void frame(const ViewTree& tree, double time)
{
    // The clock has to move before the event is sent, since the morphs take their time from it
    // while "render" is handled.
    tree.clock()->now = time;
    // The window's listeners get "render" on the thread that owns the tree.
    tree.root->becomeThreadOwner(nullptr);
    // A failure here leaves this helper but not the calling test, which then goes on with a frame
    // that reported an error.
    ASSERT_EQ(nrvtest::message(tree.find<CObject>("ui.win")->notify(CTextString("render"))), "");
}

// The false asks for a change that runs its duration. Tests of immediate changes call setStates
// with true themselves. The result is the error text, empty on success.
std::string setStates(CView* view, const char* names)
{
    return nrvtest::message(view->setStates(CTextString(names), false));
}

// Works only on trees made by windowTree, which puts the counter "ready" beside the root view.
int readyCount(const ViewTree& tree)
{
    return tree.find<CCounter>("ui.ready")->pings;
}

// Placed inside a view, it turns each "state-ready" of that view into one ping of the counter,
// which makes the event countable.
constexpr const char* kReadyCommand =
    R"(<ui:view-command on-event="state-ready" run-event="ping" run-event-target="ui.ready"/>)";

} // namespace

TEST(ViewState, RecordOnlyWhenTheViewAsksForOne)
{
    // Four siblings of "plain" each ask for the record in a different way: a colour state, an
    // image set range, the plain flag, and a state object as child.
    ViewTree tree("StateRecord.xml", R"(<ui:view name="root" is-root-view="true">
      <ui:view name="plain"/>
      <ui:view name="colored" color-state="knob"/>
      <ui:view name="ranged" image-set-range="Off"/>
      <ui:view name="flagged" has-view-states="true"/>
      <ui:view name="stated"><ui:view-state state-name="on" state-attrs="title" title="On"/></ui:view>
    </ui:view>)");
    // The streamed errors[0] is evaluated only when the assertion fails, so an empty list is never
    // indexed. The other tests rely on this too.
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* plain = tree.find("ui.root.plain");
    EXPECT_EQ(plain->stateData(), nullptr);
    CAttrMap args;
    args.obtain(CTextString("state"))->value.setText(CTextString("hover"));
    // The event takes the state name from the "state" argument. It must succeed even on a view
    // that has no record to keep the name in.
    ASSERT_EQ(nrvtest::message(plain->runEvent(CTextString("set-state"), args)), "");
    EXPECT_EQ(plain->stateData(), nullptr); // ignored, no record made

    struct Case {
        const char* path;
        const char* colorState;
        const char* imageRange;
    };
    for (const Case& c : {Case{"ui.root.colored", "knob", ""}, Case{"ui.root.ranged", "", "Off"},
                          Case{"ui.root.flagged", "", ""}, Case{"ui.root.stated", "", ""}}) {
        CView* v = tree.find(c.path);
        ASSERT_NE(v->stateData(), nullptr) << c.path;
        const CViewStateData& d = *v->stateData();
        // All four visual records start equal to the view's own look, so a first morph has a valid
        // start and no stale request is waiting.
        for (const CViewVisualState* visual : {&d.baseVisual, &d.fromVisual, &d.toVisual, &d.nextVisual}) {
            EXPECT_EQ(visual->colorState.toUtf8(), c.colorState) << c.path;
            EXPECT_EQ(visual->imageSetRange.toUtf8(), c.imageRange) << c.path;
        }
        ASSERT_EQ(nrvtest::message(v->runEvent(CTextString("set-state"), args)), "");
        EXPECT_TRUE(v->isStateActive(CTextString("hover"))) << c.path;
    }
    // The colour table starts on the row of the view's colour state.
    CViewColorTable* colors = tree.find("ui.root.colored")->colorTable();
    EXPECT_EQ(colors->rowName(std::uint32_t(colors->selectedRow())).toUtf8(), "knob");
    // Row 0 is what a view without a colour state selects, so a lookup that failed for "knob"
    // could not be told from this by number; hence the check by row name above.
    EXPECT_EQ(plain->colorTable()->selectedRow(), 0);
}

TEST(ViewState, NamesSplitAtBlanksAndToggleTakesTheWholeText)
{
    ViewTree tree("StateNames.xml",
                  R"(<ui:view name="root" is-root-view="true"><ui:view name="v" has-view-states="true"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // Two blanks on purpose: cutting at every single blank would give three pieces, the middle one
    // empty.
    ASSERT_EQ(setStates(v, "a  b"), "");
    EXPECT_TRUE(v->isStateActive(CTextString("a")));
    EXPECT_TRUE(v->isStateActive(CTextString("b")));
    EXPECT_EQ(v->stateData()->activeStates.size(), 2u); // no empty name
    // "a b" as one name is never active: each toggle sets both.
    ASSERT_EQ(nrvtest::message(v->unsetStates(CTextString("a b"), false)), "");
    // The second round is the telling one. Both names are active by then, so a toggle that worked
    // name by name would clear them.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(nrvtest::message(v->toggleState(CTextString("a b"), false)), "");
        EXPECT_TRUE(v->isStateActive(CTextString("a")) && v->isStateActive(CTextString("b"))) << round;
    }
    // A text without blanks is a real name, so it does toggle: a goes off while b stays on for the
    // next step.
    ASSERT_EQ(nrvtest::message(v->toggleState(CTextString("a"), false)), "");
    EXPECT_FALSE(v->isStateActive(CTextString("a")));
    // A name that is not active is passed over without an error, and the names after it are still
    // removed.
    ASSERT_EQ(nrvtest::message(v->unsetStates(CTextString("not-set b"), false)), "");
    EXPECT_TRUE(v->stateData()->activeStates.empty());
}

// Sets the names against their alphabetical order and reads the title and the opacity morph after
// each change. No frame is run, so the morph's end points stay readable.
TEST(ViewState, StatesCombineInAscendingNameOrder)
{
    ViewTree tree("StateOrder.xml", windowTree(R"(<ui:view name="v" title="Own" opacity="1">
        <ui:view-state state-name="a" state-attrs="title opacity" title="A" opacity="0.5" duration="0.1"/>
        <ui:view-state state-name="b" state-attrs="title" title="B" duration="0.4"/>
      </ui:view>)"));
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // Set in the order b, a: applied a then b, so b wins the title and
    // decides the duration of a's opacity morph.
    ASSERT_EQ(setStates(v, "b"), "");
    ASSERT_EQ(setStates(v, "a"), "");
    EXPECT_EQ(v->getAttrText(CTextString("title")).toUtf8(), "B");
    const CViewAttrMorph& opacity = v->stateData()->opacityMorph;
    // Falling opacity shows its end value at once, but the morph itself stays open until a frame
    // passes its end time.
    EXPECT_FALSE(opacity.isDone);
    EXPECT_DOUBLE_EQ(opacity.endTime - opacity.startTime, 0.4);
    EXPECT_DOUBLE_EQ(opacity.endValue, 0.5);
    // Only a: a decides.
    ASSERT_EQ(nrvtest::message(v->unsetStates(CTextString("b"), false)), "");
    EXPECT_EQ(v->getAttrText(CTextString("title")).toUtf8(), "A");
    // The length is set anew although the target is still 0.5: with b gone it drops from 0.4 to
    // a's own 0.1.
    EXPECT_DOUBLE_EQ(v->stateData()->opacityMorph.endTime - v->stateData()->opacityMorph.startTime, 0.1);
    // None: the view's own values come back (recorded when a registered).
    ASSERT_EQ(nrvtest::message(v->unsetStates(CTextString("a"), false)), "");
    EXPECT_EQ(v->getAttrText(CTextString("title")).toUtf8(), "Own");
    EXPECT_DOUBLE_EQ(v->stateData()->opacityMorph.endValue, 1.0);
}

TEST(ViewState, ColorStatesExtendOrReplaceTheBase)
{
    ViewTree tree("StateColors.xml", windowTree(R"(<ui:view name="v" color-state="knob">
        <ui:view-state state-name="hover" state-attrs="color-state" color-state="-lit"/>
        <ui:view-state state-name="pressed" state-attrs="color-state" color-state="/down"/>
        <ui:view-state state-name="zz" state-attrs="color-state image-set-range" color-state="-x"
            image-set-range="Z"/>
      </ui:view>)"));
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    struct Case {
        const char* states;
        const char* colorState;
        const char* imageRange;
        const char* names;
    };
    // A leading "-" appends to what has been combined so far and a leading "/" replaces it,
    // without the slash. For "zz pressed" the order is pressed, then zz: knob becomes down, then
    // down-x. The image range comes from zz alone, so the other rows keep the view's empty one.
    const Case cases[] = {
        {"", "knob", "", ""},
        {"hover", "knob-lit", "", "hover"},
        {"pressed", "down", "", "pressed"},
        {"pressed hover", "down", "", "hover pressed"}, // hover first, then replaced
        {"zz pressed", "down-x", "Z", "pressed zz"},
        {"zz", "knob-x", "Z", "zz"},
    };
    // One view serves all rows, so the clock runs on across them and never steps back into an
    // earlier morph.
    double now = 1.0;
    for (const Case& c : cases) {
        // Clearing every name first makes each row start from the view's base, whatever the row
        // before it set.
        ASSERT_EQ(nrvtest::message(v->unsetStates(CTextString("hover pressed zz"), true)), "");
        ASSERT_EQ(nrvtest::message(v->setStates(CTextString(c.states), true)), "");
        // Immediate: the morph ends within two frames.
        frame(tree, now += 1);
        // The first frame hands the new look over; the second is there to end the morph, so that
        // the flag below is down.
        frame(tree, now += 1);
        const CViewStateData& d = *v->stateData();
        EXPECT_FALSE(d.isVisualMorphing) << c.states;
        // At rest the current look is in fromVisual, because the hand-over moves the reached
        // target there.
        EXPECT_EQ(d.fromVisual.colorState.toUtf8(), c.colorState) << c.states;
        EXPECT_EQ(d.fromVisual.imageSetRange.toUtf8(), c.imageRange) << c.states;
        // The names are joined in ascending order with single blanks, not in the order they were
        // given: "pressed hover" reads back as "hover pressed".
        EXPECT_EQ(d.fromVisual.stateNames.toUtf8(), c.names) << c.states;
    }
}

TEST(ViewState, StateObjectRefusals)
{
    struct Case {
        const char* xml;
        const char* message;
    };
    // Each row breaks one rule and keeps those checked before it. The last two name the state
    // object "st" because their messages end with its full path.
    const Case cases[] = {
        {R"(<core:object name="o"><ui:view-state state-name="s" state-attrs="title"/></core:object>)",
         "Parent object is not a view."},
        {R"(<ui:view name="v" is-root-view="true"><ui:view-state state-attrs="title"/></ui:view>)",
         "State name is empty."},
        {R"(<ui:view name="v" is-root-view="true"><ui:view-state name="st" state-name="s"/></ui:view>)",
         "The state-attrs attribute is empty in ui.v.st"},
        {R"(<ui:view name="v" is-root-view="true"><ui:view-state name="st" state-name="s"
             state-attrs="title duration"/></ui:view>)",
         "Reserved attribute name specified in state-attrs in ui.v.st"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives each tree a file name of its own, from StateRefusal0.xml up to
        // StateRefusal3.xml.
        ViewTree tree("StateRefusal" + std::to_string(n++) + ".xml", c.xml);
        ASSERT_FALSE(tree.errors.empty()) << c.message;
        EXPECT_EQ(tree.errors[0], c.message);
    }
}

// Brings the reserved name in after loading, when the object is already registered, and then
// registers it again by hand.
TEST(ViewState, ReservedNameKeepsTheObjectButFailsEveryApply)
{
    ViewTree tree("StateReserved.xml", windowTree(R"(<ui:view name="v" title="Own">
        <ui:view-state name="st" state-name="s" state-attrs="title" title="S"/></ui:view>)"));
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    auto* state = tree.find<CViewState>("ui.root.v.st");
    // Setting the attribute reports nothing; the list is judged at registration and at each apply.
    // "label" is allowed and stands first, so the test can see whether a list is taken in part.
    ASSERT_EQ(nrvtest::message(state->setAttrText(CTextString("state-attrs"), CTextString("label state-name"), true)),
              "");
    const auto entries = nrvtest::entries(v->registerViewState(CTextString("s"), state));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0], "Reserved attribute name specified in state-attrs in ui.root.v.st");
    EXPECT_NE(v->stateData()->stateObjects.find(CTextString("s")), nullptr);
    // "label" comes before the reserved name and is still not recorded, so the whole list is
    // refused before any base value is stored.
    EXPECT_EQ(v->stateData()->baseAttrs.find(CTextString("label")), nullptr); // not extended
    // The name is already active in the second round, yet the apply runs again and must report the
    // same error rather than skip it.
    for (int round = 0; round < 2; ++round) {
        const auto again = nrvtest::entries(v->setStates(CTextString("s"), false));
        ASSERT_FALSE(again.empty());
        EXPECT_EQ(again[0], entries[0]);
        EXPECT_EQ(v->getAttrText(CTextString("title")).toUtf8(), "Own"); // nothing applied
    }
    // Unregistered, the name stays active and applies as a plain name.
    v->unregisterViewState(CTextString("s"));
    EXPECT_EQ(setStates(v, "s"), "");
    EXPECT_TRUE(v->isStateActive(CTextString("s")));
}

// Puts a loaded view back to an earlier stage by hand, sets a state there, then raises the stage
// and applies.
TEST(ViewState, StatesSetBeforeTheChildrenAreReadyWaitForThem)
{
    ViewTree tree("StateEarly.xml", windowTree(R"(<ui:view name="v" title="Own">
        <ui:view-state state-name="on" state-attrs="title" title="On"/></ui:view>)"));
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // Below the children-ready stage the names are only recorded.
    v->setInitStage(2);
    ASSERT_EQ(setStates(v, "on"), "");
    EXPECT_TRUE(v->isStateActive(CTextString("on")));
    EXPECT_EQ(v->getAttrText(CTextString("title")).toUtf8(), "Own");
    v->setInitStage(3);
    // applyStates takes no names: it works from the active names recorded earlier, which is why
    // "on" must survive the early call.
    ASSERT_EQ(nrvtest::message(v->applyStates(false)), "");
    EXPECT_EQ(v->getAttrText(CTextString("title")).toUtf8(), "On");
}

TEST(ViewState, OpacityMorphsRiseOnTheCurveAndFallAtOnce)
{
    ViewTree tree("StateOpacity.xml", windowTree(std::string(R"(<ui:view name="v" opacity="1" duration="0.3">
        <ui:view-state state-name="dim" state-attrs="opacity" opacity="0.2" duration="0.3"/>)") +
                                                 kReadyCommand + "</ui:view>"));
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // Loading may already have sent "state-ready", so the checks below count from this value.
    const int readyAtStart = readyCount(tree);
    // Set before the state change, because the morph takes its start from the clock: it runs from
    // 10.0 to 10.3.
    tree.clock()->now = 10.0;
    // Falling: at its end value from the first step.
    ASSERT_EQ(setStates(v, "dim"), "");
    EXPECT_DOUBLE_EQ(v->opacity(), 0.2);
    frame(tree, 10.3); // the end time itself has not passed
    EXPECT_EQ(readyCount(tree), readyAtStart);
    frame(tree, 10.31);
    EXPECT_EQ(readyCount(tree), readyAtStart + 1);
    frame(tree, 10.5); // no longer listening
    EXPECT_EQ(readyCount(tree), readyAtStart + 1);

    // Rising (the view's own duration): 0.2 + 0.8 × (1 − cos(π·f)) / 2 at
    // the fraction f of 0.3 s.
    tree.clock()->now = 20.0;
    ASSERT_EQ(nrvtest::message(v->unsetStates(CTextString("dim"), false)), "");
    // A rising morph begins at the value now shown, 0.2, unlike the falling one, which jumped to
    // its end.
    EXPECT_DOUBLE_EQ(v->opacity(), 0.2);
    // Expected values: 0.3172 at a quarter, 0.6 at half, 0.8828 at three quarters and 1.0 at the
    // end. The morph's own value keeps full precision, so it gets the tighter tolerance.
    for (double f : {0.25, 0.5, 0.75, 1.0}) {
        frame(tree, 20.0 + 0.3 * f);
        const double expected = 0.2 + 0.8 * (1 - std::cos(std::numbers::pi * f)) / 2;
        EXPECT_NEAR(v->stateData()->opacityMorph.value, expected, 1e-12) << f;
        EXPECT_NEAR(v->opacity(), expected, 1e-4) << f; // the handler keeps four decimals
    }
    // The last frame of the loop fell on the end time 20.3. The value has arrived, but the event
    // waits for a frame after that time.
    EXPECT_EQ(readyCount(tree), readyAtStart + 1);
    frame(tree, 20.4);
    EXPECT_DOUBLE_EQ(v->opacity(), 1.0);
    EXPECT_EQ(readyCount(tree), readyAtStart + 2);
}

TEST(ViewState, WidthMorphsKeepTheirForm)
{
    ViewTree tree("StateWidth.xml", windowTree(R"(<ui:view name="v" width="40%" height="100">
        <ui:view-state state-name="wide" state-attrs="width" width="60%" duration="1"/>
        <ui:view-state state-name="short" state-attrs="height" height="60%" duration="1"/>
      </ui:view>)"));
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // From 0 with a duration of 1, each frame time is also the fraction of the morph that has
    // passed.
    tree.clock()->now = 0.0;
    ASSERT_EQ(setStates(v, "wide"), "");
    EXPECT_EQ(v->getAttrText(CTextString("width")).toUtf8(), "40.0000%");
    frame(tree, 0.25); // 40 + 20 × (1 − cos(π/4)) / 2 = 42.92893…
    EXPECT_EQ(v->getAttrText(CTextString("width")).toUtf8(), "42.9289%");
    frame(tree, 0.5); // halfway: 40 + 20 × 0.5
    EXPECT_EQ(v->getAttrText(CTextString("width")).toUtf8(), "50.0000%");
    // Pixels to a percentage: no curve, the target at once.
    ASSERT_EQ(setStates(v, "short"), "");
    EXPECT_EQ(v->getAttrText(CTextString("height")).toUtf8(), "60.0000%");
    // Height is judged by its own morph record: it is done although the width was only halfway at
    // the last frame.
    EXPECT_TRUE(v->stateData()->heightMorph.isDone);
}

// No frame is run in this test, so the ping counted at the end must have come from inside the
// setStates call.
TEST(ViewState, AFormSwitchWithNothingElseRunningIsReadyAtOnce)
{
    ViewTree tree("StateFormReady.xml", windowTree(std::string(R"(<ui:view name="v" height="100">
        <ui:view-state state-name="short" state-attrs="height" height="60%" duration="1"/>)") +
                                                   kReadyCommand + "</ui:view>"));
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    const int readyAtStart = readyCount(tree);
    tree.clock()->now = 0.0;
    ASSERT_EQ(setStates(v, "short"), "");
    EXPECT_EQ(v->getAttrText(CTextString("height")).toUtf8(), "60.0000%");
    EXPECT_FALSE(v->stateData()->isAttrMorphing);
    EXPECT_EQ(readyCount(tree), readyAtStart + 1);
}

// The state asks for 5 seconds twice, once for attributes and once for the look. Both must give
// way to the immediate flag, as two frames within 2 milliseconds end everything.
TEST(ViewState, ImmediateChangesEndAtTheNextFrame)
{
    ViewTree tree("StateImmediate.xml", windowTree(std::string(R"(<ui:view name="v" color-state="c" opacity="1">
        <ui:view-state state-name="on" state-attrs="color-state opacity" color-state="-on" opacity="0.5"
            duration="5" morph-duration="5"/>)") + kReadyCommand +
                                                   "</ui:view>"));
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    const int readyAtStart = readyCount(tree);
    tree.clock()->now = 1.0;
    ASSERT_EQ(nrvtest::message(v->setStates(CTextString("on"), true)), "");
    frame(tree, 1.001); // the visual morph hands over, the opacity is done
    EXPECT_EQ(v->stateData()->fromVisual.colorState.toUtf8(), "c-on");
    frame(tree, 1.002);
    EXPECT_FALSE(v->stateData()->isVisualMorphing);
    EXPECT_FALSE(v->stateData()->isAttrMorphing);
    // The look and the opacity both changed, yet one "state-ready" covers them, sent once neither
    // is running.
    EXPECT_EQ(readyCount(tree), readyAtStart + 1);
}

TEST(ViewState, AVisualRequestDuringAMorphWaitsForTheHandOver)
{
    ViewTree tree("StateHandOver.xml", windowTree(R"(<ui:view name="v" color-state="c">
        <ui:view-state state-name="a" state-attrs="color-state" color-state="-a" morph-duration="1"/>
        <ui:view-state state-name="b" state-attrs="color-state" color-state="-b" morph-duration="2"/>
      </ui:view>)"));
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // Held through the whole test, so it relies on the view keeping the same record while its
    // states change.
    const CViewStateData& d = *v->stateData();
    tree.clock()->now = 0.0;
    ASSERT_EQ(setStates(v, "a"), "");
    EXPECT_EQ(d.toVisual.colorState.toUtf8(), "c-a");
    frame(tree, 0.5);
    EXPECT_NEAR(d.morphProgress, 0.5, 1e-12);
    // These two calls make two requests during a's morph, first back to "c" and then to "c-b". The
    // waiting slot holds one look, so the later request replaces the earlier.
    ASSERT_EQ(nrvtest::message(v->unsetStates(CTextString("a"), false)), "");
    ASSERT_EQ(setStates(v, "b"), "");
    // The running morph keeps its target; the latest request waits.
    EXPECT_EQ(d.toVisual.colorState.toUtf8(), "c-a");
    EXPECT_EQ(d.nextVisual.colorState.toUtf8(), "c-b");
    // The time fraction is 0.9, so the progress must be eased to pass 0.95. On the cosine curve it
    // is (1 − cos(0.9π)) / 2 = 0.9755. The hand-over therefore comes before a's full second is
    // over.
    frame(tree, 0.9); // progress above 0.95: hand-over, b's own duration
    EXPECT_EQ(d.fromVisual.colorState.toUtf8(), "c-a");
    EXPECT_EQ(d.toVisual.colorState.toUtf8(), "c-b");
    // b's morph starts at the hand-over and not at the request: from 0.9 to 2.9.
    EXPECT_DOUBLE_EQ(d.morphEndTime - d.morphStartTime, 2.0);
    frame(tree, 1.9); // half of b's morph
    EXPECT_NEAR(d.morphProgress, 0.5, 1e-12);
    frame(tree, 2.9);
    // One frame more than the end time, for the same reason as with immediate changes: the look is
    // handed over first and the morph closed after.
    frame(tree, 3.0);
    EXPECT_FALSE(d.isVisualMorphing);
    EXPECT_EQ(d.fromVisual.colorState.toUtf8(), "c-b");
}

// Commands conditioned on "hover" leave a mark on the view when they run, which shows whether the
// state was set at that moment.
TEST(ViewState, HoverIsSetAfterTheEnterCommandsAndClearedAfterTheExitCommands)
{
    ViewTree tree("StateHover.xml", R"(<ui:view name="root" is-root-view="true">
      <ui:view name="v" has-view-states="true">
        <ui:view-command on-event="mouse-enter" condition-state-set="hover" set-attr="saw-hover-on-enter"
            set-attr-value="1"/>
        <ui:view-command on-event="mouse-enter" set-state="lit" state-target="ui.root.v"/>
        <ui:view-command on-event="mouse-exit" condition-state-set="hover" set-attr="saw-hover-on-exit"
            set-attr-value="1"/>
      </ui:view>
      <ui:view name="plain"/>
      <ui:view-state name="st" state-name="x" state-attrs="title"/>
    </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    ASSERT_EQ(nrvtest::message(v->runEvent(CTextString("mouse-enter"))), "");
    // The mark was never written, so it reads 0. That "lit" is set shows that the enter commands
    // did run and that the condition alone held this one back.
    EXPECT_EQ(v->getAttrInt(CTextString("saw-hover-on-enter")), 0);
    EXPECT_TRUE(v->isStateActive(CTextString("lit")));
    EXPECT_TRUE(v->isStateActive(CTextString("hover")));
    ASSERT_EQ(nrvtest::message(v->runEvent(CTextString("mouse-exit"))), "");
    // The mark is 1, so hover was still active while the exit commands ran, and it is gone once
    // the event returns.
    EXPECT_EQ(v->getAttrInt(CTextString("saw-hover-on-exit")), 1);
    EXPECT_FALSE(v->isStateActive(CTextString("hover")));

    // A view without state record: entering changes nothing.
    CView* plain = tree.find("ui.root.plain");
    ASSERT_EQ(nrvtest::message(plain->runEvent(CTextString("mouse-enter"))), "");
    EXPECT_EQ(plain->stateData(), nullptr);
    // A state object answers no view event: it registers none of its own.
    CAttrMap args;
    // A view without a record accepts "set-state" and ignores it; the state object does not know
    // the event at all and returns an error.
    EXPECT_EQ(nrvtest::message(tree.find<CObject>("ui.root.st")->runEvent(CTextString("set-state"), args)),
              "Unknown event 'set-state'.");
}

TEST(ViewState, AStateReadyThatSettlesAtOnceEndsAtTheDepthLimit)
{
    ViewTree tree("StateReadyLoop.xml", windowTree(R"(<ui:view name="v" color-state="c">
        <ui:view-state state-name="x" state-attrs="color-state" color-state="-x"/>
        <ui:view-command on-event="state-ready" set-state="x" state-target="ui.root.v"/></ui:view>)"));
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    // The first "state-ready" set x, whose morph waits for a frame; at that
    // frame every "state-ready" sets x again, which settles at once.
    ASSERT_TRUE(v->isStateActive(CTextString("x")));
    tree.clock()->now = 1.0;
    // The steps of frame() are written out here because that helper asserts an empty result, and
    // this "render" has to return errors.
    tree.root->becomeThreadOwner(nullptr);
    const auto entries = nrvtest::entries(tree.find<CObject>("ui.win")->notify(CTextString("render")));
    ASSERT_FALSE(entries.empty());
    // The limit is read from the class, so the test follows a change of the constant. Only the
    // first entry is compared, as the nested runs may add more.
    EXPECT_EQ(entries[0], "state-ready ran inside itself more than " +
                              std::to_string(CViewBaseState::kMaxStateReadyDepth) + " times.");
    // The depth is given back: the view keeps working.
    EXPECT_EQ(setStates(v, "y"), "");
    EXPECT_TRUE(v->isStateActive(CTextString("y")));
}
