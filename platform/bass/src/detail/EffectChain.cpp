#include "detail/EffectChain.h"

#include "detail/Channel.h"

#include <algorithm>
#include <cmath>

namespace platform::bass::detail {

void PeakBand::design(double rate) {
  // RBJ audio-EQ peaking filter. Its gain at the centre is exactly `gain`.
  constexpr double kPi = 3.14159265358979323846;
  double f0 = center;
  if (f0 > 0.499 * rate) f0 = 0.499 * rate;  // a band above Nyquist sits just below it
  if (f0 < 1.0) f0 = 1.0;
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

void EffectChain::insert(ChainEntry* e) {
  e->order = mNextOrder++;
  // The new list is built beside the live one; the edit swaps them and the
  // old storage is freed after it.
  std::vector<ChainEntry*> next;
  next.reserve(mEntries.size() + 1);
  next = mEntries;
  auto pos = std::find_if(next.begin(), next.end(),
                          [&](const ChainEntry* x) { return x->priority < e->priority; });
  next.insert(pos, e);
  EditScope edit;
  mEntries.swap(next);
}

void EffectChain::erase(ChainEntry* e) {
  // Removing never allocates, so it happens in place within the edit.
  EditScope edit;
  mEntries.erase(std::remove(mEntries.begin(), mEntries.end(), e), mEntries.end());
}

std::vector<ChainEntry*> EffectChain::takeAll() {
  std::vector<ChainEntry*> all;
  EditScope edit;
  all.swap(mEntries);
  return all;
}

namespace {

bool selected(int mask, uint32_t c) { return mask == -1 || (c < 31 && (mask >> c) & 1); }

void runVolume(ChainEntry& e, float* buf, uint32_t frames, uint32_t chans) {
  bool unity = e.volume == 1.0f;
  for (uint32_t c = 0; c < chans && unity; ++c) unity = e.channelVolume[c] == 1.0f;
  if (unity) return;
  float level[kMaxChannels];
  for (uint32_t c = 0; c < chans; ++c) level[c] = e.volume * e.channelVolume[c];
  for (uint32_t f = 0; f < frames; ++f) {
    float* p = buf + std::size_t(f) * chans;
    for (uint32_t c = 0; c < chans; ++c) p[c] *= level[c];
  }
}

void runPeakEq(ChainEntry& e, float* buf, uint32_t frames, uint32_t chans) {
  // Bands innermost: successive samples and channels give the CPU independent
  // recurrences to overlap, instead of one long chain per band.
  PeakBand* active[ChainEntry::kMaxBands];
  int count = 0;
  for (PeakBand& b : e.bands)
    if (b.used && b.gain != 0.0f) active[count++] = &b;
  if (count == 0) return;
  for (uint32_t c = 0; c < chans; ++c) {
    PeakBand* bands[ChainEntry::kMaxBands];
    int n = 0;
    for (int i = 0; i < count; ++i)
      if (selected(active[i]->channelMask, c)) bands[n++] = active[i];
    if (n == 0) continue;
    float* p = buf + c;
    for (uint32_t f = 0; f < frames; ++f, p += chans) {
      double v = *p;
      for (int i = 0; i < n; ++i) {
        PeakBand& b = *bands[i];
        // Transposed direct form II.
        const double y = b.b0 * v + b.z1[c];
        b.z1[c] = b.b1 * v - b.a1 * y + b.z2[c];
        b.z2[c] = b.b2 * v - b.a2 * y;
        v = y;
      }
      *p = static_cast<float>(v);
    }
    for (int i = 0; i < n; ++i) {
      // Keep denormals out of the state on silence.
      PeakBand& b = *bands[i];
      if (std::fabs(b.z1[c]) < 1e-30) b.z1[c] = 0.0;
      if (std::fabs(b.z2[c]) < 1e-30) b.z2[c] = 0.0;
    }
  }
}

}  // namespace

void EffectChain::process(float* buffer, uint32_t frames, Channel& owner) {
  const uint32_t chans = owner.chans;
  for (ChainEntry* e : mEntries) {
    switch (e->type) {
      case ChainEntryType::Volume: runVolume(*e, buffer, frames, chans); break;
      case ChainEntryType::PeakEq: runPeakEq(*e, buffer, frames, chans); break;
      case ChainEntryType::Dsp:
        if (!e->proc) break;
        if (owner.isFloat()) {
          e->proc(e->handle, owner.handle, buffer, frames * chans * 4u, e->user);
        } else {
          const std::size_t n = std::size_t(frames) * chans;
          floatToInt16(buffer, mScratch16.data(), n);
          e->proc(e->handle, owner.handle, mScratch16.data(), uint32_t(n * 2), e->user);
          int16ToFloat(mScratch16.data(), buffer, n);
        }
        break;
    }
  }
}

}  // namespace platform::bass::detail
