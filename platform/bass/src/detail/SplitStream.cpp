#include "detail/SplitStream.h"

#include "bass.h"

#include <algorithm>

namespace platform::bass::detail {

SplitRing::SplitRing(uint32_t chans, uint32_t rate)
    : mChans(chans), mCapacity(std::max(rate * 2, kBlockFrames * 4)),
      mData(std::size_t(mCapacity) * chans), mStep(std::size_t(kBlockFrames) * chans) {}

uint32_t SplitRing::fill(Channel& source, uint32_t frames) {
  uint32_t total = 0;
  while (total < frames) {
    const uint32_t step = std::min(frames - total, kBlockFrames);
    // Frames in place handed out this block belong to the only split, which
    // reads once per block, so none is alive when it fetches again.
    const uint64_t writePos = mWritePos.load(std::memory_order_relaxed);
    const SplitStream* only = source.soleSplit.load(std::memory_order_seq_cst);
    if (writePos != mBase && only && only->cursor == writePos) mBase = writePos;
    const uint32_t at = slot(writePos);
    if (mCapacity - at >= step) {
      // Room for the whole step in one piece: read straight into the ring.
      const uint32_t got = source.read(mData.data() + std::size_t(at) * mChans, step);
      advance(got);
      total += got;
      if (got < step) break;
      continue;
    }
    const uint32_t got = source.read(mStep.data(), step);
    // Two contiguous pieces: up to the ring's end, then from its start.
    const uint32_t first = std::min(got, mCapacity - at);
    std::copy_n(mStep.data(), std::size_t(first) * mChans, mData.data() + std::size_t(at) * mChans);
    std::copy_n(mStep.data() + std::size_t(first) * mChans, std::size_t(got - first) * mChans,
                mData.data());
    advance(got);
    total += got;
    if (got < step) break;
  }
  return total;
}

void SplitRing::copyOut(uint64_t from, uint32_t frames, const std::vector<int>& map,
                        float* out) const {
  const std::size_t outChans = map.size();
  bool identity = outChans == mChans;
  for (std::size_t c = 0; c < outChans && identity; ++c) identity = map[c] == int(c);
  if (identity) {
    const uint32_t at = slot(from);
    const uint32_t first = std::min(frames, mCapacity - at);
    std::copy_n(mData.data() + std::size_t(at) * mChans, std::size_t(first) * mChans, out);
    std::copy_n(mData.data(), std::size_t(frames - first) * mChans, out + std::size_t(first) * mChans);
    return;
  }
  for (uint32_t f = 0; f < frames; ++f) {
    const float* src = mData.data() + std::size_t(slot(from + f)) * mChans;
    float* dst = out + std::size_t(f) * outChans;
    for (std::size_t c = 0; c < outChans; ++c) dst[c] = src[map[c]];
  }
}

const float* SplitRing::view(uint64_t from, uint32_t frames) const {
  const uint32_t at = slot(from);
  if (frames > mCapacity - at || writePos() - from > mCapacity / 2) return nullptr;
  return mData.data() + std::size_t(at) * mChans;
}

SplitStream::SplitStream(Channel& src, uint32_t f, std::vector<int> m, SplitRing* ring)
    : Channel(ChannelType::Split, src.rate, uint32_t(m.size()),
              (f & (BASS_STREAM_DECODE | BASS_SPLIT_SLAVE)) | (src.flags & BASS_SAMPLE_FLOAT)),
      source(&src), map(std::move(m)) {
  readsAs(src);
  mIdentity = map.size() == src.chans;
  for (std::size_t c = 0; c < map.size() && mIdentity; ++c) mIdentity = map[c] == int(c);
  if (ring) {
    mRing = ring;
    return;
  }
  if (!src.ring) src.ring = std::make_unique<SplitRing>(src.chans, src.rate);
  mRing = src.ring.get();
  cursor = src.ring->writePos();
}

bool SplitStream::isSlave() const {
  static_assert(kSlaveFlag == BASS_SPLIT_SLAVE);
  return (flags & BASS_SPLIT_SLAVE) != 0 && !fetchesItself.load(std::memory_order_relaxed);
}

void SplitStream::serveReset() {
  const uint32_t n = mResetRequests.load(std::memory_order_acquire);
  if (n == mResetsDone) return;
  mResetsDone = n;
  cursor = source->ring->writePos();
}

uint32_t SplitStream::availableFrames() {
  serveReset();
  const SplitRing& r = *source->ring;
  if (cursor < r.oldest()) cursor = r.oldest();
  return static_cast<uint32_t>(std::min<uint64_t>(r.writePos() - cursor, 0xFFFFFFFFu));
}

uint32_t SplitStream::framesReady() {
  const SplitRing& r = *mRing;
  uint64_t held = 0;
  // A reset not yet served moves the cursor to the newest data: nothing held.
  if (mResetRequests.load(std::memory_order_acquire) == mResetsDone) held = r.writePos() - std::max(cursor, r.oldest());
  if (!isSlave()) {
    const uint32_t more = source->readyFrames();
    if (more == kReadyUnknown) return kReadyUnknown;
    held += more;
  }
  return static_cast<uint32_t>(std::min<uint64_t>(held, kReadyUnknown - 1));
}

void SplitStream::resetPosition() { mResetRequests.fetch_add(1, std::memory_order_release); }

uint32_t SplitStream::fetch(uint32_t frames) {
  serveReset();
  SplitRing& r = *source->ring;
  if (cursor < r.oldest()) cursor = r.oldest();
  uint64_t avail = r.writePos() - cursor;
  if (avail < frames && !isSlave()) {
    r.fill(*source, static_cast<uint32_t>(frames - avail));
    // A fetch can overrun the oldest frames of a far-behind cursor, this one's too.
    if (cursor < r.oldest()) cursor = r.oldest();
    avail = r.writePos() - cursor;
  }
  return static_cast<uint32_t>(std::min<uint64_t>(avail, frames));
}

uint32_t SplitStream::produce(float* out, uint32_t frames) {
  const uint32_t n = fetch(frames);
  source->ring->copyOut(cursor, n, map, out);
  cursor += n;
  return n;
}

const float* SplitStream::produceView(float* scratch, uint32_t frames, uint32_t& got, LevelHistory** owedLevels) {
  serveReset();
  SplitRing& ring = *source->ring;
  if (mIdentity && !isSlave() && cursor == ring.writePos() &&
      source->soleSplit.load(std::memory_order_seq_cst) == this) {
    // The only split, with nothing of the ring left to read: its frames come
    // straight from the source (in place when it can), as the ring would
    // hand them out. No split reads behind this cursor, and a new split
    // starts at the write position, so the ring keeps nothing for them.
    const float* p = source->readView(scratch, frames, got, owedLevels);
    ring.skip(got);
    cursor += got;
    return p;
  }
  const uint32_t n = fetch(frames);
  const SplitRing& r = *source->ring;
  const float* p = mIdentity ? r.view(cursor, n) : nullptr;
  if (!p) {
    r.copyOut(cursor, n, map, scratch);
    p = scratch;
  }
  cursor += n;
  got = n;
  return p;
}

}  // namespace platform::bass::detail
