/*
 * Connects the plug-in core to a VST2 host. The constructor builds the parameter views and
 * prepares the core, and resume prepares it again for the host's block size and channels. For each
 * block, processEvents collects MIDI, then processReplacing takes the processing lock, cleans the
 * inputs, runs the bypass manager, sends MIDI and refreshes the outputs. Parameter and latency
 * changes cross threads through atomics, and the core's timer passes a changed latency on to the
 * host. State travels as XML text through getChunk and setChunk.
 */
#include "CVSTPlug.h"

#include "CVSTTransportInfo.h"

#include "platform/vst2/AEffEditor.h"

#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/PluginInfo/CProcessInfo.h"
#include "Wicker/Serialization/CXmlDataObject.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace WickerExt::VSTPlugin {

using Wicker::Audio::DSP::CAudioStream;
using Wicker::Audio::DSP::CAudioStreams;
using Wicker::Audio::DSP::IIOConfiguration;
using Wicker::Audio::Plugin::CAudioProcessContext;
using Wicker::Audio::Plugin::CProcessSetup;
namespace MIDI = Wicker::Audio::MIDI;

namespace {

// Inputs, outputs and one more for Bypass: 3 inputs and 2 outputs give 6. It works on the bare
// filter because the base class needs the count before mCore exists.
int ParamCount(const Wicker::Audio::DSP::IFilter* filter) {
  if (filter == nullptr)
    return 1;
  return filter->GetInputParamInfos().GetCount() + filter->GetOutputParamInfos().GetCount() + 1;
}

IIOConfiguration& CurrentConfiguration(Wicker::Audio::DSP::IFilter& filter) {
  return const_cast<IIOConfiguration&>(filter.GetIOConfiguration());
}

Wicker::Audio::DSP::IProcessInfo& ProcessInfo(Wicker::Audio::DSP::IFilter& filter) {
  return const_cast<Wicker::Audio::DSP::CProcessInfo&>(filter.GetProcessInfo());
}

// Whether every sample is finite. Four at a time without a branch: the
// common all-finite block costs a fraction of a test sample by sample.
// The largest float whose magnitude counts as silence: a sample is loud
// when its magnitude, in double precision, exceeds 1e-10.
const float kQuietest = [] {
  // The conversion to float may round up past 1e-10. Stepping down to the first float that does
  // not exceed it makes the single-precision test agree with the double-precision one for each
  // float sample.
  float f = static_cast<float>(1e-10);
  while (static_cast<double>(f) > 1e-10)
    f = std::nextafter(f, 0.0f);
  return f;
}();

// One pass over a channel's block: whether every sample is finite, and,
// when so, loud |= whether any is above silence. (A channel with a NaN or
// an infinity is cleaned and scanned again.)
bool ScanFinite(const float* x, VstInt32 count, bool& loud) {
  // When the result is false, loud is left untouched, so the caller has to look for loudness
  // itself after cleaning.
  VstInt32 k = 0;
  bool above = false;
#if defined(__SSE2__)
  // The mask clears the sign bit, which gives the magnitude without a branch.
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128 largest = _mm_set1_ps(FLT_MAX);
  const __m128 quietest = _mm_set1_ps(kQuietest);
  __m128 bad = _mm_setzero_ps(), any = _mm_setzero_ps();
  // Eight samples a turn, with the verdicts gathered in bad and any and read once after the loop.
  // Of 19 samples, 16 are handled here and the last 3 in the plain loop below, which does all the
  // work where SSE2 is missing.
  for (; k + 8 <= count; k += 8) {
    const __m128 a = _mm_and_ps(_mm_loadu_ps(x + k), magnitude);
    const __m128 b = _mm_and_ps(_mm_loadu_ps(x + k + 4), magnitude);
    // Not below or at the largest finite value: infinite, or NaN (unordered).
    bad = _mm_or_ps(bad, _mm_or_ps(_mm_cmpnle_ps(a, largest), _mm_cmpnle_ps(b, largest)));
    any = _mm_or_ps(any, _mm_or_ps(_mm_cmpgt_ps(a, quietest), _mm_cmpgt_ps(b, quietest)));
  }
  if (_mm_movemask_ps(bad) != 0)
    return false;
  above = _mm_movemask_ps(any) != 0;
#endif
  for (; k < count; ++k) {
    if (!std::isfinite(x[k]))
      return false;
    above = above || std::fabs(x[k]) > kQuietest;
  }
  loud = loud || above;
  return true;
}

} // namespace

bool CVSTMIDITarget::ReceiveEvent(const MIDI::IConstMIDIEvent& event) {
  const int size = std::clamp(event.GetSize(), 0, 3);
  const double time = event.GetTime();
  // Converting a double outside the integer's range is undefined, so a NaN, a negative time or one
  // from 2.0e9 upwards becomes offset 0. The limit lies just under the 32-bit maximum of
  // 2147483647.
  const VstInt32 delta = std::isfinite(time) && time > 0.0 && time < 2.0e9 ? static_cast<VstInt32>(time) : 0;
  return mBlock.add(delta, event.GetData(), size);
}

// Stops at the first event the block refuses; the events added before it stay in the block.
bool CVSTMIDITarget::ReceiveEvents(const MIDI::MIDIEvents& events) {
  for (int i = 0; i < events.GetCount(); ++i)
    if (!ReceiveEvent(events.GetItem(i)))
      return false;
  return true;
}

// The counts shown to the host, which are never zero: 0 in and 2 out become 2 and 2, and nothing
// on either side becomes stereo. processReplacing uses the configuration's real counts instead.
void CVSTPlug::ChannelCounts(IIOConfiguration& io, int& inputs, int& outputs) {
  inputs = io.GetInputs().GetCount();
  outputs = io.GetOutputs().GetCount();
  if (inputs == 0 && outputs == 0)
    inputs = outputs = 2;
  else if (inputs == 0)
    inputs = outputs;
  else if (outputs == 0)
    outputs = inputs;
}

// Index of the configuration that covers the wanted channels with the least surplus, or -1 when
// none does. For 2 in and 2 out, a list of 1/1, 4/4, 2/2 skips the first, takes the second with
// surplus 2/2 and ends with the third at 0/0.
int CVSTPlug::BestIOConfiguration(Wicker::Audio::DSP::IProcessInfo& info, int numInputs, int numOutputs) {
  auto& list = info.GetIOConfigurations();
  int best = -1, bestIn = 0, bestOut = 0;
  for (int i = 0; i < list.GetCount(); ++i) {
    int in = 0, out = 0;
    ChannelCounts(list.GetItem(i), in, out);
    const int dIn = in - numInputs, dOut = out - numOutputs;
    if (dIn < 0 || dOut < 0)
      continue;
    // Fewer spare inputs win only if the spare outputs do not grow. Where one side improves and
    // the other gets worse, or both are equal, the earlier entry stays.
    if (best == -1 || (dIn < bestIn && dOut <= bestOut) || (dIn == bestIn && dOut < bestOut)) {
      best = i;
      bestIn = dIn;
      bestOut = dOut;
    }
  }
  return best;
}

CVSTPlug::CVSTPlug(audioMasterCallback audioMaster, const CVSTPluginDescription& d)
    : AudioEffectX(audioMaster, 1, ParamCount(d.core.filter)),
      mCore(std::make_unique<Wicker::Audio::Plugin::CAudioPluginInternals>(d.core)), mProductInfo(d.productInfo),
      mLatencyCommand(this, &CVSTPlug::OnLatencyCommand), mTimerCommand(this, &CVSTPlug::OnTimerCommand) {
  // The core's host parameters (Bypass first) and the host's views of them.
  mHostParams = std::make_unique<Wicker::Audio::Plugin::CPluginParameters>(mCore->GetInputParamInfos());
  mParams = std::make_unique<CVSTParamsAdapter>(this, *mHostParams, mCore->GetInputCCSettings(), 0);
  // Output indices start right after the last input parameter, the same split setParameter and
  // getParameter make with the count c.
  mOutputs = std::make_unique<CConstVSTParamsAdapter>(this, mCore->GetOutputParamInfos(), mCore->GetOutputCCSettings(),
                                                      mParams->GetCount());
  // Reserved once, so that processEvents can append up to this limit on the audio thread without
  // allocating.
  mIncoming.reserve(static_cast<std::size_t>(kMaxMidiEvents));
  mScratchIn.SetSize(3);
  mScratchOut.SetSize(3);
  programsAreChunks();

  int defaultIn = 0, defaultOut = 0;
  if (Filter() != nullptr) {
    ChannelCounts(ProcessInfo(*Filter()), mNumInputs, mNumOutputs);
    defaultIn = ProcessInfo(*Filter()).GetInputs().GetCount();
    defaultOut = ProcessInfo(*Filter()).GetOutputs().GetCount();
  }
  setNumInputs(mNumInputs);
  setNumOutputs(mNumOutputs);
  canProcessReplacing();
  isSynth(GetProductInfo().GetCategory() == 1);
  if (defaultIn > 0)
    mInputStreams.resize(static_cast<std::size_t>(defaultIn));
  // At least as many streams as the output count shown to the host, which can exceed the filter's
  // own default count.
  if (defaultOut > 0)
    mOutputStreams.resize(static_cast<std::size_t>(std::max(defaultOut, static_cast<int>(mNumOutputs))));
  mCleanInputs.assign(mInputStreams.size(), std::vector<float>(static_cast<std::size_t>(kCleanBlockFrames)));

  // Connected before the first PrepareCore, so the host parameters are already in place when the
  // default preset is loaded.
  mCore->ConnectHost(mHostParams.get(), nullptr, &mLatencyCommand);
  // The default preset a fresh instance starts with is no edit the host
  // records.
  mParams->SetReportToHost(false);
  PrepareCore(true, -1, -1, -1);
  mParams->SetReportToHost(true);
  setInitialDelay(Filter() != nullptr ? Filter()->GetLatency() + GetExtraLatency() : 0);
  mTailSize.store(Filter() != nullptr ? Filter()->GetTailSize() : 0);
  curProgram = 0;
  mCore->GetTimerProvider().StartTimer(100, &mTimerCommand);
}

CVSTPlug::~CVSTPlug() {
  // The timer goes first, because its command points into this object. The editor is deleted while
  // the core is still running, and its pointer is cleared so that nothing can use or delete it
  // again.
  mCore->GetTimerProvider().StopTimer(&mTimerCommand, false);
  delete editor;
  editor = nullptr;
  mCore->Shutdown();
  // The adapters listen to the host parameters: they go first.
  mParams.reset();
  mOutputs.reset();
}

const Wicker::Audio::DSP::IConstFilterProductInfo& CVSTPlug::GetProductInfo() const {
  // Static, because the function returns a reference that must stay valid when there is neither a
  // product description nor a filter.
  static const Wicker::Audio::DSP::CFilterProductInfo none("", "", "", "", "", 0, "");
  if (mProductInfo != nullptr)
    return *mProductInfo;
  return mCore->GetFilter() != nullptr ? mCore->GetFilter()->GetProductInfo() : none;
}

void CVSTPlug::PrepareCore(bool initialising, int maxBlockSize, int numInputs, int numOutputs) {
  CProcessSetup setup;
  setup.initialising = initialising;
  setup.maxBlockSize = maxBlockSize;
  setup.slotCount = 1;
  setup.numInputs = numInputs;
  setup.numOutputs = numOutputs;
  mCore->Prepare(sampleRate, setup);
}

VstIntPtr CVSTPlug::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  // The base class acts first: the core counts the editor as open only after opening succeeded,
  // and as closed only once the close call has returned.
  const VstIntPtr result = AudioEffectX::dispatcher(opcode, index, value, ptr, opt);
  if (opcode == effEditOpen && result != 0)
    mCore->SetEditorOpen(true);
  else if (opcode == effEditClose)
    mCore->SetEditorOpen(false);
  return result;
}

void CVSTPlug::open() {
  // A writable array, since canHostDo takes a non-const text. The answer decides whether
  // processReplacing hands the core a transport or null.
  char text[] = "sendVstTimeInfo";
  mHostSendsTimeInfo = canHostDo(text) == 1;
}

void CVSTPlug::setSampleRate(float rate) {
  // A rate that is no rate leaves the last good one.
  if (std::isfinite(rate) && rate >= 1.0f && rate <= 4.0e6f)
    AudioEffectX::setSampleRate(rate);
}

void CVSTPlug::setBlockSize(VstInt32 size) {
  if (size > 0)
    AudioEffectX::setBlockSize(size);
}

void CVSTPlug::suspend() {
  // Gestures opened by SetAutomated are closed here, because no block may follow to do it and the
  // host would be left with an edit that never ends.
  for (int j = 0; j < mOutputs->GetCount(); ++j)
    if (mOutputs->At(j).IsCapturing())
      mOutputs->At(j).EndCapture();
  mCore->Suspend();
}

void CVSTPlug::resume() {
  // Ends the life of the text that getChunk last handed out; the host must have copied it by now.
  mChunk.clear();
  // The clean copies grow here so that processReplacing need not allocate. They never shrink.
  for (auto& clean : mCleanInputs)
    if (clean.size() < static_cast<std::size_t>(blockSize))
      clean.resize(static_cast<std::size_t>(blockSize));
  PrepareCore(false, blockSize, mNumInputs, mNumOutputs);
  setInitialDelay((Filter() != nullptr ? Filter()->GetLatency() : 0) + GetExtraLatency());
  // SyncOutputs shares its MIDI block and scratch message with the audio path, so it runs inside
  // the processing bracket here too.
  mCore->BeginProcessing();
  SyncOutputs();
  mCore->EndProcessing();
  AudioEffectX::resume();
}

void CVSTPlug::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  if (frames < 0)
    frames = 0;
  // Remembered so that setParameter can tell a call on this thread from one on another and pick
  // the path without listeners.
  mAudioThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  auto& core = *mCore;
  // The idle tick refreshes the core under the processing lock while the
  // host is away; the audio thread never waits for it: the block that
  // meets it goes through dry and the next one finds the core free.
  if (!core.TryBeginProcessing()) {
    DryBlock(inputs, outputs, frames);
    return;
  }
  // The block's frames count towards MIDI captures once, in EndBlock.
  core.GetBypassManager().SetBypass(mBypassed.load());

  int nIn = 0, nOut = 0;
  if (Filter() != nullptr) {
    IIOConfiguration& io = CurrentConfiguration(*Filter());
    nIn = io.GetInputs().GetCount();
    nOut = io.GetOutputs().GetCount();
  }
  // A configuration wider than the arrays or the host's buffers is cut to
  // what both hold.
  nIn = std::min({nIn, static_cast<int>(mInputStreams.size()), static_cast<int>(cEffect.numInputs)});
  nOut = std::min({nOut, static_cast<int>(mOutputStreams.size()), static_cast<int>(cEffect.numOutputs)});
  if (inputs == nullptr)
    nIn = 0;

  bool loud = false;
  for (int i = 0; i < nIn; ++i) {
    float* x = inputs[i];
    // NaN and infinities never reach the DSP: such a channel goes through
    // a cleaned copy (or is cleaned in place beyond the copy's length).
    if (!ScanFinite(x, frames, loud)) {
      auto& clean = mCleanInputs[static_cast<std::size_t>(i)];
      float* y = frames <= static_cast<VstInt32>(clean.size()) ? clean.data() : x;
      for (VstInt32 k = 0; k < frames; ++k)
        y[k] = std::isfinite(x[k]) ? x[k] : 0.0f;
      x = y;
      // ScanFinite gave up before judging loudness, so the cleaned samples are checked here unless
      // an earlier channel was already loud.
      for (VstInt32 k = 0; !loud && k < frames; ++k)
        loud = static_cast<double>(std::fabs(x[k])) > 1e-10;
    }
    mInputStreams[static_cast<std::size_t>(i)].Borrow(x, frames);
  }
  for (int j = 0; j < nOut; ++j)
    mOutputStreams[static_cast<std::size_t>(j)].Borrow(outputs[j], frames);
  CAudioStreams in(nIn, mInputStreams.empty() ? nullptr : mInputStreams.data(), false);
  CAudioStreams out(nOut, mOutputStreams.empty() ? nullptr : mOutputStreams.data(), false);

  const auto* variations = core.GetPropertiesVariations(frames);
  CVSTTransportInfo transport(this);
  mMidiOut.clear();
  CVSTMIDITarget target(mMidiOut);
  CMIDIEventList incoming(mIncoming);
  CAudioProcessContext context;
  context.inputs = &in;
  context.outputs = &out;
  context.count = frames;
  context.variations = variations;
  context.midiEvents = &incoming;
  context.midiTarget = &target;
  context.transport = mHostSendsTimeInfo ? &transport : nullptr;

  core.EnterDSPStateLock();
  // The silent path needs inputs that were really scanned. With no input channels loud stays false
  // as well, and such a filter still has to run normally to produce its sound.
  if (!loud && nIn > 0)
    core.GetBypassManager().ProcessSilent(context);
  else
    core.GetBypassManager().Process(context);
  core.LeaveDSPStateLock();

  core.EndBlock(frames);
  if (variations != nullptr)
    core.CommitBlockVariations();
  // Sent and emptied before SyncOutputs, which fills the same block with controller messages and
  // would otherwise send these events a second time.
  if (!mMidiOut.empty()) {
    sendVstEventsToHost(mMidiOut.events());
    mMidiOut.clear();
  }
  SyncOutputs();
  // The host was given output channels even though this configuration has none, so they are filled
  // from the inputs.
  if (Filter() != nullptr && CurrentConfiguration(*Filter()).GetOutputs().GetCount() == 0)
    PassThrough(inputs, outputs, frames);
  // Stored only when it moved: a steady block pays a load, not a full
  // barrier (the host's query reads the same value either way).
  const VstInt32 tail = Filter() != nullptr ? Filter()->GetTailSize() : 0;
  if (mTailSize.load(std::memory_order_relaxed) != tail)
    mTailSize.store(tail);
  mIncoming.clear();
  // Inside the processing bracket: the latency command of the core's idle
  // refresh, which also sets the initial delay, runs only outside it.
  CheckLatency();
  core.EndProcessing();
}

// Outputs beyond the last input repeat it: with 1 input and 2 outputs both carry channel 0.
// Channels the host processes in place are left alone.
void CVSTPlug::PassThrough(float** inputs, float** outputs, VstInt32 frames) {
  if (mNumInputs == 0 || inputs == nullptr || outputs == nullptr)
    return;
  const int nIn = std::min(static_cast<int>(mNumInputs), static_cast<int>(cEffect.numInputs));
  const int nOut = std::min(static_cast<int>(mNumOutputs), static_cast<int>(cEffect.numOutputs));
  for (int i = 0; i < nOut && nIn > 0; ++i) {
    const float* from = inputs[std::min(i, nIn - 1)];
    if (from != outputs[i])
      std::memmove(outputs[i], from, static_cast<std::size_t>(frames) * sizeof(float));
  }
}

// Stands in for a block when the core is busy, and touches nothing the core guards. Unlike
// PassThrough, an output without an input of its own becomes silent, and samples that are not
// finite become 0.
void CVSTPlug::DryBlock(float** inputs, float** outputs, VstInt32 frames) {
  if (outputs == nullptr)
    return;
  const int nIn = inputs == nullptr ? 0 : static_cast<int>(std::min(mNumInputs, cEffect.numInputs));
  const int nOut = static_cast<int>(std::min(mNumOutputs, cEffect.numOutputs));
  for (int j = 0; j < nOut; ++j) {
    float* y = outputs[j];
    if (y == nullptr)
      continue;
    const float* x = j < nIn ? inputs[j] : nullptr;
    // In place or not: each sample is read before it is written.
    for (VstInt32 k = 0; k < frames; ++k)
      y[k] = x != nullptr && std::isfinite(x[k]) ? x[k] : 0.0f;
  }
}

// Sets the new delay at once but leaves the ioChanged call to OnTimerCommand, so the audio thread
// does not make it. An unchanged latency costs one comparison.
void CVSTPlug::CheckLatency() {
  const VstInt32 latency = GetExtraLatency() + mCore->GetBypassManager().GetLatency();
  if (latency != cEffect.initialDelay) {
    setInitialDelay(latency);
    mIOChangedPending.exchange(1);
    // The host hears of it on the core's timer, which may be asleep.
    mCore->WakeTimers();
  }
}

void CVSTPlug::SyncOutputs() {
  auto& core = *mCore;
  auto& sync = core.GetOutputDataSync();
  // The values are read only when a sync is due; between syncs a call does no more than retry a
  // pending publish.
  if (sync.IsSyncDue()) {
    sync.RestartSync();
    if (Filter() != nullptr) {
      core.EnterDSPStateLock();
      Filter()->SyncOutputs();
      core.LeaveDSPStateLock();
    }
    bool added = false;
    const auto* values = Filter() != nullptr ? &Filter()->GetOutputParamsValues() : nullptr;
    for (int j = 0; j < mOutputs->GetCount(); ++j) {
      CVSTOutputParamAdapter& p = mOutputs->At(j);
      // An output for which the filter has no value keeps the one it has.
      const double value = values != nullptr && j < values->GetCount() ? values->GetValue(j) : p.GetValue();
      if (p.IsAutomationEnabled())
        p.SetAutomated(value);
      else
        p.SetDirect(value);
      if (core.MakeOutputCCMessage(j, mScratchOut) && mScratchOut.GetSize() > 0) {
        const double t = mScratchOut.GetTime();
        const VstInt32 delta = std::isfinite(t) && t > 0.0 && t < 2.0e9 ? static_cast<VstInt32>(t) : 0;
        // The add stands before the || so that it runs for each message; the other way round, the
        // first success would skip all later ones.
        added = mMidiOut.add(delta, mScratchOut.GetData(), std::min(mScratchOut.GetSize(), 3)) || added;
      }
    }
    if (added) {
      sendVstEventsToHost(mMidiOut.events());
      mMidiOut.clear();
    }
    mOutputRetryPending = !core.PublishOutputs(false);
  }
  // A publish that failed is tried once more straight away, and then in each later call until it
  // succeeds, even when no sync is due.
  if (mOutputRetryPending)
    mOutputRetryPending = !core.PublishOutputs(false);
}

VstInt32 CVSTPlug::processEvents(VstEvents* events) {
  mAudioThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  if (events == nullptr)
    return 1;
  for (VstInt32 i = 0; i < events->numEvents; ++i) {
    const VstEvent* e = vstEventAt(events, i);
    // Other event types are skipped without failing the call.
    if (e == nullptr || e->type != kVstMidiType)
      continue;
    const auto* m = reinterpret_cast<const VstMidiEvent*>(e);
    std::memcpy(mScratchIn.GetData(), m->midiData, 4);
    mScratchIn.SetTime(static_cast<double>(m->deltaFrames));
    mScratchIn.SetSize(3);
    // The limit equals the reserved capacity, so the list never grows here. An event beyond it is
    // left out of the block's list but still reaches ProcessMidiEvent.
    if (mIncoming.size() < static_cast<std::size_t>(kMaxMidiEvents))
      mIncoming.push_back(mScratchIn);
    mCore->ProcessMidiEvent(mScratchIn, mCore->GetLastCCMessage());
  }
  return 1;
}

// Indices below c are inputs and the following ones outputs; anything outside both ranges is
// ignored. With c = 4, index 5 is the second output.
void CVSTPlug::setParameter(VstInt32 index, float value) {
  const int c = mParams->GetCount();
  if (index < 0)
    return;
  if (index < c) {
    // The host's audio thread must not run the listeners (they lock).
    if (mAudioThread.load(std::memory_order_relaxed) == std::this_thread::get_id())
      mParams->At(index).SetFromAudioThread(value);
    else
      mParams->At(index).SetFromHost(value);
    // The adapter does not report the host's own writes back, so OnParamChanged will not run for
    // them and the bypass flag has to be updated here.
    if (index == 0)
      mBypassed.store(mParams->At(0).GetValue() > 0.5);
  } else if (index - c < mOutputs->GetCount()) {
    mOutputs->At(index - c).SetFromHost(value);
  }
}

float CVSTPlug::getParameter(VstInt32 index) {
  const int c = mParams->GetCount();
  if (index < 0)
    return 0.0f;
  if (index < c)
    return mParams->At(index).GetNormalized();
  if (index - c < mOutputs->GetCount())
    return mOutputs->At(index - c).GetNormalized();
  return 0.0f;
}

// An output whose setting records no automation just takes the value, without telling the host;
// all other indices go through the base class.
void CVSTPlug::setParameterAutomated(VstInt32 index, float value) {
  const int c = mParams->GetCount();
  if (index >= c && index - c < mOutputs->GetCount() && !mOutputs->At(index - c).IsAutomationEnabled()) {
    setParameter(index, value);
    return;
  }
  AudioEffectX::setParameterAutomated(index, value);
}

// Goes through parameter 0, so the parameter and mBypassed stay in step.
bool CVSTPlug::setBypass(bool on) {
  setParameter(0, on ? 1.0f : 0.0f);
  return true;
}

void CVSTPlug::OnParamChanged(int index, float normalised, bool automate) {
  // Follows the parameter whether or not the change is recorded, so a bypass set by the skin or by
  // a loaded state reaches the next block.
  if (index == 0)
    mBypassed.store(mParams->At(0).GetValue() > 0.5);
  if (automate)
    callHost(audioMasterAutomate, index, 0, nullptr, normalised);
}

void CVSTPlug::OnParamBeginEdit(int index) { beginEdit(index); }
void CVSTPlug::OnParamEndEdit(int index) { endEdit(index); }

bool CVSTPlug::Serialize(Wicker::Serialization::IWriteDataStream* stream) const { return mCore->WriteState(stream); }

bool CVSTPlug::DeSerialize(Wicker::Serialization::IReadDataStream* stream) {
  // Changes made while reading still arrive at OnParamChanged, but with automate false, so loading
  // a state writes no automation.
  mParams->SetReportToHost(false);
  const bool ok = mCore->DeSerialize(stream);
  mParams->SetReportToHost(true);
  return ok;
}

// The host receives a pointer into mChunk, which stays valid until the next getChunk or resume.
// The size includes the terminating zero: 500 characters are returned as 501 bytes.
VstInt32 CVSTPlug::getChunk(void** data, bool) {
  mChunk.clear();
  Wicker::Serialization::CXmlDataObject xml("Preset", 0);
  char* text = nullptr;
  if (Serialize(&xml) && xml.ToText(text) && text != nullptr)
    mChunk = text;
  // The text belongs to this function even when writing failed; deleting null does nothing.
  delete[] text;
  *data = mChunk.data();
  // A state that could not be written is no chunk (never an empty one the
  // host would store as if it were the plug-in's state).
  return mChunk.empty() ? 0 : static_cast<VstInt32>(mChunk.size() + 1);
}

VstInt32 CVSTPlug::setChunk(void* data, VstInt32 byteSize, bool) {
  if (data == nullptr || byteSize < 1)
    return 0;
  mParams->SetReportToHost(false);
  const bool ok = mCore->ReadStateDocument(static_cast<const char*>(data), static_cast<std::size_t>(byteSize));
  mParams->SetReportToHost(true);
  // A document that was refused leaves the bypass flag as it was.
  if (ok)
    mBypassed.store(mParams->At(0).GetValue() > 0.5);
  return ok ? 1 : 0;
}

// Given to the core in ConnectHost. It brings the tail, the latency and the output values up to
// date while no blocks arrive, and uses SetDirect so that this refresh is never recorded as
// automation.
void CVSTPlug::OnLatencyCommand() {
  mTailSize.store(Filter() != nullptr ? Filter()->GetTailSize() : 0);
  CheckLatency();
  const auto* values = Filter() != nullptr ? &Filter()->GetOutputParamsValues() : nullptr;
  for (int j = 0; values != nullptr && j < mOutputs->GetCount() && j < values->GetCount(); ++j)
    mOutputs->At(j).SetDirect(values->GetValue(j));
}

void CVSTPlug::OnTimerCommand() {
  // The flag is taken in one atomic step: several latency changes between two ticks lead to one
  // ioChanged, and a change that comes after the step is left for the next tick.
  int expected = 1;
  if (mIOChangedPending.compare_exchange_strong(expected, 0))
    ioChanged();
}

} // namespace WickerExt::VSTPlugin
