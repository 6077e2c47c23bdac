#include "Wicker/Hosting/VST2/CVSTAudioProcessor.h"

#include "Wicker/Audio/Plugin/MIDI/CMIDIEvent.h"
#include "platform/vst2/host/SpeakerArrangementBuffer.h"

namespace Wicker::Audio::VSTHost {
namespace {

int ChannelCount(VstInt32 count) {
  return count > 0 ? count : 0;
}

bool AnswersYes(AEffect* effect, const char* text) {
  return effect->dispatcher(effect, effCanDo, 0, 0, const_cast<char*>(text), 0.0f) == 1;
}

} // namespace

CVSTAudioProcessor::CVSTAudioProcessor(AEffect* effect, audioMasterCallback host)
    : mParams(effect, host), mEffect(effect),
      // A plug-in reporting negative channel counts has none.
      mProcessInfo(ChannelCount(effect->numInputs), ChannelCount(effect->numOutputs)) {
  ClearTimeInfo();
  for (int i = 0; i < mProcessInfo.GetInputList().GetCount(); ++i) {
    VstPinProperties pin{};
    if (effect->dispatcher(effect, effGetInputProperties, i, 0, &pin, 0.0f) != 0) {
      pin.label[sizeof pin.label - 1] = '\0';
      mProcessInfo.GetInputList()[i].SetName(pin.label);
    }
  }
  for (int i = 0; i < mProcessInfo.GetOutputList().GetCount(); ++i) {
    VstPinProperties pin{};
    if (effect->dispatcher(effect, effGetOutputProperties, i, 0, &pin, 0.0f) != 0) {
      pin.label[sizeof pin.label - 1] = '\0';
      mProcessInfo.GetOutputList()[i].SetName(pin.label);
    }
  }
  mIOConfiguration = mProcessInfo;
  mSoftBypass = AnswersYes(effect, "bypass");
  mTimeInfoWanted = AnswersYes(effect, "receiveTimeInfo");
}

int CVSTAudioProcessor::GetTailSize() {
  const VstIntPtr tail = mEffect->dispatcher(mEffect, effGetTailSize, 0, 0, nullptr, 0.0f);
  if (tail == 0)
    return -1;
  if (tail == 1)
    return 0;
  return static_cast<int>(tail);
}

void CVSTAudioProcessor::Init(double sampleRate, const Audio::Plugin::InitParams& params) {
  Stop();
  mEffect->dispatcher(mEffect, effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  mSampleRate = sampleRate;
  mBlockSize = params.maxBlockSize > 0 ? params.maxBlockSize : 0;
  mEffect->dispatcher(mEffect, effSetBlockSize, 0, params.maxBlockSize > 0 ? params.maxBlockSize : 1024, nullptr, 0.0f);
  const int inputs = std::max(0, std::min(params.inputs, ChannelCount(mEffect->numInputs)));
  const int outputs = std::max(0, std::min(params.outputs, ChannelCount(mEffect->numOutputs)));
  platform::vst2::host::SpeakerArrangementBuffer in(inputs);
  platform::vst2::host::SpeakerArrangementBuffer out(outputs);
  if (mEffect->dispatcher(mEffect, effSetSpeakerArrangement, 0, in.asValue(), out.get(), 0.0f) != 0) {
    mIOConfiguration.GetInputList().GetVector().Resize(inputs, true);
    mIOConfiguration.GetOutputList().GetVector().Resize(outputs, true);
  } else {
    // Refused: the plug-in keeps its own counts.
    mIOConfiguration = mProcessInfo;
  }
  Start();
}

void CVSTAudioProcessor::Start() {
  if (mActive)
    return;
  mActive = true;
  mEffect->dispatcher(mEffect, effMainsChanged, 0, 1, nullptr, 0.0f);
}

void CVSTAudioProcessor::Process(const Audio::Plugin::ProcessContext& context) {
  (void)context;
}

void CVSTAudioProcessor::Stop() {
  if (!mActive)
    return;
  mActive = false;
  mEffect->dispatcher(mEffect, effMainsChanged, 0, 0, nullptr, 0.0f);
}

void CVSTAudioProcessor::SetBypass(bool bypass) {
  if (mSoftBypass)
    mEffect->dispatcher(mEffect, effSetBypass, 0, bypass ? 1 : 0, nullptr, 0.0f);
  const bool changed = bypass != mBypassed;
  mBypassed = bypass;
  if (changed)
    mBypassChanged.Notify();
}

void CVSTAudioProcessor::SetParameter(int index, double value) {
  if (index < 0 || index >= mParams.GetCount())
    return;
  mEffect->setParameter(mEffect, index, static_cast<float>(value));
}

VstTimeInfo* CVSTAudioProcessor::TakeTimeInfo() {
  mTimeInfoWanted = true;
  return &mTimeInfo;
}

bool CVSTAudioProcessor::TakeEvents(const VstEvents* events) {
  if (!events || events->numEvents < 1)
    return false;
  std::lock_guard<std::mutex> lock(mMIDILock);
  if (!mMIDITarget)
    return false;
  bool all = true;
  for (VstInt32 i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = vstEventAt(events, i);
    if (!event || event->type != kVstMidiType)
      continue;
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
    MIDI::CMIDIEvent message(static_cast<std::uint8_t>(midi->midiData[0]), static_cast<std::uint8_t>(midi->midiData[1]),
                             static_cast<std::uint8_t>(midi->midiData[2]), 3, midi->deltaFrames);
    all = mMIDITarget->ReceiveEvent(message) && all;
  }
  return all;
}

void CVSTAudioProcessor::ClearTimeInfo() {
  mTimeInfo = VstTimeInfo{};
  mTimeInfo.sampleRate = mSampleRate;
  // No transport: tempo 100 that is not valid, a 4/4 signature with
  // musical positions.
  mTimeInfo.tempo = 100.0;
  mTimeInfo.timeSigNumerator = 4;
  mTimeInfo.timeSigDenominator = 4;
  mTimeInfo.flags = kVstPpqPosValid | kVstBarsValid;
}

} // namespace Wicker::Audio::VSTHost
