#include "detail/CViriroEngine.h"

#include "Wicker/Audio/DSP/Algorithm/TLookupTable.h"
#include "detail/ViriroSample.h"

#include <cmath>
#include <cstring>

namespace PluginsFilters::detail {

namespace {

using GainTable = Wicker::Core::TLookupTable<double, Wicker::Core::TLinearInterpolator<double, double>>;

const GainTable& DecibelTable() {
  // Built once per process on first use (thread-safe static initialisation).
  static const GainTable table(1024, [](double db) { return std::pow(10.0, db * 0.05); }, -60.0, 60.0);
  return table;
}

} // namespace

double CViriroEngine::DecibelsToGain(double db) {
  if (!(db >= -60.0))
    db = -60.0;
  else if (db > 60.0)
    db = 60.0;
  const double* t = DecibelTable().GetValues();
  const double position = (db + 60.0) * 1023.0 / 120.0;
  const int k = static_cast<int>(position);
  return t[k] + (t[k + 1] - t[k]) * (position - k);
}

CViriroEngine::CViriroEngine() : mLine(0), mTriangle(kTableEntries), mSine(kTableEntries) {
  mSine.FillSine(-1.0f, 1.0f);
  mTriangle.FillTriangle();
  mCurrent = &mSine;
}

CViriroEngine::CViriroEngine(const CViriroEngine& other)
    : mDryGain(other.mDryGain), mWetGain(other.mWetGain), mDelay(other.mDelay), mDepth(other.mDepth),
      mLine(other.mLine), mTriangle(kTableEntries), mSine(kTableEntries), mSampleRate(other.mSampleRate) {
  std::memcpy(mSets, other.mSets, sizeof mSets);
  mSine.FillSine(-1.0f, 1.0f);
  mTriangle.FillTriangle();
  mCurrent = other.mCurrent == &other.mTriangle ? &mTriangle : &mSine;
  // Fresh oscillators have no increment; without this a clone would run
  // with a stopped oscillator until the next parameter change.
  if (mSampleRate != 0.0)
    mCurrent->SetRateAndPhase(mSets[0][Rate], static_cast<float>(mSets[0][Phase]), mSampleRate);
}

void CViriroEngine::StoreParamsValues(const Wicker::Containers::IConstValueVector<double>& values, int set) {
  if (values.GetCount() != kParamCount || set < 0 || set > kVariationOrders)
    return;
  double* s = mSets[set];
  s[Gain] = values.GetValue(Gain);
  s[Dry] = values.GetValue(Dry) * 0.01;
  s[Wet] = values.GetValue(Wet) * 0.01;
  s[Delay] = values.GetValue(Delay) * mSampleRate * 0.001;
  s[Depth] = values.GetValue(Depth) * 0.01;
  s[Rate] = values.GetValue(Rate);
  s[Phase] = values.GetValue(Phase) * 0.01;
  s[Shape] = values.GetValue(Shape);
}

void CViriroEngine::ApplyParamsValues(const Wicker::Containers::IConstValueVector<double>& values) {
  if (mSampleRate == 0.0)
    return;
  StoreParamsValues(values, 0);
  UpdateCoefficients();
}

void CViriroEngine::UpdateCoefficients() {
  const double* s = mSets[0];
  const double g = DecibelsToGain(s[Gain]);
  mDryGain = static_cast<float>(g * s[Dry]);
  mWetGain = static_cast<float>(g * s[Wet]);
  mDelay = static_cast<float>(s[Delay]);
  mDepth = static_cast<float>(s[Depth]);
  Wicker::Audio::DSP::Algorithm::CLFO* chosen = mCurrent;
  if (s[Shape] == 0.0)
    chosen = &mSine;
  else if (s[Shape] == 1.0)
    chosen = &mTriangle;
  if (chosen != mCurrent) {
    // The new shape continues at the old one's phase: no jump in the sweep.
    chosen->SetAccumulator(mCurrent->GetAccumulator());
    mCurrent = chosen;
  }
  mCurrent->SetRateAndPhase(s[Rate], static_cast<float>(s[Phase]), mSampleRate);
}

// Inline: every block builds and takes back a state per channel, and the
// calls cost more than the copies.
inline CViriroKernelState CViriroEngine::MakeState() const {
  CViriroKernelState st;
  st.DryGain = mDryGain;
  st.WetGain = mWetGain;
  st.Delay = mDelay;
  st.Depth = mDepth;
  st.Increment = mCurrent->GetIncrement();
  st.Offset = mCurrent->GetOffset();
  st.Accumulator = mCurrent->GetAccumulator();
  st.Table = mCurrent->GetTable().GetSamples();
  st.TableMask = mCurrent->GetTable().GetMask();
  st.Line = const_cast<float*>(mLine.GetSamples());
  st.LineMask = mLine.GetMask();
  st.WriteIndex = mLine.GetWriteIndex();
  return st;
}

inline void CViriroEngine::TakeState(const CViriroKernelState& state) {
  mCurrent->SetAccumulator(state.Accumulator);
  mLine.SetWriteIndex(state.WriteIndex);
}

float CViriroEngine::ProcessSample(float x) {
  if (mLine.GetSize() == 0)
    return 0.0f;
  CViriroKernelState st = MakeState();
  const float y = ViriroSample(st, x);
  TakeState(st);
  return y;
}

void CViriroEngine::Process(const float* in, int inStride, float* out, int outStride, int count, int orders) {
  if (count <= 0)
    return;
  if (mLine.GetSize() == 0) {
    // Not initialised: there is no line to read, so the output is silence.
    for (int j = 0; j < count; ++j)
      out[static_cast<long long>(j) * outStride] = 0.0f;
    return;
  }
  if (orders > kVariationOrders)
    orders = kVariationOrders;
  if (orders <= 0) {
    CViriroKernelState st = MakeState();
    ProcessViriroBlock(st, in, inStride, out, outStride, count);
    TakeState(st);
  } else {
    CViriroKernelState st = MakeState();
    for (int j = 0; j < count; ++j) {
      out[static_cast<long long>(j) * outStride] = ViriroSample(st, in[static_cast<long long>(j) * inStride]);
      // Integrate the variations, highest order first, then recompute.
      for (int s = orders - 1; s >= 0; --s)
        for (int i = 0; i < kParamCount; ++i)
          mSets[s][i] += mSets[s + 1][i];
      TakeState(st);
      UpdateCoefficients();
      st = MakeState();
    }
  }
  mCurrent->Wrap();
}

void CViriroEngine::ProcessPair(CViriroEngine& left, CViriroEngine& right, const float* inLeft, const float* inRight,
                                float* outLeft, float* outRight, int count) {
  if (count <= 0)
    return;
  CViriroKernelState l = left.MakeState();
  CViriroKernelState r = right.MakeState();
  ProcessViriroStereoBlock(l, r, inLeft, inRight, outLeft, outRight, count);
  left.TakeState(l);
  right.TakeState(r);
  left.mCurrent->Wrap();
  right.mCurrent->Wrap();
}

void CViriroEngine::Skip(int count) {
  mLine.WriteZeros(count);
  if (mCurrent != nullptr)
    mCurrent->Advance(count);
}

int CViriroEngine::OnSampleRateChanged(double sampleRate) {
  const double oldRate = mSampleRate;
  mSampleRate = sampleRate;
  // 1 + the truncated 80 ms, with the single-precision 0.08 of the original
  // arithmetic; a rate beyond what a 32-bit ring holds asks for nothing.
  const double samples = sampleRate * static_cast<double>(-0.08f);
  if (samples > -1073741824.0 && samples <= 0.0)
    mLine.Reserve(1 - static_cast<int>(samples));
  // The current delay is held in samples of the old rate; keep it the same
  // time. (The variation sets only live within one block.)
  if (oldRate > 0.0 && sampleRate > 0.0 && oldRate != sampleRate)
    mSets[0][Delay] *= sampleRate / oldRate;
  if (sampleRate != 0.0)
    UpdateCoefficients();
  return mLine.GetSize();
}

void CViriroEngine::Reset() {
  mLine.Clear();
  mCurrent->ResetPhase(0.0);
}

} // namespace PluginsFilters::detail
