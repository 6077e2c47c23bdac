/*
 * Turns a sync rate into a period in samples and lets the syncs of two filters act as one.
 * Changing either rate recomputes the period that the sample counter is compared with. The mux
 * holds no rate or counter itself and passes its calls on to the syncs.
 */
#include "Wicker/Audio/DSP/COutputDataSync.h"

#include <cmath>

namespace Wicker::Audio::DSP {

void COutputDataSync::UpdatePeriod() {
  if (mRate == 0.0) {
    mPeriod = 0;
    return;
  }
  // 48000 / 7 gives 6857. The range test precedes the cast because converting NaN or an
  // out-of-range double to an unsigned integer is undefined; such quotients get the longest
  // period.
  const double period = std::trunc(mSampleRate / mRate);
  mPeriod = period >= 0.0 && period < 4294967296.0 ? static_cast<std::uint32_t>(period) : 0xFFFFFFFFu;
}

void COutputDataSync::SetSyncRate(double rate) {
  mRate = rate;
  UpdatePeriod();
}

void COutputDataSync::SetSampleRate(double sampleRate) {
  mSampleRate = sampleRate;
  UpdatePeriod();
  // SetSyncRate leaves the counter alone, so samples already counted there count towards the new
  // period.
  mCounter = mPeriod;
}

bool COutputDataSyncMux::IsSyncDue() const {
  const IOutputDataSync* left = mLeft->GetOutputDataSync();
  const IOutputDataSync* right = mRight->GetOutputDataSync();
  const bool l = left != nullptr && left->IsSyncDue();
  const bool r = right != nullptr && right->IsSyncDue();
  // One due sync is enough, yet RestartSync restarts both, so the two start counting together
  // again.
  return l || r;
}

void COutputDataSyncMux::RestartSync() {
  if (IOutputDataSync* s = mLeft->GetOutputDataSync())
    s->RestartSync();
  if (IOutputDataSync* s = mRight->GetOutputDataSync())
    s->RestartSync();
}

void COutputDataSyncMux::SetSyncRate(double rate) {
  if (IOutputDataSync* s = mLeft->GetOutputDataSync())
    s->SetSyncRate(rate);
  if (IOutputDataSync* s = mRight->GetOutputDataSync())
    s->SetSyncRate(rate);
}

double COutputDataSyncMux::GetSyncRate() const {
  double r = 0.0;
  if (const IOutputDataSync* s = mLeft->GetOutputDataSync())
    r = s->GetSyncRate() > 0.0 ? s->GetSyncRate() : 0.0;
  // The higher rate wins: 30 and 60 give 60. With no sync at all the result is 0.
  if (const IOutputDataSync* s = mRight->GetOutputDataSync())
    return s->GetSyncRate() > r ? s->GetSyncRate() : r;
  return r;
}

} // namespace Wicker::Audio::DSP
