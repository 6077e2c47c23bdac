// Push stream queues: the pull never waits for a producer. While a producer
// holds the queue the pull takes nothing after a bounded number of tries, and
// the frames it left come, in order, with the next pull.
#include "detail/PushStream.h"

#include "bass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using platform::bass::detail::ChannelType;
using platform::bass::detail::PushStream;
using platform::bass::detail::QueueLock;

namespace {

constexpr uint32_t kChans = 2;

// Frame f of a numbered sequence: both channels carry f (exact in float
// below 2^24), so any lost, doubled or reordered frame shows.
std::vector<float> numbered(uint32_t first, uint32_t count) {
  std::vector<float> v(std::size_t(count) * kChans);
  for (uint32_t i = 0; i < count; ++i)
    for (uint32_t c = 0; c < kChans; ++c)
      v[std::size_t(i) * kChans + c] = float(first + i);
  return v;
}

PushStream makeStream() {
  return PushStream(ChannelType::Push, 48000, kChans, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE, 0);
}

TEST(PushStream, PullWhileAProducerHoldsTheQueueTakesNothingAndLosesNothing) {
  PushStream s = makeStream();
  const std::vector<float> in = numbered(0, 1024);
  s.put(in.data(), uint32_t(in.size() * sizeof(float)));

  // The pull runs on a thread of its own so that a pull that waited for the
  // lock shows as a pull that has not returned while the lock is held
  // (the generous deadline only bounds how long a failing run takes).
  std::vector<float> out(in.size());
  std::atomic<bool> returned{false};
  uint32_t gotWhileHeld = ~0u;
  s.queueLock().lock();
  std::thread puller([&] {
    gotWhileHeld = s.read(out.data(), 512);
    returned.store(true);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!returned.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const bool returnedWhileHeld = returned.load();
  s.queueLock().unlock();
  puller.join();

  ASSERT_TRUE(returnedWhileHeld) << "the pull waited for the producer's lock";
  EXPECT_EQ(gotWhileHeld, 0u);
  EXPECT_EQ(s.queueLock().pullsDeferred(), 1u);
  EXPECT_EQ(s.queueLock().pullAttempts(), QueueLock::kPullAttempts);
  EXPECT_EQ(s.availableFrames(), 1024u);

  // Released: the next pull takes every frame, in order.
  ASSERT_EQ(s.read(out.data(), 1024), 1024u);
  EXPECT_EQ(out, in);
  EXPECT_EQ(s.queueLock().pullsDeferred(), 1u);
  EXPECT_EQ(s.queueLock().pullAttempts(), QueueLock::kPullAttempts + 1);
}

TEST(PushStream, HammeringFeederNeverHoldsThePullBeyondItsTries) {
  PushStream s = makeStream();
  constexpr uint32_t kBlock = 256, kTotal = 400000;
  std::atomic<bool> stop{false};
  std::thread feeder([&] {
    // As fast as the queue takes it, kept under the flush length so nothing
    // is dropped on purpose.
    for (uint32_t next = 0; next < kTotal && !stop.load(std::memory_order_relaxed);) {
      if (s.queuedBytes() > 8 * kBlock * kChans * sizeof(float)) {
        std::this_thread::yield();
        continue;
      }
      const uint32_t n = std::min(kBlock, kTotal - next);
      const std::vector<float> block = numbered(next, n);
      s.putFloat(block.data(), n);
      next += n;
    }
  });

  std::vector<float> out(std::size_t(kBlock) * kChans);
  uint32_t expected = 0, pulls = 0, longest = 0, wrong = 0;
  uint64_t attemptsBefore = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (expected < kTotal && std::chrono::steady_clock::now() < deadline) {
    const uint32_t got = s.read(out.data(), kBlock);
    const uint64_t attempts = s.queueLock().pullAttempts();
    longest = std::max(longest, uint32_t(attempts - attemptsBefore));
    attemptsBefore = attempts;
    ++pulls;
    for (uint32_t i = 0; i < got; ++i, ++expected)
      if (out[std::size_t(i) * kChans] != float(expected) || out[std::size_t(i) * kChans + 1] != float(expected))
        ++wrong;
  }
  stop.store(true);
  feeder.join();

  EXPECT_EQ(expected, kTotal) << "frames delivered in " << pulls << " pulls";
  EXPECT_EQ(wrong, 0u);
  EXPECT_LE(longest, QueueLock::kPullAttempts);
  EXPECT_GE(longest, 1u);
  RecordProperty("pulls", int(pulls));
  RecordProperty("deferred", int(s.queueLock().pullsDeferred()));
  RecordProperty("longestTries", int(longest));
}

} // namespace
