#pragma once
// The lock between a hosted plug-in's set-up and its audio blocks: Init and
// the release wait for it, Process only tries and, when it cannot take it,
// passes its input on for that block. One flag, so that the audio thread's
// try costs one exchange and never sleeps.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>

#include "Wicker/Hosting/IAudioProcessor.h"

namespace Wicker::Audio::PluginHost {

class CHostedAudioLock {
public:
  bool TryLock() {
    return !mHeld.load(std::memory_order_relaxed) && !mHeld.exchange(true, std::memory_order_acquire);
  }
  /// Yields until the lock is free: for the set-up's side only.
  void Lock() {
    while (!TryLock())
      std::this_thread::yield();
  }
  void Unlock() { mHeld.store(false, std::memory_order_release); }

private:
  std::atomic<bool> mHeld{false};
};

/// Holds the lock for a scope: taken at once (wait) or only tried.
class CHostedAudioHold {
public:
  CHostedAudioHold(CHostedAudioLock& lock, bool wait)
      : mLock(lock), mOwns(wait ? (lock.Lock(), true) : lock.TryLock()) {}
  ~CHostedAudioHold() {
    if (mOwns)
      mLock.Unlock();
  }
  CHostedAudioHold(const CHostedAudioHold&) = delete;
  CHostedAudioHold& operator=(const CHostedAudioHold&) = delete;
  bool Owns() const { return mOwns; }

private:
  CHostedAudioLock& mLock;
  bool mOwns;
};

/// What a block gets while the set-up holds the lock: each output the
/// input of its index (any strides), outputs beyond the inputs silent.
inline void PassInputOn(const Audio::Plugin::ProcessContext& context) {
  if (context.outputs == nullptr)
    return;
  const int ins = context.inputs != nullptr ? context.inputs->GetCount() : 0;
  for (int c = 0; c < context.outputs->GetCount(); ++c) {
    DSP::IAudioStream& out = context.outputs->GetItem(c);
    if (c >= ins) {
      out.SetSilent(true);
      continue;
    }
    float* y = out.GetSamples();
    if (y == nullptr)
      continue;
    const DSP::SConstStreamView in = context.inputs->GetItem(c).GetConstView();
    const std::ptrdiff_t stride = out.GetStride();
    const int n = std::min(context.length, static_cast<int>(out.GetLength()));
    for (int i = 0; i < n; ++i)
      y[i * stride] = in.samples == nullptr || in.silent || i >= in.length ? 0.0f
                                                                           : in.samples[static_cast<std::ptrdiff_t>(i) * in.stride];
  }
}

} // namespace Wicker::Audio::PluginHost
