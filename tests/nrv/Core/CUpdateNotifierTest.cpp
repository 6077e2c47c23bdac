/*
 * Checks that listeners attach to a notifier under a numeric key, are called for that key alone,
 * and detach cleanly whichever side goes first. listen() both attaches and moves a listener, and a
 * null notifier detaches it. The last test does the same from several threads while notifiers are
 * being replaced.
 */
#include "Core/CUpdateNotifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Counts its calls and, when given a list, adds itself to it, so that several recorders sharing
// one list show the order in which they were called.
struct Recorder : nrv::CUpdateListener {
    explicit Recorder(std::vector<const Recorder*>* order = nullptr) : order(order) {}
    void onUpdate(const nrv::CUpdateRecord& record) override
    {
        ++calls;
        lastKey = record.topicKey;
        if (order)
            order->push_back(this);
    }
    std::vector<const Recorder*>* order;
    int calls = 0;
    std::uint64_t lastKey = 0;
};

TEST(CUpdateNotifier, ListenersOfATopicAreCalledInAddressOrder)
{
    nrv::CUpdateNotifier notifier;
    std::vector<const Recorder*> order;
    std::vector<std::unique_ptr<Recorder>> listeners;
    for (int i = 0; i < 4; ++i) {
        listeners.push_back(std::make_unique<Recorder>(&order));
        listeners.back()->listen(&notifier, 7);
    }
    Recorder other;
    other.listen(&notifier, 8);
    const nrv::CUpdateRecord record{nullptr, 7};
    notifier.notifyUpdate(&record);
    std::vector<const Recorder*> expected;
    for (auto& l : listeners)
        expected.push_back(l.get());
    // The heap may hand out addresses in any order, so the expected order is sorted and not taken
    // from the order of creation.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(order, expected);
    EXPECT_EQ(other.calls, 0);
    // A null record counts as key 0, which nobody listens to here, so the list keeps its four
    // entries.
    notifier.notifyUpdate(nullptr);
    EXPECT_EQ(order.size(), 4u) << "key 0 has no listeners";
}

TEST(CUpdateNotifier, TheLastListenerToLeaveErasesTheTopic)
{
    nrv::CUpdateNotifier notifier;
    Recorder a;
    Recorder b;
    a.listen(&notifier, 1);
    b.listen(&notifier, 1);
    EXPECT_EQ(notifier.topicCount(), 1u);
    a.listen(nullptr, 0);
    EXPECT_EQ(notifier.listenerCount(1), 1u);
    // Moving b takes the last listener from topic 1 and creates topic 2, so the topic count is 1
    // before and after.
    b.listen(&notifier, 2);
    EXPECT_EQ(notifier.topicCount(), 1u);
    EXPECT_EQ(notifier.listenerCount(1), 0u);
    b.listen(&notifier, 2);
    EXPECT_EQ(notifier.listenerCount(2), 1u) << "listening again keeps it attached";
    EXPECT_EQ(b.notifier(), &notifier);
}

TEST(CUpdateNotifier, EitherMayBeDestroyedFirst)
{
    auto listener = std::make_unique<Recorder>();
    {
        nrv::CUpdateNotifier notifier;
        listener->listen(&notifier, 3);
        EXPECT_TRUE(nrv::CUpdateNotifier::isAlive(&notifier));
    }
    // The notifier's destruction cleared the listener's pointer, so the listener's own destructor
    // has nothing left to detach from.
    EXPECT_EQ(listener->notifier(), nullptr);
    listener.reset(); // touches no freed memory (ASan)

    nrv::CUpdateNotifier notifier;
    {
        Recorder gone;
        gone.listen(&notifier, 3);
    }
    // Here the listener went first; it removed itself and, being the last one, its topic as well.
    EXPECT_EQ(notifier.topicCount(), 0u);
    notifier.notifyUpdate(nullptr);
}

TEST(CUpdateNotifier, ConcurrentDestructionInAnyOrder)
{
    // Notifiers die on one thread while listeners move between them on others.
    constexpr int kRounds = 300;
    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<nrv::CUpdateNotifier>> notifiers(4);
    std::atomic<nrv::CUpdateNotifier*> slots[4];
    for (int i = 0; i < 4; ++i) {
        notifiers[std::size_t(i)] = std::make_unique<nrv::CUpdateNotifier>();
        slots[i] = notifiers[std::size_t(i)].get();
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&, t] {
            Recorder r;
            std::uint32_t k = std::uint32_t(t);
            while (!stop) {
                // The slot may hold a notifier being destroyed: listen checks the registry.
                r.listen(slots[k % 4].load(), k % 3);
                ++k;
            }
        });
    for (int round = 0; round < kRounds; ++round) {
        const std::size_t i = std::size_t(round % 4);
        auto fresh = std::make_unique<nrv::CUpdateNotifier>();
        nrv::CUpdateRecord record{nullptr, std::uint64_t(round % 3)};
        fresh->notifyUpdate(&record);
        // The slot gets the new pointer before the move below destroys the old notifier. A thread
        // may still have loaded the old pointer just before, which is the case this test is after.
        slots[i] = fresh.get();
        notifiers[i] = std::move(fresh);
    }
    stop = true;
    for (auto& th : threads)
        th.join();
    // There is no value to compare: the test passes if the threads end without a crash, a hang or
    // a sanitizer report.
    SUCCEED();
}

} // namespace
