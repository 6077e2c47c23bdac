#include "detail/Channel.h"

#include "bass.h"
#include "detail/SampleRule.h"
#include "detail/SplitStream.h"

#include <algorithm>
#include <cmath>

namespace platform::bass::detail {

Channel::Channel(ChannelType t, uint32_t r, uint32_t c, uint32_t f)
    : Object(ObjectKind::Channel), type(t), rate(r), chans(c),
      floatSamples((f & BASS_SAMPLE_FLOAT) != 0), flags(f), levels(c) {
  chain.prepare(chans, (flags & BASS_SAMPLE_FLOAT) != 0);
}

Channel::~Channel() = default;

bool Channel::isDecode() const { return (flags & BASS_STREAM_DECODE) != 0; }

void Channel::skip(uint32_t frames) {
  uint32_t owed = mSkip.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = std::min<uint64_t>(uint64_t(owed) + frames, rate);
  } while (!mSkip.compare_exchange_weak(owed, next, std::memory_order_relaxed));
}

uint32_t Channel::read(float* out, uint32_t frames) {
  if (mReading) return 0;
  mReading = true;
  PullScope scope;
  if (frames && mSkip.load(std::memory_order_relaxed)) {
    // Frames owed from a pull that could not run: fetched and dropped, in
    // steps that fit `out`, so the sources lose exactly that much.
    uint32_t owed = mSkip.exchange(0, std::memory_order_relaxed);
    while (owed) {
      const uint32_t step = std::min(owed, frames);
      const uint32_t n = pullSteps(out, step);
      owed -= step;
      if (n < step) break;  // nothing more upstream: nothing more to drop
    }
  }
  const uint32_t total = pullSteps(out, frames);
  publishLevels(out, total);
  mReading = false;
  return total;
}

const float* Channel::readView(float* scratch, uint32_t frames, uint32_t& got, LevelHistory** owedLevels) {
  if (owedLevels) *owedLevels = nullptr;
  // Frames in place only when nothing runs over them: no chain, no frames
  // owed, one step.
  if (frames > kBlockFrames || !chain.entries().empty() || mSkip.load(std::memory_order_relaxed)) {
    got = read(scratch, frames);
    return scratch;
  }
  got = 0;
  if (mReading || !frames) return scratch;
  mReading = true;
  PullScope scope;
  const float* p = produceView(scratch, frames, got, owedLevels);
  countDelivered(got);
  if (!owedLevels)
    publishLevels(p, got);
  else if (type != ChannelType::Split) {
    if (got) *owedLevels = &levels;  // the caller measures them (see publishLevels)
  } else if (publishesOwnLevels.load(std::memory_order_relaxed)) {
    // What the caller owes is the source's (the same frames); this split's
    // own history is filled here.
    levels.publish(p, got);
  }
  mReading = false;
  return p;
}

void Channel::publishLevels(const float* samples, uint32_t frames) {
  // A split's levels are read through its source (the frames it delivers
  // are its source's, through its map), so measuring them again would only
  // cost a pass over every route's every block. A split that splits read
  // is their source: its queries come here.
  if (type != ChannelType::Split || publishesOwnLevels.load(std::memory_order_relaxed)) levels.publish(samples, frames);
}

uint32_t Channel::pullSteps(float* out, uint32_t frames) {
  uint32_t total = 0;
  while (total < frames) {
    const uint32_t step = std::min(frames - total, kBlockFrames);
    float* p = out + std::size_t(total) * chans;
    const uint32_t n = produce(p, step);
    if (n) chain.process(p, n, *this);
    total += n;
    if (n < step) break;
  }
  countDelivered(total);
  return total;
}

void floatToInt16(const float* in, int16_t* out, std::size_t samples) {
  for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(floatToIntSample(in[i], 16));
}

void int16ToFloat(const int16_t* in, float* out, std::size_t samples) {
  for (std::size_t i = 0; i < samples; ++i) out[i] = intSampleToFloat(in[i], 16);
}

}  // namespace platform::bass::detail
