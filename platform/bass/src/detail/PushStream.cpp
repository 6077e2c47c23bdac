#include "detail/PushStream.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::bass::detail {

PushStream::PushStream(ChannelType t, uint32_t r, uint32_t c, uint32_t f, double maxQueueSeconds)
    : Channel(t, r, c, f) {
  const std::size_t fb = frameBytes();
  if (maxQueueSeconds > 0) {
    mMaxBytes = std::max(static_cast<std::size_t>(maxQueueSeconds * r) * fb, fb);
    mQueue.resize(mMaxBytes);
  } else {
    // Whole frames, so a full queue still ends on a frame boundary.
    const std::size_t frames = std::max<std::size_t>(std::size_t(kPushQueueSeconds * r), kBlockFrames);
    mQueue.resize(frames * fb);
    mFlushBytes = static_cast<std::size_t>(kPushFlushSeconds * r) * fb;
  }
  if (!isFloat()) mConvert16.resize(std::size_t(kBlockFrames) * c);
  if (std::has_single_bit(fb)) mFrameShift = static_cast<uint32_t>(std::countr_zero(fb));
  // What a read stalls on first: the queue's shared line and the first
  // lines of its data as they lie when a consumer keeps up (from the
  // queue's start), which a producer on another core last wrote.
  mPrefetchShared = &mQueueLock;
  mPrefetchData = mQueue.data();
  // The pull, after its mix, is done with the frames it read in place: no
  // lock (a producer reads the word under the queue's).
  mViewWord = &mViewBytes;
}

void PushStream::restartLocked() {
  if (mViewBytes.load(std::memory_order_acquire) == 0) mHead = 0;
  mSize.store(0, std::memory_order_relaxed);
}

void PushStream::pushAnyLocked(const uint8_t* data, std::size_t bytes) {
  const std::size_t cap = mQueue.size();
  // Frames a pull reads in place lie just before the head; the newest data
  // never reaches them.
  const std::size_t view = mViewBytes.load(std::memory_order_acquire);
  const std::size_t room = cap - view;
  const std::size_t fb = frameBytes();
  std::size_t size = mSize.load(std::memory_order_relaxed);
  if (mFlushBytes && size > mFlushBytes) {
    // A consumer more than the flush length behind: start again from now
    // instead of carrying the delay for ever.
    restartLocked();
    size = 0;
  } else if (size == 0 && view == 0) {
    // An emptied queue starts again at its beginning, so a consumer that
    // keeps up works in the same few cache lines instead of streaming the
    // whole ring.
    mHead = 0;
  }
  if (bytes > room) {
    // Only the newest part of an oversized block can be kept (whole frames).
    const std::size_t keep = framesIn(room) * fb;
    data += bytes - keep;
    bytes = keep;
  }
  if (size + bytes > room) {
    if (view) {
      // The oldest frames follow the held ones: dropping them frees no room
      // ahead of the newest, so the queue starts again after the held ones.
      size = 0;
    } else {
      // Drop the oldest whole frames so the queue keeps the newest audio.
      std::size_t drop = size + bytes - cap;
      drop = framesIn(drop + fb - 1) * fb;
      drop = std::min(drop, size);
      mHead = wrap(mHead + drop);
      size -= drop;
    }
  }
  const std::size_t tail = wrap(mHead + size);
  const std::size_t first = std::min(bytes, cap - tail);
  std::memcpy(mQueue.data() + tail, data, first);
  // The wrapped piece, rare for a consumer that keeps up (the queue starts
  // again at its beginning once emptied): an empty copy is still a call.
  if (bytes > first) std::memcpy(mQueue.data(), data + first, bytes - first);
  mSize.store(size + bytes, std::memory_order_release);
}

PushStream::~PushStream() {
  // A producer that let its pin go holds the queue until it is done with
  // this stream; the handle is gone already, so no other one comes.
  QueueGuard g(mQueueLock);
}

void PushStream::putFloat(const float* frames, uint32_t count) {
  while (count) {
    const uint32_t step = std::min(count, kBlockFrames);
    const std::size_t samples = std::size_t(step) * chans;
    if (isFloat()) {
      QueueGuard g(mQueueLock);
      pushLocked(reinterpret_cast<const uint8_t*>(frames), samples * 4);
    } else {
      floatToInt16(frames, mConvert16.data(), samples);
      QueueGuard g(mQueueLock);
      pushLocked(reinterpret_cast<const uint8_t*>(mConvert16.data()), samples * 2);
    }
    frames += samples;
    count -= step;
  }
}

uint32_t PushStream::queuedBytes() { return put(nullptr, 0); }

uint32_t PushStream::availableFrames() {
  // No lock: it is asked under the audio lock, where waiting for a producer
  // would hold up every device's pull.
  return static_cast<uint32_t>(framesIn(mSize.load(std::memory_order_acquire)));
}

void PushStream::resetPosition() {
  QueueGuard g(mQueueLock);
  restartLocked();
}

uint32_t PushStream::produce(float* out, uint32_t frames) {
  // A producer holding the queue (perhaps preempted in its copy) is never
  // waited for: this pull takes nothing, the frames stay queued in order and
  // the next pull takes them.
  if (!mQueueLock.tryLockForPull()) return 0;
  mViewBytes.store(0, std::memory_order_relaxed);
  // Straight from the queue into `out` (at most two pieces, each whole
  // frames), under the queue lock: no copy in between.
  const std::size_t fb = frameBytes();
  std::size_t size = mSize.load(std::memory_order_relaxed);
  const std::size_t bytes = std::min<std::size_t>(std::size_t(frames) * fb, framesIn(size) * fb);
  const std::size_t cap = mQueue.size();
  const std::size_t first = std::min(bytes, cap - mHead);
  if (isFloat()) {
    std::memcpy(out, mQueue.data() + mHead, first);
    std::memcpy(reinterpret_cast<uint8_t*>(out) + first, mQueue.data(), bytes - first);
  } else {
    int16ToFloat(reinterpret_cast<const int16_t*>(mQueue.data() + mHead), out, first / 2);
    int16ToFloat(reinterpret_cast<const int16_t*>(mQueue.data()), out + first / 2, (bytes - first) / 2);
  }
  size -= bytes;
  // An emptied queue starts again at its beginning, so a consumer that keeps
  // up works in the same few cache lines instead of streaming the whole ring.
  mHead = size ? wrap(mHead + bytes) : 0;
  mSize.store(size, std::memory_order_release);
  mQueueLock.unlock();
  return static_cast<uint32_t>(framesIn(bytes));
}

const float* PushStream::produceView(float* scratch, uint32_t frames, uint32_t& got, LevelHistory**) {
  return takeView(scratch, frames, got);
}

}  // namespace platform::bass::detail
