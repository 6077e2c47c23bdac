/*
 * Runs a channel's effects in place on each block, and keeps the ordered list they run from. Edits
 * change the API side's own list, then publish a fresh copy of it, while the pull walks the
 * published copy without taking the graph lock. Volume and peaking entries work on float samples;
 * DSP callbacks of a 16-bit channel get a converted copy that is converted back afterwards.
 * Entries are owned by whoever takes them out, not by the chain's destructor.
 */
#include "detail/EffectChain.h"

#include "detail/Channel.h"

#include <algorithm>
#include <cmath>

namespace platform::bass::detail {

void PeakBand::design(double rate) {
  // RBJ audio-EQ peaking filter. Its gain at the centre is exactly `gain`.
  constexpr double kPi = 3.14159265358979323846;
  double f0 = center;
  // At 44100 Hz a centre of 30000 becomes 22005.9 Hz.
  if (f0 > 0.499 * rate) f0 = 0.499 * rate;  // a band above Nyquist sits just below it
  if (f0 < 1.0) f0 = 1.0;
  // A is the square root of the linear gain, because it multiplies alpha above and divides it
  // below. For 20 dB, A is 3.162 and the centre gain A * A is 10.
  const double A = std::pow(10.0, gain / 40.0);
  const double w0 = 2.0 * kPi * f0 / rate;
  const double sn = std::sin(w0), cs = std::cos(w0);
  double alpha;
  if (q > 0.0f) {
    alpha = sn / (2.0 * q);
  } else {
    const double bw = bandwidth > 0.0f ? bandwidth : 0.01;
    alpha = sn * std::sinh(std::log(2.0) / 2.0 * bw * w0 / sn);
  }
  // Everything is divided by a0, so the filter loop needs no division.
  const double a0 = 1.0 + alpha / A;
  b0 = (1.0 + alpha * A) / a0;
  b1 = (-2.0 * cs) / a0;
  b2 = (1.0 - alpha * A) / a0;
  a1 = (-2.0 * cs) / a0;
  a2 = (1.0 - alpha / A) / a0;
}

void EffectChain::prepare(uint32_t chans, bool isFloat) {
  if (!isFloat) mScratch16.assign(std::size_t(kBlockFrames) * chans, 0);
}

ChainEntry::~ChainEntry() {
  if (bands)
    for (int b = 0; b < kMaxBands; ++b) delete bands[b].load(std::memory_order_relaxed);
}

// Must run before the entry is published: runPeakEq indexes both tables without a null check.
void ChainEntry::makeBands() {
  bands = std::make_unique<std::atomic<PeakBand*>[]>(kMaxBands);
  for (int b = 0; b < kMaxBands; ++b) bands[b].store(nullptr, std::memory_order_relaxed);
  state = std::make_unique<PeakState[]>(kMaxBands);
}

EffectChain::~EffectChain() { delete mLive.load(std::memory_order_relaxed); }

void EffectChain::publishEntries() {
  // An empty chain publishes nullptr, which lets process() return at once.
  auto* next = mEntries.empty() ? nullptr : new std::vector<ChainEntry*>(mEntries);
  publish(mLive, next);
}

void EffectChain::insert(ChainEntry* e) {
  e->order = mNextOrder++;
  // Stops at the first strictly lower priority, so equals keep insertion order: adding 3 to 5, 3,
  // 1 gives 5, 3, 3, 1 with the new one third.
  auto pos = std::find_if(mEntries.begin(), mEntries.end(),
                          [&](const ChainEntry* x) { return x->priority < e->priority; });
  mEntries.insert(pos, e);
  publishEntries();
}

void EffectChain::erase(ChainEntry* e) {
  mEntries.erase(std::remove(mEntries.begin(), mEntries.end(), e), mEntries.end());
  // Returns after the grace period: the caller may delete `e` then.
  publishEntries();
}

std::vector<ChainEntry*> EffectChain::takeAll() {
  std::vector<ChainEntry*> all;
  // The swap empties mEntries, so a single publication detaches all entries, with one grace period
  // instead of one each.
  all.swap(mEntries);
  publishEntries();
  return all;
}

namespace {

// Mask 5 selects channels 0 and 2; channel 31 is reached only through -1.
bool selected(int mask, uint32_t c) { return mask == -1 || (c < 31 && (mask >> c) & 1); }

void runVolume(ChainEntry& e, float* buf, uint32_t frames, uint32_t chans) {
  const float volume = e.volume.load(std::memory_order_relaxed);
  float level[kMaxChannels];
  bool unity = true;
  for (uint32_t c = 0; c < chans; ++c) {
    const float v = e.channelVolume[c].load(std::memory_order_relaxed);
    unity = unity && volume == 1.0f && v == 1.0f;
    level[c] = volume * v;
  }
  if (unity) return;
  for (uint32_t f = 0; f < frames; ++f) {
    float* p = buf + std::size_t(f) * chans;
    for (uint32_t c = 0; c < chans; ++c) p[c] *= level[c];
  }
}

void runPeakEq(ChainEntry& e, float* buf, uint32_t frames, uint32_t chans) {
  // Bands innermost: successive samples and channels give the CPU independent
  // recurrences to overlap, instead of one long chain per band.
  const uint32_t resets = e.resetRequests.load(std::memory_order_acquire);
  // Several requests between two blocks collapse into one clearing.
  if (resets != e.resetsDone) {
    e.resetsDone = resets;
    for (int b = 0; b < ChainEntry::kMaxBands; ++b) e.state[b] = PeakState{};
  }
  // Each band's settings are loaded once per block: a change lands whole
  // between blocks.
  const PeakBand* active[ChainEntry::kMaxBands];
  PeakState* activeState[ChainEntry::kMaxBands];
  int count = 0;
  for (int i = 0; i < ChainEntry::kMaxBands; ++i) {
    const PeakBand* b = e.bands[i].load(std::memory_order_seq_cst);
    // A 0 dB band is flat, so it is skipped and its memories stay as they were.
    if (b && b->gain != 0.0f) {
      activeState[count] = &e.state[i];
      active[count++] = b;
    }
  }
  if (count == 0) return;
  for (uint32_t c = 0; c < chans; ++c) {
    const PeakBand* bands[ChainEntry::kMaxBands];
    PeakState* states[ChainEntry::kMaxBands];
    int n = 0;
    for (int i = 0; i < count; ++i)
      if (selected(active[i]->channelMask, c)) {
        states[n] = activeState[i];
        bands[n++] = active[i];
      }
    if (n == 0) continue;
    float* p = buf + c;
    for (uint32_t f = 0; f < frames; ++f, p += chans) {
      double v = *p;
      for (int i = 0; i < n; ++i) {
        const PeakBand& b = *bands[i];
        PeakState& z = *states[i];
        // Transposed direct form II.
        const double y = b.b0 * v + z.z1[c];
        // z1 takes the old z2, so it must be updated before z2 is overwritten.
        z.z1[c] = b.b1 * v - b.a1 * y + z.z2[c];
        z.z2[c] = b.b2 * v - b.a2 * y;
        v = y;
      }
      *p = static_cast<float>(v);
    }
    for (int i = 0; i < n; ++i) {
      // Keep denormals out of the state on silence.
      PeakState& z = *states[i];
      if (std::fabs(z.z1[c]) < 1e-30) z.z1[c] = 0.0;
      if (std::fabs(z.z2[c]) < 1e-30) z.z2[c] = 0.0;
    }
  }
}

}  // namespace

void EffectChain::process(float* buffer, uint32_t frames, Channel& owner) {
  const uint32_t chans = owner.chans;
  const std::vector<ChainEntry*>* list = live();
  if (!list) return;
  for (ChainEntry* e : *list) {
    switch (e->type) {
      case ChainEntryType::Volume: runVolume(*e, buffer, frames, chans); break;
      case ChainEntryType::PeakEq: runPeakEq(*e, buffer, frames, chans); break;
      case ChainEntryType::Dsp:
        if (!e->proc) break;
        if (owner.isFloat()) {
          e->proc(e->handle, owner.handle, buffer, frames * chans * 4u, e->user);
        } else {
          const std::size_t n = std::size_t(frames) * chans;
          // The scratch holds kBlockFrames frames, so a 16-bit block must not be longer.
          floatToInt16(buffer, mScratch16.data(), n);
          e->proc(e->handle, owner.handle, mScratch16.data(), uint32_t(n * 2), e->user);
          int16ToFloat(mScratch16.data(), buffer, n);
        }
        break;
    }
  }
}

}  // namespace platform::bass::detail
