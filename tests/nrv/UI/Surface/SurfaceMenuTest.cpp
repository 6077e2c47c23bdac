// The surface's right button in a view tree with a window and a popup
// service: the point menu of filter types asked for at the pointer with the
// layer's list and the band's type preselected, the band becoming the only
// selected one, and no menu where it does not belong; the frequency under
// the pointer copied to the clipboard with a notice that a second press
// replaces and the notice timer's tick takes away, and the copy kept when
// the notice cannot be made.
#include "ViewTreeSupport.h"

#include "Core/CClipboard.h"
#include "Core/CNotifyServer.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewPopupService.h"
#include "UI/Params/CMinMax.h"
#include "UI/Surface/CControlSurfaceLayer.h"
#include "UI/Surface/CControlSurfaceSelection.h"
#include "UI/Surface/CControlSurfaceVisual.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;
using Ref = CControlSurfaceStructs::CPointRef;

namespace {

/// The window's shared data with a popup service that records each request
/// as "tag|name=value;...".
class CMenuSharedData : public CObject, public CViewWindowClock, public CViewPopupService {
public:
    // Matches the factory signature registerOnce needs; Fixture then names the type by its tag,
    // and shared() finds the instance in the tree as "ui.window-shared-data".
    static CObject* create() { return new CMenuSharedData; }
    // The clock stands still, so nothing in these tests can depend on time passing.
    double windowTime() const override { return 0.0; }
    // Counts up before returning, so the first number is 1 and none repeats within one tree.
    std::int32_t nextPopupNumber() override { return ++counter; }
    // Only records: no window is made, and the null result tells the surface that the popup
    // opened. The three unnamed text arguments and the flag are not kept, so a test can check just
    // the tag and the attributes.
    CError* openPopup(const CTextString&, const CTextString& popupTag, const CTextString&, CAttrMap& args,
                      const CTextString&, bool) override
    {
        // Attributes are joined in the map's own order, which is why the tests search for single
        // parts instead of comparing the whole line. The closing ";" belongs to each part:
        // "selected-item=4;" does not match an item 40.
        std::string line = popupTag.toUtf8() + "|";
        for (auto* e = args.first(); e; e = args.next(e))
            line += e->key.toUtf8() + "=" + e->value.getText().toUtf8() + ";";
        requests.push_back(line);
        return nullptr;
    }
    std::int32_t counter = 0;
    std::vector<std::string> requests;
};

/// Delivers bridged events when asked, as the editor's thread would.
class CHeldBridge : public CObjectEventBridge {
public:
    explicit CHeldBridge(CObject* root) : root(root) {}
    // The map belongs to the caller and may be gone by the time of delivery, so the queue holds a
    // copy of its own.
    CError* postEvent(CAttrMap& args) override
    {
        auto copy = std::make_unique<CAttrMap>();
        copyAttrMap(args, *copy);
        queued.push_back(std::move(copy));
        return nullptr;
    }
    // Runs until the queue is empty, so events that a handler posts during delivery are delivered
    // by the same call.
    void deliver()
    {
        while (!queued.empty()) {
            // The event leaves the queue before its handler runs. A handler may post again, which
            // can reallocate the vector and would leave a reference to its front dangling.
            std::unique_ptr<CAttrMap> args = std::move(queued.front());
            queued.erase(queued.begin());
            // The listener is looked up by path only now, not when the event was posted. An event
            // whose listener has since left the tree is dropped silently, and a handler's error
            // does not reach the test.
            if (CObject* listener = root->findObject(getMapText(*args, "listener")))
                discardError(listener->runEvent(getMapText(*args, "listener-proc"), *args));
        }
    }
    // Borrowed: the bridge neither owns nor frees the tree, which has to outlive any deliver().
    CObject* root;
    std::vector<std::unique_ptr<CAttrMap>> queued;
};

void registerOnce()
{
    // The static runs the registration on the first call only but keeps its result, so a refused
    // tag fails every later fixture too and not just the first.
    static const std::string refused = nrvtest::registerTags({
        {"test:menu-shared-data", &CMenuSharedData::create, &registerObjectClass},
        {"test:menu-surface", &CControlSurfaceVisual::create, &CControlSurfaceVisual::registerClass},
        {"test:menu-layer", &CControlSurfaceLayer::create, &CControlSurfaceLayer::registerClass},
    });
    ASSERT_EQ(refused, "");
    viewtest::registerTestWindow();
}

/// A 400 × 200 root view on a window at screen (300, 200); beside a 40-pixel
/// spacer, a surface of three bands whose layer names the filter-type list
/// "ui.types" (the types after two leading entries: index offset 2), or
/// with isListInLayer the same list as its own child ".types", and whose
/// band 0 has the type given.
std::string tree(const std::string& surfaceAttrs, const char* type, bool isListInLayer)
{
    // With the offset of 2, type t sits at zero-based item t + 2: type 0 is "Off" at item 2, type
    // 1 is "Bell" at item 3 and type 2 is "Low shelf" at item 4. Items 0 and 1 are no types.
    const std::string list = R"(<ui:value-list-manual name="types" index-offset="2">
  <ui:textview-p content="Remove band"/><ui:textview-p content="---"/><ui:textview-p content="Off"/>
  <ui:textview-p content="Bell"/><ui:textview-p content="Low shelf"/><ui:textview-p content="High shelf"/>
</ui:value-list-manual>
)";
    // The list appears exactly once, either beside the root view or inside the layer. The bands
    // come from ui-param-count (3), not from point-count, which is 0. "holder" is the parent for
    // notices, and the two templates give one notice that is a view and one object that is not.
    return std::string(R"(<test:window name="win" actual-x="300" actual-y="200"/>
)") + (isListInLayer ? "" : list) +
           R"(<template name="test:freq-notify" type="ui:view" placement="bottom" width="120" height="20">
  <core:object name="timer"/>
</template>
<template name="test:not-a-view" type="core:object"/>
<ui:color-swatch name="swatch"><core:object name="c0" is-color="true" index="0" color="Band1"/></ui:color-swatch>
<ui:view name="root" is-root-view="true" window="ui.win" width="400" height="200">
  <ui:view name="spacer" placement="left" width="40" height="full"/>
  <ui:view name="holder" placement="bottom" width="full" height="30"/>
  <test:menu-surface name="surface" placement="full" width="full" height="full" color-swatch="ui.swatch"
    popup-list-tag="test:type-list" )" +
           surfaceAttrs + R"(>
    <test:menu-layer name="bands" is-editable="true" is-vertical="true" is-balanced="true" is-fixed-x="true" point-count="0"
      filter-mode-value-list=")" +
           (isListInLayer ? ".types" : "ui.types") + R"(">
)" + (isListInLayer ? list : "") +
           R"(
      <ui:ui-param name="ui-param-count" is-simple-attr="true" simple-min-value="0" simple-max-value="8"
        shared-attribute-value="3"/>
      <ui:ui-param name="ui-param-filter-mode" is-simple-attr="true" simple-min-value="0" simple-max-value="9"
        shared-attribute-value=")" +
           type + R"("/>
    </test:menu-layer>
  </test:menu-surface>
</ui:view>)";
}

// A loaded tree with its surface laid out. The constructor cannot stop a test, so each test checks
// t.errors or surface before it uses the rest.
struct Fixture {
    // The comma expression runs registerOnce() while the arguments are evaluated, so the tags
    // exist before ViewTree's constructor loads a definition that uses them.
    Fixture(const char* name, const std::string& surfaceAttrs, const char* type = "2", bool isListInLayer = false)
        : t((registerOnce(), name), tree(surfaceAttrs, type, isListInLayer), "test:menu-shared-data")
    {
        // Leaves surface null, as does a failed lookup below; at() and event() dereference it
        // without a check.
        if (!t.errors.empty())
            return;
        surface = t.find<CControlSurfaceVisual>("ui.root.surface");
        if (!surface)
            return;
        // Layout comes first and the graph points second, so that at() reads positions belonging
        // to the size the surface has been given.
        EXPECT_EQ(nrvtest::message(t.find("ui.root")->updateNow()), "");
        EXPECT_EQ(nrvtest::message(surface->rebuildGraphPoints()), "");
    }
    CMenuSharedData* shared() const { return t.find<CMenuSharedData>("ui.window-shared-data"); }
    // The position is in the surface's own pixels, the same coordinates event() takes. A band that
    // is not drawn adds a failure and yields (0, 0), so the calling test goes on.
    std::pair<double, double> at(int band) const
    {
        for (const auto& g : surface->graphPoints)
            if (g.ref == Ref{0, band})
                return {g.x, g.y};
        ADD_FAILURE() << "band " << band << " not drawn";
        return {0, 0};
    }
    // Runs the handler directly and synchronously, with no window input involved. The result is
    // the error's message, or "" on success, which is what the tests compare with.
    std::string event(const char* name, double x, double y)
    {
        CAttrMap args;
        args.obtain(CTextString("x"))->value.setReal(x);
        args.obtain(CTextString("y"))->value.setReal(y);
        return nrvtest::message(surface->runEvent(CTextString(name), args));
    }
    ViewTree t;
    CControlSurfaceVisual* surface = nullptr;
};

// "(none)" keeps a clipboard without text apart from one that holds an empty text.
std::string clipboardText()
{
    CTextString text;
    return CClipboard::service().getText(text) ? text.toUtf8() : "(none)";
}

// Counts direct children whose short name starts with "freq-notify"; rfind with position 0 is a
// prefix test, so a name with a suffix counts as well.
int noticesUnder(const CObject* parent)
{
    int n = 0;
    for (std::uint32_t i = 0; i < parent->childCount(); ++i)
        n += parent->getChild(i)->getShortName().toUtf8().rfind("freq-notify", 0) == 0;
    return n;
}

} // namespace

TEST(SurfacePointMenu, ARightPressAsksForTheTypeListAtThePointer)
{
    Fixture f("SurfaceMenuOpen.xml", R"(is-freehand-mode-allowed="false")");
    ASSERT_TRUE(f.t.errors.empty()) << f.t.errors[0];
    ASSERT_TRUE(f.surface);
    ASSERT_EQ(f.surface->graphPoints.size(), 3u);
    // Another band selected first: the menu's band replaces it.
    f.surface->getSelection()->add(Ref{0, 2}, false);
    const auto [x, y] = f.at(0);
    ASSERT_EQ(f.event("mouse-press-r", x, y), "");
    ASSERT_EQ(f.shared()->requests.size(), 1u);
    const std::string& request = f.shared()->requests[0];
    // At the pointer: the window's screen position plus the surface's
    // place in the window plus the pointer in the surface.
    const CRealRect& area = f.surface->area()->totalRect();
    // Makes sure the spacer really shifts the surface. With an offset of 0, the sums below could
    // not tell surface coordinates from window coordinates.
    ASSERT_EQ(area.x, 40.0);
    // The expected numbers go through CAttrValue so that they are turned into text the same way as
    // the values in the recorded request.
    CAttrValue wx, wy;
    wx.setReal(300.0 + area.x + x);
    wy.setReal(200.0 + area.y + y);
    EXPECT_EQ(request.rfind("test:type-list|", 0), 0u) << request;
    for (const std::string& part :
         {std::string("is-manual-coords=1;"), std::string("is-popup-toggle-always-create=1;"),
          std::string("popup-inner-border=LR6;"), std::string("popup-text-source=ui.types;"),
          "window-x=" + wx.getText().toUtf8() + ";", "window-y=" + wy.getText().toUtf8() + ";",
          // Type 2 (Bell) is item 2 + 2 of the list.
          std::string("selected-item=4;")})
        EXPECT_NE(request.find(part), std::string::npos) << part << " in " << request;
    EXPECT_EQ(f.surface->getSelection()->items(false), std::vector<Ref>{(Ref{0, 0})});
    // Nothing in the recording service closes a popup, so the flag is still set after the press.
    EXPECT_TRUE(f.surface->isTypePopupOpen);
    // Its release on the band keeps that selection.
    ASSERT_EQ(f.event("mouse-release-r", x, y), "");
    EXPECT_EQ(f.surface->getSelection()->items(false), std::vector<Ref>{(Ref{0, 0})});
}

TEST(SurfacePointMenu, ATypeListNamedRelativeToTheLayerIsFoundFromTheSurface)
{
    Fixture f("SurfaceMenuOwnList.xml", R"(is-freehand-mode-allowed="false")", "2", true);
    ASSERT_TRUE(f.t.errors.empty()) << f.t.errors[0];
    ASSERT_TRUE(f.surface);
    const auto [x, y] = f.at(0);
    ASSERT_EQ(f.event("mouse-press-r", x, y), "");
    ASSERT_EQ(f.shared()->requests.size(), 1u);
    const std::string& request = f.shared()->requests[0];
    // The request must carry the full path: ".types" has a meaning only relative to the layer, and
    // whoever opens the popup starts from elsewhere.
    for (const char* part : {"popup-text-source=ui.root.surface.bands.types;", "selected-item=4;"})
        EXPECT_NE(request.find(part), std::string::npos) << part << " in " << request;
    ASSERT_EQ(f.event("mouse-release-r", x, y), "");
}

TEST(SurfacePointMenu, NoMenuWhereItDoesNotBelong)
{
    struct Case {
        const char* what;
        const char* attrs;
        bool onBand;
        std::size_t requests;
    };
    // The last two cases press exactly on a band, like the first, so only the surface's mode can
    // account for the absent menu.
    const Case cases[] = {
        {"on a band", R"(is-freehand-mode-allowed="false")", true, 1},
        {"on empty space", R"(is-freehand-mode-allowed="false")", false, 0},
        {"with freehand strokes", R"(is-freehand-mode-allowed="true" freehand-right-button-delta="3")", true, 0},
        {"in slider mode", R"(is-freehand-mode-allowed="false" is-slider-mode="true")", true, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(("SurfaceMenuWhere" + std::to_string(n++) + ".xml").c_str(), c.attrs);
        ASSERT_TRUE(f.t.errors.empty()) << f.t.errors[0];
        ASSERT_TRUE(f.surface);
        const auto [bx, by] = f.at(1);
        // Empty space is taken halfway between bands 0 and 1 and 40 pixels above band 1, away from
        // both points.
        const double x = c.onBand ? bx : (f.at(0).first + bx) / 2, y = c.onBand ? by : by - 40;
        ASSERT_EQ(f.event("mouse-press-r", x, y), "");
        EXPECT_EQ(f.shared()->requests.size(), c.requests);
        ASSERT_EQ(f.event("mouse-release-r", x, y), "");
    }
    // A band that is off preselects the "Off" entry.
    Fixture off("SurfaceMenuOff.xml", R"(is-freehand-mode-allowed="false")", "0");
    ASSERT_TRUE(off.surface);
    ASSERT_EQ(off.event("mouse-press-r", off.at(0).first, off.at(0).second), "");
    ASSERT_EQ(off.shared()->requests.size(), 1u);
    EXPECT_NE(off.shared()->requests[0].find("selected-item=2;"), std::string::npos) << off.shared()->requests[0];
}

TEST(SurfaceFrequencyNotice, ARightPressCopiesTheFrequencyAndShowsANoticeUntilItsTick)
{
    Fixture f("SurfaceNotice.xml", R"(copy-freq-to-clipboard="true" freq-notify-parent="ui.root.holder"
        freq-notify-tag="test:freq-notify" is-freehand-mode-allowed="true")");
    ASSERT_TRUE(f.t.errors.empty()) << f.t.errors[0];
    ASSERT_TRUE(f.surface);
    // Events are held until deliver() is called, which lets the test separate what a press does at
    // once from what happens later.
    CHeldBridge bridge(f.t.root);
    f.t.root->becomeThreadOwner(&bridge);
    CMinMax range;
    range.minValue = 20.0;
    range.maxValue = 20000.0;
    range.isLog = true;
    range.scalePower = 1.0;
    f.surface->layerAt(0)->minMaxX = &range;
    CObject* holder = f.t.find("ui.root.holder");
    ASSERT_TRUE(holder);
    struct Press {
        double hz;
        const char* text;
    };
    // 440 Hz lies at ln(22) / ln(1000) of the log range; the plot's last
    // pixel is 20000 Hz.
    const Press presses[] = {{440.0, "440.00"}, {20000.0, "20000.00"}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.text);
        // The floor of 1.1 keeps the span at 0.1 or more. The range covers the plot from its first
        // to its last pixel, hence the minus 1: with a span of 300, 440 Hz lies about 134.2 pixels
        // from the left edge and 20000 Hz exactly 300.
        const double span = std::max(1.1, f.surface->plotWidth) - 1.0;
        const double x = f.surface->plotLeft + span * std::log(p.hz / 20.0) / std::log(1000.0);
        ASSERT_EQ(f.event("mouse-move", x, 10), "");
        // Taken after the move, so the comparison below covers the press and the release only.
        const std::int32_t steps = f.surface->gestureUndoCount;
        ASSERT_EQ(f.event("mouse-press-r", x, 10), "");
        // Checked before deliver(): the copy is part of the press itself and does not wait for a
        // queued event.
        EXPECT_EQ(clipboardText(), p.text);
        bridge.deliver();
        ASSERT_NE(f.surface->freqNotice, nullptr);
        EXPECT_EQ(noticesUnder(holder), 1) << "a second press replaces the notice";
        // Nothing else: no stroke, no selection, no step at the release.
        EXPECT_FALSE(f.surface->isStroking);
        ASSERT_EQ(f.event("mouse-release-r", x, 10), "");
        EXPECT_TRUE(f.surface->getSelection()->items(false).empty());
        EXPECT_EQ(f.surface->gestureUndoCount, steps);
    }
    // The tick of the notice's timer takes it away.
    CTextString timerPath = f.surface->freqNotice->getFullName();
    timerPath.appendNarrow(".timer");
    CObject* timer = f.t.root->findObject(timerPath);
    ASSERT_NE(timer, nullptr);
    ASSERT_EQ(nrvtest::message(timer->notify(CTextString("tick"))), "");
    // The surface forgets the notice during the tick itself, whereas the holder's children are
    // counted only after the queued events have run.
    EXPECT_EQ(f.surface->freqNotice, nullptr);
    bridge.deliver();
    EXPECT_EQ(noticesUnder(holder), 0);
    // range and bridge are locals that are destroyed before the fixture, so the layer and the root
    // must let go of both while they still exist.
    f.surface->layerAt(0)->minMaxX = nullptr;
    f.t.root->becomeThreadOwner(nullptr);
}

TEST(SurfaceFrequencyNotice, TheTextIsCopiedEvenWhenTheNoticeCannotBeMade)
{
    struct Case {
        const char* what;
        const char* attrs;
        const char* error;
    };
    const Case cases[] = {
        {"no parent named", R"(freq-notify-tag="test:freq-notify")",
         "Object name attribute 'freq-notify-parent' cannot be empty."},
        {"no such template", R"(freq-notify-parent="ui.root.holder" freq-notify-tag="test:none")",
         "Run-time template 'test:none' does not exist."},
        {"not a view", R"(freq-notify-parent="ui.root.holder" freq-notify-tag="test:not-a-view")",
         "Object of invalid class created (child tag 'test:not-a-view', child name 'freq-notify')."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(("SurfaceNoticeFails" + std::to_string(n++) + ".xml").c_str(),
                  std::string(R"(copy-freq-to-clipboard="true" )") + c.attrs);
        ASSERT_TRUE(f.t.errors.empty()) << f.t.errors[0];
        ASSERT_TRUE(f.surface);
        // A known text replaces whatever the clipboard held; otherwise the "1.00" left by the
        // previous case would satisfy the check below even if nothing were copied.
        CClipboard::service().setText(CTextString("before"));
        // Without a frequency range the frequency is 1.
        ASSERT_EQ(f.event("mouse-move", 50, 10), "");
        const std::string error = f.event("mouse-press-r", 50, 10);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(clipboardText(), "1.00");
        EXPECT_EQ(f.surface->freqNotice, nullptr);
        // In the "not a view" case an object does get created, so this also checks that it is not
        // left behind under the holder.
        EXPECT_EQ(noticesUnder(f.t.find("ui.root.holder")), 0);
    }
}
