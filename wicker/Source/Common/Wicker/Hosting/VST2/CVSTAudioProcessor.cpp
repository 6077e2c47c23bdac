#include "Wicker/Hosting/VST2/CVSTAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

/// The framework's frame-rate codes 1..10 as VstTimeInfo frame rates.
constexpr VstInt32 kSmpteRates[] = {kVstSmpte24fps,    kVstSmpte24fps,  kVstSmpte25fps,  kVstSmpte2997fps,
                                    kVstSmpte2997dfps, kVstSmpte30fps,  kVstSmpte30dfps, kVstSmpte239fps,
                                    kVstSmpte249fps,   kVstSmpte599fps, kVstSmpte60fps};

/// Samples [offset, offset + frames) of a stream of any stride into out;
/// what the stream does not have reads as zero.
void CopyFromStream(const DSP::SConstStreamView& stream, int offset, int frames, float* out) {
  const float* samples = stream.samples;
  const std::int64_t stride = stream.stride;
  const std::int64_t length = stride == 0 ? std::int64_t{offset} + frames : stream.length;
  for (int k = 0; k < frames; ++k) {
    const std::int64_t at = std::int64_t{offset} + k;
    out[k] = samples != nullptr && at < length ? samples[at * stride] : 0.0f;
  }
}

/// out's samples [offset, offset + frames) from in; a stream of stride 0
/// keeps the last sample.
void CopyToStream(const float* in, int offset, int frames, DSP::IAudioStream& stream) {
  const std::int64_t stride = stream.GetStride();
  if (stride == 0) {
    if (float* samples = stream.GetSamples(); samples != nullptr && frames > 0)
      samples[0] = in[frames - 1];
    return;
  }
  const std::int64_t count = std::min<std::int64_t>(frames, std::int64_t{stream.GetLength()} - offset);
  if (count <= 0)
    return;
  float* samples = stream.GetSamples();
  if (samples == nullptr)
    return;
  for (std::int64_t k = 0; k < count; ++k)
    samples[(offset + k) * stride] = in[k];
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
  UpdateChannelArrays();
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
  // The buffers and the plug-in's own set-up change under a block otherwise.
  PluginHost::CHostedAudioHold hold(mAudioLock, true);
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
  UpdateChannelArrays();
}

void CVSTAudioProcessor::UpdateChannelArrays() {
  const int inputs = ChannelCount(mEffect->numInputs);
  const int outputs = ChannelCount(mEffect->numOutputs);
  if (static_cast<int>(mInputPointers.size()) < inputs)
    mInputPointers.assign(static_cast<std::size_t>(inputs), nullptr);
  if (static_cast<int>(mOutputPointers.size()) < outputs)
    mOutputPointers.assign(static_cast<std::size_t>(outputs), nullptr);
  const int channels = std::max(inputs, outputs);
  const int frames = SliceSize();
  if (channels != mBufferChannels || frames != mBufferFrames) {
    mInputBuffers.assign(static_cast<std::size_t>(channels) * static_cast<std::size_t>(frames), 0.0f);
    mOutputBuffers.assign(static_cast<std::size_t>(channels) * static_cast<std::size_t>(frames), 0.0f);
    mBufferChannels = channels;
    mBufferFrames = frames;
  }
  // Rings hold one sample more than the longest delay they serve (the
  // newest sample is written before the delayed one is read).
  const int ring = std::max(GetLatency(), kBypassDelayReserve) + 1;
  mInputViews.resize(static_cast<std::size_t>(std::max(channels, 1)));
  mOutputViews.resize(static_cast<std::size_t>(channels));
  mBypassDelay.resize(static_cast<std::size_t>(channels));
  for (auto& line : mBypassDelay) {
    line.SetCount(ring);
    line.Clear();
  }
  mBypassCapacity = mBypassDelay.empty() ? 0 : mBypassDelay.front().GetCount() - 1;
}

int CVSTAudioProcessor::GetBypassDelayCapacity() const {
  return mBypassCapacity;
}

void CVSTAudioProcessor::Start() {
  if (mActive)
    return;
  mActive = true;
  mEffect->dispatcher(mEffect, effMainsChanged, 0, 1, nullptr, 0.0f);
}

// In line in Process: the call and its frame are a fair part of what the
// usual block costs here.
inline bool CVSTAudioProcessor::RunDirectBlock(SBlock& block, int frames, const MIDI::MIDIEvents* midiIn) {
  const int inputs = ChannelCount(mEffect->numInputs);
  const int outputs = ChannelCount(mEffect->numOutputs);
  if (inputs > block.in.GetCount() || outputs > block.out.GetCount())
    return false;
  for (int j = 0; j < inputs; ++j) {
    const DSP::SConstStreamView view = block.in.GetView(j);
    if (view.samples == nullptr || view.stride != 1 || view.length < frames)
      return false;
    // Plug-ins take non-const pointers but must not write their inputs.
    mInputPointers[static_cast<std::size_t>(j)] = const_cast<float*>(view.samples);
  }
  for (int i = 0; i < outputs; ++i) {
    // Asked for writable samples only when the general path would ask too
    // (stride 1, the slice's length), so a block left to it part way keeps
    // the silent flags that path gives.
    const DSP::SConstStreamView view = block.out.GetView(i);
    if (view.samples == nullptr || view.stride != 1 || view.length < frames)
      return false;
    float* out = block.out.GetSamples(i);
    if (out == nullptr)
      return false;
    mOutputPointers[static_cast<std::size_t>(i)] = out;
  }
  // Before the delay feed, as in the general path: the events may change
  // the latency the feed reads.
  if (midiIn != nullptr)
    SendEvents(*midiIn, 0, frames, frames);
  if (!mSoftBypass) {
    // As RunSlice feeds the bypass delay: the latest samples a bypass would
    // read back, and every ring advanced by the whole block.
    const int keep = std::min(frames, std::clamp(GetLatency(), 0, mBypassCapacity));
    for (int j = 0; j < inputs; ++j) {
      Core::TCircularBuffer<float>& ring = mBypassDelay[static_cast<std::size_t>(j)];
      if (keep > 0)
        FeedDelay(ring, mInputPointers[static_cast<std::size_t>(j)], frames, keep);
      ring.Position() = (ring.Position() + frames) & ring.GetMask();
    }
  }
  mEffect->processReplacing(mEffect, mInputPointers.data(), mOutputPointers.data(), frames);
  return true;
}

void CVSTAudioProcessor::Process(const Audio::Plugin::ProcessContext& context) {
  PluginHost::CHostedAudioHold hold(mAudioLock, false);
  if (!hold.Owns()) {
    // Init is setting the plug-in up: the input passes, nothing waits.
    PluginHost::PassInputOn(context);
    return;
  }
  if (mEffect->numInputs > static_cast<int>(mInputPointers.size()) ||
      mEffect->numOutputs > static_cast<int>(mOutputPointers.size()) ||
      std::max(mEffect->numInputs, mEffect->numOutputs) > mBufferChannels)
    // The plug-in grew its channels since Init: the only allocation here.
    UpdateChannelArrays();
  // The usual block asks nothing new of the record (no transport, the same
  // rate, no system time wanted): SetTimeInfo would return at once.
  if (mTimeInfoWanted.load(std::memory_order_relaxed) &&
      (context.transport != nullptr || !mPlainTimeInfo || mTimeInfo.sampleRate != mSampleRate ||
       mNanosWanted.load(std::memory_order_relaxed)))
    SetTimeInfo(context.transport);
  // Tested here too: the usual block has no target, and the call alone costs
  // more than the test.
  if (context.midiOut != nullptr)
    SetMIDIOutputTarget(context.midiOut);
  const int length = std::max(0, context.length);
  // Sliced at the promised block size whenever a block is longer, not only
  // without one: plug-ins size their own buffers by effSetBlockSize.
  const int slice = SliceSize();
  SBlock block{DSP::CStreamsAccess(context.inputs), DSP::CStreamsAccess(context.outputs)};
  if (length > 0 && length <= slice && (mSoftBypass || !mBypassed) && RunDirectBlock(block, length, context.midiIn)) {
    if (context.midiOut == nullptr)
      return;
    std::lock_guard<std::mutex> lock(mMIDILock);
    mMIDITarget = nullptr;
    return;
  }
  ResolveStreams(block, std::min(slice, length));
  if (!mSoftBypass && mBypassed) {
    const int delay = std::clamp(GetLatency(), 0, GetBypassDelayCapacity());
    for (int offset = 0; offset < length; offset += slice)
      RunBypassSlice(block, offset, std::min(slice, length - offset), delay);
  } else {
    const double samplePos = mTimeInfo.samplePos;
    const double ppqPos = mTimeInfo.ppqPos;
    for (int offset = 0; offset < length; offset += slice) {
      if (offset > 0) {
        // Later slices start later in time.
        mPlainTimeInfo = false;
        mTimeInfo.samplePos = samplePos + offset;
        mTimeInfo.ppqPos = ppqPos + offset * mTimeInfo.tempo / 60.0 / mSampleRate;
      }
      const int frames = std::min(slice, length - offset);
      if (context.midiIn != nullptr)
        SendEvents(*context.midiIn, offset, frames, length);
      RunSlice(block, offset, frames);
    }
  }
  if (context.midiOut == nullptr)
    return; // the target stayed none: nothing to take back, no lock
  std::lock_guard<std::mutex> lock(mMIDILock);
  mMIDITarget = nullptr;
}

void CVSTAudioProcessor::ResolveStreams(SBlock& block, int firstFrames) {
  // Every stream is looked at once a block, not once a slice: the streams
  // do not change while the plug-in runs.
  block.inputs = ChannelCount(mEffect->numInputs);
  block.outputs = ChannelCount(mEffect->numOutputs);
  block.sources = block.in.GetCount();
  block.streams = block.out.GetCount();
  block.configured = std::min(block.streams, mIOConfiguration.GetOutputList().GetCount());
  const int views = std::min(block.sources, std::max(block.inputs, 1));
  for (int j = 0; j < views; ++j)
    mInputViews[static_cast<std::size_t>(j)] = block.in.GetView(j);
  const int writable = std::min(block.streams, block.outputs);
  for (int i = 0; i < writable; ++i) {
    SOutputView& out = mOutputViews[static_cast<std::size_t>(i)];
    out.view = block.out.GetView(i);
    out.samples = nullptr;
    // Looked at through the reading view first: asking for writable samples
    // clears the silent flag, which only a stream written here may lose
    // (the first slice is the shortest prefix any slice needs).
    if (firstFrames > 0 && out.view.stride == 1 && out.view.length >= firstFrames)
      out.samples = block.out.GetSamples(i);
  }
}

const float* CVSTAudioProcessor::ResolveInput(const SBlock& block, int j, int offset, int frames) {
  float* buffer = mInputBuffers.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(mBufferFrames);
  if (j < block.sources) {
    const DSP::SConstStreamView& view = mInputViews[static_cast<std::size_t>(j)];
    if (view.samples != nullptr && view.stride == 1 && view.length >= offset + frames)
      return view.samples + offset;
    CopyFromStream(view, offset, frames, buffer);
  } else if (block.sources == 1) {
    // A mono source feeds every plug-in input.
    CopyFromStream(mInputViews[0], offset, frames, buffer);
  } else {
    std::fill_n(buffer, frames, 0.0f);
  }
  return buffer;
}

void CVSTAudioProcessor::RunSlice(SBlock& block, int offset, int frames) {
  const int inputs = block.inputs;
  const int outputs = block.outputs;
  // Kept for a later bypass, so switching over continues seamlessly: only
  // the latest samples a bypass would read back.
  const int keep = mSoftBypass ? 0 : std::min(frames, std::clamp(GetLatency(), 0, mBypassCapacity));
  for (int j = 0; j < inputs; ++j) {
    const float* in = nullptr;
    if (j < block.sources) {
      // The common case in line: the stream's own samples.
      const DSP::SConstStreamView& view = mInputViews[static_cast<std::size_t>(j)];
      if (view.samples != nullptr && view.stride == 1 && view.length >= offset + frames)
        in = view.samples + offset;
    }
    if (in == nullptr)
      in = ResolveInput(block, j, offset, frames);
    // Plug-ins take non-const pointers but must not write their inputs.
    mInputPointers[static_cast<std::size_t>(j)] = const_cast<float*>(in);
    if (!mSoftBypass) {
      Core::TCircularBuffer<float>& ring = mBypassDelay[static_cast<std::size_t>(j)];
      if (keep > 0)
        FeedDelay(ring, in, frames, keep);
      // The ring advances by the whole slice.
      ring.Position() = (ring.Position() + frames) & ring.GetMask();
    }
  }
  const int streams = block.streams;
  for (int i = 0; i < outputs; ++i) {
    float* out = nullptr;
    if (i < streams) {
      const SOutputView& stream = mOutputViews[static_cast<std::size_t>(i)];
      if (stream.samples != nullptr && stream.view.length >= offset + frames)
        out = stream.samples + offset;
    }
    if (out == nullptr)
      out = mOutputBuffers.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(mBufferFrames);
    mOutputPointers[static_cast<std::size_t>(i)] = out;
  }
  mEffect->processReplacing(mEffect, mInputPointers.data(), mOutputPointers.data(), frames);
  for (int i = 0; i < std::min(block.configured, outputs); ++i) {
    const float* buffer = mOutputBuffers.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(mBufferFrames);
    if (mOutputPointers[static_cast<std::size_t>(i)] == buffer)
      CopyToStream(buffer, offset, frames, block.out.GetItem(i));
  }
}

void CVSTAudioProcessor::FeedDelay(Core::TCircularBuffer<float>& ring, const float* in, int frames, int keep) {
  float* s = ring.Samples();
  const std::int32_t mask = ring.GetMask();
  // The last keep samples of the slice, in at most two runs around the
  // ring's end.
  std::int32_t at = (ring.Position() + 1 + (frames - keep)) & mask;
  const float* from = in + (frames - keep);
  int left = keep;
  while (left > 0) {
    const int run = std::min(left, ring.GetCount() - at);
    std::memcpy(s + at, from, sizeof(float) * static_cast<std::size_t>(run));
    from += run;
    left -= run;
    at = (at + run) & mask;
  }
}

void CVSTAudioProcessor::RunBypassSlice(SBlock& block, int offset, int frames, int delay) {
  const int streams = block.streams;
  const int inputs = std::min(block.inputs, static_cast<int>(mBypassDelay.size()));
  for (int i = 0; i < streams; ++i) {
    DSP::IAudioStream& stream = block.out.GetItem(i);
    if (i >= inputs) {
      stream.SetSilent(true);
      continue;
    }
    const float* in = ResolveInput(block, i, offset, frames);
    float* out = mOutputBuffers.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(mBufferFrames);
    Core::TCircularBuffer<float>& ring = mBypassDelay[static_cast<std::size_t>(i)];
    float* s = ring.Samples();
    const std::int32_t mask = ring.GetMask();
    std::int32_t& pos = ring.Position();
    for (int k = 0; k < frames; ++k) {
      pos = (pos + 1) & mask;
      s[pos] = in[k];
      out[k] = s[(pos - delay) & mask];
    }
    CopyToStream(out, offset, frames, stream);
  }
}

void CVSTAudioProcessor::SendEvents(const MIDI::MIDIEvents& events, int offset, int frames, int length) {
  mEvents.clear();
  const int count = std::min(events.GetCount(), static_cast<int>(platform::vst2::MidiEventBlock::kCapacity));
  for (int e = 0; e < count; ++e) {
    const MIDI::IConstMIDIEvent& event = events.GetItem(e);
    const double time = event.GetTime();
    const int size = std::clamp(event.GetSize(), 0, 4);
    if (frames == length) {
      // One call for the block: every event with its time as it is.
      mEvents.add(static_cast<VstInt32>(time), event.GetData(), size);
      continue;
    }
    // Each event goes to the slice that holds its time (times outside the
    // block to its first or last slice), so later slices lose no notes.
    const int at = static_cast<int>(std::clamp(time, 0.0, static_cast<double>(length - 1)));
    if (at >= offset && at < offset + frames)
      mEvents.add(at - offset, event.GetData(), size);
  }
  if (!mEvents.empty())
    mEffect->dispatcher(mEffect, effProcessEvents, 0, 0, mEvents.events(), 0.0f);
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

VstTimeInfo* CVSTAudioProcessor::TakeTimeInfo(VstIntPtr filter) {
  mTimeInfoWanted.store(true, std::memory_order_relaxed);
  if ((filter == 0 || (filter & kVstNanosValid) != 0) && !mNanosWanted.exchange(true, std::memory_order_relaxed))
    // The first ask: this block's record gets its time now, later ones
    // while they are filled.
    FillSystemTime();
  return &mTimeInfo;
}

void CVSTAudioProcessor::FillSystemTime() {
  mTimeInfo.nanoSeconds =
      static_cast<double>(System::CPreciseCPUWatch::Now()) * 1.0e9 / static_cast<double>(mClock.GetFrequency());
  mTimeInfo.flags |= kVstNanosValid;
}

void CVSTAudioProcessor::SetMIDIOutputTarget(MIDI::IMIDITarget* target) {
  // Between blocks the target is none: a block without one changes nothing
  // (buffered events wait for a block that has one) and takes no lock.
  if (target == nullptr)
    return;
  std::lock_guard<std::mutex> lock(mMIDILock);
  mMIDITarget = target;
  if (target != nullptr && mMIDIBuffer.GetCount() > 0) {
    target->ReceiveEvents(mMIDIBuffer);
    mMIDIBuffer.Clear();
  }
}

bool CVSTAudioProcessor::TakeEvents(const VstEvents* events) {
  if (!events || events->numEvents < 1)
    return false;
  std::lock_guard<std::mutex> lock(mMIDILock);
  // Outside a block the events wait for the next block's target.
  MIDI::IMIDITarget* target = mMIDITarget != nullptr ? mMIDITarget : &mMIDIBuffer;
  bool all = true;
  for (VstInt32 i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = vstEventAt(events, i);
    if (!event || event->type != kVstMidiType)
      continue;
    const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
    MIDI::CMIDIEvent message(static_cast<std::uint8_t>(midi->midiData[0]), static_cast<std::uint8_t>(midi->midiData[1]),
                             static_cast<std::uint8_t>(midi->midiData[2]), 3, midi->deltaFrames);
    all = target->ReceiveEvent(message) && all;
  }
  return all;
}

void CVSTAudioProcessor::ClearTimeInfo() {
  mPlainTimeInfo = false;
  mTimeInfo = VstTimeInfo{};
  mTimeInfo.sampleRate = mSampleRate;
  CompleteTimeInfo();
}

void CVSTAudioProcessor::SetTimeInfo(Audio::Plugin::ITransportInfo* transport) {
  if (!mTimeInfoWanted.load(std::memory_order_relaxed))
    return;
  if (transport == nullptr && mPlainTimeInfo && mTimeInfo.sampleRate == mSampleRate) {
    // Without a transport every block's record is the same but its time.
    if (mNanosWanted.load(std::memory_order_relaxed))
      FillSystemTime();
    return;
  }
  mTimeInfo = VstTimeInfo{};
  mTimeInfo.sampleRate = mSampleRate;
  mPlainTimeInfo = transport == nullptr;
  if (transport == nullptr) {
    CompleteTimeInfo();
    return;
  }
  mTimeInfo.samplePos = static_cast<double>(transport->GetSamplePosition());
  mTimeInfo.tempo = transport->GetTempo();
  mTimeInfo.timeSigNumerator = transport->GetTimeSignatureNumerator();
  mTimeInfo.timeSigDenominator = transport->GetTimeSignatureDenominator();
  mTimeInfo.ppqPos = transport->GetMusicalPosition();
  mTimeInfo.barStartPos = transport->GetBarStart();
  const bool playing = transport->IsPlaying();
  const bool recording = transport->IsRecording();
  if (playing)
    mTimeInfo.flags |= kVstTransportPlaying;
  if (recording)
    mTimeInfo.flags |= kVstTransportRecording;
  if (playing != mWasPlaying || recording != mWasRecording)
    mTimeInfo.flags |= kVstTransportChanged;
  mWasPlaying = playing;
  mWasRecording = recording;
  if (transport->IsCycleActive()) {
    mTimeInfo.cycleStartPos = transport->GetCycleStart();
    mTimeInfo.cycleEndPos = transport->GetCycleEnd();
    mTimeInfo.flags |= kVstTransportCycleActive | kVstCyclePosValid;
  }
  mTimeInfo.smpteOffset = static_cast<VstInt32>(transport->GetSMPTEOffset() * 80.0);
  const std::int32_t code = transport->GetSMPTEFrameRate();
  if (code >= 1 && code <= 10) {
    mTimeInfo.smpteFrameRate = kSmpteRates[code];
    mTimeInfo.flags |= kVstSmpteValid;
  } else {
    mTimeInfo.smpteFrameRate = kVstSmpte24fps;
  }
  CompleteTimeInfo();
}

void CVSTAudioProcessor::CompleteTimeInfo() {
  if (mNanosWanted.load(std::memory_order_relaxed))
    FillSystemTime();
  if (mTimeInfo.tempo != 0.0) {
    mTimeInfo.flags |= kVstTempoValid;
  } else {
    // No tempo: 100 that is not valid.
    mTimeInfo.tempo = 100.0;
    mTimeInfo.flags &= ~kVstTempoValid;
  }
  mTimeInfo.flags |= kVstPpqPosValid | kVstBarsValid;
  if (mTimeInfo.timeSigNumerator != 0 && mTimeInfo.timeSigDenominator != 0) {
    mTimeInfo.flags |= kVstTimeSigValid;
  } else {
    mTimeInfo.flags &= ~kVstTimeSigValid;
    mTimeInfo.timeSigNumerator = 4;
    mTimeInfo.timeSigDenominator = 4;
  }
}

} // namespace Wicker::Audio::VSTHost
