/*
 * Runs timers, worker threads and the system helpers against a real message queue that the tests
 * pump themselves. A timer posts into the queue of its thread, and a tick reaches a listening
 * object through a bridge object placed above it in the tree, ending in countTick, which raises a
 * shared counter. Tests that wait for something pump in a bounded loop, so a lost message fails
 * the test and does not hang it. Error target, presenter and module paths are static state, so
 * tests that need a known value set or reset them.
 */
#include "Core/CIdleWatch.h"
#include "Core/CStdEventBridge.h"
#include "Core/CSystem.h"
#include "Core/CThread.h"
#include "Core/CTimer.h"
#include "ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using namespace objtest;
using nrv::CObject;

namespace {

// Shared by the tick tests, so each sets it to 0 before it starts counting. The handler runs while
// the test pumps the queue, on the test's own thread, so a plain int is enough.
int gTicks = 0;

nrv::CError* countTick(CObject*)
{
    ++gTicks;
    return nullptr;
}

void registerTimerClasses()
{
    // A function-local static runs its initialiser once per process, however many tests call this.
    // The class records are static too, because registration is given their addresses and they
    // must outlive the tests.
    static const bool done = [] {
        static nrv::CClassRecord timerRecord;
        nrv::CTimer::registerClass(timerRecord);
        static nrv::CClassRecord counterRecord;
        nrv::registerObjectClass(counterRecord);
        counterRecord.addEvent("count-tick", &countTick);
        static nrv::CClassRecord bridgeRecord;
        nrv::CStdEventBridge::registerClass(bridgeRecord);
        nrvtest::message(nrv::registerCreator(T("core:timer"), &nrv::CTimer::create, &timerRecord));
        nrvtest::message(nrv::registerCreator(T("test:tick-counter"), [] { return new CObject(); }, &counterRecord));
        nrvtest::message(nrv::registerCreator(T("test:bridge"), &nrv::CStdEventBridge::create, &bridgeRecord));
        return true;
    }();
    (void)done;
}

// A root object with one timer below it, on a thread that has a message queue. The queue is a
// member, so it exists before the constructor body creates the timer and is destroyed only after
// the destructor body has taken the tree down.
struct TimerTree {
    TimerTree()
    {
        registerTimerClasses();
        root = makeRoot("");
        // EXPECT is used because the fatal ASSERT macros cannot return from a constructor; a test
        // that needs the timer checks the pointer itself.
        EXPECT_EQ(nrvtest::message(root->addChild(timerObject, T("core:timer"), T("timer"), false)), "");
        timer = dynamic_cast<nrv::CTimer*>(timerObject);
    }
    ~TimerTree() { CObject::destroyTree(root); }
    platform::os::MessageQueue queue;
    CObject* root = nullptr;
    CObject* timerObject = nullptr;
    nrv::CTimer* timer = nullptr;
};

TEST(CTimer, RatesAndIntervalsAreClampedAndRounded)
{
    TimerTree t;
    ASSERT_NE(t.timer, nullptr);
    struct Case {
        const char* attribute;
        const char* value;
        double interval;
        std::int64_t periodMs;
    };
    // The interval is 1 / fps, held between 0.001 s and 1000 s: 5000 fps would be 0.0002 s and
    // becomes 0.001. A rate of zero, below zero or not a number gives the longest interval. The
    // period is rounded to whole milliseconds, so 0.0125 s is 12.5 ms and becomes 13.
    const Case cases[] = {
        {"fps", "0", 1000.0, 1000000},   {"fps", "-5", 1000.0, 1000000}, {"fps", "5000", 0.001, 1},
        {"fps", "50", 0.02, 20},         {"fps", "text", 1000.0, 1000000}, {"interval", "0", 0.001, 1},
        {"interval", "0.0125", 0.0125, 13}, {"interval", "2", 2.0, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.value);
        ASSERT_EQ(nrvtest::message(t.timer->setAttrText(T(c.attribute), T(c.value), true)), "");
        EXPECT_DOUBLE_EQ(t.timer->interval(), c.interval);
        EXPECT_EQ(t.timer->periodMilliseconds(), c.periodMs);
        EXPECT_TRUE(t.timer->isActive());
    }
    // The last row left the interval at 2, so setting 2 again changes nothing and the start count
    // must stay.
    const std::uint32_t starts = t.timer->startCount();
    ASSERT_EQ(nrvtest::message(t.timer->setAttrText(T("interval"), T("2"), true)), "");
    EXPECT_EQ(t.timer->startCount(), starts) << "the same interval does not restart the timer";
}

TEST(CTimer, TicksReachListenersThroughTheirBridgeAndStopAtUnlisten)
{
    TimerTree t;
    CObject* bridge = nullptr;
    ASSERT_EQ(nrvtest::message(t.root->addChild(bridge, T("test:bridge"), T("bridge"), false)), "");
    CObject* counter = nullptr;
    ASSERT_EQ(nrvtest::message(bridge->addChild(counter, T("test:tick-counter"), T("counter"), false)), "");
    // The counter sits below the bridge and names the timer and its event; "count-tick" is the
    // event registered for countTick.
    counter->listenObject(T("timer"), T("tick"), T("count-tick"));
    gTicks = 0;
    ASSERT_EQ(nrvtest::message(t.timer->setAttrText(T("fps"), T("1000"), true)), "");
    // Wait (without a time assertion) until three ticks have arrived.
    for (int i = 0; i < 2000 && gTicks < 3; ++i)
        t.queue.pump(std::chrono::milliseconds(5));
    EXPECT_GE(gTicks, 3);
    // Ticks already in the queue may still arrive after the timer has stopped, so the loop below
    // drains them before the count is taken. The timer ran at 1 ms, so 20 ms more would show many
    // ticks if it were still running.
    t.timer->unlistenAll();
    EXPECT_FALSE(t.timer->isActive());
    while (t.queue.pump(std::chrono::milliseconds(0)) > 0) {
    }
    const int stopped = gTicks;
    t.queue.pump(std::chrono::milliseconds(20));
    EXPECT_EQ(gTicks, stopped) << "no tick after the timer stopped";
}

TEST(CTimer, ParkedTimersTickAtOneHeartbeatOfTheThreadWithoutStartingTheirOwn)
{
    TimerTree t;
    CObject* bridge = nullptr;
    ASSERT_EQ(nrvtest::message(t.root->addChild(bridge, T("test:bridge"), T("bridge"), false)), "");
    CObject* counter = nullptr;
    ASSERT_EQ(nrvtest::message(bridge->addChild(counter, T("test:tick-counter"), T("counter"), false)), "");
    std::vector<nrv::CTimer*> timers;
    // The tree already holds the first timer; the other two are added here. All three feed the
    // same counter, so gTicks is a sum over them.
    for (const char* name : {"timer", "timer-2", "timer-3"}) {
        CObject* object = t.timerObject;
        if (std::string(name) != "timer") {
            ASSERT_EQ(nrvtest::message(t.root->addChild(object, T("core:timer"), T(name), false)), "");
        }
        auto* timer = dynamic_cast<nrv::CTimer*>(object);
        ASSERT_NE(timer, nullptr);
        // Set before the rate, so the timer may park from its first start on.
        timer->setParksWhenIdle(true);
        counter->listenObject(T(name), T("tick"), T("count-tick"));
        ASSERT_EQ(nrvtest::message(timer->setAttrText(T("fps"), T("50"), true)), "");
        timers.push_back(timer);
    }
    // No activity: after the thread's grace every timer parks.
    for (int i = 0; i < 2000 && nrv::CIdleWatch::parkedCount() < timers.size(); ++i)
        t.queue.pump(std::chrono::milliseconds(5));
    ASSERT_EQ(nrv::CIdleWatch::parkedCount(), timers.size());
    // Taken once all timers are parked. If a count is unchanged later, the ticks seen in between
    // did not come from restarting that timer.
    std::vector<std::uint32_t> starts;
    for (nrv::CTimer* timer : timers)
        starts.push_back(timer->startCount());

    // Parked, each still ticks at every heartbeat: six in 1.5 s, so at
    // least three even on a loaded machine.
    gTicks = 0;
    // A steady clock, so a change of the system time cannot shorten or stretch the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until)
        t.queue.pump(std::chrono::milliseconds(20));
    // Three ticks for each of three timers: at least 9 in total.
    EXPECT_GE(gTicks, 3 * int(timers.size())) << "a parked timer's probe came too late";
    for (std::size_t i = 0; i < timers.size(); ++i) {
        EXPECT_TRUE(timers[i]->isParked()) << i;
        EXPECT_EQ(timers[i]->startCount(), starts[i]) << "a probe started timer " << i << "'s own system timer";
    }

    // Activity starts them again.
    nrv::CIdleWatch::noteActivity();
    EXPECT_EQ(nrv::CIdleWatch::parkedCount(), 0u);
    for (nrv::CTimer* timer : timers)
        EXPECT_TRUE(timer->isActive());
}

TEST(CTimer, NoMessageQueueMeansATimerCreationError)
{
    registerTimerClasses();
    std::string message;
    // A new thread has no message queue of its own, even if the test's thread had one. The join
    // makes it valid to read message afterwards.
    std::thread([&] {
        nrv::CTimer timer;
        nrv::CAttrValue value;
        value.setReal(10.0);
        message = nrvtest::message(timer.attrFps(&value));
    }).join();
    EXPECT_EQ(message, "Timer creation error 2.");
}

// A thread body that counts its wakes until it is asked to stop. The stop flag is tested right
// after each wait and before the count, so the wake that ends the thread is not counted. The wait
// has no other way out, so stopping relies on stopThread releasing the event.
class Worker : public nrv::CThread {
public:
    Worker() : CThread(T("worker-thread")) {}
    nrv::CError* run() override
    {
        for (;;) {
            wakeEvent().wait();
            if (stopRequested())
                return failAtStop ? nrv::addError(nullptr, "test", 4, T(""), T("worker failed")) : nullptr;
            ++wakes;
        }
    }
    // Written by the worker and read by the test's thread, hence atomic. failAtStop is plain
    // because the test sets it before the thread starts.
    std::atomic<int> wakes{0};
    bool failAtStop = false;
};

TEST(CThread, StartStopAndTheStopProtocol)
{
    Worker w;
    w.stopThread(); // never ran: nothing
    ASSERT_EQ(nrvtest::message(w.runThread(false)), "");
    EXPECT_EQ(nrvtest::message(w.runThread(false)), "Thread is already running.");
    w.stopThread();
    EXPECT_FALSE(w.isRunning());
    // The flag stays set after the thread has ended, and starting again does not clear it.
    EXPECT_TRUE(w.stopRequested());
    ASSERT_EQ(nrvtest::message(w.runThread(false)), "") << "a restarted body sees the stop flag at its first wake";
    w.wake();
    w.stopThread();
    // The first run was stopped without a wake, and the second left its loop at its first one, so
    // nothing was ever counted.
    EXPECT_EQ(w.wakes, 0);
}

TEST(CThread, ABodyErrorIsLoggedAndReportedToTheUserInterfaceThread)
{
    platform::os::MessageQueue ui;
    int announced = 0;
    platform::os::MessageTarget target = ui.addHandler([&](const platform::os::Message& m) -> std::int64_t {
        if (m.message == nrv::CSystem::kThreadErrorMessage)
            ++announced;
        return 0;
    });
    // Body errors are announced to this target by message, while their texts are kept until
    // takeReportedErrors fetches them.
    nrv::CSystem::setErrorTarget(target);
    LogCapture log;
    {
        Worker w;
        w.failAtStop = true;
        ASSERT_EQ(nrvtest::message(w.runThread(true)), "");
        w.stopThread(); // returns: the error does not hold the worker
    }
    // The announcement comes through the queue, so it is seen only while pumping; 200 rounds of 10
    // ms bound the wait to about two seconds.
    for (int i = 0; i < 200 && announced == 0; ++i)
        ui.pump(std::chrono::milliseconds(10));
    EXPECT_EQ(announced, 1);
    nrv::CTextStringArray texts;
    nrv::CSystem::takeReportedErrors(texts);
    ASSERT_EQ(texts.count(), 1u);
    EXPECT_NE(S(texts[0]).find("Thread 'worker-thread': worker failed"), std::string::npos);
    EXPECT_TRUE(log.contains("worker failed"));
    // The queue is local to this test, so the target must not stay set after it is gone.
    nrv::CSystem::setErrorTarget(platform::os::MessageTarget());
}

TEST(CSystem, ModulePathsAndPosting)
{
    nrv::CSystem::resetModulePaths();
    // Backslashes become slashes, and the folder keeps its trailing slash.
    nrv::CSystem::initModulePaths(T("C:\\plugins\\eq.so"));
    EXPECT_EQ(S(nrv::CSystem::modulePath()), "C:/plugins/eq.so");
    EXPECT_EQ(S(nrv::CSystem::moduleFolder()), "C:/plugins/");
    nrv::CSystem::resetModulePaths();
    nrv::CSystem::initModulePaths(T(std::string(260, 'a').c_str()));
    EXPECT_EQ(S(nrv::CSystem::modulePath()), "") << "a path of 260 characters counts as not available";
    EXPECT_EQ(S(nrv::CSystem::moduleFolder()), "");
    nrv::CSystem::resetModulePaths();
    nrv::CSystem::initModulePaths();
    EXPECT_NE(S(nrv::CSystem::moduleFolder()), "");

    platform::os::MessageQueue queue;
    std::int64_t received = 0;
    platform::os::MessageTarget target = queue.addHandler([&](const platform::os::Message& m) -> std::int64_t {
        received = m.lParam;
        return 0;
    });
    EXPECT_EQ(nrvtest::message(nrv::CSystem::sendEvent(target, 5123, 42)), "");
    // The value is delivered when the queue is pumped. Once the handler is removed, sending
    // reports an error to the caller.
    queue.pump(std::chrono::milliseconds(0));
    EXPECT_EQ(received, 42);
    queue.removeHandler(target);
    EXPECT_EQ(nrvtest::message(nrv::CSystem::sendEvent(target, 5123, 1)), "Post message error 32.");
}

TEST(CSystem, ShowErrorHandsAllEntriesToThePresenter)
{
    // A static local can be used by the lambda without a capture.
    static std::string shown;
    nrv::CSystem::setPresenter([](const nrv::CTextString& caption, const nrv::CTextString& intro,
                                  const nrv::CTextString& details) {
        shown = S(caption) + "\n" + S(intro).substr(0, 30) + "\n" + S(details);
    });
    nrv::CSystem::showError(nrv::addError(nullptr, "src/x", 9, T("a.b"), T("broken")));
    EXPECT_NE(shown.find("Norvane Application Message\nAn issue has happened"), std::string::npos);
    EXPECT_NE(shown.find("broken\r\n"), std::string::npos);
    // A null error still calls the presenter, with a placeholder as the details.
    nrv::CSystem::showError(nullptr);
    EXPECT_NE(shown.find("<no details>"), std::string::npos);
    nrv::CSystem::setPresenter(nullptr);
}

} // namespace
