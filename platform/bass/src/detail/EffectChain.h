// One chain of DSPs and built-in effects per channel, run in place on every
// block the channel delivers: higher priority first, insertion order among
// equal priorities. The pull runs the chain's published list and each band's
// published settings (immutable snapshots, see Engine.h); filter memories are
// the audio side's own.
#pragma once

#include "bass.h"
#include "detail/Engine.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>


namespace platform::bass::detail {

class Channel;

/// A peaking band's settings: RBJ peaking biquad, run in double precision.
/// Immutable once published; a change publishes a new one.
struct PeakBand {
  float bandwidth = 2.5f;  ///< octaves, when q is 0
  float q = 0.0f;
  float center = 1000.0f;  ///< Hz
  float gain = 0.0f;       ///< dB
  int channelMask = -1;    ///< -1 all, else bit n = channel n
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

  /// Computes the coefficients for `rate`.
  void design(double rate);
};

/// Filter memory of one band (transposed direct form II), audio side only.
struct PeakState {
  double z1[kMaxChannels] = {};
  double z2[kMaxChannels] = {};
};

enum class ChainEntryType : uint8_t { Dsp, Volume, PeakEq };

struct ChainEntry : Object {
  ChainEntry() : Object(ObjectKind::ChainEntry) {
    for (auto& v : channelVolume) v.store(1.0f, std::memory_order_relaxed);
  }
  ~ChainEntry() override;
  Channel* owner = nullptr;
  ChainEntryType type = ChainEntryType::Dsp;
  int priority = 0;
  uint64_t order = 0;
  // Dsp
  DSPPROC* proc = nullptr;
  void* user = nullptr;
  // Volume: the level of every channel is volume * channelVolume[c]; single
  // floats, so each is published by its own store.
  std::atomic<float> volume{1.0f};
  std::atomic<float> channelVolume[kMaxChannels];
  // PeakEq: a band's published settings (nullptr: the band was never set) and
  // the audio side's filter memories, all made with the entry.
  static constexpr int kMaxBands = 64;
  std::unique_ptr<std::atomic<PeakBand*>[]> bands;
  std::unique_ptr<PeakState[]> state;
  /// Makes the band tables (PeakEq entries, before the entry is published).
  void makeBands();
  /// BASS_FXReset: raised by the API side; the pull clears the memories when
  /// it sees a count it has not served.
  std::atomic<uint32_t> resetRequests{0};
  uint32_t resetsDone = 0;  ///< audio side
};

class EffectChain {
public:
  /// Sizes the 16-bit scratch once, when the channel is made (no allocation later).
  void prepare(uint32_t chans, bool isFloat);
  /// Graph lock held; not during a pull of the owner. Takes ownership and
  /// publishes the new list (see Engine.h).
  void insert(ChainEntry* e);
  /// Takes the entry out; no pull sees it when this returns (the caller deletes it).
  void erase(ChainEntry* e);
  /// Takes every entry out at once (the caller deletes them).
  std::vector<ChainEntry*> takeAll();
  /// API side (graph lock): the entries.
  const std::vector<ChainEntry*>& entries() const { return mEntries; }
  /// Audio side: the published list, nullptr when empty.
  const std::vector<ChainEntry*>* live() const { return mLive.load(std::memory_order_seq_cst); }
  ~EffectChain();
  /// Runs every entry over `frames` frames in place. DSPs of a 16-bit channel
  /// get 16-bit samples.
  void process(float* buffer, uint32_t frames, Channel& owner);

private:
  /// Publishes mEntries as the pulls' list and retires the old one.
  void publishEntries();
  std::vector<ChainEntry*> mEntries;
  std::atomic<std::vector<ChainEntry*>*> mLive{nullptr};
  std::vector<int16_t> mScratch16;
  uint64_t mNextOrder = 0;
};

}  // namespace platform::bass::detail
