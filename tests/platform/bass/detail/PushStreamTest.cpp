// Push stream queues: the pull never waits for a producer. While a producer
// holds the queue the pull takes nothing after a bounded number of tries, and
// the frames it left come, in order, with the next pull.
#include "detail/PushStream.h"

#include "bass.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Frames of 4, 8, 12 and 24 bytes (a frame count by shift, and by division):
// a queue kept part full wraps around its ring's end several times, by read()
// and by readView(), and every frame comes out once, in order, with the
// queue's count right at every step.
TEST(PushStream, FramesCrossTheRingEndInOrderForEveryFrameSize) {
  for (const uint32_t chans : {1u, 2u, 3u, 6u}) {
    SCOPED_TRACE(chans);
    // 1 kHz: the queue is its smallest, kBlockFrames (4096) frames.
    PushStream s(ChannelType::Push, 1000, chans, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE, 0);
    const auto frames = [&](uint32_t first, uint32_t count) {
      std::vector<float> v(std::size_t(count) * chans);
      for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = float(first + i / chans) + 0.125f * float(i % chans);
      return v;
    };
    constexpr uint32_t kAhead = 150, kBlock = 301, kBlocks = 48; // ~3.5 laps of the ring
    uint32_t put = 0, taken = 0, wrong = 0;
    const auto feed = [&](uint32_t n) {
      const auto v = frames(put, n);
      s.put(v.data(), uint32_t(v.size() * sizeof(float)));
      put += n;
    };
    feed(kAhead);
    std::vector<float> out(std::size_t(kBlock) * chans);
    for (uint32_t b = 0; b < kBlocks; ++b) {
      feed(kBlock);
      ASSERT_EQ(s.availableFrames(), put - taken);
      uint32_t got = 0;
      const float* p = out.data();
      if (b % 2) {
        got = s.read(out.data(), kBlock);
      } else {
        p = s.readView(out.data(), kBlock, got);
      }
      ASSERT_EQ(got, kBlock);
      const auto want = frames(taken, got);
      for (std::size_t i = 0; i < want.size(); ++i)
        wrong += p[i] != want[i];
      s.releaseView();
      taken += got;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(s.availableFrames(), kAhead);
  }
}

} // namespace

// A pull may read a float queue's frames in place. Until it releases them
// no producer writes over them, whatever it queues meanwhile (a block that
// fits, one beyond the room left, a reset first); the frames queued come
// next, in order; and once released an emptied queue starts again at its
// beginning.
TEST(PushStream, FramesReadInPlaceStayUntilReleased) {
  constexpr uint32_t kHeld = 256;
  struct Case {
    const char* label;
    uint32_t putFrames; // queued while the view is held, numbered from 1000
    bool resetFirst;
    uint32_t firstExpected; // number of the next frame the pull gets
  };
  const uint32_t capFrames = uint32_t(PushStream::kPushQueueSeconds * 48000);
  const Case cases[] = {{"a block that fits", 512, false, 1000},
                        {"a block beyond the room left", capFrames, false, 1000 + kHeld},
                        {"a reset, then a block", 512, true, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PushStream s = makeStream();
    const std::vector<float> held = numbered(0, kHeld);
    s.put(held.data(), uint32_t(held.size() * sizeof(float)));
    std::vector<float> scratch(held.size());
    uint32_t got = 0;
    const float* view = s.readView(scratch.data(), kHeld, got);
    ASSERT_EQ(got, kHeld);
    ASSERT_NE(view, scratch.data()) << "frames in one piece are handed out in place";

    if (c.resetFirst)
      s.resetPosition();
    const std::vector<float> more = numbered(1000, c.putFrames);
    s.put(more.data(), uint32_t(more.size() * sizeof(float)));
    EXPECT_TRUE(std::equal(held.begin(), held.end(), view)) << "a producer wrote over held frames";
    s.releaseView();

    std::vector<float> out(std::size_t(512) * kChans);
    ASSERT_EQ(s.read(out.data(), 512), 512u);
    EXPECT_EQ(out, numbered(c.firstExpected, 512));

    // Emptied and released: the next block lies at the queue's beginning,
    // where the first one lay.
    s.resetPosition();
    s.put(held.data(), uint32_t(held.size() * sizeof(float)));
    EXPECT_EQ(s.readView(scratch.data(), kHeld, got), view);
    s.releaseView();
  }
}
