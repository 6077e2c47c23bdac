// The window opener with an injected clock: a popup opens at once when
// nothing is in its way, after its predecessor is gone on the next poll, or
// never once the wait timed out; requests of one view for one template
// replace each other; the polling timer lives only while requests wait.
#include "UI/Window/CWindowOpener.h"
#include "ViewTreeSupport.h"

using nrv::CAttrMap;
using nrv::CError;
using nrv::CTextString;
using nrv::CWindowOpener;

namespace {

// A function-local static holds the one log for the whole process, because the views are made by a
// plain factory function and get no pointer to a scene. Entries therefore outlive a scene until
// the next one clears them.
std::vector<std::string>& openLog()
{
    static std::vector<std::string> log;
    return log;
}

/// "test:opener-view": logs the popups created under it.
class COpenerView : public nrv::CView {
public:
    static nrv::CObject* create() { return new COpenerView; }
    CError* onPopupCreated(CAttrMap& args) override
    {
        // The flag is logged as a number so that both kinds of template show up: "test:list" sets
        // is-local-popup and gives "local=1", "test:dialog" leaves it out and gives "local=0".
        openLog().push_back(nrv::getMapText(args, "window-tag").toUtf8() +
                            " local=" + std::to_string(nrv::getMapInteger(args, "is-local-popup")));
        return nullptr;
    }
    // Requests made with show-errors end up here when they fail, so the prefix keeps them apart
    // from the entries of real popups.
    CError* onPopupToggle(CAttrMap& args) override
    {
        openLog().push_back("error popup: " + nrv::getMapText(args, "title-message").toUtf8());
        return nullptr;
    }
};

// Holds one view tree with its opener and a hand-driven clock. The clock lambda captures this and
// reads now on each call, so a scene must stay where it was built and not be copied.
struct OpenerScene {
    OpenerScene()
        : tree("Opener.xml", R"(<template name="test:poll" type="core:object"/>
            <template name="test:list" type="ui:view" is-local-popup="true"/>
            <template name="test:dialog" type="ui:view"/>
            <ui:window-opener name="window-opener" interval-timer-tag="test:poll" update-interval="0.2"
                              wait-timeout="5"/>
            <ui:view name="root" is-root-view="true">
              <test:opener-view name="knob"/><ui:view name="old"/></ui:view>)",
               "ui:window-shared-data")
    {
        opener = tree.find<CWindowOpener>("ui.window-opener");
        if (opener)
            opener->clock = [this] { return now; };
        // Cleared after the tree is built, so the log holds only what the test's own requests
        // cause.
        openLog().clear();
    }
    // Always asks on behalf of "ui.root.knob", so popups appear below that path. Returns the error
    // text, empty on success; opener must not be null.
    std::string request(const char* tag, const char* name, const char* waitFor, bool showErrors = false)
    {
        CAttrMap args;
        return nrvtest::message(opener->requestOpen(CTextString("ui.root.knob"), CTextString(tag), CTextString(name),
                                                    args, CTextString(waitFor), showErrors));
    }
    // Delivers the timer's event by hand under the timer's own short name, so no test has to wait
    // for real time to pass.
    std::string poll() { return nrvtest::message(opener->runEvent(CTextString("update-timer"))); }
    bool exists(const char* path) const { return tree.root->findObject(CTextString(path)) != nullptr; }
    // May be called repeatedly: once the old window is gone the lookup finds nothing and the call
    // does nothing.
    void closeOld()
    {
        if (nrv::CObject* old = tree.root->findObject(CTextString("ui.root.old")))
            nrv::CObject::destroyTree(old);
    }

    viewtest::ViewTree tree;
    CWindowOpener* opener = nullptr;
    double now = 100.0;
};

void registerOpenerView()
{
    // The static initialiser registers the tag once per process however many tests call this, and
    // the stored result is checked again on each call.
    static const std::string refused =
        nrvtest::registerTags({{"test:opener-view", &COpenerView::create, &nrv::CView::registerHandlers}});
    ASSERT_EQ(refused, "");
}

} // namespace

TEST(CWindowOpener, NothingInTheWayOpensAtOnce)
{
    registerOpenerView();
    OpenerScene s;
    ASSERT_TRUE(s.tree.errors.empty()) << s.tree.errors[0];
    ASSERT_NE(s.opener, nullptr);
    ASSERT_EQ(s.request("test:list", "popup-1", ""), "");
    EXPECT_TRUE(s.exists("ui.root.knob.popup-1"));
    EXPECT_EQ(openLog(), (std::vector<std::string>{"test:list local=1"}));
    EXPECT_EQ(s.opener->waitingCount(), 0u);
    EXPECT_EQ(s.opener->intervalTimer(), nullptr);
    // A predecessor name that does not resolve counts as gone.
    ASSERT_EQ(s.request("test:dialog", "popup-2", "ui.root.gone"), "");
    EXPECT_TRUE(s.exists("ui.root.knob.popup-2"));
    EXPECT_EQ(openLog().back(), "test:dialog local=0");
    // A template that does not exist is the caller's error.
    EXPECT_NE(s.request("test:none", "popup-3", ""), "");
    EXPECT_FALSE(s.exists("ui.root.knob.popup-3"));
    // With show-errors the user sees it in the view's error popup instead.
    openLog().clear();
    // The same kind of failure now returns an empty message, since the error is handed to the view
    // instead of the caller.
    EXPECT_EQ(s.request("test:none", "popup-4", "", true), "");
    EXPECT_EQ(openLog(), (std::vector<std::string>{"error popup: Run-time template 'test:none' does not exist."}));
}

TEST(CWindowOpener, APopupWaitsForItsPredecessorOrTimesOut)
{
    registerOpenerView();
    struct Case {
        const char* what;
        double closedAfter; // seconds after the request the old window goes
        bool opens;
    };
    // Polls come every 0.2 s, so 4.9 takes effect at the step near 5.0 (4.8 is too early): a
    // predecessor found gone right at the 5 s wait-timeout must still let the popup open. With 5.3
    // the window would close only at the step near 5.4, by which time the request must have been
    // dropped.
    const Case cases[] = {
        {"the old window goes after 1 s: opens on the next poll", 1.0, true},
        {"gone just before the timeout", 4.9, true},
        {"still there after 5 s: dropped, never opens", 5.3, false},
    };
    for (const Case& c : cases) {
        OpenerScene s;
        ASSERT_TRUE(s.tree.errors.empty()) << s.tree.errors[0];
        ASSERT_EQ(s.request("test:list", "popup-1", "ui.root.old"), "") << c.what;
        EXPECT_FALSE(s.exists("ui.root.knob.popup-1")) << c.what;
        ASSERT_NE(s.opener->intervalTimer(), nullptr) << c.what;
        EXPECT_EQ(s.opener->intervalTimer()->getShortName().toUtf8(), "update-timer");
        EXPECT_EQ(s.opener->intervalTimer()->getAttrDouble(CTextString("interval")), 0.2);
        // The bound of 6 s leaves several polls beyond the timeout, so a request that is never
        // dropped ends the loop and fails the waitingCount check below.
        for (double t = 0.2; t < 6.0; t += 0.2) {
            s.now = 100.0 + t;
            // Closing comes before the poll, so the poll of this same step already sees the
            // predecessor gone.
            if (t >= c.closedAfter)
                s.closeOld();
            ASSERT_EQ(s.poll(), "") << c.what;
            if (s.opener->waitingCount() == 0)
                break;
        }
        EXPECT_EQ(s.exists("ui.root.knob.popup-1"), c.opens) << c.what;
        EXPECT_EQ(openLog().size(), c.opens ? 1u : 0u) << c.what;
        EXPECT_EQ(s.opener->waitingCount(), 0u) << c.what;
        EXPECT_EQ(s.opener->intervalTimer(), nullptr) << c.what;
        // The timer must have left the object tree too, not just the opener's pointer to it.
        EXPECT_FALSE(s.exists("ui.window-opener.update-timer")) << c.what;
    }
}

TEST(CWindowOpener, RequestsOfOneViewForOneTemplateReplaceEachOther)
{
    registerOpenerView();
    OpenerScene s;
    ASSERT_TRUE(s.tree.errors.empty()) << s.tree.errors[0];
    ASSERT_EQ(s.request("test:list", "popup-1", "ui.root.old"), "");
    s.now += 1;
    // Same view and template but another popup name: the name is not part of what makes two
    // requests equal, so this one takes the place of "popup-1".
    ASSERT_EQ(s.request("test:list", "popup-2", "ui.root.old"), "");
    ASSERT_EQ(s.request("test:dialog", "popup-3", "ui.root.old"), "");
    // Three requests leave two waiting: "popup-2" for "test:list" and "popup-3" for "test:dialog".
    EXPECT_EQ(s.opener->waitingCount(), 2u);
    s.closeOld();
    // A single poll opens both waiting popups, as they share the predecessor; the log below also
    // fixes their order.
    ASSERT_EQ(s.poll(), "");
    EXPECT_FALSE(s.exists("ui.root.knob.popup-1"));
    EXPECT_TRUE(s.exists("ui.root.knob.popup-2"));
    EXPECT_TRUE(s.exists("ui.root.knob.popup-3"));
    EXPECT_EQ(openLog(), (std::vector<std::string>{"test:list local=1", "test:dialog local=0"}));
}
