/*
 * Drives MessageQueue from its owner thread and from others: handlers registered with addHandler
 * run inside the owner's pump, while posts, sends and timers reach them through a MessageTarget. A
 * post only queues its message, whereas a send blocks for the handler's result and yields nullopt
 * when the handler can no longer run. The tests fix what becomes of queued, blocked and running
 * work when a handler is removed or the queue is closed or destroyed. Plain variables written by a
 * helper thread are read only after its join; values shared while both threads run are atomic.
 */
#include <platform/os/MessageQueue.h>

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <platform/os/Event.h>

namespace platform::os {
namespace {

using namespace std::chrono_literals;

// Pumps until the condition holds; the limit only keeps a broken build from hanging.
template <typename Condition>
void pumpUntil(MessageQueue& q, Condition done)
{
    // The condition is tested before each pump, so one that already holds pumps nothing. With no
    // messages at all, 100000 rounds of 10 ms give up after roughly 1000 seconds.
    for (int i = 0; i < 100000 && !done(); ++i)
        q.pump(10ms);
    ASSERT_TRUE(done());
}

// A timeout of 0 only looks at the present state, and -1 waits without limit.
bool isReadable(int fd, int timeoutMs)
{
    pollfd p{fd, POLLIN, 0};
    // poll also returns 1 for an error or hang-up alone, so the POLLIN bit is checked separately.
    return poll(&p, 1, timeoutMs) == 1 && (p.revents & POLLIN) != 0;
}

TEST(MessageQueue, PostsFromOtherThreadsRunOnTheOwnerInOrder)
{
    MessageQueue q;
    const auto owner = std::this_thread::get_id();
    constexpr int kProducers = 3;
    constexpr int kEach = 2000;
    // Last number seen from each producer. Starting at -1 makes 0 the only first number accepted,
    // since -1 + 1 is 0.
    std::vector<std::int64_t> last(kProducers, -1);
    int received = 0;
    bool wrongThread = false;
    bool outOfOrder = false;
    MessageTarget target = q.addHandler([&](const Message& m) {
        wrongThread |= std::this_thread::get_id() != owner;
        // wParam carries the running number and lParam the producer. After 6 from producer 1 only
        // 7 will do, so a lost, repeated or swapped message shows up. Order between different
        // producers is left open.
        outOfOrder |= static_cast<std::int64_t>(m.wParam) != last[m.lParam] + 1;
        last[m.lParam] = static_cast<std::int64_t>(m.wParam);
        ++received;
        return 0;
    });
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i)
                EXPECT_TRUE(target.post(0x1400, i, p));
        });
    // The owner pumps while the producers are still posting, so posting and running overlap. All 3
    // * 2000 = 6000 messages must arrive before the joins.
    pumpUntil(q, [&] { return received == kProducers * kEach; });
    for (auto& t : producers)
        t.join();
    EXPECT_FALSE(wrongThread);
    EXPECT_FALSE(outOfOrder);
}

TEST(MessageQueue, SendRunsOnTheOwnerAndReturnsTheHandlersResult)
{
    MessageQueue q;
    const auto owner = std::this_thread::get_id();
    MessageTarget target = q.addHandler([&](const Message& m) -> std::int64_t {
        EXPECT_EQ(std::this_thread::get_id(), owner);
        // Both parameters enter the result, so a swapped or dropped one is noticed: 20 * 2 + 1
        // gives 41, and 5 * 2 + 0 gives 10.
        return static_cast<std::int64_t>(m.wParam) * 2 + m.lParam;
    });
    std::atomic<bool> done{false};
    std::optional<std::int64_t> result;
    std::thread sender([&] {
        result = target.send(1, 20, 1);
        done = true;
    });
    // The sender is blocked inside send until this thread pumps, so joining it before pumping
    // would never end.
    pumpUntil(q, [&] { return done.load(); });
    sender.join();
    EXPECT_EQ(result, 41);
    // On the owner itself the handler runs at once, without a pump.
    EXPECT_EQ(target.send(1, 5, 0), 10);
}

TEST(MessageQueue, GoneTargetsRefuseEverything)
{
    MessageQueue q;
    int calls = 0;
    MessageTarget target = q.addHandler([&](const Message&) { return ++calls; });
    EXPECT_TRUE(target.isAlive());
    EXPECT_TRUE(q.removeHandler(target));
    // Removing the same target twice is harmless, but only the first call reports success.
    EXPECT_FALSE(q.removeHandler(target));
    EXPECT_FALSE(target.isAlive());
    EXPECT_FALSE(target.post(1));
    EXPECT_EQ(target.send(1), std::nullopt);
    // Starts with a value so that the nullopt expected below must come from send itself.
    std::optional<std::int64_t> fromOther = 0;
    std::thread([&] { fromOther = target.send(1); }).join();
    EXPECT_EQ(fromOther, std::nullopt);
    // 0 is the id that means no timer was started.
    EXPECT_EQ(q.startTimer(target, 1ms), 0u);
    EXPECT_FALSE(MessageTarget().post(1));
    EXPECT_EQ(q.pump(0ms), 0u);
    EXPECT_EQ(calls, 0);
}

TEST(MessageQueue, DestroyingTheQueueDiscardsQueuedMessagesUnrun)
{
    auto q = std::make_unique<MessageQueue>();
    // Counts the copies of the handler's captures: the handler holds one reference beside this
    // one, so a count of 1 after the reset proves that the handler was destroyed.
    auto witness = std::make_shared<int>(0);
    int calls = 0;
    MessageTarget target = q->addHandler([&calls, witness](const Message&) { return ++calls; });
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(target.post(1));
    EXPECT_EQ(q->pendingCount(), 3u);
    q.reset();
    EXPECT_EQ(calls, 0);
    // The handler (and what it captured) went with the queue, though a target remains.
    EXPECT_EQ(witness.use_count(), 1);
    EXPECT_FALSE(target.post(1));
    EXPECT_EQ(target.send(1), std::nullopt);
}

TEST(MessageQueue, DestroyingTheQueueReleasesABlockedSender)
{
    auto q = std::make_unique<MessageQueue>();
    bool ran = false;
    MessageTarget target = q->addHandler([&](const Message&) {
        ran = true;
        return 1;
    });
    std::optional<std::int64_t> result = 0;
    std::thread sender([&] { result = target.send(1); });
    // Waits until the send is really queued. Resetting earlier would test only a send to a queue
    // that is already gone, not one that is blocked.
    while (q->pendingCount() == 0)
        std::this_thread::yield();
    // Destroying the queue must wake the sender with nothing; otherwise the join below would hang.
    q.reset();
    sender.join();
    EXPECT_EQ(result, std::nullopt);
    EXPECT_FALSE(ran);
}

// Senders keep sending while the owner pumps and then tears the queue down:
// every send ends with the result or nothing, none hangs, nothing runs after.
TEST(MessageQueue, TeardownDuringConcurrentSendsNeverHangs)
{
    auto q = std::make_unique<MessageQueue>();
    std::atomic<int> calls{0};
    std::atomic<bool> destroyed{false};
    std::atomic<bool> ranAfterTeardown{false};
    MessageTarget target = q->addHandler([&](const Message& m) -> std::int64_t {
        // The flag is only ever raised: once a call has seen destroyed set, later calls keep it
        // true.
        ranAfterTeardown = ranAfterTeardown || destroyed.load();
        ++calls;
        return static_cast<std::int64_t>(m.wParam);
    });
    std::atomic<int> wrongResults{0};
    std::vector<std::thread> senders;
    for (int s = 0; s < 3; ++s)
        senders.emplace_back([&, s] {
            for (std::uint64_t i = 0;; ++i) {
                // Alternates the two calls: sender 0 sends on even i and posts on odd i, sender 1
                // the other way round. A refused post gives -1, which turns into a huge unsigned
                // value in the conditional and back into -1 in the int64, so both kinds of refusal
                // end the loop below.
                const auto r = (i + s) % 2 == 0 ? target.send(2, i) : std::optional<std::int64_t>(target.post(2, i) ? i : -1);
                if (!r || *r < 0)
                    return;
                // A send must bring back its own number, not the answer to another sender's
                // message. For an accepted post this holds by construction.
                if (*r != static_cast<std::int64_t>(i))
                    ++wrongResults;
            }
        });
    // Lets more than 300 calls through first, so the teardown meets senders that are in full
    // swing.
    pumpUntil(*q, [&] { return calls.load() > 300; });
    q.reset();
    // Set only after the reset has returned, so a handler call that sees it true ran after the
    // teardown was complete.
    destroyed = true;
    for (auto& t : senders)
        t.join();
    EXPECT_FALSE(ranAfterTeardown.load());
    EXPECT_EQ(wrongResults.load(), 0);
}

// Two queue threads sending to each other at the same moment: each serves the
// other's send while it waits, so neither waits forever. Posted messages of the
// waiting thread wait for its next pump, and its descriptor still shows them.
TEST(MessageQueue, ThreadsSendingToEachOtherBothProgress)
{
    MessageQueue qa;
    const auto threadA = std::this_thread::get_id();
    MessageTarget ta = qa.addHandler([&](const Message& m) -> std::int64_t {
        EXPECT_EQ(std::this_thread::get_id(), threadA);
        return m.message == 1 ? 100 : 0;
    });
    int postedRuns = 0;
    // A second handler on the same queue, reached only by a post, to tell posted work apart from
    // the send that is served while waiting.
    MessageTarget own = qa.addHandler([&](const Message&) { return ++postedRuns; });

    // Hands B's target to this thread, since B must create its queue on its own thread to be its
    // owner.
    std::promise<MessageTarget> tbPromise;
    // Both threads pass the latch together, so the two sends are likely to cross. The expectations
    // hold in either order.
    std::latch bothReady(2);
    std::atomic<bool> aDone{false};
    std::atomic<bool> bDone{false};
    std::optional<std::int64_t> fromA;
    std::thread b([&] {
        MessageQueue qb;
        const auto threadB = std::this_thread::get_id();
        tbPromise.set_value(qb.addHandler([threadB](const Message&) -> std::int64_t {
            EXPECT_EQ(std::this_thread::get_id(), threadB);
            return 200;
        }));
        bothReady.arrive_and_wait();
        fromA = ta.send(1);
        bDone = true;
        // B goes on pumping after its own send is answered, because A's send may arrive only then
        // and needs B to serve it.
        while (!aDone)
            qb.pump(10ms);
    });
    MessageTarget tb = tbPromise.get_future().get();
    // Queued before the latch, so it is already waiting while A blocks in its send.
    ASSERT_TRUE(own.post(7));
    bothReady.arrive_and_wait();
    EXPECT_EQ(tb.send(1), 200);
    aDone = true;
    // Nothing has pumped qa yet, so a run here could only have come from inside tb.send.
    EXPECT_EQ(postedRuns, 0);
    EXPECT_TRUE(isReadable(qa.pollFd(), 0));
    // This pump runs the posted message, and also serves B's send if it had not arrived while A
    // was waiting.
    pumpUntil(qa, [&] { return bDone.load() && postedRuns == 1; });
    b.join();
    EXPECT_EQ(fromA, 100);
}

TEST(MessageQueue, CloseRefusesFurtherWorkButKeepsTheQueueSafe)
{
    MessageQueue q;
    int calls = 0;
    MessageTarget target = q.addHandler([&](const Message&) { return ++calls; });
    // Still queued when the queue closes. Neither the close nor the pump after it may run it, so
    // calls stays 0.
    target.post(1);
    q.close();
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(q.pollFd(), -1);
    EXPECT_FALSE(target.post(1));
    EXPECT_EQ(q.pump(10ms), 0u);
    EXPECT_FALSE(q.addHandler([](const Message&) { return 0; }));
    EXPECT_EQ(calls, 0);
    // A second close must do no harm, nor must the destructor that follows it.
    q.close();
}

TEST(MessageQueue, CloseFromAnotherThreadEndsAPumpWithoutLimit)
{
    MessageQueue q;
    MessageTarget target = q.addHandler([](const Message&) { return 0; });
    // The close may come before the pump starts or while it sleeps. Either way the pump must
    // return 0, or this test would never end.
    std::thread closer([&] { q.close(); });
    EXPECT_EQ(q.pump(MessageQueue::kInfinite), 0u);
    closer.join();
    EXPECT_FALSE(target.isAlive());
}

TEST(MessageQueue, RemovingAHandlerWithdrawsOnlyItsQueuedMessages)
{
    MessageQueue q;
    std::vector<char> order;
    MessageTarget a = q.addHandler([&](const Message&) {
        order.push_back('a');
        return 0;
    });
    MessageTarget b = q.addHandler([&](const Message&) {
        order.push_back('b');
        return 0;
    });
    a.post(1);
    b.post(1);
    a.post(1);
    b.post(1);
    // A sender blocked on a withdrawn message gets nothing.
    std::optional<std::int64_t> sent = 0;
    std::thread sender([&] { sent = a.send(1); });
    // Four posts and the blocked send make 5, so the removal is sure to find the send in the
    // queue.
    while (q.pendingCount() < 5)
        std::this_thread::yield();
    EXPECT_TRUE(q.removeHandler(a));
    sender.join();
    EXPECT_EQ(sent, std::nullopt);
    // Of the five messages, three belonged to a and are withdrawn. The two for b stay in the
    // queue.
    EXPECT_EQ(q.pump(0ms), 2u);
    EXPECT_EQ(order, (std::vector<char>{'b', 'b'}));
}

TEST(MessageQueue, RemovalFromAnotherThreadWaitsForTheRunningCall)
{
    MessageQueue q;
    Event entered(ResetMode::Manual);
    std::atomic<bool> removeReturned{false};
    // Starts true so that the test fails if the handler never gets as far as storing the real
    // value.
    bool returnedWhileRunning = true;
    // Declared before the handler is added because the handler captures it by reference. It is
    // assigned before any message is posted.
    MessageTarget target;
    target = q.addHandler([&](const Message&) {
        entered.set();
        // Wait until the other thread has unregistered us and is inside removeHandler.
        while (target.isAlive())
            std::this_thread::yield();
        returnedWhileRunning = removeReturned.load();
        return 0;
    });
    target.post(1);
    target.post(1);
    std::thread remover([&] {
        entered.wait();
        EXPECT_TRUE(q.removeHandler(target));
        removeReturned = true;
    });
    // Two messages were posted, but the second is withdrawn by the removal during the first, so
    // only one runs.
    EXPECT_EQ(q.pump(0ms), 1u);
    remover.join();
    EXPECT_FALSE(returnedWhileRunning);
    EXPECT_EQ(q.pump(0ms), 0u);
}

TEST(MessageQueue, HandlerRemovingItselfFinishesAndNeverRunsAgain)
{
    MessageQueue q;
    int calls = 0;
    MessageTarget self;
    self = q.addHandler([&](const Message&) {
        ++calls;
        // Removal from inside the handler's own call must not wait for that call to end, as it
        // would wait for itself.
        EXPECT_TRUE(q.removeHandler(self));
        return 0;
    });
    for (int i = 0; i < 3; ++i)
        self.post(1);
    // The first of three messages removes the handler, which withdraws the other two.
    EXPECT_EQ(q.pump(0ms), 1u);
    EXPECT_EQ(q.pump(0ms), 0u);
    EXPECT_EQ(calls, 1);
}

TEST(MessageQueue, HandlerMayDestroyItsQueue)
{
    auto q = std::make_unique<MessageQueue>();
    // pump is called through the raw pointer because the handler empties q in the middle of that
    // call.
    MessageQueue* raw = q.get();
    int calls = 0;
    MessageTarget target = raw->addHandler([&](const Message&) {
        ++calls;
        q.reset();
        return 0;
    });
    target.post(1);
    target.post(1);
    // The pump must finish and report its one message without touching the queue destroyed beneath
    // it. The second message is dropped.
    EXPECT_EQ(raw->pump(0ms), 1u);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(target.post(1));
}

TEST(MessageQueue, APostFromAHandlerRunsInTheNextPump)
{
    MessageQueue q;
    int calls = 0;
    MessageTarget target;
    target = q.addHandler([&](const Message&) {
        // Each of the first two calls posts one more message. A pump takes only what was queued
        // when it began, so the three calls need three pumps, and a handler that keeps posting
        // cannot hold a pump forever.
        if (++calls < 3)
            target.post(1);
        return 0;
    });
    target.post(1);
    EXPECT_EQ(q.pump(0ms), 1u);
    EXPECT_EQ(q.pump(0ms), 1u);
    EXPECT_EQ(q.pump(0ms), 1u);
    EXPECT_EQ(q.pump(0ms), 0u);
    EXPECT_EQ(calls, 3);
}

TEST(MessageQueue, APumpThatIsToldToStopLeavesTheRestOfItsBatchQueued)
{
    MessageQueue q;
    std::vector<std::uint64_t> ran;
    bool stop = false;
    MessageTarget target = q.addHandler([&](const Message& m) {
        ran.push_back(m.wParam);
        if (m.wParam == 2)
            stop = true; // the handler that ends the caller's loop
        return 0;
    });
    for (std::uint64_t i = 1; i <= 4; ++i)
        target.post(1, i);
    int asked = 0;
    // The predicate runs outside the lock: it may post.
    auto stopAfter = [&] {
        ++asked;
        if (asked == 1)
            target.post(1, 5);
        return stop;
    };
    EXPECT_EQ(q.pump(0ms, stopAfter), 2u);
    EXPECT_EQ(ran, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(q.pendingCount(), 3u);
    EXPECT_TRUE(isReadable(q.pollFd(), 0)); // the rest wakes the next poll
    stop = false;
    EXPECT_EQ(q.pump(0ms), 3u);
    // Message 5 was posted while 3 and 4 waited in the unfinished batch. They must keep their
    // place ahead of it.
    EXPECT_EQ(ran, (std::vector<std::uint64_t>{1, 2, 3, 4, 5}));
    // A due timer also waits for the next pump when the stop came first.
    ran.clear();
    std::uint32_t id = q.startTimer(target, 1ms, false);
    // Sleeps past the 1 ms so that the timer is already due when the pump starts.
    std::this_thread::sleep_for(3ms);
    // The value 2 makes the handler set stop again, which ends the pump before it turns to the
    // timer.
    target.post(1, 2);
    EXPECT_EQ(q.pump(0ms, [&] { return stop; }), 1u);
    EXPECT_EQ(ran, (std::vector<std::uint64_t>{2}));
    stop = false;
    EXPECT_EQ(q.pump(0ms), 1u);
    EXPECT_EQ(ran, (std::vector<std::uint64_t>{2, id}));
}

TEST(MessageQueue, SendWithATimeoutWithdrawsAMessageNotYetStarted)
{
    MessageQueue q;
    int calls = 0;
    MessageTarget target = q.addHandler([&](const Message&) { return ++calls; });
    std::optional<std::int64_t> result = 0;
    // No one pumps, so the send can only time out. Its message must then leave the queue, or a
    // later pump would run it with no sender waiting.
    std::thread([&] { result = target.send(1, 0, 0, 1ms); }).join();
    EXPECT_EQ(result, std::nullopt);
    EXPECT_EQ(q.pendingCount(), 0u);
    EXPECT_EQ(q.pump(0ms), 0u);
    EXPECT_EQ(calls, 0);
}

TEST(MessageQueue, PumpWaitsOnlyOnItsOwnerAndTimesOutEmpty)
{
    MessageQueue q;
    MessageTarget target = q.addHandler([](const Message&) { return 0; });
    EXPECT_EQ(q.pump(1ms), 0u);
    target.post(1);
    // Starts at a value that pump would not give here, so the 0 expected below must come from the
    // call.
    std::size_t fromOther = 99;
    // A pump from a thread that is not the owner returns 0 and leaves the message for the owner.
    std::thread([&] { fromOther = q.pump(0ms); }).join();
    EXPECT_EQ(fromOther, 0u);
    EXPECT_EQ(q.pump(0ms), 1u);
}

TEST(MessageQueue, OneShotTimerFiresOnceWithItsId)
{
    MessageQueue q;
    std::vector<std::uint64_t> ticks;
    MessageTarget target = q.addHandler([&](const Message& m) {
        EXPECT_EQ(m.message, kTimerMessage);
        ticks.push_back(m.wParam);
        return 0;
    });
    const std::uint32_t id = q.startTimer(target, 1ms, false);
    ASSERT_NE(id, 0u);
    pumpUntil(q, [&] { return !ticks.empty(); });
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{id}));
    // Spent: nothing left to stop.
    EXPECT_FALSE(q.stopTimer(id));
}

TEST(MessageQueue, RepeatingTimerTicksUntilStopped)
{
    MessageQueue q;
    std::vector<std::uint64_t> ticks;
    // The handler reads this by reference. It gets its real value before the first pump, so no
    // tick can see the 0.
    std::uint32_t other = 0;
    MessageTarget target = q.addHandler([&](const Message& m) {
        ticks.push_back(m.wParam);
        // Stops a timer that may be due in this same pump.
        if (ticks.size() == 3) {
            EXPECT_TRUE(q.stopTimer(other));
        }
        return 0;
    });
    const std::uint32_t id = q.startTimer(target, 1ms);
    other = q.startTimer(target, 1ms);
    ASSERT_NE(id, other);
    pumpUntil(q, [&] { return ticks.size() >= 6; });
    for (std::size_t i = 3; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i], id);
    EXPECT_TRUE(q.stopTimer(id));
    EXPECT_FALSE(q.stopTimer(id));
    const std::size_t count = ticks.size();
    // Waits well beyond the 1 ms period, so a timer that was still running would tick.
    EXPECT_EQ(q.pump(5ms), 0u);
    EXPECT_EQ(ticks.size(), count);
}

TEST(MessageQueue, RemovingAHandlerStopsItsTimers)
{
    MessageQueue q;
    int ticks = 0;
    MessageTarget target = q.addHandler([&](const Message&) { return ++ticks; });
    const std::uint32_t id = q.startTimer(target, 1ms);
    // The timer goes with its handler, so its id is unknown afterwards and no tick arrives.
    q.removeHandler(target);
    EXPECT_FALSE(q.stopTimer(id));
    EXPECT_EQ(q.pump(5ms), 0u);
    EXPECT_EQ(ticks, 0);
}

TEST(MessageQueue, PollFdIsReadableExactlyWhileThereIsWork)
{
    MessageQueue q;
    ASSERT_GE(q.pollFd(), 0);
    int calls = 0;
    MessageTarget target = q.addHandler([&](const Message&) { return ++calls; });
    EXPECT_FALSE(isReadable(q.pollFd(), 0));

    // The thread is joined first, so the post is complete before the descriptor is polled.
    std::thread([&] { target.post(1); }).join();
    EXPECT_TRUE(isReadable(q.pollFd(), -1));
    EXPECT_EQ(q.pump(0ms), 1u);
    // Running the last message must also clear the descriptor, or a poll loop would spin without
    // work.
    EXPECT_FALSE(isReadable(q.pollFd(), 0));

    // A due timer makes it readable without any post.
    q.startTimer(target, 1ms, false);
    // Blocks until the timer falls due, which shows that the descriptor alone can wake a loop.
    EXPECT_TRUE(isReadable(q.pollFd(), -1));
    EXPECT_EQ(q.pump(0ms), 1u);
    EXPECT_FALSE(isReadable(q.pollFd(), 0));
    EXPECT_EQ(calls, 2);
}

// The editor loop shape: one poll over the queue and another descriptor (the X
// connection there, a pipe here), pumping the queue whenever it is readable.
TEST(MessageQueue, ALoopMultiplexesTheQueueWithAnotherDescriptor)
{
    MessageQueue q;
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    int messages = 0;
    int bytes = 0;
    MessageTarget target = q.addHandler([&](const Message&) { return ++messages; });
    std::thread other([&] {
        for (int i = 0; i < 50; ++i) {
            target.post(1);
            ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
        }
    });
    // Either source may finish first, so the loop runs until both have delivered 50.
    while (messages < 50 || bytes < 50) {
        pollfd fds[2] = {{q.pollFd(), POLLIN, 0}, {pipeFds[0], POLLIN, 0}};
        // The 10 second limit turns a lost wake-up into a failure instead of a hang.
        ASSERT_GT(poll(fds, 2, 10000), 0);
        if (fds[0].revents & POLLIN)
            q.pump(0ms);
        if (fds[1].revents & POLLIN) {
            char buffer[64];
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            // One read may collect several bytes, and one pump several messages, so the totals are
            // compared and not the number of rounds.
            bytes += static_cast<int>(n);
        }
    }
    other.join();
    close(pipeFds[0]);
    close(pipeFds[1]);
    EXPECT_EQ(messages, 50);
    EXPECT_EQ(bytes, 50);
}

TEST(MessageQueue, CurrentIsTheQueueOfTheCallingThread)
{
    EXPECT_EQ(MessageQueue::current(), nullptr);
    {
        MessageQueue q;
        EXPECT_EQ(MessageQueue::current(), &q);
        // Starts non-null so that the nullptr expected below must come from the other thread's
        // call.
        MessageQueue* seen = &q;
        std::thread([&] { seen = MessageQueue::current(); }).join();
        EXPECT_EQ(seen, nullptr);
    }
    EXPECT_EQ(MessageQueue::current(), nullptr);
}

} // namespace
} // namespace platform::os
