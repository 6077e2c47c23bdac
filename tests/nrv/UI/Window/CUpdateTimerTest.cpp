// Update timers, their groups in the window shared data, and the interval
// timer: rates to milliseconds, one group (and one system timer) per
// interval, the tick order, leaving and failing during a pass, a group
// emptied inside its own pass, the interval timer's slower ticks, and the
// visual-data exchange's frame timer.
#include "UI/Window/CIntervalTimer.h"
#include "UI/Window/CUpdateTimer.h"
#include "UI/Window/CUpdateTimerGroup.h"
#include "UI/Window/CWindowSharedData.h"
#include "UI/Params/CVizExchange.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <platform/os/MessageQueue.h>

#include <functional>

using nrv::CTextString;
using nrv::CUpdateTimer;
using nrv::CUpdateTimerGroup;
using nrv::CWindowSharedData;

namespace {

struct TimerTree {
    explicit TimerTree(const std::string& name, const std::string& timers)
    {
        tickLog().clear();
        viewtest::registerDefinition(name, "<window><ui:ui-event-bridge name=\"ui\">" +
                                               std::string(windowtest::kTimerTemplates) +
                                               "<ui:window-shared-data name=\"window-shared-data\"/>" + timers +
                                               "</ui:ui-event-bridge></window>");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString(name.c_str())));
    }
    ~TimerTree()
    {
        if (root)
            nrv::CObject::destroyTree(root);
    }
    template <typename T> T* find(const std::string& path) const
    {
        return root ? dynamic_cast<T*>(root->findObject(CTextString(path.c_str()))) : nullptr;
    }
    CWindowSharedData* shared() const { return find<CWindowSharedData>("ui.window-shared-data"); }
    CUpdateTimer* timer(const char* name) const { return find<CUpdateTimer>(std::string("ui.") + name); }
    /// A log object that records its name when the timer ticks.
    void log(const char* timerName, const char* logName)
    {
        nrv::CObject* ui = root->findObject(CTextString("ui"));
        nrv::CObject* child = nullptr;
        ASSERT_EQ(nrvtest::message(ui->addChild(child, CTextString("test:tick-log"), CTextString(logName), false)), "");
        child->listenObject(CTextString((std::string("ui.") + timerName).c_str()), CTextString("tick"),
                            CTextString("on-tick"));
    }
    std::vector<std::string>& tickLog() { return windowtest::tickLog(); }

    platform::os::MessageQueue queue; // before the tree: the shared data binds to it
    nrv::CObject* root = nullptr;
    std::vector<std::string> errors;
};

} // namespace

TEST(CUpdateTimer, RatesBecomeWholeMillisecondsOfOneGroupPerInterval)
{
    TimerTree t("TimerRates.xml", R"(<ui:update-timer name="a" fps="60"/><ui:update-timer name="b" fps="60"/>
        <ui:update-timer name="c" interval="0.017"/><ui:update-timer name="d"/>)");
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    CWindowSharedData* shared = t.shared();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(t.timer("a")->interval(), 17);
    EXPECT_EQ(t.timer("d")->interval(), -1) << "no rate: in no group";
    ASSERT_EQ(shared->groupCount(), 1u);
    CUpdateTimerGroup* group = shared->group(17);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->timerCount(), 3u);
    ASSERT_NE(group->systemTimer(), nullptr);
    EXPECT_EQ(group->systemTimer()->getTag(), "core:timer");

    struct Case {
        const char* attr;
        const char* value;
        std::int32_t ms;
    };
    const Case cases[] = {
        {"fps", "30", 33},     {"fps", "25", 40},        {"fps", "1000", 1},       {"fps", "2000", 1},
        {"fps", "0", 1000000}, {"fps", "junk", 1000000}, {"interval", "0.3", 300}, {"interval", "0.0004", 1},
        {"interval", "0", 1},  {"interval", "-2", 1},    {"fps", "60", 17},
    };
    CUpdateTimer* d = t.timer("d");
    for (const Case& c : cases) {
        ASSERT_EQ(nrvtest::message(d->setAttrText(CTextString(c.attr), CTextString(c.value), true)), "") << c.value;
        EXPECT_EQ(d->interval(), c.ms) << c.attr << "=" << c.value;
        ASSERT_NE(shared->group(c.ms), nullptr) << c.value;
    }
    // Every interval d left behind went with it: back to one group of four.
    EXPECT_EQ(shared->groupCount(), 1u);
    EXPECT_EQ(group->timerCount(), 4u);
    // Another rate that rounds to the same milliseconds does not move it.
    ASSERT_EQ(nrvtest::message(d->setAttrText(CTextString("fps"), CTextString("59"), true)), "");
    EXPECT_EQ(shared->group(17), group);
    EXPECT_EQ(group->timers().front(), d) << "unmoved: still first, where it joined";
}

// Without the window shared data a rate joins no group; the required
// reference's lines name what was looked for and whose it was.
TEST(CUpdateTimer, ARateWithoutTheSharedDataJoinsNoGroup)
{
    platform::os::MessageQueue queue;
    viewtest::registerDefinition("TimerAlone.xml", "<window><ui:ui-event-bridge name=\"ui\">" +
                                                       std::string(windowtest::kTimerTemplates) +
                                                       "<ui:update-timer name=\"t\"/></ui:ui-event-bridge></window>");
    nrv::CObject* root = nullptr;
    const std::vector<std::string> errors =
        nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString("TimerAlone.xml")));
    ASSERT_TRUE(errors.empty()) << errors[0];
    auto* timer = dynamic_cast<CUpdateTimer*>(root->findObject(CTextString("ui.t")));
    ASSERT_NE(timer, nullptr);
    {
        viewtest::LogCapture log;
        ASSERT_EQ(nrvtest::message(timer->setAttrText(CTextString("fps"), CTextString("50"), true)), "");
        EXPECT_EQ(log.lines,
                  (std::vector<std::string>{"Target object not found: ui.window-shared-data (attr: )", "Owner: ui.t"}));
    }
    EXPECT_EQ(timer->interval(), 20);
    nrv::CObject::destroyTree(root);
}

TEST(CUpdateTimer, OrderAscFirstAndAmongEqualsTheLatestAddedFirst)
{
    TimerTree t("TimerOrder.xml", R"(<ui:update-timer name="render" fps="50" order-asc="1000"/>
        <ui:update-timer name="first" fps="50"/><ui:update-timer name="second" fps="50"/>)");
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    t.log("render", "log-render");
    t.log("first", "log-first");
    t.log("second", "log-second");
    CUpdateTimerGroup* group = t.shared()->group(20);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(nrvtest::message(group->onSystemTimerTick()), "");
    EXPECT_EQ(t.tickLog(), (std::vector<std::string>{"log-second", "log-first", "log-render"}));
}

TEST(CUpdateTimer, LeavingFailingAndEmptyingDuringAPass)
{
    TimerTree t("TimerPass.xml", R"(<ui:update-timer name="a" fps="50"/><ui:update-timer name="b" fps="50"/>
        <ui:update-timer name="c" fps="50"/>)");
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    t.log("c", "log-c");
    t.log("b", "log-b");
    t.log("a", "log-a");
    CUpdateTimerGroup* group = t.shared()->group(20);
    ASSERT_NE(group, nullptr);
    // Ticks run c, b, a (latest added first). b's tick fails: a is skipped.
    windowtest::onTick() = [&](const std::string& who) { return who == "log-b"; };
    EXPECT_NE(nrvtest::message(group->onSystemTimerTick()), "");
    EXPECT_EQ(t.tickLog(), (std::vector<std::string>{"log-c", "log-b"}));
    // The next pass ticks every member again; c's tick destroys a, which is
    // then not ticked in that pass.
    t.tickLog().clear();
    windowtest::onTick() = [&](const std::string& who) {
        if (who == "log-c")
            nrv::CObject::destroyTree(t.timer("a"));
        return false;
    };
    EXPECT_EQ(nrvtest::message(group->onSystemTimerTick()), "");
    EXPECT_EQ(t.tickLog(), (std::vector<std::string>{"log-c", "log-b"}));
    EXPECT_EQ(group->timerCount(), 2u);
    // A pass whose handlers destroy every member empties the group inside
    // its own pass: it leaves the registry at once and goes after the pass.
    t.tickLog().clear();
    windowtest::onTick() = [&](const std::string& who) {
        if (who == "log-c") {
            nrv::CObject::destroyTree(t.timer("b"));
            nrv::CObject::destroyTree(t.timer("c"));
        }
        return false;
    };
    EXPECT_EQ(nrvtest::message(group->onSystemTimerTick()), "");
    windowtest::onTick() = nullptr;
    EXPECT_EQ(t.tickLog(), (std::vector<std::string>{"log-c"}));
    EXPECT_EQ(t.shared()->group(20), nullptr);
    EXPECT_EQ(t.shared()->groupCount(), 0u);
    EXPECT_NE(t.root->findObject(CTextString("ui.window-shared-data.group-timer")), nullptr) << "still there";
    t.queue.pump(std::chrono::milliseconds(0));
    EXPECT_EQ(t.root->findObject(CTextString("ui.window-shared-data.group-timer")), nullptr) << "gone after the pass";
    // A new timer of that interval makes a fresh group.
    nrv::CObject* ui = t.root->findObject(CTextString("ui"));
    nrv::CObject* fresh = nullptr;
    ASSERT_EQ(nrvtest::message(ui->addChild(fresh, CTextString("ui:update-timer"), CTextString("fresh"), false)), "");
    ASSERT_EQ(nrvtest::message(fresh->setAttrText(CTextString("fps"), CTextString("50"), true)), "");
    ASSERT_NE(t.shared()->group(20), nullptr);
    EXPECT_EQ(t.shared()->group(20)->timerCount(), 1u);
}

TEST(CIntervalTimer, TicksOnTheFirstUpdateTickAtOrAfterItsInterval)
{
    TimerTree t("TimerInterval.xml", R"(<ui:update-timer name="u" interval="0.03"/>
        <ui:interval-timer name="slow" interval="0.5" update-timer="ui.u"/>)");
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    auto* slow = t.find<nrv::CIntervalTimer>("ui.slow");
    ASSERT_NE(slow, nullptr);
    // The last tick counts from initChilds on the real clock; a clock far
    // past it ticks at once and then counts from there.
    const double base = 1e9;
    double now = base;
    slow->clock = [&] { return now; };
    t.log("slow", "log-slow");
    CUpdateTimerGroup* group = t.shared()->group(30);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(nrvtest::message(group->onSystemTimerTick()), "");
    EXPECT_EQ(t.tickLog().size(), 1u);
    int ticks = 0;
    for (int i = 1; i <= 20; ++i) { // 30 ms steps from that tick
        now = base + 0.03 * i;
        t.tickLog().clear();
        ASSERT_EQ(nrvtest::message(group->onSystemTimerTick()), "");
        if (!t.tickLog().empty()) {
            ++ticks;
            EXPECT_EQ(i, 17) << "the first 30 ms step at or after 0.5 s";
        }
    }
    EXPECT_EQ(ticks, 1);
    // A failing listener's error comes back with the interval timer's place.
    now += 1.0;
    windowtest::onTick() = [](const std::string& who) { return who == "log-slow"; };
    const std::vector<std::string> entries = nrvtest::entries(slow->runEvent(CTextString("update-timer")));
    windowtest::onTick() = nullptr;
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0], "tick failed");
    bool located = false;
    for (const std::string& e : entries)
        located |= e.rfind("libnrv/Sources/UI/CIntervalTimer( ", 0) == 0 && e.find("ui.slow") != std::string::npos;
    EXPECT_TRUE(located);
}

namespace {

/// Counts what the visual-data exchange tells it.
class CountingDisplay : public nrv::CVizListener {
public:
    void onVizInactive(nrv::CVizListenerEntry&) override { ++inactive; }
    void onVizData(const CTextString&, const nrv::CAudioVizData&, std::int32_t) override { ++data; }
    int inactive = 0;
    int data = 0;
};

} // namespace

TEST(CUpdateTimer, TheVizExchangeCountsFramesOnItsOwnTimerAfterTheRender)
{
    // The exchange's timer template ticks after the render timer of its
    // interval; 0.1 s at 50 frames per second is 5 frames without data.
    TimerTree t("TimerViz.xml", R"(<template name="ui:update-timer" type="ui:update-timer" order-asc="2000"/>
        <ui:update-timer name="render-timer" fps="50" order-asc="1000"/>
        <ui:viz-exchange name="viz-exchange" timer-tag="ui:update-timer" fps="50" inactive-timeout="0.1"/>)");
    ASSERT_TRUE(t.errors.empty()) << t.errors[0];
    auto* x = t.find<nrv::CVizExchange>("ui.viz-exchange");
    ASSERT_NE(x, nullptr);
    auto* timer = dynamic_cast<CUpdateTimer*>(x->frameTimer());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getFullName(), "ui.viz-exchange.timer");
    EXPECT_EQ(timer->interval(), 20);
    t.log("render-timer", "log-render");
    t.log("viz-exchange.timer", "log-viz");
    CountingDisplay display;
    x->addListener(CTextString("meter"), &display, 1);
    CUpdateTimerGroup* group = t.shared()->group(20);
    ASSERT_NE(group, nullptr);
    for (int pass = 1; pass <= 8; ++pass) {
        t.tickLog().clear();
        ASSERT_EQ(nrvtest::message(group->onSystemTimerTick()), "");
        EXPECT_EQ(t.tickLog(), (std::vector<std::string>{"log-render", "log-viz"})) << pass;
        EXPECT_EQ(display.inactive, pass >= 5 ? 1 : 0) << pass;
    }
    // A new rate retunes the same timer: 40 ms, 3 frames.
    ASSERT_EQ(nrvtest::message(x->setAttrDouble(CTextString("fps"), 25.0)), "");
    EXPECT_EQ(x->frameTimer(), timer);
    EXPECT_EQ(timer->interval(), 40);
    EXPECT_EQ(x->getInactiveFrames(), 3);
    EXPECT_EQ(t.shared()->group(20)->timerCount(), 1u) << "only the render timer left at 20 ms";
}

TEST(CUpdateTimer, TheVizExchangeWithoutOrWithAMissingTimerTemplate)
{
    {
        TimerTree t("TimerVizNone.xml", R"(<ui:viz-exchange name="viz-exchange" fps="50"/>)");
        ASSERT_TRUE(t.errors.empty()) << t.errors[0];
        EXPECT_EQ(t.find<nrv::CVizExchange>("ui.viz-exchange")->frameTimer(), nullptr);
        EXPECT_EQ(t.shared()->groupCount(), 0u);
    }
    TimerTree t("TimerVizMissing.xml", R"(<ui:viz-exchange name="viz-exchange" timer-tag="ui:nothing" fps="50"/>)");
    ASSERT_FALSE(t.errors.empty());
    EXPECT_EQ(t.errors[0], "Run-time template 'ui:nothing' does not exist.");
}
