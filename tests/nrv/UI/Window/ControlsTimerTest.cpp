// The confirming button on a real interval timer: the confirmation text
// stays until the timer's first tick after "ok-title-timeout", which runs
// "hide-ok-title", restores the title and width and releases the timer.
#include "UI/Window/CIntervalTimer.h"
#include "UI/Window/CUpdateTimerGroup.h"
#include "UI/Window/CWindowSharedData.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include "UI/Controls/CButtonOK.h"

#include <platform/os/MessageQueue.h>

#include <chrono>
#include <string>

using nrv::CTextString;

namespace {

double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

TEST(ButtonOKTimer, TheTicksOfTheWaitTimerRestoreTheTitle)
{
    platform::os::MessageQueue queue; // before the tree: the shared data binds to it
    const std::string name = "OkTimer.xml";
    viewtest::registerDefinition(name,
                                 std::string("<window><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
                                     R"(<template name="test:ok-wait" type="ui:interval-timer" update-timer="ui.u"/>
                  <ui:window-shared-data name="window-shared-data"/><ui:update-timer name="u" interval="0.03"/>
                  <ui:view name="root" is-root-view="true" width="200" height="100">
                    <ui:button-ok name="b" placement="left" width="60" height="20" title="Reset" ok-title="OK"
                        ok-title-timeout="0.8" timer-tag="test:ok-wait"/></ui:view>
                  </ui:ui-event-bridge></window>)");
    nrv::CObject* root = nullptr;
    const std::vector<std::string> errors =
        nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString(name.c_str())));
    ASSERT_TRUE(errors.empty()) << errors[0];
    struct Cleanup {
        nrv::CObject* root;
        ~Cleanup() { nrv::CObject::destroyTree(root); }
    } cleanup{root};
    auto* b = dynamic_cast<nrv::CButtonOK*>(root->findObject(CTextString("ui.root.b")));
    auto* shared = dynamic_cast<nrv::CWindowSharedData*>(root->findObject(CTextString("ui.window-shared-data")));
    ASSERT_NE(b, nullptr);
    ASSERT_NE(shared, nullptr);
    const double shown = steadySeconds();
    ASSERT_EQ(nrvtest::message(b->runEvent(CTextString("show-ok-title"))), "");
    auto* timer = dynamic_cast<nrv::CIntervalTimer*>(b->findChild(CTextString("ok-wait-timer")));
    ASSERT_NE(timer, nullptr);
    // The timer counts from its creation, at or after `shown`: a clock read
    // as `shown` + t has run at most t since then.
    double elapsed = 0;
    timer->clock = [&] { return shown + elapsed; };
    nrv::CUpdateTimerGroup* group = shared->group(30);
    ASSERT_NE(group, nullptr);
    struct Step {
        double elapsed;
        const char* title;
        bool hasTimer;
    };
    const Step steps[] = {{0.1, "OK", true}, {0.5, "OK", true}, {0.79, "OK", true}, {5.8, "Reset", false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.elapsed);
        elapsed = s.elapsed;
        ASSERT_EQ(nrvtest::message(group->onSystemTimerTick()), "");
        EXPECT_EQ(b->getAttrText(CTextString("title")).toUtf8(), s.title);
        EXPECT_EQ(b->isOkTitleShown(), s.hasTimer);
        // The released timer goes at the next idle moment of the tree.
        if (!s.hasTimer) {
            queue.pump();
            EXPECT_EQ(b->findChild(CTextString("ok-wait-timer")), nullptr);
        }
    }
    EXPECT_EQ(b->getAttrText(CTextString("width")).toUtf8(), "60");
}
