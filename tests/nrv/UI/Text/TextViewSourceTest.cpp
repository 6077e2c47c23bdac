// Text views fed by text sources: value lists (separator cut, one value or
// all, the no-items title, a missing source) and dynamic lists (unavailable
// items marked once, the active paragraph, rebuilds on change, the result's
// extra arguments); sub-list popups with their argument table, the closing
// of a sibling's popup, cascades from inside a popup list and "auto-click".
#include "TextViewTestSupport.h"

#include "Core/CNotifyServer.h"
#include "Graphics/CColor.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Resources/CImageSetObject.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CViewPopupService.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Params/CDynListObject.h"
#include "UI/Params/CValueList.h"
#include "Graphics/NrvGraphicsResources.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

using namespace nrv;
using namespace texttest;

namespace {

/// A tree of lists: 0 (the root) has five items, item 1 opens list 5, whose
/// item 0 opens list 6. Items 2, 3 and 4 of the root are not available.
class TestDynList : public CDynListObject {
public:
    static CObject* create() { return new TestDynList; }
    std::int32_t getSelectedItem(std::int32_t) override { return selected; }
    std::int32_t getChildList(std::int32_t parent, std::int32_t item) override
    {
        if (parent == -1)
            return 0;
        auto it = children.find({parent, item});
        return it == children.end() ? -1 : it->second;
    }
    void getItems(std::int32_t list, CTextStringArray& items) override
    {
        const auto& texts = lists[list];
        for (std::size_t i = 0; i < texts.size(); ++i) {
            items.add(CTextString(texts[i].c_str()));
            itemInfo(list, std::int32_t(i)).isNotAvailable = unavailable.count({list, std::int32_t(i)}) > 0;
        }
    }
    CError* getItemParams(std::int32_t list, std::int32_t item, CAttrMap& args) override
    {
        args.obtain(CTextString("preset"))
            ->value.setText(CTextString(("p" + std::to_string(list) + "-" + std::to_string(item)).c_str()));
        return nullptr;
    }

    std::map<std::int32_t, std::vector<std::string>> lists{
        {0, {"Alpha", "Beta|tail", "Gamma", "[N/A]Delta", CDynList::kSeparatorItem}},
        {5, {"Sub one", "Sub two"}},
        {6, {"Deep"}}};
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> children{{{0, 1}, 5}, {{5, 0}, 6}};
    std::set<std::pair<std::int32_t, std::int32_t>> unavailable{{0, 2}, {0, 3}, {0, 4}};
    std::int32_t selected = 0;
};

/// A text view that logs every "popup-toggle" it runs with its arguments.
class ToggleLogView : public CTextView {
public:
    static CObject* create() { return new ToggleLogView; }
    CError* onPopupToggle(CAttrMap& args) override
    {
        std::string line;
        for (auto* e = args.first(); e; e = args.next(e))
            line += e->key.toUtf8() + "=" + e->value.getText().toUtf8() + ";";
        toggles.push_back(line);
        return CTextView::onPopupToggle(args);
    }
    std::vector<std::string> toggles;
};

/// The window's shared data with a popup service that records requests.
class PopupSharedData : public CObject, public CViewWindowClock, public CViewPopupService {
public:
    static CObject* create() { return new PopupSharedData; }
    double windowTime() const override { return 0.0; }
    std::int32_t nextPopupNumber() override { return ++counter; }
    CError* openPopup(const CTextString&, const CTextString& tag, const CTextString&, CAttrMap& args,
                      const CTextString&, bool) override
    {
        auto* y = args.find(CTextString("window-y"));
        requests.push_back(tag.toUtf8() + " y=" + (y ? y->value.getText().toUtf8() : std::string("?")));
        return nullptr;
    }
    std::int32_t counter = 0;
    std::vector<std::string> requests;
};

/// A popup window as far as its opener closes it.
class PopupWindow : public CObject {
public:
    static CObject* create() { return new PopupWindow; }
    static void registerClass(CClassRecord& record)
    {
        registerObjectClass(record);
        record.addEvent("close-window", [](CObject* o) -> CError* {
            ++static_cast<PopupWindow*>(o)->closes;
            return nullptr;
        });
    }
    int closes = 0;
};

void registerSourceTags()
{
    static const std::string refused = nrvtest::registerTags({
        {"test:dyn-list", &TestDynList::create, &registerObjectClass},
        {"test:toggle-textview", &ToggleLogView::create, &CTextView::registerHandlers},
        {"test:popup-data", &PopupSharedData::create, &registerObjectClass},
        {"test:popup-window", &PopupWindow::create, &PopupWindow::registerClass},
    });
    ASSERT_EQ(refused, "");
}

std::vector<std::string> paragraphs(const CTextView& view)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < view.editor()->paragraphCount(); ++i)
        out.push_back((view.editor()->paragraph(i).isDisabled ? "-" : "") + view.editor()->paragraphText(i).toUtf8());
    return out;
}

} // namespace

TEST(TextViewSource, ValueListsCutSelectAndShowTheNoItemsTitle)
{
    const std::string full = R"(<ui:value-list-manual name="vl"><ui:textview-p content="a|x|y"/>
        <ui:textview-p content="b"/></ui:value-list-manual>)";
    const std::string empty = R"(<ui:value-list-manual name="vl"/>)";
    struct Case {
        const char* name;
        const std::string* list;
        const char* attrs;
        std::vector<std::string> expected;
        bool disabled;
        bool noItems;
    };
    const Case cases[] = {
        {"all", &full, R"(text-source-single-value="-1")", {"a|x", "b"}, false, false},
        {"first", &full, "", {"a|x"}, false, false},
        {"second", &full, R"(text-source-single-value="1")", {"b"}, false, false},
        {"past", &full, R"(text-source-single-value="5")", {""}, false, false},
        {"none",
         &empty,
         R"(text-source-single-value="-1" allow-no-paragraphs="true" no-items-title="Nothing")",
         {"Nothing"},
         true,
         true},
        {"none-untitled", &empty, R"(text-source-single-value="-1" allow-no-paragraphs="true")", {""}, true, true},
        {"none-kept", &empty, R"(text-source-single-value="-1")", {""}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextTree tt(std::string("TextSourceValues-") + c.name + ".xml",
                    std::string(R"(<ui:textview name="t" font-name="ui.fonts.base" width="300" height="120"
            is-read-only="true" text-source="ui.vl" separator-char="|" )") +
                        c.attrs + R"(><ui:textview-p name="own" content="Own"/></ui:textview>)",
                    *c.list);
        ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
        CTextView& view = *tt.view();
        EXPECT_EQ(paragraphs(view), c.expected);
        EXPECT_EQ(view.getAttrBool(CTextString("is-disabled")), c.disabled);
        EXPECT_EQ(view.noItemsShown(), c.noItems);
    }
}

TEST(TextViewSource, AMissingSourceLeavesTheDefinitionAndAChangeRebuilds)
{
    {
        viewtest::LogCapture log;
        TextTree tt("TextSourceMissing.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" width="300"
            height="120" text-source="ui.nothing" is-text-source-forced="true">
            <ui:textview-p name="own" content="Own"/></ui:textview>)");
        ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
        EXPECT_EQ(paragraphs(*tt.view()), std::vector<std::string>{"Own"});
        EXPECT_TRUE(log.has("Target object not found: ui.nothing (attr: text-source)"));
    }
    TextTree tt("TextSourceChange.xml", R"(<ui:textview name="t" font-name="ui.fonts.base" width="300"
        height="120" is-read-only="true" text-source="ui.vl" text-source-single-value="-1"/>)",
                R"(<ui:value-list-manual name="vl"><ui:textview-p content="one"/></ui:value-list-manual>)");
    ASSERT_EQ(tt.t.errors, std::vector<std::string>{});
    tt.t.root->becomeThreadOwner(nullptr);
    auto* list = tt.t.find<CValueList>("ui.vl");
    CTextStringArray values;
    values.add(CTextString("two"));
    values.add(CTextString("three"));
    ASSERT_EQ(nrvtest::message(list->setValues(values)), "");
    EXPECT_EQ(paragraphs(*tt.view()), (std::vector<std::string>{"two", "three"}));
}

namespace {

struct DynTree {
    /// The root list by default: definitions give its parent as -1.
    explicit DynTree(const char* name, const char* attrs = R"(dynamic-list-parent-id="-1")", const char* width = "300")
        : tt((registerSourceTags(), name),
             std::string(R"(<test:toggle-textview name="t" font-name="ui.fonts.base" width=")") + width +
                 R"(" height="120"
                is-read-only="true" is-paragraph-selectable="true" text-source="ui.dl" separator-char="|"
                result-target="ui.win" result-target-index-attr="chosen" result-target-redirect-attr="receiver" )" +
                 attrs + "/>",
             R"(<test:dyn-list name="dl"/><test:popup-window name="pop"/>)", "test:popup-data")
    {
        EXPECT_EQ(tt.t.errors, std::vector<std::string>{});
        window = tt.t.find<KeyWindow>("ui.win");
        EXPECT_EQ(nrvtest::message(window->setAttrText(CTextString("receiver"), CTextString("ui.win"), true)), "");
        tt.t.root->becomeThreadOwner(nullptr);
        window->listenObject(view().getFullName(), CTextString("selected-paragraph-changed"),
                             CTextString("heard-selected"));
    }
    ToggleLogView& view() const { return *tt.t.find<ToggleLogView>("ui.root.t"); }
    TestDynList& list() const { return *tt.t.find<TestDynList>("ui.dl"); }
    std::string event(const char* name, std::int32_t paragraph)
    {
        CAttrMap args;
        args.obtain(CTextString("x"))->value.setReal(10);
        args.obtain(CTextString("y"))->value.setReal(view().editor()->paragraph(paragraph).startY + 2);
        return nrvtest::message(view().runEvent(CTextString(name), args));
    }
    std::string click(std::int32_t paragraph)
    {
        const std::string press = event("mouse-press", paragraph);
        return press.empty() ? event("mouse-release", paragraph) : press;
    }
    /// The argument list of a sub-list popup of the given list and item.
    static std::string popupArgs(std::int32_t list, std::int32_t item, double shiftY)
    {
        CAttrValue value;
        value.setReal(shiftY);
        const std::string y = value.getText().toUtf8();
        return "is-local-popup=1;is-popup-window=0;is-same-width=0;original-opener={original-opener};"
               "popup-dynamic-list-parent-id=" +
               std::to_string(list) + ";popup-dynamic-list-parent-item=" + std::to_string(item) +
               ";popup-inner-border=LR6;popup-result-target-redirect-attr=original-opener;popup-tag=ui:window-app-"
               "popup-list;popup-text-alignment=left;shift-x=-5;shift-y=" +
               y + ";window-alignment=right;";
    }
    TextTree tt;
    KeyWindow* window = nullptr;
};

} // namespace

TEST(TextViewSource, ADynamicListMarksUnavailableItemsOnceAndFollowsItsChanges)
{
    DynTree d("TextSourceDyn.xml");
    ToggleLogView& view = d.view();
    EXPECT_EQ(view.dynListId(), 0);
    // Cut at the separator; "[N/A]" shown as a disabled paragraph, never
    // twice; the separator item not marked.
    EXPECT_EQ(paragraphs(view),
              (std::vector<std::string>{"Alpha", "Beta", "-Gamma", "-Delta", CDynList::kSeparatorItem}));
    EXPECT_EQ(view.editor()->activeParagraph(), 0);
    EXPECT_FALSE(view.getAttrBool(CTextString("is-disabled")));

    d.list().lists[0] = {"One", "Two"};
    d.list().selected = 1;
    ASSERT_EQ(nrvtest::message(d.list().notifyListUpdated()), "");
    EXPECT_EQ(paragraphs(view), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(view.editor()->activeParagraph(), 1);
    EXPECT_EQ(view.editor()->selectedParagraph, 0);
}

TEST(TextViewSource, ASubListOpensAPopupAndASiblingWithoutOneClosesIt)
{
    DynTree d("TextSourcePopup.xml");
    ToggleLogView& view = d.view();
    // Two window pixels per definition unit: "shift-y" is the paragraph top
    // taken back to definition units.
    view.rootView()->area()->scalePair()[1] = 2.0;
    ASSERT_EQ(d.click(1), "");
    const double top1 = view.editor()->paragraph(1).startY;
    ASSERT_GT(top1, 0.0);
    EXPECT_EQ(view.toggles, (std::vector<std::string>{"", DynTree::popupArgs(0, 1, top1 / 2)}));
    // Only the notice: neither the index attribute nor "popup-result".
    EXPECT_EQ(d.window->heard, std::vector<std::string>{"selected:"});
    EXPECT_EQ(d.window->getAttrText(CTextString("chosen")), "");
    auto* shared = d.tt.t.find<PopupSharedData>("ui.window-shared-data");
    ASSERT_EQ(shared->requests.size(), 1u);
    EXPECT_EQ(shared->requests[0].rfind("ui:window-app-popup-list y=", 0), 0u);

    // The popup arrives; a sibling without sub-list closes it and reports.
    CAttrMap created;
    created.obtain(CTextString("window"))->value.setText(CTextString("ui.pop"));
    created.obtain(CTextString("is-local-popup"))->value.setInteger(1);
    ASSERT_EQ(nrvtest::message(view.runEvent(CTextString("popup-created"), created)), "");
    view.toggles.clear();
    d.window->heard.clear();
    ASSERT_EQ(d.click(0), "");
    EXPECT_EQ(view.toggles, std::vector<std::string>{""});
    EXPECT_EQ(d.tt.t.find<PopupWindow>("ui.pop")->closes, 1);
    EXPECT_EQ(d.window->heard,
              (std::vector<std::string>{"selected:", "popup-result:index=0;list-id=0;preset=p0-0;text=Alpha;"}));
    EXPECT_EQ(d.window->getAttrInt(CTextString("chosen")), 0);
    EXPECT_EQ(shared->requests.size(), 1u);
}

TEST(TextViewSource, ASecondClickClosesThePopupListUnlessTheItemOpensASubList)
{
    DynTree d(
        "TextSourceClickCancels.xml",
        R"(dynamic-list-parent-id="-1" is-paragraph-hoverable="true" is-selected-paragraph-click-cancels="true")");
    ToggleLogView& view = d.view();
    const auto twice = [&](std::int32_t paragraph) {
        EXPECT_EQ(d.event("mouse-move", paragraph), "");
        EXPECT_EQ(d.click(paragraph), "");
        EXPECT_EQ(d.click(paragraph), "");
        EXPECT_EQ(view.editor()->selectedParagraph, paragraph);
    };
    // Item 1 opens a sub-list: clicking it again keeps the window.
    twice(1);
    EXPECT_EQ(d.window->closes, 0);
    // Item 0 opens none: the second click closes the window.
    twice(0);
    EXPECT_EQ(d.window->closes, 1);
}

TEST(TextViewSource, APopupListCascadesAndReportsTheWholeItem)
{
    // The list inside a popup: the sub-list of root item 1.
    DynTree d("TextSourceCascade.xml", R"(dynamic-list-parent-id="0" dynamic-list-parent-item="1")");
    ToggleLogView& view = d.view();
    EXPECT_EQ(view.dynListId(), 5);
    EXPECT_EQ(paragraphs(view), (std::vector<std::string>{"Sub one", "Sub two"}));
    // Selecting the other item, then the one with a sub-list.
    ASSERT_EQ(d.click(1), "");
    EXPECT_EQ(d.window->heard,
              (std::vector<std::string>{"selected:", "popup-result:index=1;list-id=5;preset=p5-1;text=Sub two;"}));
    view.toggles.clear();
    ASSERT_EQ(d.click(0), "");
    EXPECT_EQ(view.toggles, (std::vector<std::string>{"", DynTree::popupArgs(5, 0, 0.0)}));

    // The full source item travels in "text", tail and all.
    DynTree root("TextSourceWhole.xml");
    root.list().children.clear();
    ASSERT_EQ(root.click(1), "");
    EXPECT_EQ(root.window->heard,
              (std::vector<std::string>{"selected:", "popup-result:index=1;list-id=0;preset=p0-1;text=Beta|tail;"}));
}

// The sub-list opened is the one of the paragraph asked for, whichever
// paragraph is selected: item 1 of the root list opens list 5, item 0 none.
TEST(TextViewSource, ASubListPopupOpensForTheParagraphAskedNotTheSelectedOne)
{
    struct Case {
        std::int32_t selected;
        std::int32_t asked;
        bool opens;
    };
    const Case cases[] = {{0, 1, true}, {1, 0, false}, {1, 1, true}, {-1, 1, true}, {1, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + " selected, " + std::to_string(c.asked) + " asked");
        DynTree d("TextSourceSubListAsked.xml");
        ToggleLogView& view = d.view();
        view.editor()->selectParagraph(c.selected);
        ASSERT_EQ(view.editor()->selectedParagraph, c.selected);
        bool opened = !c.opens;
        ASSERT_EQ(nrvtest::message(view.openSubListPopup(c.asked, opened)), "");
        EXPECT_EQ(opened, c.opens);
        // The open popup closes first; the new one names the item asked.
        std::vector<std::string> expected{""};
        if (c.opens)
            expected.push_back(DynTree::popupArgs(0, c.asked, view.editor()->paragraph(c.asked).startY));
        EXPECT_EQ(view.toggles, expected);
    }
}

TEST(TextViewSource, AutoClickOpensASubListOnlyOnAnotherParagraph)
{
    DynTree d("TextSourceAutoClick.xml");
    ToggleLogView& view = d.view();
    ASSERT_EQ(d.event("auto-click", 0), ""); // already selected
    EXPECT_TRUE(view.toggles.empty());
    ASSERT_EQ(d.event("auto-click", 1), "");
    EXPECT_EQ(view.editor()->selectedParagraph, 1);
    ASSERT_EQ(view.toggles.size(), 2u);
    EXPECT_EQ(view.toggles[1], DynTree::popupArgs(0, 1, view.editor()->paragraph(1).startY));
    // No report either way.
    EXPECT_TRUE(d.window->heard.empty());
    EXPECT_EQ(d.window->getAttrText(CTextString("chosen")), "");
}

namespace {

/// The shared "is.button" set (the generated button set) that holds the
/// sub-list arrow "DynListArrow" and the rule "HR".
void loadButtonSet()
{
    CObject* shared = CApplication::sharedObject()->getRoot();
    if (shared->findObject(CTextString("is.button")))
        return;
    viewtest::registerDefinition("TextSourceButtonSet.xml", R"(<shared><core:object name="is">
            <imageset name="button" file="../../../Gfx/Imagesets/button.is"/></core:object></shared>)");
    EXPECT_EQ(nrvtest::entries(shared->loadXMLData(CTextString("TextSourceButtonSet.xml"), true)),
              std::vector<std::string>{});
}

} // namespace

// The popup list of the root list as drawn (build/<tree>/screenshots/
// nrv-text-popup-list.png): the selected, hovered and unavailable rows, the
// separator's rule, and the arrow at the right end of the row whose item
// opens a sub-list ("Beta").
TEST(TextViewSource, APopupListDrawnInASector)
{
    loadButtonSet();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    DynTree d("TextSourceDrawn.xml", R"(dynamic-list-parent-id="-1" text-alignment="left" paragraph-hover-color="RAW"
        paragraph-select-color="RAW" paragraph-select-text-color="RAW" text-color="RAW"
        disabled-paragraph-opacity="0.5" inner-border="LR6")",
              "200");
    ToggleLogView& view = d.view();
    CColor hover, select, selectText, text;
    buildLinearRamp(hover, 70, 70, 70);
    buildLinearRamp(select, 40, 40, 160);
    buildLinearRamp(selectText, 255, 230, 80);
    buildLinearRamp(text, 255, 255, 255);
    view.colorTable()->setRawColor(CTextView::kHoverColor, &hover);
    view.colorTable()->setRawColor(CTextView::kSelectColor, &select);
    view.colorTable()->setRawColor(CTextView::kSelectTextColor, &selectText);
    view.colorTable()->setRawColor(CTextView::kTextColor, &text);
    view.editor()->hoveredParagraph = 1;
    const std::vector<std::uint32_t> pixels = drawSector(view, 1, "nrv-text-popup-list.png");
    ASSERT_EQ(pixels.size(), 256u * 128u);
    // The brightest green of a paragraph's row: the hovered item in full
    // white, the unavailable ones at half opacity.
    auto brightest = [&](std::int32_t paragraph) {
        const CTextParagraph& p = view.editor()->paragraph(paragraph);
        std::uint32_t most = 0;
        for (int y = int(p.startY); y < int(p.startY + p.height) && y < 128; ++y)
            for (int x = 0; x < 256; ++x)
                most = std::max(most, (pixels[std::size_t(y * 256 + x)] >> 8) & 0xffu);
        return most;
    };
    EXPECT_GT(brightest(1), 230u);
    EXPECT_LT(brightest(2), 200u);
    EXPECT_GT(brightest(2), 60u);
    EXPECT_LT(brightest(3), 200u);
    // The selected row in the selected-text yellow (green 230 at most).
    EXPECT_GT(brightest(0), 150u);
    EXPECT_LE(brightest(0), 230u);

    // The arrow: drawn at the right end of the 200 px view on Beta's row
    // only (the rows' texts end far to the left of x 150).
    ASSERT_NE(view.snapshot().arrow, nullptr);
    auto litAtTheEnd = [&](std::int32_t paragraph) {
        const CTextParagraph& p = view.editor()->paragraph(paragraph);
        int lit = 0;
        for (int y = int(p.startY); y < int(p.startY + p.height) && y < 128; ++y)
            for (int x = 150; x < 200; ++x)
                lit += ((pixels[std::size_t(y * 256 + x)] >> 8) & 0xffu) > 120u ? 1 : 0;
        return lit;
    };
    EXPECT_GT(litAtTheEnd(1), 4);
    EXPECT_EQ(litAtTheEnd(0), 0);
    EXPECT_EQ(litAtTheEnd(2), 0);
}

// A row whose item opens a sub-list ends in the arrow "DynListArrow" of the
// shared "is.button" (the generated button set): every line of such a
// paragraph carries the mark in the pass's snapshot, the others none.
TEST(TextViewSource, TheRowsThatOpenASubListEndInTheArrow)
{
    loadButtonSet();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    DynTree d("TextSourceArrow.xml");
    ToggleLogView& view = d.view();
    drawSector(view, 1, "");
    const CTextSnapshot& s = view.snapshot();
    ASSERT_NE(s.arrow, nullptr);
    EXPECT_EQ(s.arrow, CImageSetObject::findImage(CTextString("is.button"), CTextString("DynListArrow"), false));
    int marked = 0, plain = 0;
    for (const CTextSnapshot::Line& line : s.lines) {
        const bool opens = d.list().getChildList(view.dynListId(), line.paragraph) != -1;
        EXPECT_EQ(line.hasArrow, opens) << line.paragraph;
        ++(opens ? marked : plain);
    }
    EXPECT_GT(marked, 0);
    EXPECT_GT(plain, 0);
}

namespace {

/// A tree holding the framework's standard windows and the value list
/// "ui.vl" (three rows), with the palette "editor" and the font
/// "shared::font.base" they use; open() makes a window the way the window
/// opener makes it, the opener's arguments set on the new root.
struct StandardWindowTree {
    /// views: text views under the root view beside the standard windows.
    explicit StandardWindowTree(const std::string& name = "TextSourceStandardWindows.xml",
                                const std::string& views = "")
        : graphics((nrvgfx::registerGraphicsResources(), true)),
          tt(name, views,
             "<include file=\"" + std::string(LMX_SOURCE_DIR) + R"(/libnrv/Definitions/StandardWindows.xml"/>
        <ui:value-list-manual name="vl"><ui:textview-p content="Off"/><ui:textview-p content="Bell"/>
        <ui:textview-p content="Low shelf"/></ui:value-list-manual>)")
    {
        addSharedResources();
        // The windows' fonts and image sets sit at the tree's root, where an
        // editor's include of the standard windows puts them.
        viewtest::registerDefinition("TextSourceStandardGraphics.xml",
                                     "<graphics><include file=\"" + std::string(LMX_SOURCE_DIR) +
                                         "/libnrv/Definitions/StandardWindowGraphics.xml\"/></graphics>");
        if (tt.t.root) {
            EXPECT_EQ(nrvtest::entries(tt.t.root->loadXMLData(CTextString("TextSourceStandardGraphics.xml"), true)),
                      std::vector<std::string>{});
        }
    }

    /// The palette and the font the standard windows ask for.
    void addSharedResources()
    {
        CObject* shared = CApplication::sharedObject()->getRoot();
        CObject* pal = shared->findChild(CTextString("pal"));
        ASSERT_NE(pal, nullptr);
        if (!pal->findChild(CTextString("editor"))) {
            CObject* editor = nullptr;
            ASSERT_EQ(
                nrvtest::message(pal->addChild(editor, CTextString("test:palette"), CTextString("editor"), false)), "");
            static_cast<CPaletteObject*>(editor)->setPalette(new CPalette());
        }
        if (!shared->findObject(CTextString("font.base"))) {
            viewtest::registerDefinition("TextSourceSharedFont.xml",
                                         R"(<shared><core:object name="font"><font name="base">
            <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
            </font></core:object></shared>)");
            ASSERT_EQ(nrvtest::entries(shared->loadXMLData(CTextString("TextSourceSharedFont.xml"), true)),
                      std::vector<std::string>{});
        }
    }

    /// The window of the tag with one argument; null (and a failure) when
    /// it cannot be made.
    CObject* open(const char* tag, const char* arg, const char* value)
    {
        CView* root = tt.t.find("ui.root");
        EXPECT_NE(root, nullptr);
        if (!root)
            return nullptr;
        CAttrMap args;
        args.obtain(CTextString(arg))->value.setText(CTextString(value));
        CObject* window = nullptr;
        EXPECT_EQ(nrvtest::message(
                      root->createChild(window, CTextString(tag), CTextString(tag).mid(3), true, &args, nullptr)),
                  "");
        return window;
    }

    bool graphics; ///< the standard windows' image sets load from the embedded files
    TextTree tt;
};

} // namespace

TEST(TextViewSource, TheStandardPopupListShowsTheRowsItsOpenerNames)
{
    StandardWindowTree w;
    ASSERT_EQ(w.tt.t.errors, std::vector<std::string>{});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    CObject* popup = w.open("ui:window-app-popup-list", "popup-text-source", "ui.vl");
    ASSERT_NE(popup, nullptr);
    auto* list = dynamic_cast<CTextView*>(popup->findChild(CTextString("list")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getAttrText(CTextString("text-source")).toUtf8(), "ui.vl");
    EXPECT_EQ(paragraphs(*list), (std::vector<std::string>{"Off", "Bell", "Low shelf"}));
}

TEST(TextViewSource, TheStandardMessageWindowsShowTheTextTheirOpenerGives)
{
    StandardWindowTree w;
    ASSERT_EQ(w.tt.t.errors, std::vector<std::string>{});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    struct Case {
        const char* tag;
        const char* arg;
        const char* view;
    };
    const Case cases[] = {
        {"ui:win-error-message", "title-message", "content.message"},
        {"ui:win-message", "title-message", "content.message"},
        {"ui:win-confirmation", "message", "message"},
        {"ui:win-whatsnew", "history", "history"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string text = std::string("Text of ") + c.tag;
        CObject* window = w.open(c.tag, c.arg, text.c_str());
        ASSERT_NE(window, nullptr);
        auto* view = dynamic_cast<CTextView*>(window->findObject(CTextString((std::string(".") + c.view).c_str())));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getAttrText(CTextString("title")).toUtf8(), text);
    }
}

TEST(TextViewSource, TheErrorWindowTakesItsTitleAndHidesItsCopyButtonAsItsOpenerSays)
{
    StandardWindowTree w;
    ASSERT_EQ(w.tt.t.errors, std::vector<std::string>{});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    struct Case {
        const char* arg;
        const char* value;
        const char* title;
        bool copyHidden;
    };
    const Case cases[] = {
        {"title", "Saving", "Saving", false},
        {"is-copy-to-clipboard-hidden", "true", "Error occured", true},
        {"is-copy-to-clipboard-hidden", "false", "Error occured", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arg) + "=" + c.value);
        CObject* window = w.open("ui:win-error-message", c.arg, c.value);
        ASSERT_NE(window, nullptr);
        CObject* label = window->findObject(CTextString(".window-title.label"));
        CObject* copy = window->findObject(CTextString(".content.buttons.copy"));
        ASSERT_NE(label, nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(label->getAttrText(CTextString("title")).toUtf8(), c.title);
        EXPECT_EQ(copy->getAttrBool(CTextString("is-hidden")), c.copyHidden);
        CObject::destroyTree(window);
    }
}

namespace {

/// The names of the objects below the root, depth first, as paths from it.
void outline(const CObject* object, const std::string& prefix, std::vector<std::string>& out)
{
    for (std::uint32_t i = 0; i < object->childCount(); ++i) {
        const CObject* child = object->getChild(i);
        const std::string path = prefix + child->getShortName().toUtf8();
        out.push_back(path);
        outline(child, path + ".", out);
    }
}

std::vector<std::string> outline(const CObject* root)
{
    std::vector<std::string> out;
    outline(root, "", out);
    return out;
}

} // namespace

// The message window is the error window without its Copy button and
// without scroller bars: the same modal, centred frame with a title bar, a
// hidden hint line and the message over a row with the one close button,
// titled "Message" and "OK" unless the opener says otherwise.
TEST(TextViewSource, TheMessageWindowIsTheErrorWindowWithoutItsCopyButtonAndScrollers)
{
    StandardWindowTree w;
    ASSERT_EQ(w.tt.t.errors, std::vector<std::string>{});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    CObject* error = w.open("ui:win-error-message", "title-message", "File write error.");
    ASSERT_NE(error, nullptr);
    std::vector<std::string> shared;
    for (const std::string& path : outline(error))
        if (path.find("scroller-v") == std::string::npos && path.find("buttons.copy") == std::string::npos)
            shared.push_back(path);
    CObject::destroyTree(error);
    const std::vector<std::string> expected = {"window-renderer",
                                               "window-renderer.render-timer",
                                               "window-renderer.update-actual-pos-timer",
                                               "window-title",
                                               "window-title.label",
                                               "window-title.label.screenshot-saver",
                                               "window-title.close",
                                               "window-title.close.title",
                                               "window-title.close.cmd",
                                               "window-status",
                                               "content",
                                               "content.message",
                                               "content.buttons",
                                               "content.buttons.close",
                                               "content.buttons.close.title",
                                               "content.buttons.close.cmd"};
    EXPECT_EQ(shared, expected);

    struct Case {
        const char* arg;
        const char* value;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"title-message", "File write error.", "Message", "File write error."},
        {"title", "Bank file save", "Bank file save", "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arg) + "=" + c.value);
        CObject* window = w.open("ui:win-message", c.arg, c.value);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(outline(window), expected);
        std::vector<std::string> texts;
        for (const char* path :
             {".window-title.label", ".window-title.close.title", ".content.message", ".content.buttons.close.title"})
            if (CObject* o = window->findObject(CTextString(path)))
                texts.push_back(o->getAttrText(CTextString("title")).toUtf8());
        EXPECT_EQ(texts, (std::vector<std::string>{c.title, "X", c.message, "OK"}));
        EXPECT_TRUE(window->getAttrBool(CTextString("is-modal-window")));
        EXPECT_EQ(window->getAttrText(CTextString("window-alignment")).toUtf8(), "center");
        EXPECT_TRUE(window->getAttrBool(CTextString("is-window-draggable")));
        CObject* message = window->findObject(CTextString(".content.message"));
        ASSERT_NE(message, nullptr);
        EXPECT_FALSE(message->getAttrBool(CTextString("is-scrollable")));
        CObject::destroyTree(window);
    }
}

namespace {

/// Bridged events queued until deliver() runs them on their listener (the
/// listener gone by then hears nothing).
class QueuedBridge : public CObjectEventBridge {
public:
    explicit QueuedBridge(CObject* root) : root(root) {}
    CError* postEvent(CAttrMap& args) override
    {
        auto copy = std::make_unique<CAttrMap>();
        copyAttrMap(args, *copy);
        queued.push_back(std::move(copy));
        return nullptr;
    }
    std::string deliver()
    {
        std::string first;
        while (!queued.empty()) {
            std::unique_ptr<CAttrMap> args = std::move(queued.front());
            queued.erase(queued.begin());
            CObject* listener = root->findObject(getMapText(*args, "listener"));
            if (!listener || listener->getObjectId() != getMapInteger(*args, "listener-id"))
                continue;
            const std::string m = nrvtest::message(listener->runEvent(getMapText(*args, "listener-proc"), *args));
            if (first.empty())
                first = m;
        }
        return first;
    }
    std::size_t pending() const { return queued.size(); }

private:
    CObject* root;
    std::vector<std::unique_ptr<CAttrMap>> queued;
};

} // namespace

// The standard on-screen keyboards type into the text view that opened them:
// each key's release reaches the keyboard's root, which hands the key's
// name to its opener through the event bridge.
TEST(TextViewSource, TheStandardKeyboardsTypeIntoTheirOpener)
{
    StandardWindowTree w("TextSourceKeyboards.xml",
                         R"(<ui:textview name="t" font-name="ui.fonts.base" width="200" title="abc"
                              is-focusable="true" is-accept-enter="true"/><ui:view name="plain"/>)");
    ASSERT_EQ(w.tt.t.errors, std::vector<std::string>{});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QueuedBridge bridge(w.tt.t.root);
    w.tt.t.root->becomeThreadOwner(&bridge);
    CTextView& view = *w.tt.view();
    auto* window = w.tt.t.find<KeyWindow>("ui.win");
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* tag;
        std::vector<const char*> keys; // button paths in the keyboard
        const char* typed;             // the opener's text afterwards
    };
    const Case cases[] = {
        {"ui:virtual-keyboard", {"row1.key0", "row0.key6", "row3.key2", "row2.key8"}, "q7cl"},
        {"ui:virtual-keyboard", {"row0.key0", "row0.key1", "backspace", "row1.key2"}, "1e"},
        {"ui:virtual-keyboard-digital", {"row0.key2", "row3.key1", "row2.key0", "row3.key2"}, "9.1-"},
        {"ui:virtual-keyboard-freq", {"row1.key0", "row3.key2", "backspace", "backspace", "row3.key0"}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_EQ(nrvtest::message(view.runEvent(CTextString("focus"))), "");
        ASSERT_TRUE(view.isEditing);
        CTextEditor& editor = *view.editor();
        editor.setParagraphTextIfChanged(0, CTextString());
        editor.positionFromIndex(0, 0, editor.caret, false, true, false);
        editor.collapseSelection(false);
        CObject* keyboard = w.open(c.tag, "opener", "ui.root.t");
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(keyboard->getTag().toUtf8(), "ui:window-keyboard");
        for (const char* key : c.keys) {
            SCOPED_TRACE(key);
            auto* button = dynamic_cast<CView*>(keyboard->findObject(CTextString((std::string(".") + key).c_str())));
            ASSERT_NE(button, nullptr);
            CAttrMap none;
            ASSERT_EQ(nrvtest::message(button->runCommand(CTextString("mouse-release"), &none)), "");
            // Nothing is typed until the bridge delivers the press.
            EXPECT_EQ(bridge.pending(), 1u);
            EXPECT_EQ(bridge.deliver(), "");
        }
        EXPECT_EQ(view.editor()->paragraphText(0).toUtf8(), c.typed);
        // Enter ends the edit: the view asks its window to move the focus on.
        window->heard.clear();
        auto* enter = dynamic_cast<CView*>(keyboard->findObject(CTextString(".enter")));
        ASSERT_NE(enter, nullptr);
        CAttrMap none;
        ASSERT_EQ(nrvtest::message(enter->runCommand(CTextString("mouse-release"), &none)), "");
        EXPECT_EQ(bridge.deliver(), "");
        ASSERT_FALSE(window->heard.empty());
        EXPECT_EQ(window->heard.back().rfind("change-key-focus:", 0), 0u) << window->heard.back();
        ASSERT_EQ(nrvtest::message(view.runEvent(CTextString("blur"))), "");
        CObject::destroyTree(keyboard);
    }

    // A keyboard whose opener has no keyboard event, or is gone, or that
    // names none, sends nothing.
    for (const char* opener : {"ui.root.plain", "ui.root.gone", ""}) {
        SCOPED_TRACE(opener);
        CObject* keyboard = w.open("ui:virtual-keyboard-digital", "opener", opener);
        ASSERT_NE(keyboard, nullptr);
        CAttrMap none;
        auto* key = dynamic_cast<CView*>(keyboard->findObject(CTextString(".row0.key0")));
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(nrvtest::message(key->runCommand(CTextString("mouse-release"), &none)), "");
        EXPECT_EQ(bridge.pending(), 0u);
        CObject::destroyTree(keyboard);
    }
    w.tt.t.root->becomeThreadOwner(nullptr);
}

// The standard edit box is a child view whose read-out edits the title its
// owner gives and asks for the standard keyboard when the owner names none.
TEST(TextViewSource, TheStandardEditBoxEditsTheParagraphAndNamesTheKeyboard)
{
    StandardWindowTree w("TextSourceEditBox.xml",
                         R"(<ui:textview name="t" font-name="ui.fonts.base" width="200" is-read-only="true"
                              editbox-popup-tag="ui:editbox-popup" editbox-placement="overlay" accept-chars="0123456789."><ui:textview-p
                              content="1.5"/><ui:textview-p content="2.5"/></ui:textview>)");
    ASSERT_EQ(w.tt.t.errors, std::vector<std::string>{});
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Notifications reach listeners on the thread that owns the tree.
    w.tt.t.root->becomeThreadOwner(nullptr);
    CTextView& view = *w.tt.view();
    ASSERT_EQ(nrvtest::message(view.requestEditBox(1, false)), "");
    const CRealRect rect{0, 0, view.editor()->availableWidth(), view.editor()->availableHeight()};
    ASSERT_EQ(nrvtest::message(view.handleViewAreaUpdate(rect, rect)), "");
    auto* readout = w.tt.t.find<CTextView>("ui.root.t.temp-editbox.readout");
    ASSERT_NE(readout, nullptr);
    auto attr = [&](const char* name) { return readout->getAttrText(CTextString(name)).toUtf8(); };
    EXPECT_EQ(readout->editor()->paragraphText(0).toUtf8(), "2.5");
    EXPECT_EQ(attr("accept-chars"), "0123456789.");
    EXPECT_EQ(attr("virtual-keyboard-tag"), "ui:virtual-keyboard");
    EXPECT_EQ(readout->getAttrInt(CTextString("paragraph-index")), 1);
    // Typed and ended, the text goes back into the owner's paragraph.
    ASSERT_EQ(nrvtest::message(readout->runEvent(CTextString("focus"))), "");
    readout->editor()->setParagraphTextIfChanged(0, CTextString("3.75"));
    ASSERT_EQ(nrvtest::message(readout->runEvent(CTextString("blur"))), "");
    EXPECT_EQ(view.editor()->paragraphText(1).toUtf8(), "3.75");
    EXPECT_EQ(view.editBoxName, "");
}
