// The A/B switch driven by the events the window dispatches: clicks swap the
// state once each and run "on-ab" on the plug-in control, a cancelled press
// does not; the look of each state on the switch, its copy button and its
// two labels; the labels' shift while pressed; a copy button made after the
// switch styled when it is ready; the errors of a missing plug-in control
// and missing labels.
#include "ViewTreeSupport.h"

#include "NrvTagRegistration.h"
#include "UI/Controls/CButtonAB.h"
#include "UI/Params/CPluginControl.h"

#include <string>

using namespace nrv;
using viewtest::ViewTree;

namespace {

/// A plug-in control that counts its "on-ab" runs.
class CCountingPluginControl : public CPluginControl {
public:
    static CObject* create() { return new CCountingPluginControl; }
    static void registerClass(CClassRecord& record)
    {
        // The base registration is kept, so the object still behaves as a plug-in control and only
        // gains the "on-ab" event.
        CPluginControl::registerClass(record);
        record.addEvent("on-ab", [](CObject* o) {
            ++static_cast<CCountingPluginControl*>(o)->abRuns;
            // The lambda has no written return type, so the cast makes it deduce CError*; a bare
            // nullptr would give std::nullptr_t.
            return static_cast<CError*>(nullptr);
        });
    }
    int abRuns = 0;
};

void registerTestTags()
{
    // Registered once per process; later calls only check the stored result.
    static const std::string refused = nrvtest::registerTags(
        {{"test:plugin-control", &CCountingPluginControl::create, &CCountingPluginControl::registerClass}});
    ASSERT_EQ(refused, "");
}

// The colors written here are already those of state A: "Selection" on a, "ButtonAB" on b.
const char* kLabels = R"(<ui:view name="labels" width="full" height="full"><ui:view name="a" width="50%" height="full"
      color="Selection"/><ui:view name="b" width="50%" height="full" color="ButtonAB"/></ui:view>)";

// The copy button's text goes into one of the two slots, before or after the switch, and the other
// stays empty. An empty control or labels string leaves that part out, which the failure cases
// use. The path "^ab-copy" finds the copy button as a sibling of the switch.
std::string abTree(const std::string& copyFirst, const std::string& copyAfter, const char* labels = kLabels,
                   const char* control = "<test:plugin-control name=\"plugin-control\"/>")
{
    return std::string(control) +
           "<ui:global-settings name=\"global-settings\"/><ui:view name=\"root\" is-root-view=\"true\" width=\"200\" "
           "height=\"100\">" +
           copyFirst +
           "<ui:button-ab name=\"ab\" placement=\"left\" width=\"40\" height=\"20\" "
           "copy-button-path=\"^ab-copy\">" +
           labels + "</ui:button-ab>" + copyAfter + "</ui:view>";
}

const char* kCopy = "<ui:button-base name=\"ab-copy\" placement=\"left\" width=\"40\" height=\"20\"/>";

// The pointers refer to objects in the tree and are valid only as long as the fixture. A failed
// lookup leaves null, so tests check them before use.
struct Fixture {
    ViewTree tree;
    CButtonAB* ab = nullptr;
    CView* copy = nullptr;
    CCountingPluginControl* control = nullptr;
    Fixture(const std::string& name, const std::string& xml) : tree(name, xml)
    {
        registerTestTags();
        // An ASSERT macro returns from its function and cannot be used in a constructor, so this
        // only records the failure.
        EXPECT_TRUE(tree.errors.empty()) << tree.errors[0];
        ab = tree.find<CButtonAB>("ui.root.ab");
        copy = tree.find("ui.root.ab-copy");
        control = tree.find<CCountingPluginControl>("ui.plugin-control");
    }
    // Runs the event on the switch itself and returns the error text, empty on success.
    std::string run(const char* event)
    {
        CAttrMap args;
        return nrvtest::message(ab->runEvent(CTextString(event), args));
    }
    std::string color(const char* label) const
    {
        return tree.find(std::string("ui.root.ab.labels.") + label)->getAttrText(CTextString("color")).toUtf8();
    }
    // Gives the empty text while a label has no shift, which is the expected value after a release
    // or cancel.
    std::string border(const char* label) const
    {
        return tree.find(std::string("ui.root.ab.labels.") + label)->getAttrText(CTextString("outer-border")).toUtf8();
    }
};

TEST(ButtonAB, ClicksSwapTheStateAndItsLookOnAllThreeViews)
{
    // Needed before the first Fixture: its tree member is built before the constructor body runs,
    // and the definition already uses the test tag.
    registerTestTags();
    // The copy button before and after the switch in the definition.
    for (bool copyFirst : {true, false}) {
        SCOPED_TRACE(copyFirst ? "copy button first" : "copy button after");
        Fixture f(copyFirst ? "AbFirst.xml" : "AbAfter.xml", abTree(copyFirst ? kCopy : "", copyFirst ? "" : kCopy));
        ASSERT_NE(f.ab, nullptr);
        ASSERT_NE(f.copy, nullptr);
        ASSERT_NE(f.control, nullptr);
        EXPECT_TRUE(f.ab->isA());
        struct Step {
            const char* event;
            bool isA;
            int abRuns;
            const char* border; // of both labels after the event
        };
        // The steps build on each other and abRuns is a running total. The first release goes from
        // A to B with count 1, the cancelled press keeps both, and the last release returns to A
        // with count 2. A press alone only sets the border.
        const Step steps[] = {
            {"mouse-press", true, 0, "LT1 BR-1"},
            {"mouse-release", false, 1, ""},
            {"mouse-press", false, 1, "LT1 BR-1"},
            // A cancelled press swaps nothing.
            {"mouse-cancel", false, 1, ""},
            {"mouse-press", false, 1, "LT1 BR-1"},
            {"mouse-release", true, 2, ""},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.event);
            ASSERT_EQ(f.run(s.event), "");
            EXPECT_EQ(f.ab->isA(), s.isA);
            EXPECT_EQ(f.control->abRuns, s.abRuns);
            EXPECT_EQ(f.border("a"), s.border);
            EXPECT_EQ(f.border("b"), s.border);
            // The state "b-state" must be the exact opposite of isA, on the switch and on its copy
            // alike.
            EXPECT_EQ(f.ab->isStateActive(CTextString("b-state")), !s.isA);
            EXPECT_EQ(f.copy->isStateActive(CTextString("b-state")), !s.isA);
            // The active side has "Selection". In A that is label a, in B it is label b, and the
            // other label has "ButtonAB".
            EXPECT_EQ(f.color("a"), s.isA ? "Selection" : "ButtonAB");
            EXPECT_EQ(f.color("b"), s.isA ? "ButtonAB" : "Selection");
        }
        // "copy-button-ready" shows the state again without changing it.
        ASSERT_EQ(f.copy->unsetStates(CTextString("b-state"), false), nullptr);
        // The table ended in A, so this click leads to B and makes the third "on-ab" run.
        ASSERT_EQ(f.run("mouse-press"), "");
        ASSERT_EQ(f.run("mouse-release"), "");
        // Taking the state from the copy alone puts it out of step with the switch, which stays in
        // B, so the event below has something to restore.
        ASSERT_EQ(f.copy->unsetStates(CTextString("b-state"), false), nullptr);
        ASSERT_EQ(f.run("copy-button-ready"), "");
        EXPECT_FALSE(f.ab->isA());
        EXPECT_TRUE(f.copy->isStateActive(CTextString("b-state")));
        // Two runs from the table and one from the click; showing the state again added none.
        EXPECT_EQ(f.control->abRuns, 3);
    }
}

TEST(ButtonAB, AMissingPluginControlOrLabelFailsTheDefinition)
{
    registerTestTags();
    struct Case {
        const char* what;
        const char* labels;
        const char* control;
        const char* message;
    };
    // Each case breaks one part and keeps the rest valid, so the text in the last column points at
    // that part. An object with the right name but another class must give the same path as a
    // missing one.
    const Case cases[] = {
        {"no plug-in control", kLabels, "", "ui.plugin-control"},
        {"a plug-in control of another class", kLabels, "<core:object name=\"plugin-control\"/>", "ui.plugin-control"},
        {"no labels", "", "<test:plugin-control name=\"plugin-control\"/>", ".labels"},
        {"no label b", "<ui:view name=\"labels\"><ui:view name=\"a\"/></ui:view>",
         "<test:plugin-control name=\"plugin-control\"/>", ".labels.b"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ViewTree tree("AbBad" + std::to_string(n++) + ".xml", abTree(kCopy, "", c.labels, c.control));
        // The errors are joined because the expected text may be in any of them.
        std::string all;
        for (const std::string& e : tree.errors)
            all += e + "\n";
        EXPECT_NE(all.find(c.message), std::string::npos) << all;
        // The switch's own source path must appear too, so errors raised only elsewhere do not
        // pass.
        EXPECT_NE(all.find("libnrv/Sources/UI/Controls/CButtonAB"), std::string::npos) << all;
    }
}

} // namespace
