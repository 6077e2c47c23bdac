#pragma once

#include "Wicker/Audio/DSP/IFilter.h"

#include <cstdint>

namespace Wicker::Audio::DSP {

/// Counts samples and says when a filter's outputs are due for publishing:
/// every trunc(sample rate / rate) samples (a rate of 0 gives a period of 0,
/// so every check is due).
class COutputDataSync : public virtual IOutputDataSync {
public:
  bool IsSyncDue() const override { return mCounter >= mPeriod; }
  void RestartSync() override { mCounter = 0; }
  void SetSyncRate(double rate) override;
  double GetSyncRate() const override { return mRate; }
  /// Recomputes the period and makes the next sync due at once.
  void SetSampleRate(double sampleRate);
  void AddSamples(std::int32_t count) { mCounter += static_cast<std::uint32_t>(count > 0 ? count : 0); }
  std::uint32_t GetPeriod() const { return mPeriod; }

private:
  void UpdatePeriod();
  std::uint32_t mCounter = 0;
  std::uint32_t mPeriod = 0;
  double mRate = 0.0;
  double mSampleRate = 0.0;
};

/// The data syncs of two filters seen as one; each filter is asked for its
/// sync on every call, and a filter without one is skipped.
class COutputDataSyncMux : public virtual IOutputDataSync {
public:
  COutputDataSyncMux(IFilter* left, IFilter* right) : mLeft(left), mRight(right) {}
  bool IsSyncDue() const override;
  void RestartSync() override;
  void SetSyncRate(double rate) override;
  double GetSyncRate() const override;
  /// True when at least one filter has a data sync.
  bool HasAny() const { return mLeft->GetOutputDataSync() != nullptr || mRight->GetOutputDataSync() != nullptr; }
  void SetFilters(IFilter* left, IFilter* right) {
    mLeft = left;
    mRight = right;
  }

private:
  IFilter* mLeft;
  IFilter* mRight;
};

} // namespace Wicker::Audio::DSP
