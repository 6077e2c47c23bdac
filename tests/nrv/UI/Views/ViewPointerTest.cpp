// Pointer input over the view tree: which view receives presses, moves and
// wheel events by the click-through, decorative and interception flags, and
// the order of the hover events when the hover moves between views.
#include "ViewTreeSupport.h"

#include "UI/Views/CViewHoverChain.h"
#include "UI/Views/CViewPointerRoute.h"
#include "UI/Views/CViewStateData.h"

using namespace nrv;
using viewtest::ViewTree;

namespace {

// The function-local static gives every CHoverView and every test in this file the same log.
// Entries only ever accumulate, so each test clears it before the moves it checks.
std::vector<std::string>& hoverLog()
{
    static std::vector<std::string> log;
    return log;
}

// A view that logs its hover events; with "redirect" set, entering it moves
// the hover on to the view that names (from inside the running move).
class CHoverView : public CView {
public:
    static CObject* create() { return new CHoverView; }
    CError* onMouseEnter() override { return log("mouse-enter", true); }
    CError* onMouseExit() override { return log("mouse-exit", false); }
    CError* onMouseEnterTop() override { return log("mouse-enter-top", false); }
    CError* onMouseExitTop() override { return log("mouse-exit-top", false); }
    CError* onMouseTopExit() override { return log("mouse-top-exit", false); }
    // While this is null, a "redirect" attribute has no effect. It points at a chain local to a
    // test, so it has to go back to null before that chain is destroyed.
    static inline CViewHoverChain* chain = nullptr;

private:
    // The event is logged before any redirect is asked for, so the log shows the entry first and
    // then whatever the redirect causes. Only onMouseEnter passes entering as true; the other
    // handlers log and return null.
    CError* log(const char* event, bool entering)
    {
        hoverLog().push_back(getShortName().toUtf8() + ":" + event);
        const CTextString redirect = getAttrText(CTextString("redirect"));
        // The cast gives null when the name finds nothing or finds an object that is not a view,
        // and setHover(nullptr) means no view is hovered.
        if (entering && chain && !redirect.empty())
            return chain->setHover(dynamic_cast<CView*>(findObject(redirect)));
        return nullptr;
    }
};

void registerHoverView()
{
    // The static initialiser registers the tag once however many tests call this; later calls only
    // check the stored result again. It has to run before a ViewTree parses XML that uses the tag.
    static const std::string refused =
        nrvtest::registerTags({{"test:hover-view", &CHoverView::create, &CView::registerHandlers}});
    ASSERT_EQ(refused, "");
}

} // namespace

TEST(ViewPointer, ReceiversFollowTheInputFlags)
{
    ViewTree tree("PointerRoute.xml", R"(<ui:view name="root" is-root-view="true" is-click-through="true">
      <ui:view name="button" is-intercepting="true">
        <ui:view name="label" is-click-through="true" is-decorative="true"/></ui:view>
      <ui:view name="grab" is-intercepting="true" is-intercepting-allow-childs="true"
          is-intercepting-hover-other="true"><ui:view name="knob"/></ui:view>
      <ui:view name="ghost" is-click-through="true"><ui:view name="inner" is-click-through="true"/></ui:view>
      <ui:view name="plain"/>
    </ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    // Resolves a short name by trying each parent path in turn, so "label" is found as
    // ui.root.button.label. An empty name gives null, which lets the table write "no view" as "".
    const auto v = [&](const std::string& name) -> CViewBaseCtlEvents* {
        for (const char* path : {"ui.root.button.", "ui.root.grab.", "ui.root.ghost.", "ui.root."})
            if (CView* found = name.empty() ? nullptr : tree.find(path + name))
                return found;
        return nullptr;
    };
    // The three answers are kept apart because they can differ for one input: under "inner" a
    // press has no receiver while a move still has one, and with "grab" intercepting over "plain"
    // the move goes to "grab" but the hover to "plain".
    struct Case {
        const char* under;
        const char* intercepting;
        const char* press;
        const char* move;
        const char* hover;
    };
    const Case cases[] = {
        {"label", "", "button", "button", "button"}, // up from click-through / decorative
        {"inner", "", "", "inner", "inner"},         // every view up the chain click-through: none
        {"plain", "", "plain", "plain", "plain"},
        {"plain", "button", "button", "button", "button"}, // intercepted; hover stays
        {"label", "button", "button", "button", "button"},
        {"knob", "grab", "knob", "knob", "knob"},   // children allowed
        {"grab", "grab", "grab", "grab", "grab"},   // itself
        {"plain", "grab", "grab", "grab", "plain"}, // outside: intercepted; hover follows
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.under) + " / " + c.intercepting;
        EXPECT_EQ(CViewPointerRoute::pressReceiver(v(c.under), v(c.intercepting)), v(c.press)) << what;
        EXPECT_EQ(CViewPointerRoute::moveReceiver(v(c.under), v(c.intercepting)), v(c.move)) << what;
        EXPECT_EQ(CViewPointerRoute::hoverTarget(v(c.under), v(c.intercepting)), v(c.hover)) << what;
    }
    EXPECT_EQ(CViewPointerRoute::wheelReceiver(v("label")), v("button"));
    EXPECT_EQ(CViewPointerRoute::wheelReceiver(v("plain")), v("plain"));
    EXPECT_EQ(CViewPointerRoute::pressReceiver(nullptr, nullptr), nullptr);
    EXPECT_TRUE(CViewPointerRoute::startsInterception(v("button")));
    EXPECT_FALSE(CViewPointerRoute::startsInterception(v("plain")));
    EXPECT_FALSE(CViewPointerRoute::startsInterception(nullptr));
}

TEST(ViewPointer, HoverEventsInTheirOrder)
{
    registerHoverView();
    ViewTree tree("PointerHover.xml", R"(<test:hover-view name="root" is-root-view="true">
      <test:hover-view name="a"><test:hover-view name="b"><test:hover-view name="c"/></test:hover-view>
      </test:hover-view>
      <test:hover-view name="d"/>
      <test:hover-view name="e" is-disabled="true"/>
    </test:hover-view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CViewHoverChain chain(*tree.root);
    // An empty name becomes null, which the last two steps use to take the hover off the tree.
    const auto v = [&](const char* name) -> CView* { return *name ? tree.find(name) : nullptr; };
    struct Step {
        const char* view;
        std::vector<std::string> events;
    };
    // The steps share one chain, so each depends on the view the step before left hovered and they
    // cannot be reordered. Going from c to b, only c is exited, since b, a and root are still
    // under the pointer; a and root get mouse-top-exit, and the top moves from c to b last.
    const Step steps[] = {
        {"ui.root.a.b.c",
         {"c:mouse-enter", "b:mouse-enter", "a:mouse-enter", "root:mouse-enter", "b:mouse-top-exit", "a:mouse-top-exit",
          "root:mouse-top-exit", "c:mouse-enter-top"}},
        // From a child to its parent.
        {"ui.root.a.b",
         {"c:mouse-exit", "a:mouse-top-exit", "root:mouse-top-exit", "c:mouse-exit-top", "b:mouse-enter-top"}},
        {"ui.root.d",
         {"b:mouse-exit", "a:mouse-exit", "d:mouse-enter", "root:mouse-top-exit", "b:mouse-exit-top",
          "d:mouse-enter-top"}},
        {"ui.root.d", {}},
        // A disabled view is not entered, but it is the hovered one.
        {"ui.root.e", {"d:mouse-exit", "root:mouse-top-exit", "d:mouse-exit-top", "e:mouse-enter-top"}},
        {"", {"e:mouse-exit", "root:mouse-exit", "e:mouse-exit-top"}},
        {"", {}},
    };
    for (const Step& s : steps) {
        // Without this the log would still hold the earlier steps' events, and the steps that
        // expect an empty list could not pass.
        hoverLog().clear();
        ASSERT_EQ(nrvtest::message(chain.setHover(v(s.view))), "") << s.view;
        EXPECT_EQ(hoverLog(), s.events) << s.view;
        EXPECT_EQ(chain.hoverView(), v(s.view));
    }
}

TEST(ViewPointer, AHoverMoveAskedForDuringAMoveRunsAfterIt)
{
    registerHoverView();
    ViewTree tree("PointerPending.xml", R"(<test:hover-view name="root" is-root-view="true">
      <test:hover-view name="a" redirect="ui.root.b"/><test:hover-view name="b"/></test:hover-view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CViewHoverChain chain(*tree.root);
    // Set only once the chain exists. The mouse-enter of "a" then calls setHover for "b" while
    // setHover for "a" is still running.
    CHoverView::chain = &chain;
    hoverLog().clear();
    ASSERT_EQ(nrvtest::message(chain.setHover(tree.find("ui.root.a"))), "");
    CHoverView::chain = nullptr;
    const std::vector<std::string> expected = {
        "a:mouse-enter", "root:mouse-enter", "root:mouse-top-exit", "a:mouse-enter-top", // the first move whole
        "a:mouse-exit",  "b:mouse-enter",    "root:mouse-top-exit", "a:mouse-exit-top",  "b:mouse-enter-top",
    };
    EXPECT_EQ(hoverLog(), expected);
    // The call asked for "a", yet the chain ends on "b", because the pending move has run before
    // the outer setHover returns.
    EXPECT_EQ(chain.hoverView(), tree.find("ui.root.b"));
}

TEST(ViewPointer, ClickThroughAttributeAndTheEventsTheBaseIgnores)
{
    ViewTree tree("PointerFlags.xml", R"(<ui:view name="root" is-root-view="true">
      <ui:view name="v" has-view-states="true" is-click-through="true" is-focusable="true"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    EXPECT_TRUE(v->isClickThrough());
    EXPECT_TRUE(v->isFocusable());
    struct Case {
        const char* text;
        bool clickThrough;
    };
    // The view starts click-through, and each text flips the flag from its previous value, so a
    // set that was ignored would show. "maybe" and the empty text read as false, not as errors.
    for (const Case& c :
         {Case{"false", false}, Case{"true", true}, Case{"maybe", false}, Case{"1", true}, Case{"", false}}) {
        ASSERT_EQ(tree.set("ui.root.v", "is-click-through", c.text), "") << c.text;
        EXPECT_EQ(v->isClickThrough(), c.clickThrough) << c.text;
    }
    // Wheel, focus, key and extra-button events change nothing on a base view.
    for (const char* event :
         {"mouse-wheel", "focus", "key-press", "key-release", "mouse-xbutton-press", "mouse-xbutton-release"}) {
        // The same map, with a "delta", goes to each event in the list, including those that are
        // not about the wheel.
        CAttrMap args;
        args.obtain(CTextString("delta"))->value.setInteger(3);
        ASSERT_EQ(nrvtest::message(v->runEvent(CTextString(event), args)), "") << event;
        EXPECT_TRUE(v->stateData()->activeStates.empty()) << event;
    }
    for (const char* event : {"blur", "mouse-enter-top", "mouse-exit-top", "mouse-top-exit"})
        ASSERT_EQ(nrvtest::message(v->runEvent(CTextString(event))), "") << event;
    EXPECT_TRUE(v->stateData()->activeStates.empty());
}
