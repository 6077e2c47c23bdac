// Popups and window closing of views: "popup-toggle" opening below the view
// or at manual coordinates through the window's popup service, closing the
// popup it opened, "popup-created" for local and tagged popups, the popup's
// parent, "close-window", "pre-close-window" and killFocus; a drop-down
// button's press opening its list.
#include "ViewTreeSupport.h"

#include "UI/Views/CViewPopupService.h"
#include "UI/Params/CValueList.h"

using namespace nrv;
using viewtest::CTestWindow;
using viewtest::ViewTree;

namespace {

/// The window's shared data with the popup service: it records each request.
class CPopupSharedData : public CObject, public CViewWindowClock, public CViewPopupService {
public:
    static CObject* create() { return new CPopupSharedData; }
    double windowTime() const override { return 0.0; }
    std::int32_t nextPopupNumber() override { return ++counter; }
    CError* openPopup(const CTextString& parentName, const CTextString& popupTag, const CTextString& windowName,
                      CAttrMap& args, const CTextString& closedWindow, bool showErrors) override
    {
        std::string line = parentName.toUtf8() + "|" + popupTag.toUtf8() + "|" + windowName.toUtf8() + "|" +
                           closedWindow.toUtf8() + "|" + (showErrors ? "errors" : "quiet") + "|";
        for (auto* e = args.first(); e; e = args.next(e))
            line += e->key.toUtf8() + "=" + e->value.getText().toUtf8() + ";";
        requests.push_back(line);
        return nullptr;
    }
    std::int32_t counter = 0;
    std::vector<std::string> requests;
};

// Answers of window closers: "confirm-close-window" with its arguments.
class CCloser : public CObject {
public:
    static CObject* create() { return new CCloser; }
    static void registerClass(CClassRecord& record)
    {
        record.addArgEvent("confirm-close-window", [](CObject* o, CAttrMap& args) -> CError* {
            std::string line;
            for (auto* e = args.first(); e; e = args.next(e))
                line += e->key.toUtf8() + "=" + e->value.getText().toUtf8() + ";";
            static_cast<CCloser*>(o)->answers.push_back(line);
            return nullptr;
        });
    }
    std::vector<std::string> answers;
};

void registerOnce()
{
    static const std::string refused = nrvtest::registerTags({
        {"test:popup-shared-data", &CPopupSharedData::create, &registerObjectClass},
        {"test:closer", &CCloser::create, &CCloser::registerClass},
    });
    ASSERT_EQ(refused, "");
    viewtest::registerTestWindow();
}

/// A window at screen (300, 200) holding the root view; the view "v" is a
/// 120 × 20 box at (100, 50).
struct PopupTree {
    explicit PopupTree(const std::string& name, const std::string& extra = "")
        : tree((registerOnce(), name),
               R"(<test:window name="win" actual-x="300" actual-y="200"/>
            <template name="test:dynlist" type="ui:dynlist-value-list"/>
            <test:closer name="closer"/>
            <ui:view name="root" is-root-view="true" window="ui.win" width="640" height="400">
              <ui:view name="v" placement="top" height="20" outer-border="L100 T50" width="120" alignment-h="left"/>)" +
                   extra + "</ui:view>",
               "test:popup-shared-data")
    {
    }
    CPopupSharedData* shared() const { return tree.find<CPopupSharedData>("ui.window-shared-data"); }
    CTestWindow* window() const { return tree.find<CTestWindow>("ui.win"); }
    ViewTree tree;
};

std::string toggle(CView* view, std::initializer_list<std::pair<const char*, const char*>> args)
{
    CAttrMap map;
    for (const auto& [name, value] : args)
        map.obtain(CTextString(name))->value.setText(CTextString(value));
    return nrvtest::message(view->runEvent(CTextString("popup-toggle"), map));
}

std::string created(CView* view, const char* tag, const char* window, bool local)
{
    CAttrMap map;
    map.obtain(CTextString("window-tag"))->value.setText(CTextString(tag));
    map.obtain(CTextString("window"))->value.setText(CTextString(window));
    map.obtain(CTextString("is-local-popup"))->value.setInteger(local ? 1 : 0);
    return nrvtest::message(view->runEvent(CTextString("popup-created"), map));
}

} // namespace

TEST(ViewPopup, OpensBelowTheViewOrAtManualCoordinates)
{
    PopupTree t("PopupPlace.xml");
    ASSERT_TRUE(t.tree.errors.empty()) << t.tree.errors[0];
    // The root view's layout told its window of its bounds.
    EXPECT_GT(t.window()->boundsUpdates, 0);
    CView* v = t.tree.find("ui.root.v");
    const CRealRect& r = v->area()->totalRect();
    ASSERT_EQ(r.x, 100.0);
    ASSERT_EQ(r.y, 50.0);
    ASSERT_EQ(r.width, 120.0);
    ASSERT_EQ(r.height, 20.0);
    // A visual scale of 2: two window pixels per definition unit, one per
    // screen unit.
    double* pair = t.tree.find("ui.root")->area()->scalePair();
    pair[0] = 1.0;
    pair[1] = 2.0;

    ASSERT_EQ(toggle(v, {{"popup-tag", "ui:menu"}, {"shift-y", "4"}, {"tag", "x"}, {"item", "7"}}), "");
    ASSERT_EQ(toggle(v, {{"popup-tag", "ui:menu"},
                         {"is-manual-coords", "true"},
                         {"shift-x", "5"},
                         {"shift-y", "6"},
                         {"is-same-width", "true"},
                         {"width-modif", "10"},
                         {"do-showerror", "true"}}),
              "");
    const std::vector<std::string> expected = {
        // 300 + 100 / 1 and 200 + (50 + 20 + 4 × 2) / 1; "tag" and the
        // placement arguments stay behind.
        "ui.root|ui:menu|popup-1||quiet|item=7;opener=ui.root.v;popup-tag=ui:menu;popup-width=compact;"
        "window-tag=ui:menu;window-x=400.0000;window-y=278.0000;",
        // Manual: the shift from the window's corner; the width (120 + 10 × 2) / 2.
        "ui.root|ui:menu|popup-2||errors|is-manual-coords=1;opener=ui.root.v;popup-tag=ui:menu;popup-width=70.0000;"
        "window-tag=ui:menu;window-x=310.0000;window-y=212.0000;",
    };
    EXPECT_EQ(t.shared()->requests, expected);
}

TEST(ViewPopup, ASecondToggleClosesTheLocalPopup)
{
    PopupTree t("PopupLocal.xml", R"(<test:window name="popup"/>)");
    ASSERT_TRUE(t.tree.errors.empty()) << t.tree.errors[0];
    CView* v = t.tree.find("ui.root.v");
    auto* popup = t.tree.find<CTestWindow>("ui.root.popup");
    ASSERT_EQ(toggle(v, {{"popup-tag", "ui:list"}}), "");
    ASSERT_EQ(created(v, "ui:list", "ui.root.popup", true), "");
    EXPECT_TRUE(v->hasPopup());
    // Closes, opens nothing.
    ASSERT_EQ(toggle(v, {{"popup-tag", "ui:list"}}), "");
    EXPECT_EQ(popup->events, std::vector<std::string>{"close-window:"});
    EXPECT_FALSE(v->hasPopup());
    EXPECT_EQ(t.shared()->requests.size(), 1u);
    // Always-create: closes and opens the next one, naming the closed window.
    ASSERT_EQ(created(v, "ui:list", "ui.root.popup", true), "");
    ASSERT_EQ(toggle(v, {{"popup-tag", "ui:list"}, {"is-popup-toggle-always-create", "true"}}), "");
    EXPECT_EQ(popup->events.size(), 2u);
    ASSERT_EQ(t.shared()->requests.size(), 2u);
    EXPECT_EQ(t.shared()->requests[1].rfind("ui.root|ui:list|popup-2|ui.root.popup|", 0), 0u)
        << t.shared()->requests[1];
    // An empty tag only closes; a popup that has gone is forgotten.
    ASSERT_EQ(toggle(v, {}), "");
    EXPECT_EQ(popup->events.size(), 3u);
    ASSERT_EQ(created(v, "ui:list", "ui.root.gone", true), "");
    ASSERT_EQ(toggle(v, {}), "");
    EXPECT_FALSE(v->hasPopup());
    EXPECT_EQ(t.shared()->requests.size(), 2u);
}

TEST(ViewPopup, TaggedPopupsLiveWithTheOutermostRootView)
{
    // "ui.root.menu" is a popup window opened under the main root view;
    // its own root view "m" names it as its window.
    PopupTree t("PopupTagged.xml", R"(<test:window name="menu">
        <ui:view name="m" is-root-view="true" window="ui.root.menu"><ui:view name="item"/></ui:view>
      </test:window>)");
    ASSERT_TRUE(t.tree.errors.empty()) << t.tree.errors[0];
    CView* item = t.tree.find("ui.root.menu.m.item");
    CView* root = t.tree.find("ui.root");
    EXPECT_EQ(item->outermostRootView(), root);
    ASSERT_EQ(created(item, "ui:sub", "ui.root.menu", false), "");
    EXPECT_EQ(root->popupWindowFor(CTextString("ui:sub")).toUtf8(), "ui.root.menu");
    // The next toggle of that tag closes it and opens nothing.
    ASSERT_EQ(toggle(item, {{"popup-tag", "ui:sub"}}), "");
    const std::vector<std::string> menuEvents = {"content-ready:", "close-window:"};
    EXPECT_EQ(t.tree.find<CTestWindow>("ui.root.menu")->events, menuEvents);
    EXPECT_TRUE(t.shared()->requests.empty());
    // Another tag opens under the outermost root view; the spectrum editor
    // under the view itself.
    ASSERT_EQ(toggle(item, {{"popup-tag", "ui:other"}}), "");
    ASSERT_EQ(toggle(item, {{"popup-tag", "ui:spectrum-editor"}}), "");
    ASSERT_EQ(t.shared()->requests.size(), 2u);
    EXPECT_EQ(t.shared()->requests[0].rfind("ui.root|ui:other|popup-1|", 0), 0u) << t.shared()->requests[0];
    EXPECT_EQ(t.shared()->requests[1].rfind("ui.root.menu.m.item|ui:spectrum-editor|popup-2|", 0), 0u)
        << t.shared()->requests[1];
}

TEST(ViewPopup, WithoutPopupServiceTheRequestIsLogged)
{
    registerOnce();
    ViewTree tree("PopupNoService.xml", R"(<test:window name="win"/>
      <ui:view name="root" is-root-view="true" window="ui.win"><ui:view name="v"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    viewtest::LogCapture log;
    ASSERT_EQ(toggle(tree.find("ui.root.v"), {{"popup-tag", "ui:menu"}}), "");
    EXPECT_TRUE(log.has("NULL pointer usage detected! // ui.root.v"));
}

TEST(ViewPopup, WindowClosingAndFocus)
{
    PopupTree t("PopupClose.xml");
    ASSERT_TRUE(t.tree.errors.empty()) << t.tree.errors[0];
    CView* v = t.tree.find("ui.root.v");
    ASSERT_EQ(nrvtest::message(v->runEvent(CTextString("close-window"))), "");
    ASSERT_EQ(nrvtest::message(v->killFocus()), "");
    const std::vector<std::string> events = {"content-ready:", "close-window:", "focus-lost:"};
    EXPECT_EQ(t.window()->events, events);

    CAttrMap ask;
    ask.obtain(CTextString("queue-id"))->value.setInteger(12);
    ask.obtain(CTextString("window-closer"))->value.setText(CTextString("ui.closer"));
    ASSERT_EQ(nrvtest::message(v->runEvent(CTextString("pre-close-window"), ask)), "");
    EXPECT_EQ(t.tree.find<CCloser>("ui.closer")->answers, std::vector<std::string>{"queue-id=12;window=ui.root.v;"});
    // A closer that is not there is the lookup's error.
    ask.obtain(CTextString("window-closer"))->value.setText(CTextString("ui.nobody"));
    const auto entries = nrvtest::entries(v->runEvent(CTextString("pre-close-window"), ask));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].rfind("Unable to find object 'ui.nobody'", 0), 0u) << entries[0];

    // Without a window: nothing to close, no focus to drop, no error.
    ViewTree bare("PopupBare.xml", R"(<ui:view name="root" is-root-view="true"><ui:view name="v"/></ui:view>)");
    ASSERT_TRUE(bare.errors.empty()) << bare.errors[0];
    EXPECT_EQ(nrvtest::message(bare.find("ui.root.v")->runEvent(CTextString("close-window"))), "");
    EXPECT_EQ(nrvtest::message(bare.find("ui.root.v")->killFocus()), "");
    EXPECT_EQ(bare.find("ui.root.v")->outermostRootView(), nullptr);
}

namespace {

/// A drop-down button pressed and released as the window dispatches it:
/// its commands run the popup checks on itself.
std::string dropDown()
{
    return std::string(R"(<ui:value-list-manual name="items"/>
        <ui:button-base name="b" placement="top" width="50" height="20" item-list="ui.root.items"
            dynlist-value-list-tag="test:dynlist">
          <core:object name="p"><ui:param-data attr="popup-tag" value="ui:list"/></core:object>
          <ui:view-command on-event="mouse-press" run-event="popup-toggle-check-press" run-event-target="ui.root.b"
              run-event-params="^p"/>
          <ui:view-command on-event="mouse-release" run-event="popup-toggle-check-release"
              run-event-target="ui.root.b"/></ui:button-base>)");
}

} // namespace

TEST(ViewPopup, APressOnADropDownOfThreeItemsOpensItsList)
{
    struct Case {
        std::vector<const char*> items;
        std::size_t requests; // popups asked for by one click
    };
    // One or two items switch on release instead of opening the list.
    const Case cases[] = {{{"a", "b", "c"}, 1}, {{"a", "b", "c", "d"}, 1}, {{"a", "b"}, 0}, {{"a"}, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.size());
        PopupTree t("PopupDropDown" + std::to_string(n++) + ".xml", dropDown());
        ASSERT_TRUE(t.tree.errors.empty()) << t.tree.errors[0];
        CTextStringArray items;
        for (const char* item : c.items)
            items.add(CTextString(item));
        ASSERT_EQ(nrvtest::message(t.tree.find<CValueList>("ui.root.items")->setValues(items)), "");
        CView* b = t.tree.find("ui.root.b");
        ASSERT_NE(b, nullptr);
        CAttrMap args;
        ASSERT_EQ(nrvtest::message(b->runEvent(CTextString("mouse-press"), args)), "");
        EXPECT_EQ(t.shared()->requests.size(), c.requests);
        if (c.requests) {
            EXPECT_NE(t.shared()->requests[0].find("|ui:list|"), std::string::npos) << t.shared()->requests[0];
        }
        ASSERT_EQ(nrvtest::message(b->runEvent(CTextString("mouse-release"), args)), "");
        EXPECT_EQ(t.shared()->requests.size(), c.requests);
    }
}
