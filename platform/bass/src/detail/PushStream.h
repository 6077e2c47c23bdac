// A push stream (BASS_StreamCreate with STREAMPROC_PUSH) and, with a bounded
// queue, a recording channel. Producers (device callbacks, any thread) queue
// bytes under the queue's own lock (QueueLock), never the graph lock; the
// puller takes whole frames and never waits for a producer: when one holds
// the queue it takes nothing this time and finds the frames on its next pull. The queue is allocated once, when the
// stream is made, and never grows.
#pragma once

#include "detail/Channel.h"

#include "detail/QueueLock.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::bass::detail {

class PushStream : public Channel {
public:
  /// `maxQueueSeconds` 0: a push stream. Its queue holds kPushQueueSeconds;
  /// a block that arrives while more than kPushFlushSeconds are queued first
  /// empties the queue (a consumer that fell behind starts again from the
  /// newest audio), and of a block longer than the queue only the newest part
  /// is kept. Else (a recording channel) the queue holds that many seconds and
  /// the oldest frames are dropped beyond it.
  PushStream(ChannelType type, uint32_t rate, uint32_t chans, uint32_t flags,
             double maxQueueSeconds);

  static constexpr double kPushQueueSeconds = 4.0;
  static constexpr double kPushFlushSeconds = 2.0;

  ~PushStream() override;

  /// Any thread. Queues `bytes` (nullptr or 0 only ask); returns the bytes queued.
  /// Never allocates. `pin` (the caller's pin of this stream's handle, if
  /// any) is released as soon as the queue is held: a stream is not deleted
  /// while a producer holds its queue (the destructor takes it), and a pin
  /// dropped after the copy waited for every store of the copy to land (a
  /// locked instruction), which cost more than the copy of a short block.
  /// Inline: every block of every push stream is put here.
  uint32_t put(const void* data, uint32_t bytes, Pin* pin = nullptr) {
    QueueGuard g(mQueueLock);
    if (pin) pin->release();
    if (data && bytes) pushLocked(static_cast<const uint8_t*>(data), bytes);
    return static_cast<uint32_t>(std::min<std::size_t>(mSize.load(std::memory_order_relaxed), 0xFFFFFFFEu));
  }
  /// Bytes the queue holds at most.
  std::size_t capacityBytes() const { return mQueue.size(); }
  /// Any thread. Queues float frames converted to the stream's format.
  void putFloat(const float* frames, uint32_t count);
  uint32_t queuedBytes();

  /// The pull: produceView() itself, inline and not virtual, for a split
  /// that reads this stream for a mixer (every route of a mixer per block).
  const float* takeView(float* scratch, uint32_t frames, uint32_t& got) {
    got = 0;
    if (!isFloat()) {
      got = produce(scratch, frames);
      return scratch;
    }
    if (!mQueueLock.tryLockForPull()) return scratch;  // as produce(): nothing this time
    const std::size_t size = mSize.load(std::memory_order_relaxed);
    const std::size_t head = size ? mHead : 0;  // nothing held any more: the beginning again
    const std::size_t n = std::min<std::size_t>(frames, framesIn(size));
    const std::size_t bytes = n * (std::size_t(chans) * sizeof(float));
    const std::size_t cap = mQueue.size();
    uint8_t* const queue = mQueue.data();
    const float* p = scratch;
    // The frames held in place, if they lie in one piece; producers read
    // the word only under the queue's lock, so one store is enough.
    std::size_t held = 0;
    if (bytes <= cap - head) {
      p = reinterpret_cast<const float*>(queue + head);
      held = bytes;
    } else {
      const std::size_t first = cap - head;
      std::memcpy(scratch, queue + head, first);
      std::memcpy(reinterpret_cast<uint8_t*>(scratch) + first, queue, bytes - first);
    }
    mViewBytes.store(held, std::memory_order_relaxed);
    mHead = wrap(head + bytes);
    mSize.store(size - bytes, std::memory_order_release);
    mQueueLock.unlock();
    got = static_cast<uint32_t>(n);
    return p;
  }

  /// Any thread, no lock: the whole frames queued.
  uint32_t availableFrames() override;
  /// The queue's lock; holding it defers pulls (they take nothing) and holds
  /// producers off.
  QueueLock& queueLock() { return mQueueLock; }
  void resetPosition() override;

protected:
  /// The pull: nothing (and the queue untouched) when a producer holds the
  /// queue for QueueLock::kPullAttempts tries.
  uint32_t produce(float* out, uint32_t frames) override;
  /// A float queue's frames in place when they lie in one piece (else copied
  /// into `scratch`). They stay the pull's, untouched by producers, until
  /// releaseView() or its next read of this stream: meanwhile the queue's
  /// room is smaller by them, and a block that does not fit empties the
  /// queue instead of dropping only its oldest frames (those lie just after
  /// the held ones and free no room for the newest).
  const float* produceView(float* scratch, uint32_t frames, uint32_t& got, LevelHistory**) override;
  /// The queued frames: only the pull takes them, so a read right after
  /// delivers at least these (unless a producer holds the queue then).
  uint32_t framesReady() override { return availableFrames(); }

private:
  /// Under the lock: queues the block. Inline for the common case, a
  /// consumer that keeps up (the queue emptied, nothing held): the block
  /// goes to the queue's beginning in one piece, what pushAnyLocked() does
  /// then, without its checks.
  void pushLocked(const uint8_t* data, std::size_t bytes) {
    if (mSize.load(std::memory_order_relaxed) == 0 && mViewBytes.load(std::memory_order_acquire) == 0 &&
        bytes <= mQueue.size()) {
      mHead = 0;
      std::memcpy(mQueue.data(), data, bytes);
      mSize.store(bytes, std::memory_order_release);
      return;
    }
    pushAnyLocked(data, bytes);
  }
  void pushAnyLocked(const uint8_t* data, std::size_t bytes);
  /// Whole frames in `bytes`. A shift when a frame is a power of two bytes
  /// (one, two, four or eight channels): a 64-bit division per put and per
  /// pull was a visible share of a short block's route.
  std::size_t framesIn(std::size_t bytes) const {
    return mFrameShift != kNoShift ? bytes >> mFrameShift : bytes / frameBytes();
  }
  /// A queue offset below twice the capacity, brought into the ring (the
  /// head stays below the capacity and the queued bytes at most it, so one
  /// subtraction does what a modulo did).
  std::size_t wrap(std::size_t at) const { return at >= mQueue.size() ? at - mQueue.size() : at; }
  /// Under the lock: the queue empty, from its beginning when no pull holds
  /// frames in place, else from just after them (the head).
  void restartLocked();

  static constexpr uint32_t kNoShift = ~0u;
  uint32_t mFrameShift = kNoShift;  // log2 of frameBytes() when it is a power of two
  // What producers and the puller both touch per block, on one cache line of
  // its own: a producer on another core takes the line, the puller fetches it
  // back once, and the channel's own fields (the puller's alone) stay where
  // they were instead of sharing the lock's line.
  alignas(64) QueueLock mQueueLock;
  std::size_t mHead = 0;        // first queued byte
  std::atomic<std::size_t> mViewBytes{0};  // bytes just before mHead that a pull reads in place
  std::atomic<std::size_t> mSize{0};  // queued bytes; changed under the lock, read anywhere
  std::vector<uint8_t> mQueue;  // ring of bytes
  std::size_t mMaxBytes = 0;    // recording: drop the oldest beyond this; 0 = push stream
  std::size_t mFlushBytes = 0;  // push stream: empty first when more than this is queued
  std::vector<int16_t> mConvert16;  // producer-side conversion for putFloat
};

}  // namespace platform::bass::detail
