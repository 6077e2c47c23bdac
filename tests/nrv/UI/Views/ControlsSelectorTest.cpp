// The selectors of the settings window: the button row built from a title
// list or a count (titles cut at the separator, keys kept over rebuilds,
// the active button), the frame-rate selector's value matching and stored
// clicks, and the scale selector's percent titles, stored texts and list
// entries.
#include "ViewTreeSupport.h"

#include "Core/CAppData.h"
#include "Core/CSharedAttribute.h"
#include "UI/Controls/CSelectorFPS.h"
#include "UI/Controls/CSelectorScale.h"
#include "UI/Params/CValueList.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;

namespace {

// These are the four tags that fpsTree names in its button-tag, run-event-params-tag,
// param-data-tag and view-command-tag attributes; a name changed here has to change there too.
constexpr const char* kTemplates = R"(<template name="ui:button" type="ui:button-base"/>
    <template name="ui:run-event-params" type="core:object" popup-tag=""/>
    <template name="ui:param" type="ui:param-data"/>
    <template name="ui:view-command" type="ui:view-command"/>)";

// Titles go into the XML as they are, without escaping, so they must not contain quotes,
// ampersands or angle brackets.
std::string paragraphs(const std::vector<std::string>& items)
{
    std::string xml;
    for (const std::string& s : items)
        xml += "<ui:textview-p><content value=\"" + s + "\"/></ui:textview-p>";
    return xml;
}

// The attributes are pasted into the selector's opening tag. Without titles the value list is left
// out altogether, so such a tree has to set button-count instead of pointing button-title-list at
// ".fps-values".
std::string fpsTree(const std::string& attrs, const std::vector<std::string>& titles)
{
    return std::string(kTemplates) +
           R"(<core:shared-attribute name="fps" attribute="frames-per-second" storage-type="local"
                 data-name="selector-test-fps-)" +
           std::to_string(::getpid()) + R"(" def-value="40"/>
        <ui:view name="root" is-root-view="true" width="400" height="100">
          <ui:selector-fps name="sel" button-tag="ui:button" button-width="compact"
              run-event-params-tag="ui:run-event-params" param-data-tag="ui:param"
              view-command-tag="ui:view-command" shared-attribute="ui.fps" )" +
           attrs + ">" +
           (titles.empty() ? std::string()
                           : "<ui:value-list-manual name=\"fps-values\" is-add-manual-items=\"true\">" +
                                 paragraphs(titles) + "</ui:value-list-manual>") +
           "</ui:selector-fps></ui:view>";
}

/// "title/real-title/is-active" of every button.
std::vector<std::string> buttonsOf(const CSelector* s)
{
    std::vector<std::string> out;
    // Each entry begins with the button's short name and a colon, as in "button0:?/?/0", so the
    // comparison also fixes the names by which buttons are found in the tree.
    for (CObject* b : s->buttons())
        out.push_back(b->getShortName().toUtf8() + ":" + b->getAttrText(CTextString("title")).toUtf8() + "/" +
                      b->getAttrText(CTextString("real-title")).toUtf8() + "/" +
                      b->getAttrText(CTextString("is-active")).toUtf8());
    return out;
}

/// The per-user store the shared attributes write (the test program's
/// private one); items are named per process, so every run starts empty.
struct LocalStore {
    // An item that was never written gives "(none)", while a stored empty text gives "", because
    // its count bytes are still there.
    std::string stored(const char* item) const
    {
        nrv::CByteArray bytes;
        appDataLocal().readData(CTextString(name(item).c_str()), bytes, blockId("dstr"), true);
        if (bytes.empty())
            return "(none)";
        // One stream string: a 32-bit byte count, then the bytes.
        return std::string(reinterpret_cast<const char*>(bytes.data()) + 4, bytes.size() - 4);
    }
    // Must produce the same text as the data-name in the trees: "selector-test-fps" in process
    // 1234 becomes "selector-test-fps-1234". If the two drift apart, stored() reads another item
    // and reports "(none)".
    static std::string name(const char* item) { return std::string(item) + "-" + std::to_string(::getpid()); }
};

// Shared by the tests below, so each tree built in this process gets a file name of its own.
int treeCount = 0;
std::string nextName()
{
    return "Selector" + std::to_string(treeCount++) + ".xml";
}

} // namespace

TEST(Selector, TitlesAreCutBeforeTheLastSeparator)
{
    struct Case {
        const char* title;
        const char* separator;
        const char* shown;
        const char* key;
    };
    // Only the last separator counts: "a;b;c" shows "a;b" and has the key "c". If the separator is
    // empty or does not occur, the whole title serves as both. A longer separator is skipped
    // whole, so "x::y" has the key "y" and not ":y".
    const Case cases[] = {
        {"Group 1;3", ";", "Group 1", "3"}, {"a;b;c", ";", "a;b", "c"},
        {"plain", ";", "plain", "plain"},   {"40", "", "40", "40"},
        {"x::y", "::", "x", "y"},           {";", ";", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(CSelector::shownTitle(CTextString(c.title), CTextString(c.separator)).toUtf8(), c.shown);
        EXPECT_EQ(CSelector::keyOf(CTextString(c.title), CTextString(c.separator)).toUtf8(), c.key);
    }
}

TEST(Selector, ACountWithoutTitlesGivesQuestionMarks)
{
    ViewTree t(nextName(), fpsTree(R"(button-count="3" value="7")", {}));
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    auto* sel = t.find<CSelectorFPS>("ui.root.sel");
    ASSERT_NE(sel, nullptr);
    // The value 7 matches none of the buttons, so all of them are inactive.
    EXPECT_EQ(buttonsOf(sel), (std::vector<std::string>{"button0:?/?/0", "button1:?/?/0", "button2:?/?/0"}));
    // A title that is no number matches the value 0.
    ASSERT_EQ(t.set("ui.root.sel", "value", "0"), "");
    // All three buttons match 0, and the first match wins.
    EXPECT_EQ(sel->activeIndex(), 0);
}

TEST(SelectorFPS, TheValueChoosesTheButtonWithItsNumber)
{
    ViewTree t(nextName(), fpsTree(R"(button-title-list=".fps-values" value="40")", {"20", "30", "40", "50", "60"}));
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    auto* sel = t.find<CSelectorFPS>("ui.root.sel");
    ASSERT_NE(sel, nullptr);
    ASSERT_EQ(sel->buttons().size(), 5u);
    struct Case {
        const char* value;
        std::int32_t active;
    };
    // The cases run on one selector, so each starts from the state the last one left. That is why
    // 45 comes after 40 and "x" after 60: a value without a button has to clear the active one,
    // giving -1, instead of keeping it.
    const Case cases[] = {{"40", 2}, {"45", -1}, {"20", 0}, {"60", 4}, {"x", -1}, {"50", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(t.set("ui.root.sel", "value", c.value), "");
        EXPECT_EQ(sel->activeIndex(), c.active);
        EXPECT_EQ(sel->getAttrInt(CTextString("active-button")), c.active);
        // When -1 is expected no i equals it, so the loop then demands that every button is
        // inactive.
        for (std::size_t i = 0; i < sel->buttons().size(); ++i)
            EXPECT_EQ(sel->buttons()[i]->getAttrInt(CTextString("is-active")), std::int32_t(i) == c.active ? 1 : 0)
                << i;
    }
}

TEST(SelectorFPS, AClickStoresTheTitleUnlessItIsActiveAlready)
{
    LocalStore store;
    ViewTree t(nextName(), fpsTree(R"(button-title-list=".fps-values" value="40")", {"20", "30", "40", "50", "60"}));
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    auto* sel = t.find<CSelectorFPS>("ui.root.sel");
    ASSERT_NE(sel, nullptr);
    // Building the tree with a value and a default must not write anything; only a click may.
    EXPECT_EQ(store.stored("selector-test-fps"), "(none)");
    // The already active button: nothing is stored.
    CAttrMap same;
    // Index 2 is the button "40", which the value has already made active.
    setMapText(same, "index", CTextString("2"));
    ASSERT_EQ(nrvtest::message(sel->runEvent(CTextString("button-released"), same)), "");
    EXPECT_EQ(store.stored("selector-test-fps"), "(none)");
    // The button's own release command reports its index.
    CObject* button = t.find("ui.root.sel.button3");
    ASSERT_NE(button, nullptr);
    auto* view = dynamic_cast<CView*>(button);
    ASSERT_NE(view, nullptr);
    // The map is empty, so the index 3 can only come from the command attached to the button
    // itself.
    CAttrMap none;
    ASSERT_EQ(nrvtest::message(view->runCommand(CTextString("mouse-release"), &none)), "");
    EXPECT_EQ(sel->activeIndex(), 3);
    // The title of the button is stored, not its index 3.
    EXPECT_EQ(store.stored("selector-test-fps"), "50");
    // No usable index deactivates every button and stores nothing new.
    CAttrMap bad;
    setMapText(bad, "index", CTextString("x"));
    ASSERT_EQ(nrvtest::message(sel->runEvent(CTextString("button-released"), bad)), "");
    EXPECT_EQ(sel->activeIndex(), -1);
    EXPECT_EQ(store.stored("selector-test-fps"), "50");
}

TEST(Selector, RebuildsKeepTheActivePositionWhileItsKeyStays)
{
    struct Case {
        std::vector<std::string> titles;
        std::int32_t active;
    };
    // The titles have no separator, so each is its own key. In the second case position 2 changes
    // from "40" to "45" and the selection falls back to button 0, unlike an unmatched value, which
    // gives -1. In the last case activeIndex() stays 2 with no buttons, so it must be checked
    // against the size before it is used to index buttons().
    const Case cases[] = {
        {{"20", "30", "40", "50"}, 2}, // same key at the active position
        {{"20", "30", "45", "50"}, 0}, // another key: the first button
        {{"20", "30"}, 0},             // no button at the active position
        {{}, 2},                       // no buttons; the index stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titles.size());
        ViewTree t(nextName(), fpsTree(R"(button-title-list=".fps-values" value="40")", {"20", "30", "40", "50"}));
        ASSERT_TRUE(t.errors.empty()) << t.errors[0];
        auto* sel = t.find<CSelectorFPS>("ui.root.sel");
        auto* list = t.find<CValueList>("ui.root.sel.fps-values");
        ASSERT_NE(sel, nullptr);
        ASSERT_NE(list, nullptr);
        // Every case relies on this start: the value 40 makes position 2 active before the list
        // changes.
        ASSERT_EQ(sel->activeIndex(), 2);
        CTextStringArray items;
        for (const std::string& s : c.titles)
            items.add(CTextString(s.c_str()));
        ASSERT_EQ(nrvtest::message(list->setValues(items)), "");
        // The list's "values-changed" reaches the selector as this event.
        ASSERT_EQ(nrvtest::message(sel->runEvent(CTextString("rebuild-buttons"))), "");
        EXPECT_EQ(sel->buttons().size(), c.titles.size());
        EXPECT_EQ(sel->activeIndex(), c.active);
    }
}

TEST(SelectorScale, PercentTitlesAndStoredTexts)
{
    struct Case {
        double scale;
        const char* title;
        const char* stored;
    };
    // The title is rounded to whole percent, so 87.5 shows as 88%, while the stored text keeps
    // four decimals and loses nothing of 0.8750. The smallest case shows the difference: 0.00005
    // reads 0% but is stored as 0.0001.
    const Case cases[] = {
        {0.875, "88%", "0.8750"}, {1.25, "125%", "1.2500"}, {0.8, "80%", "0.8000"},
        {1.0, "100%", "1.0000"},  {1.75, "175%", "1.7500"}, {0.00005, "0%", "0.0001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSelectorScale::percentText(c.scale).toUtf8(), c.title) << c.scale;
        EXPECT_EQ(CSelectorScale::storedText(c.scale).toUtf8(), c.stored) << c.scale;
    }
}

TEST(SelectorScale, OnlyTwoPartEntriesChooseAScale)
{
    struct Case {
        const char* text;
        bool chooses;
        double scale;
    };
    // An entry needs exactly one separator; none or two are refused. The part before it may be
    // empty, and a second part that is empty or no number still chooses, with the scale 0.
    const Case cases[] = {
        {"125%;1.25", true, 1.25}, {"80%;0.8", true, 0.8}, {"125%", false, 0},  {"a;1;2", false, 0},
        {"x;", true, 0},           {"x;abc", true, 0},     {";1.5", true, 1.5}, {"", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -1, so a result of 0 for "x;" proves that the function wrote it.
        double scale = -1;
        EXPECT_EQ(CSelectorScale::scaleOfEntry(CTextString(c.text), scale), c.chooses);
        // The scale of a refused entry is left unchecked; a caller has to look at the returned
        // bool first.
        if (c.chooses) {
            EXPECT_DOUBLE_EQ(scale, c.scale);
        }
    }
}

TEST(SelectorScale, AChosenEntryIsStoredForTheActiveScale)
{
    LocalStore store;
    const std::string xml = R"(<core:shared-attribute name="s1" attribute="scale" storage-type="local"
              data-name="selector-test-scale-)" +
                            std::to_string(::getpid()) + R"(" def-value="1.0"/>
        <core:shared-attribute name="s2" attribute="scale2" storage-type="local"
              data-name="selector-test-scale2-)" +
                            std::to_string(::getpid()) + R"(" def-value="1.0"/>
        <ui:view name="root" is-root-view="true" width="400" height="100">
          <ui:selector-scale name="sel" scale="1.1" scale2="0.875" dropdown-button-path=".button"
              shared-attribute="ui.s1" shared-attribute2="ui.s2">
            <ui:button-base name="button" width="46" height="24"/></ui:selector-scale></ui:view>)";
    ViewTree t(nextName(), xml);
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    auto* sel = t.find<CSelectorScale>("ui.root.sel");
    CView* button = t.find("ui.root.sel.button");
    ASSERT_NE(sel, nullptr);
    ASSERT_NE(button, nullptr);
    // The title follows the view's own scale of 1.1; the shared attribute's default of 1.0 would
    // read 100%.
    EXPECT_EQ(button->getAttrText(CTextString("title")).toUtf8(), "110%");
    CAttrMap args;
    // Only the part after the separator is stored, written with four decimals: "1.25" becomes
    // "1.2500".
    setMapText(args, "text", CTextString("125%;1.25"));
    ASSERT_EQ(nrvtest::message(sel->runEvent(CTextString("select-scale"), args)), "");
    EXPECT_EQ(store.stored("selector-test-scale"), "1.2500");
    EXPECT_EQ(store.stored("selector-test-scale2"), "(none)");
    // The second scale: shown and written instead of the first.
    ASSERT_EQ(t.set("ui.root.sel", "scale-usesr", "true"), "");
    // The switch alone has to refresh the title, before any entry is chosen: 0.875 shows as 88%.
    EXPECT_EQ(button->getAttrText(CTextString("title")).toUtf8(), "88%");
    setMapText(args, "text", CTextString("150%;1.5"));
    ASSERT_EQ(nrvtest::message(sel->runEvent(CTextString("select-scale"), args)), "");
    EXPECT_EQ(store.stored("selector-test-scale2"), "1.5000");
    // The first item keeps its earlier text, so a choice writes one of the two items and not both.
    EXPECT_EQ(store.stored("selector-test-scale"), "1.2500");
    // Texts that are no entry store nothing.
    setMapText(args, "text", CTextString("175%"));
    ASSERT_EQ(nrvtest::message(sel->runEvent(CTextString("select-scale"), args)), "");
    EXPECT_EQ(store.stored("selector-test-scale2"), "1.5000");
}
