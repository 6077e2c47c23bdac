// What a view tells others when its area changes: "view-area-update" to its
// listeners when the geometry changed and they asked for it, "update-scroller"
// on every update of a scrollable view, and the hover refresh of updateNow
// through the window's shared data (a double that records the calls).
#include "ViewTreeSupport.h"

#include "Core/CClassRecord.h"
#include "NrvTagRegistration.h"
#include "UI/Views/CViewHoverService.h"

#include <string>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;

namespace {

// Notes each event it hears; "fail" answers with an error.
class CNoticeLog : public CObject {
public:
    static CObject* create() { return new CNoticeLog; }
    static void registerClass(CClassRecord& record)
    {
        registerObjectClass(record);
        record.addArgEvent("heard-area", [](CObject* o, CAttrMap&) -> CError* {
            static_cast<CNoticeLog*>(o)->heard.push_back("area");
            return nullptr;
        });
        record.addArgEvent("heard-scroller", [](CObject* o, CAttrMap&) -> CError* {
            static_cast<CNoticeLog*>(o)->heard.push_back("scroller");
            return nullptr;
        });
        record.addArgEvent("fail", [](CObject*, CAttrMap&) -> CError* {
            return addError(nullptr, "test", 1, sharedEmptyString(), CTextString("listener failed"));
        });
    }
    std::vector<std::string> heard;
};

/// The window's shared data with the hover service: the pointer rests over
/// the view the test names; every question and hover update is recorded.
class CHoverSharedData : public CObject, public CViewWindowClock, public CViewHoverService {
public:
    static CObject* create() { return new CHoverSharedData; }
    double windowTime() const override { return 0.0; }
    void lastMousePosition(double& x, double& y) const override
    {
        x = 31;
        y = 17;
    }
    CView* getViewAt(double x, double y) override
    {
        asked.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)));
        return under.empty() ? nullptr : dynamic_cast<CView*>(findObject(CTextString(under.c_str())));
    }
    CError* updateHover(CView* view) override
    {
        hovered.push_back(view ? view->getFullName().toUtf8() : "-");
        return failHover ? addError(nullptr, "test", 1, sharedEmptyString(), CTextString("hover failed")) : nullptr;
    }
    std::string under;
    bool failHover = false;
    std::vector<std::string> asked, hovered;
};

/// A scroller bar that keeps the "delta" of each wheel event it gets.
class CWheelBar : public CView {
public:
    static CObject* create() { return new CWheelBar; }
    CError* onMouseWheel(CAttrMap& args) override
    {
        auto* delta = args.find(CTextString("delta"));
        deltas.push_back(delta ? delta->value.getText().toUtf8() : "-");
        return nullptr;
    }
    std::vector<std::string> deltas;
};

void registerOnce()
{
    static const std::string refused = nrvtest::registerTags({
        {"test:notice-log", &CNoticeLog::create, &CNoticeLog::registerClass},
        {"test:hover-shared-data", &CHoverSharedData::create, &registerObjectClass},
    });
    ASSERT_EQ(refused, "");
    static bool done = false;
    if (!done) {
        done = true;
        static CClassRecord record;
        CView::registerHandlers(record);
        ASSERT_EQ(registerCreator(CTextString("test:wheel-bar"), &CWheelBar::create, &record), nullptr);
    }
}

constexpr const char* kViews = R"(<test:notice-log name="log"/>
    <ui:view name="root" is-root-view="true" width="300" height="200">
      <ui:view name="plain" placement="top" width="full" height="20"/>
      <ui:view name="asked" placement="top" width="full" height="20"/>
      <ui:view name="scroll" placement="left" width="100" height="full" is-scrollable="true"
                is-auto-ratio="true"/>
      <ui:view name="fixed" placement="left" width="100" height="full" is-scrollable="true" ratio-x="0.5"/>
    </ui:view>)";

} // namespace

TEST(ViewAreaNotify, ListenersHearAreaUpdatesAndScrollers)
{
    registerOnce();
    struct Case {
        const char* view;
        bool requested;
        const char* attr;
        const char* value;
        std::vector<std::string> heard;
    };
    // Changed geometry, then the same rectangles again: "view-area-update"
    // only for a change and only when asked for; a scrollable view's
    // scroller hears every update, changed or not.
    const Case cases[] = {
        {"ui.root.plain", false, "height", "30", {}},
        {"ui.root.asked", true, "height", "30", {"area"}},
        {"ui.root.asked", true, "height", "20", {}},
        {"ui.root.scroll", false, "width", "120", {"scroller", "scroller"}},
        {"ui.root.scroll", true, "width", "120", {"area", "scroller", "scroller"}},
        // Scrollable without automatic ratios: the ratio stays, the scroller hears.
        {"ui.root.fixed", false, "width", "80", {"scroller", "scroller"}},
    };
    for (const Case& c : cases) {
        ViewTree tree("AreaNotify.xml", kViews);
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        CView* view = tree.find(c.view);
        auto* log = tree.find<CNoticeLog>("ui.log");
        // Notifications reach listeners on the thread that owns the tree.
        tree.root->becomeThreadOwner(nullptr);
        log->listenObject(view->getFullName(), CTextString("view-area-update"), CTextString("heard-area"));
        log->listenObject(view->getFullName(), CTextString("update-scroller"), CTextString("heard-scroller"));
        if (c.requested) {
            ASSERT_EQ(nrvtest::message(view->runEvent(CTextString("request-view-area-updates"))), "");
        }
        ASSERT_EQ(tree.set(c.view, c.attr, c.value), "");
        ASSERT_EQ(nrvtest::message(view->updateNow()), "");
        // The same rectangles once more.
        ASSERT_EQ(nrvtest::message(view->handleViewAreaUpdate(view->area()->totalRect(), view->area()->clipRect())),
                  "");
        EXPECT_EQ(log->heard, c.heard) << c.view << " " << c.value;
        if (std::string(c.view) == "ui.root.fixed") {
            EXPECT_EQ(view->getAttrDouble(CTextString("ratio-x")), 0.5);
        }
    }
}

TEST(ViewAreaNotify, TheWheelGoesToTheVerticalScrollerBar)
{
    registerOnce();
    ViewTree tree("AreaWheel.xml", R"(<ui:view name="root" is-root-view="true" width="300" height="200">
        <ui:view name="with" is-scrollable="true"><ui:view name="scroller-v"><test:wheel-bar name="bar"/></ui:view>
        </ui:view>
        <ui:view name="flat"><ui:view name="scroller-v"><test:wheel-bar name="bar"/></ui:view></ui:view>
        <ui:view name="bare" is-scrollable="true"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CAttrMap args;
    args.obtain(CTextString("delta"))->value.setText(CTextString("-120"));
    for (const char* path : {"ui.root.with", "ui.root.flat", "ui.root.bare"})
        EXPECT_EQ(nrvtest::message(tree.find(path)->forwardMouseWheel(args)), "") << path;
    EXPECT_EQ(tree.find<CWheelBar>("ui.root.with.scroller-v.bar")->deltas, std::vector<std::string>{"-120"});
    // Not scrollable: its bar hears nothing.
    EXPECT_TRUE(tree.find<CWheelBar>("ui.root.flat.scroller-v.bar")->deltas.empty());
}

TEST(ViewAreaNotify, AListenersErrorStopsTheUpdate)
{
    registerOnce();
    for (const char* event : {"view-area-update", "update-scroller"}) {
        ViewTree tree("AreaNotifyFail.xml", kViews);
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        CView* view = tree.find("ui.root.scroll");
        ASSERT_EQ(nrvtest::message(view->runEvent(CTextString("request-view-area-updates"))), "");
        tree.root->becomeThreadOwner(nullptr);
        tree.find<CNoticeLog>("ui.log")->listenObject(view->getFullName(), CTextString(event), CTextString("fail"));
        view->area()->setCompactWidth(400);
        const CRealRect total = view->area()->totalRect(), clip = view->area()->clipRect();
        // A fresh geometry, so the area update counts as a change.
        const std::vector<std::string> lines =
            nrvtest::entries(view->handleViewAreaUpdate(total, CRealRect{clip.x, clip.y, clip.width - 1, clip.height}));
        ASSERT_FALSE(lines.empty()) << event;
        EXPECT_EQ(lines[0], "listener failed") << event;
        // A failing "view-area-update" comes before the ratios are fitted.
        const bool fitted = view->getAttrDouble(CTextString("ratio-x")) < 1;
        EXPECT_EQ(fitted, std::string(event) == "update-scroller") << event;
    }
}

TEST(ViewAreaNotify, UpdateNowHoversTheViewUnderTheRestingPointer)
{
    registerOnce();
    struct Case {
        const char* under;
        bool fail;
        std::vector<std::string> hovered;
        const char* error;
    };
    const Case cases[] = {
        {"ui.root.asked", false, {"ui.root.asked"}, ""},
        {"ui.root.plain", false, {}, ""}, // another view: the hover state stays
        {"", false, {}, ""},
        {"ui.root.asked", true, {"ui.root.asked"}, "hover failed"},
    };
    for (const Case& c : cases) {
        ViewTree tree("AreaHover.xml", kViews, "test:hover-shared-data");
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        auto* shared = tree.find<CHoverSharedData>("ui.window-shared-data");
        shared->under = c.under;
        shared->failHover = c.fail;
        CView* view = tree.find("ui.root.asked");
        ASSERT_EQ(tree.set("ui.root.plain", "height", "40"), "");
        EXPECT_EQ(nrvtest::message(view->updateNow()), c.error) << c.under;
        // Laid out first: the hover sees the new geometry.
        EXPECT_EQ(view->area()->clipRect().y, 40) << c.under;
        EXPECT_EQ(shared->asked, std::vector<std::string>{"31,17"}) << c.under;
        EXPECT_EQ(shared->hovered, c.hovered) << c.under;
    }
}
