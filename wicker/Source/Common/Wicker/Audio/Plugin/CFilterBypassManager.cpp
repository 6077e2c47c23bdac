/*
 * Runs a filter's audio blocks so that switching it on or off fades instead of jumping. Unless the
 * filter handles bypass itself, Process and ProcessSilent build its block with MakeBlock, point
 * mDry at the delayed input with ComputeDry and then act on mState. Going active walks through
 * input ramp, output crossfade and steady; going bypassed walks through output crossfade, input
 * ramp and steady. The sign of mStep holds the direction, positive toward active, and mPosition
 * the progress between 0 and 1. Prepare has to come first, since it supplies the filter, the rate
 * and the buffers.
 */
#include "Wicker/Audio/Plugin/CFilterBypassManager.h"

#include "Wicker/PluginInfo/CIOConfiguration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Wicker::Audio::Plugin {

using DSP::AudioStreams;
using DSP::CProcessBlock;

namespace {
// The single-precision 0.001 divided into sample rate x milliseconds: the
// reciprocal of the number of samples a ramp of that length takes.
constexpr double kRampScale = 999.999952502551;

int Count(Containers::IVector<DSP::IInputInfo>& v) { return v.GetCount(); }
} // namespace

int CFilterBypassManager::FilterInputs() const {
  auto& io = const_cast<DSP::IIOConfiguration&>(mFilter->GetIOConfiguration());
  return Count(io.GetInputs());
}

int CFilterBypassManager::FilterOutputs() const {
  auto& io = const_cast<DSP::IIOConfiguration&>(mFilter->GetIOConfiguration());
  return io.GetOutputs().GetCount();
}

void CFilterBypassManager::SetFadeTime(double milliseconds) {
  mFadeTime = milliseconds;
  if (mSampleRate > 0.0 && milliseconds > 0.0) {
    // At 48000 Hz and 10 ms the step is 1000 / 480000, about 1/480 per sample. A latency of 1024
    // samples lowers it to 1/1024, so the ramp then takes 1024 samples.
    double step = kRampScale / (mSampleRate * milliseconds);
    // A ramp never lasts fewer samples than the latency.
    if (mLatency > 0 && 1.0 / mLatency < step)
      step = 1.0 / mLatency;
    mStep = static_cast<float>(step);
  } else {
    // Without a rate or a fade time a ramp could never finish, so one in flight is dropped here,
    // and the zero step makes SetBypass switch at once.
    mState = kSteady;
    mStep = 0.0f;
  }
  // The step was computed as a magnitude. Its sign follows mActive, so a call in the middle of a
  // ramp keeps the ramp's direction.
  if (!mActive)
    mStep = -mStep;
}

void CFilterBypassManager::Prepare(DSP::IFilter* filter, double sampleRate, std::int32_t maxBlockSize) {
  mFilter = filter;
  mSampleRate = sampleRate;
  if (mFilter != nullptr) {
    mFilter->SetBypass(!mActive);
    mLatency = std::max(0, mFilter->GetLatency());
    const int nIn = FilterInputs();
    const int nOut = FilterOutputs();
    const int most = std::max(nIn, nOut);
    mScratch.Prepare(most, maxBlockSize < 1 ? 0 : maxBlockSize);
    // A line holds the latency's worth of history followed by one block, hence the sum.
    mDelayLines.Prepare(nIn, maxBlockSize < 1 ? mLatency : maxBlockSize + mLatency);
    mDry.Prepare(most);
    for (int i = 0; i < mDelayLines.GetCount(); ++i) {
      mDelayLines.At(i).SetSilent(false);
      mDelayLines.At(i).Clear();
    }
  } else {
    mLatency = 0;
  }
  SetFadeTime(mFadeTime);
  mState = kSteady;
  mPrimed = false;
  mPosition = mActive ? 1.0f : 0.0f;
}

void CFilterBypassManager::SetBypass(bool bypass) {
  if (mFilter != nullptr)
    mFilter->SetBypass(bypass);
  if (!bypass == mActive)
    return;
  // Flipped before the early returns, because a ramp in flight needs only the new sign. An input
  // ramp at 0.3 heading for 1 then heads for 0 and ends steady, without entering the output
  // crossfade.
  mStep = -mStep;
  mActive = !bypass;
  if (mStep == 0.0f)
    return; // no fade: the switch is immediate
  if (mState != kSteady)
    return; // the ramp in flight runs back from where it is
  if (!mPrimed) {
    // Nothing went through yet: take the new state at once.
    mPosition = mActive ? 1.0f : 0.0f;
    return;
  }
  if (mActive) {
    mState = kInputRamp;
    mPosition = 0.0f;
    mStep = std::fabs(mStep);
  } else {
    mState = kOutputCrossfade;
    mPosition = 1.0f;
    mStep = -std::fabs(mStep);
  }
}

// A line is laid out as L samples of history and then the n new ones; its first n samples are the
// input L samples late. With L = 3 and blocks of 4, samples 4 to 6 move to the front and the new
// block lands at 3 to 6, so the dry block is three old samples and one new one.
void CFilterBypassManager::ComputeDry(AudioStreams* inputs, std::int32_t n) {
  AudioStreams* source = inputs;
  if (mLatency > 0) {
    const std::size_t L = static_cast<std::size_t>(mLatency);
    for (int i = 0; i < mDelayLines.GetCount(); ++i) {
      DSP::CDynamicAudioStream& line = mDelayLines.At(i);
      const std::size_t h = static_cast<std::size_t>(line.GetLength());
      if (h < L)
        line.SetSize(mLatency + n, false); // the latency grew, or no block size was known
      float* s = line.GetSamples();
      if (h > L) {
        std::memmove(s, s + (h - L), L * sizeof(float));
      } else if (h < L) {
        // A history that is too short moves to the end of the L slots with zeros in front, so its
        // newest sample stays next to the new block. The move comes first because the zeros can
        // cover its source.
        std::memmove(s + (L - h), s, h * sizeof(float));
        std::memset(s, 0, (L - h) * sizeof(float));
      }
      line.SetSize(mLatency + n, false);
      s = line.GetSamples();
      if (inputs != nullptr && i < inputs->GetCount()) {
        const DSP::IAudioStream& in = inputs->GetItem(i);
        const float* x = in.GetConstSamples();
        const std::int32_t stride = in.GetStride();
        // A stride of 0 repeats one sample for the whole block, so the stream's length sets no
        // limit. Otherwise a short input is padded with zeros.
        const std::int32_t have = stride == 0 ? n : std::min(n, in.GetLength());
        for (std::int32_t k = 0; k < n; ++k)
          s[L + static_cast<std::size_t>(k)] =
              x != nullptr && !in.IsSilent() && k < have ? x[static_cast<std::int64_t>(k) * stride] : 0.0f;
      } else {
        std::memset(s + L, 0, static_cast<std::size_t>(n) * sizeof(float));
      }
    }
    source = &mDelayLines;
  }
  const int nIn = FilterInputs();
  const int nOut = FilterOutputs();
  const int have = source != nullptr ? source->GetCount() : 0;
  // A single input is repeated for the outputs of a wider filter. In other layouts streams pair up
  // by index and the smaller count wins.
  if (nIn == 1 && nOut > 1 && have > 0) {
    const int count = std::min(nOut, mDry.GetPrepared());
    for (int i = 0; i < count; ++i)
      mDry.Set(i, &source->GetItem(0));
    mDry.SetCount(count);
  } else {
    const int count = std::min(have, mDry.GetPrepared());
    for (int i = 0; i < count; ++i)
      mDry.Set(i, &source->GetItem(i));
    mDry.SetCount(count);
  }
}

// Has a side effect while bypassed: it delivers the block's MIDI to the target, so a second call
// for the same block would send the events twice. The returned block points at mHostData, which
// the next call overwrites.
CProcessBlock CFilterBypassManager::MakeBlock(const CAudioProcessContext& context) {
  mHostData.midiEvents = context.midiEvents;
  mHostData.midiTarget = context.midiTarget;
  mHostData.transport = context.transport;
  if (!mActive && context.midiTarget != nullptr) {
    // MIDI passes straight through while bypassed; the filter gets none.
    if (context.midiEvents != nullptr && context.midiEvents->GetCount() > 0)
      context.midiTarget->ReceiveEvents(*context.midiEvents);
    mHostData.midiEvents = &mNoEvents;
    mHostData.midiTarget = &mDummyTarget;
  }
  CProcessBlock block;
  block.Inputs = context.inputs;
  block.Outputs = context.outputs;
  block.Count = context.count;
  block.Variations = context.variations;
  block.HostData = &mHostData;
  block.HostPosition = context.hostPosition;
  return block;
}

void CFilterBypassManager::EndOfInputRamp() {
  if (mStep < 0.0f) {
    mState = kSteady;
  } else {
    mState = kOutputCrossfade;
    mPosition = 0.0f;
  }
}

void CFilterBypassManager::EndOfOutputCrossfade() {
  if (mStep < 0.0f) {
    mState = kInputRamp;
    mPosition = 1.0f;
  } else {
    mState = kSteady;
  }
}

void CFilterBypassManager::Process(const CAudioProcessContext& context) {
  mPrimed = mPrimed || context.count != 0;
  if (mFilter == nullptr)
    return;
  if (mFilter->HandlesBypass()) {
    CProcessBlock block = MakeBlock(context);
    mFilter->Process(&block);
    return;
  }
  if (mFilter->GetLatency() != mLatency) {
    mLatency = std::max(0, mFilter->GetLatency());
    SetFadeTime(mFadeTime);
  }
  CProcessBlock block = MakeBlock(context);
  if (mState == kSteady && mActive && mLatency == 0) {
    // The common block: nothing reads the dry signal and no delay line
    // needs feeding, so the filter runs at once. A block that changes
    // state points the dry signal anew before it reads it.
    mFilter->Process(&block);
    return;
  }
  const std::int32_t n = context.count;
  // Runs in steady active blocks too when there is latency, so the lines already hold the latest
  // samples when a switch comes.
  ComputeDry(context.inputs, n);
  const int nIn = FilterInputs();
  const int nOut = FilterOutputs();
  switch (mState) {
  case kSteady:
    if (mActive) {
      mFilter->Process(&block);
    } else {
      mScratch.Use(nOut, n);
      block.Inputs = nullptr;
      block.Outputs = &mScratch;
      mFilter->ProcessWithoutInput(&block);
      if (context.outputs != nullptr)
        DSP::CopyStreams(mDry, *context.outputs, n);
    }
    break;
  case kInputRamp: {
    mScratch.Use(std::max(nIn, nOut), n);
    for (int i = 0; i < mScratch.GetCount(); ++i) {
      mScratch.At(i).SetSilent(false);
      mScratch.At(i).Clear();
    }
    bool running = true;
    // The scratch streams carry the faded input and then the filter's result, which is dropped
    // because the output is still dry in this phase.
    if (context.inputs != nullptr)
      running = DSP::CrossfadeStreams(mNoStreams, *context.inputs, mScratch, n, mPosition, mStep, -1);
    else
      running = DSP::CrossfadeStreams(mNoStreams, mNoStreams, mScratch, n, mPosition, mStep, -1);
    block.Inputs = &mScratch;
    block.Outputs = &mScratch;
    mFilter->Process(&block);
    if (context.outputs != nullptr)
      DSP::CopyStreams(mDry, *context.outputs, n);
    if (!running)
      EndOfInputRamp();
    break;
  }
  case kOutputCrossfade: {
    mScratch.Use(nOut, n);
    for (int i = 0; i < mScratch.GetCount(); ++i)
      mScratch.At(i).SetSilent(false);
    // The filter writes to scratch and not to the host's outputs, because the crossfade needs its
    // result and the dry signal side by side.
    block.Outputs = &mScratch;
    mFilter->Process(&block);
    bool running = false;
    if (context.outputs != nullptr)
      running = DSP::CrossfadeStreams(mDry, mScratch, *context.outputs, n, mPosition, mStep, -1);
    if (!running)
      EndOfOutputCrossfade();
    break;
  }
  default:
    break;
  }
}

bool CFilterBypassManager::ProcessSilent(const CAudioProcessContext& context) {
  if (mFilter == nullptr)
    return false;
  if (mFilter->HandlesBypass()) {
    CProcessBlock block = MakeBlock(context);
    return mFilter->ProcessWithoutInput(&block);
  }
  if (mFilter->GetLatency() != mLatency) {
    mLatency = std::max(0, mFilter->GetLatency());
    SetFadeTime(mFadeTime);
  }
  CProcessBlock block = MakeBlock(context);
  const std::int32_t n = context.count;
  // Silent inputs: the delay lines go on emitting what they still hold.
  ComputeDry(nullptr, n);
  if (mLatency == 0) {
    // Without latency the dry signal is the silent input itself.
    mDry.SetCount(0);
  }
  const int nOut = FilterOutputs();
  bool result = false;
  if (mState == kOutputCrossfade) {
    mScratch.Use(nOut, n);
    block.Inputs = nullptr;
    block.Outputs = &mScratch;
    result = mFilter->ProcessWithoutInput(&block);
    bool running = false;
    if (context.outputs != nullptr)
      running = DSP::CrossfadeStreams(mDry, mScratch, *context.outputs, n, mPosition, mStep, -1);
    if (!running)
      EndOfOutputCrossfade();
    return result;
  }
  if (mState == kInputRamp) {
    // No audio work for the ramp: it advances by the block length.
    mPosition = std::clamp(mPosition + static_cast<float>(n) * mStep, 0.0f, 1.0f);
    // From 0.25 with a step of 1/480, a block of 256 brings the position to about 0.78, and the
    // next one to the clamp at 1, which ends the ramp. A zero step counts as ended because it
    // would never get there.
    const bool ended = (mStep > 0.0f && mPosition >= 1.0f) || (mStep < 0.0f && mPosition <= 0.0f) || mStep == 0.0f;
    if (ended) {
      if (mStep >= 0.0f) {
        mState = kOutputCrossfade;
        mPosition = 0.0f;
      } else {
        mState = kSteady;
      }
    }
  }
  if (mActive) {
    result = mFilter->ProcessWithoutInput(&block);
  } else {
    mScratch.Use(nOut, n);
    block.Inputs = nullptr;
    block.Outputs = &mScratch;
    result = mFilter->ProcessWithoutInput(&block);
    if (context.outputs != nullptr)
      DSP::CopyStreams(mDry, *context.outputs, n);
  }
  return result;
}

} // namespace Wicker::Audio::Plugin
