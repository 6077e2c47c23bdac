// One chain of DSPs and built-in effects per channel, run in place on every
// block the channel delivers: higher priority first, insertion order among
// equal priorities.
#pragma once

#include "bass.h"
#include "detail/Engine.h"

#include <cstdint>
#include <vector>


namespace platform::bass::detail {

class Channel;

/// A peaking band: RBJ peaking biquad, run in double precision.
struct PeakBand {
  bool used = false;
  float bandwidth = 2.5f;  ///< octaves, when q is 0
  float q = 0.0f;
  float center = 1000.0f;  ///< Hz
  float gain = 0.0f;       ///< dB
  int channelMask = -1;    ///< -1 all, else bit n = channel n
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double z1[kMaxChannels] = {};
  double z2[kMaxChannels] = {};

  /// Recomputes the coefficients for `rate`; the filter state is kept.
  void design(double rate);
};

enum class ChainEntryType : uint8_t { Dsp, Volume, PeakEq };

struct ChainEntry : Object {
  ChainEntry() : Object(ObjectKind::ChainEntry) {
    for (float& v : channelVolume) v = 1.0f;
  }
  Channel* owner = nullptr;
  ChainEntryType type = ChainEntryType::Dsp;
  int priority = 0;
  uint64_t order = 0;
  // Dsp
  DSPPROC* proc = nullptr;
  void* user = nullptr;
  // Volume: the level of every channel is volume * channelVolume[c].
  float volume = 1.0f;
  float channelVolume[kMaxChannels];
  // PeakEq
  static constexpr int kMaxBands = 64;
  std::vector<PeakBand> bands;
};

class EffectChain {
public:
  /// Sizes the 16-bit scratch once, when the channel is made (no allocation later).
  void prepare(uint32_t chans, bool isFloat);
  /// Graph lock held; not during a pull of the owner. Takes ownership. One
  /// short edit (EditScope): the new list is made before it.
  void insert(ChainEntry* e);
  /// Takes the entry out (the caller deletes it after this returns).
  void erase(ChainEntry* e);
  /// Takes every entry out at once (the caller deletes them).
  std::vector<ChainEntry*> takeAll();
  const std::vector<ChainEntry*>& entries() const { return mEntries; }
  /// Runs every entry over `frames` frames in place. DSPs of a 16-bit channel
  /// get 16-bit samples.
  void process(float* buffer, uint32_t frames, Channel& owner);

private:
  std::vector<ChainEntry*> mEntries;
  std::vector<int16_t> mScratch16;
  uint64_t mNextOrder = 0;
};

}  // namespace platform::bass::detail
