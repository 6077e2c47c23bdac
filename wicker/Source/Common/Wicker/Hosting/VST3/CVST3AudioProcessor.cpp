/*
 * Runs a VST3 plug-in as an audio processor of the host. Construction probes which bus
 * arrangements the plug-in accepts and starts an idle timer; Init applies one arrangement, sizes
 * the buffers and activates the plug-in. Process then cuts each host block into pieces, converts
 * parameters, MIDI and transport time for them, and calls the plug-in. While no audio runs,
 * IdleTick delivers the parameter changes instead. These methods share change lists, buffers and
 * flags under mAudioLock: Init and ReleasePlugin wait for it, while Process and IdleTick give up
 * at once when it is taken.
 */
#include "Wicker/Hosting/VST3/CVST3AudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Wicker/Audio/DSP/StreamsAccess.h"
#include "Wicker/System/CMessageLoop.h"
#include "Wicker/System/CPreciseCPUWatch.h"
#include "platform/vst3/Utf16.h"

namespace Wicker::Audio::VST3Host {

using namespace platform::vst3;
using namespace platform::vst3::speaker;

// Each case sets exactly as many speaker bits as there are channels, because SetUpSide turns an
// arrangement back into a channel count with speakerCount. For 4 channels kStereo gives two bits,
// kSpeakerC and kSpeakerS one each. A changed case has to keep that match.
SpeakerArrangement SpeakerArrangementForChannels(int channels) {
  switch (channels) {
  case 0:
    return kEmpty;
  case 1:
    return kSpeakerM;
  case 2:
    return kStereo;
  case 3:
    return kStereo | kSpeakerC;
  case 4:
    return kStereo | kSpeakerC | kSpeakerS;
  case 5:
    return kStereo | kSpeakerC | kSpeakerLs | kSpeakerRs;
  case 6:
    return kStereo | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs;
  case 7:
    return kStereo | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs | kSpeakerS;
  case 8:
    return kStereo | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs | kSpeakerLc | kSpeakerRc;
  case 9:
    return kStereo | kSpeakerC | kSpeakerLs | kSpeakerRs | kSpeakerTfl | kSpeakerTfr | kSpeakerTrl | kSpeakerTrr;
  case 10:
    return kStereo | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs | kSpeakerTfl | kSpeakerTfr | kSpeakerTrl |
           kSpeakerTrr;
  case 11:
    return kStereo | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs | kSpeakerTc | kSpeakerTfl | kSpeakerTfr |
           kSpeakerTrl | kSpeakerTrr;
  case 12:
    return kStereo | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs | kSpeakerTc | kSpeakerTfl | kSpeakerTfc |
           kSpeakerTfr | kSpeakerTrl | kSpeakerTrr;
  case 13:
    return kStereo | kSpeakerC | kSpeakerLs | kSpeakerRs | kSpeakerSl | kSpeakerSr | kSpeakerTc | kSpeakerTfl |
           kSpeakerTfc | kSpeakerTfr | kSpeakerTrl | kSpeakerTrr;
  case 14:
    return kStereo | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs | kSpeakerSl | kSpeakerSr | kSpeakerTc |
           kSpeakerTfl | kSpeakerTfc | kSpeakerTfr | kSpeakerTrl | kSpeakerTrr;
  case 24:
    return kStereo | kSpeakerC | kSpeakerLfe | kSpeakerLs | kSpeakerRs | kSpeakerLc | kSpeakerRc | kSpeakerS |
           kSpeakerSl | kSpeakerSr | kSpeakerTc | kSpeakerTfl | kSpeakerTfc | kSpeakerTfr | kSpeakerTrl | kSpeakerTrc |
           kSpeakerTrr | kSpeakerLfe2 | kSpeakerTsl | kSpeakerTsr | kSpeakerBfl | kSpeakerBfc | kSpeakerBfr;
  default:
    // Counts without a case of their own get the lowest bits: 15 channels give (1 << 15) - 1 =
    // 0x7FFF. From 64 on all bits are set, since shifting a 64-bit value by 64 is undefined. A
    // negative count reads as no channels.
    if (channels < 0)
      return kEmpty;
    return channels >= 64 ? ~SpeakerArrangement{0} : (SpeakerArrangement{1} << channels) - 1;
  }
}

namespace {

constexpr std::uint32_t kInfiniteTail = 0xFFFFFFFFu;
// Capacity of both event lists, and also the number of host MIDI entries ConvertMidi looks at.
constexpr int kMaxEvents = 2048;
// Piece length in samples when the host states no maximum block size.
constexpr int kDefaultPiece = 1024;

// Compares only the layout: channel totals, bus counts, and each bus's first channel and width.
// Bus names and speaker arrangements do not count, so two arrangements with the same widths are
// one configuration to AddAccepted.
bool SameConfiguration(const DSP::CIOConfiguration& a, const DSP::CIOConfiguration& b) {
  const auto& ai = a.GetInputBusList();
  const auto& ao = a.GetOutputBusList();
  const auto& bi = b.GetInputBusList();
  const auto& bo = b.GetOutputBusList();
  if (a.GetInputList().GetCount() != b.GetInputList().GetCount() ||
      a.GetOutputList().GetCount() != b.GetOutputList().GetCount() || ai.GetCount() != bi.GetCount() ||
      ao.GetCount() != bo.GetCount())
    return false;
  for (int i = 0; i < ai.GetCount(); ++i)
    if (ai.GetItem(i).GetFirstChannel() != bi.GetItem(i).GetFirstChannel() ||
        ai.GetItem(i).GetChannelCount() != bi.GetItem(i).GetChannelCount())
      return false;
  for (int i = 0; i < ao.GetCount(); ++i)
    if (ao.GetItem(i).GetFirstChannel() != bo.GetItem(i).GetFirstChannel() ||
        ao.GetItem(i).GetChannelCount() != bo.GetItem(i).GetChannelCount())
      return false;
  return true;
}

/// The performance counter, in nanoseconds.
std::int64_t SystemNanoseconds() {
  return System::CPreciseCPUWatch::Now();
}

/// A host input handed to the plug-in directly: samples, stride 1, long
/// enough for the block, not silent; else null.
const float* DirectConstSamples(const DSP::SConstStreamView& view, int length) {
  // The silent flag outranks the stored samples, as in ViewSampleAt, so a silent stream is refused
  // here and reaches the plug-in as zeros through the scratch copy.
  if (view.stride != 1 || view.length < length || view.silent)
    return nullptr;
  return view.samples;
}

/// A host output the plug-in writes directly (stride 1, long enough for the
/// block), else null.
float* DirectSamples(DSP::CStreamsAccess& streams, int index, int length) {
  // The reading view first: asking for writable samples clears the silent
  // flag, which only a stream written here may lose.
  const DSP::SConstStreamView view = streams.GetView(index);
  // A stream shorter than the block is refused too: the plug-in would write past its end. It then
  // writes to scratch, and WriteRun copies only what fits.
  if (view.stride != 1 || view.length < length)
    return nullptr;
  return streams.GetSamples(index);
}

/// Sample i of a stream's view, as SampleAt reads it.
float ViewSampleAt(const DSP::SConstStreamView& view, int i) {
  if (!view.samples || view.silent || i >= view.length)
    return 0.0f;
  // The index is widened before the multiplication, so a long stream with a large stride does not
  // overflow int. With stride 2, sample 3 lies at offset 6.
  return view.samples[static_cast<std::ptrdiff_t>(i) * view.stride];
}

/// Sample i of a stream of any stride (0 when it has no samples).
float SampleAt(const DSP::IAudioStream& stream, int i) {
  const float* samples = stream.GetConstSamples();
  if (!samples || stream.IsSilent() || i >= stream.GetLength())
    return 0.0f;
  return samples[static_cast<std::ptrdiff_t>(i) * stream.GetStride()];
}

void WriteAt(DSP::IAudioStream& stream, int i, float value) {
  if (i >= stream.GetLength())
    return;
  if (float* samples = stream.GetSamples())
    samples[static_cast<std::ptrdiff_t>(i) * stream.GetStride()] = value;
}

/// WriteAt over samples [start, start + count) from values, the stream asked
/// once.
void WriteRun(DSP::IAudioStream& stream, int start, const float* values, int count) {
  // Cuts the run to the stream: start 1024 and count 1024 on a stream of 1500 samples write 476
  // values. A run that starts past the end returns before the writable samples are asked for,
  // which leaves the silent flag alone.
  const int end = std::min(start + count, static_cast<int>(stream.GetLength()));
  if (start >= end)
    return;
  float* samples = stream.GetSamples();
  if (!samples)
    return;
  const std::ptrdiff_t stride = stream.GetStride();
  for (int i = start; i < end; ++i)
    samples[i * stride] = values[i - start];
}

} // namespace

// mInChanges and mOutChanges are sized from mParams, and members are initialised in declaration
// order, so mParams has to be declared before them.
CVST3AudioProcessor::CVST3AudioProcessor(platform::vst3::IAudioProcessor* processor, IComponent* component,
                                         IEditController* controller)
    : mParams(controller), mProcessor(Ptr<platform::vst3::IAudioProcessor>::share(processor)),
      mController(Ptr<IEditController>::share(controller)), mComponent(Ptr<IComponent>::share(component)),
      mMidiMapping(queryInterfaceOf<IMidiMapping>(controller)),
      mInEvents(Ptr<EventList>::adopt(EventList::create(kMaxEvents))),
      mOutEvents(Ptr<EventList>::adopt(EventList::create(kMaxEvents))),
      mInChanges(Ptr<ParameterChanges>::adopt(ParameterChanges::create(mParams.GetParamCount()))),
      mOutChanges(Ptr<ParameterChanges>::adopt(ParameterChanges::create(mParams.GetParamCount()))) {
  ProbeConfigurations();
  if (mController) {
    // The first parameter that is a bypass or a program change is the one
    // special parameter: a bypass (also when it is both) or else the
    // program change; parameters after it are not looked at.
    for (std::int32_t i = 0; i < mController->getParameterCount(); ++i) {
      ParameterInfo info{};
      if (mController->getParameterInfo(i, info) != kResultOk)
        continue;
      if (info.flags & ParameterInfo::kIsBypass) {
        mBypassIndex = i;
        break;
      }
      if (info.flags & ParameterInfo::kIsProgramChange) {
        mProgramIndex = i;
        break;
      }
    }
  }
  // The store count is taken before the values are copied. A value stored in between raises the
  // count again, so GatherChanges looks once more instead of missing it.
  mSeenStores = mParams.GetStoreCount();
  mLastSent.resize(static_cast<std::size_t>(mParams.GetParamCount()));
  for (int i = 0; i < mParams.GetParamCount(); ++i)
    mLastSent[static_cast<std::size_t>(i)] = mParams.GetNormalizedValue(i);
  // The state is read from the controller before the listener is added, so this first
  // synchronisation does not depend on the listener.
  if (mBypassIndex >= 0) {
    ReadBypassBack();
    if (mBypassIndex < mParams.GetCount())
      mParams[mBypassIndex].GetValueChangedEvent()->AddListener(&mBypassListener);
  }
  // Started last, because a tick uses the members set up above. IdleTick returns early while
  // mTimerEnabled is false; Init sets it.
  mTimerStarted = System::CMessageLoopThread::GetInstance().StartTimer(150, &mIdleCommand);
}

CVST3AudioProcessor::~CVST3AudioProcessor() {
  // Has to come first: it stops the timer and deactivates the plug-in while the members they use
  // still exist.
  ReleasePlugin();
  if (mBypassIndex >= 0 && mBypassIndex < mParams.GetCount())
    mParams[mBypassIndex].GetValueChangedEvent()->RemoveListener(&mBypassListener);
}

// Fills the configuration list and mArrangements side by side: entry i of one belongs to entry i
// of the other, and Init relies on this when it indexes mArrangements with the chosen
// configuration. Without a component or processor both stay as they were.
void CVST3AudioProcessor::ProbeConfigurations() {
  if (!mComponent || !mProcessor)
    return;
  mAudioIns = std::max(0, mComponent->getBusCount(kAudio, kInput));
  mAudioOuts = std::max(0, mComponent->getBusCount(kAudio, kOutput));
  mEventIns = std::max(0, mComponent->getBusCount(kEvent, kInput));
  mEventOuts = std::max(0, mComponent->getBusCount(kEvent, kOutput));
  mInputs.buffers.assign(static_cast<std::size_t>(mAudioIns), AudioBusBuffers{});
  mInputs.flush.assign(static_cast<std::size_t>(mAudioIns), AudioBusBuffers{});
  mOutputs.buffers.assign(static_cast<std::size_t>(mAudioOuts), AudioBusBuffers{});
  mOutputs.flush.assign(static_cast<std::size_t>(mAudioOuts), AudioBusBuffers{});

  // Configuration 0: what the plug-in reports, buses active by default.
  CArrangementList first;
  // The index of the last default-active bus on each side, -1 for none. Configuration 0 describes
  // all buses up to it, so with only buses 0 and 2 active three are described, while the active
  // list still marks bus 1 as off.
  int lastIn = -1;
  int lastOut = -1;
  for (int side = 0; side < 2; ++side) {
    const BusDirection direction = side == 0 ? kInput : kOutput;
    const int count = side == 0 ? mAudioIns : mAudioOuts;
    for (int i = 0; i < count; ++i) {
      BusInfo info{};
      const bool known = mComponent->getBusInfo(kAudio, direction, i, info) == kResultOk;
      SpeakerArrangement arrangement = 0;
      // A plug-in that does not report an arrangement gets one derived from the bus's channel
      // count, or an empty one when the bus information is not available either.
      if (mProcessor->getBusArrangement(direction, i, arrangement) != kResultOk)
        arrangement = SpeakerArrangementForChannels(known ? info.channelCount : 0);
      const bool active = known && (info.flags & BusInfo::kDefaultActive);
      first.arrangements.push_back(arrangement);
      first.active.push_back(active);
      if (active)
        (side == 0 ? lastIn : lastOut) = i;
    }
  }
  DSP::CIOConfiguration zero = Describe(lastIn + 1, lastOut + 1);
  mProcessInfo.GetConfigurationList().GetVector().Add(zero);
  mArrangements.push_back(first);

  // Probing: 1 to 8 channels on the first bus and on the others of each side.
  const int slots = (mAudioIns > 0) + (mAudioIns > 1) + (mAudioOuts > 0) + (mAudioOuts > 1);
  // One slot for the first bus and one for all the others on each side. With 8 widths per slot
  // there are 8, 64, 512 or at most 4096 candidates, however many buses the plug-in has.
  int candidates = 1;
  for (int s = 0; s < slots; ++s)
    candidates *= 8;
  std::vector<SpeakerArrangement> ins(static_cast<std::size_t>(mAudioIns));
  std::vector<SpeakerArrangement> outs(static_cast<std::size_t>(mAudioOuts));
  for (int c = 0; c < candidates && slots > 0; ++c) {
    // The candidate number is read as base-8 digits, one per slot. With two slots, c = 10 gives 10
    // % 8 + 1 = 3 channels for the first and 10 / 8 + 1 = 2 for the second.
    SpeakerArrangement slot[4] = {};
    for (int s = 0, div = 1; s < slots; ++s, div *= 8)
      slot[s] = SpeakerArrangementForChannels((c / div) % 8 + 1);
    const int outSlot = (mAudioIns > 0) + (mAudioIns > 1);
    // j and k say how many leading input and output buses are not empty; a side without buses runs
    // once with 0. At j = 1 the slot for the other inputs has no effect, so the same candidate
    // comes up repeatedly, and AddAccepted drops the duplicates.
    for (int j = mAudioIns > 0 ? 1 : 0; j <= mAudioIns; ++j) {
      for (int k = mAudioOuts > 0 ? 1 : 0; k <= mAudioOuts; ++k) {
        for (int m = 0; m < mAudioIns; ++m)
          ins[static_cast<std::size_t>(m)] = m >= j ? kEmpty : slot[m == 0 ? 0 : 1];
        for (int m = 0; m < mAudioOuts; ++m)
          outs[static_cast<std::size_t>(m)] = m >= k ? kEmpty : slot[m == 0 ? outSlot : outSlot + 1];
        std::vector<SpeakerArrangement> candidate(ins);
        candidate.insert(candidate.end(), outs.begin(), outs.end());
        // kResultOk and kResultTrue are the same answer: accepted.
        if (mProcessor->setBusArrangements(ins.data(), mAudioIns, outs.data(), mAudioOuts) == kResultTrue)
          AddAccepted(candidate, j, k);
      }
    }
  }
  // Only the description goes back to configuration 0 here. The plug-in itself keeps the last
  // arrangement it accepted until Init sets the chosen one.
  mProcessInfo.SetCurrentIOConfiguration(0);
  mProcessInfo.FitChannelsToConfigurations();
  mProcessInfo.TakeBusesFromConfigurations();
}

// Adds one accepted arrangement in several versions, with 1 up to inBuses inputs and 1 up to
// outBuses outputs active. For two inputs and one output these are (1, 1) and (2, 1). A layout
// already in the list is skipped, so the first arrangement found for it stays.
void CVST3AudioProcessor::AddAccepted(const std::vector<SpeakerArrangement>& candidate, int inBuses, int outBuses) {
  for (int a = inBuses > 0 ? 1 : 0; a <= inBuses; ++a) {
    for (int b = outBuses > 0 ? 1 : 0; b <= outBuses; ++b) {
      // Describe asks the plug-in for its current bus widths, so this method must run directly
      // after the setBusArrangements call that accepted the candidate, before another one is
      // tried.
      DSP::CIOConfiguration config = Describe(a, b);
      auto& list = mProcessInfo.GetConfigurationList();
      bool known = false;
      for (int i = 0; i < list.GetCount() && !known; ++i)
        known = SameConfiguration(list[i], config);
      if (known)
        continue;
      list.GetVector().Add(config);
      CArrangementList entry;
      for (int m = 0; m < mAudioIns; ++m) {
        // Buses past inBuses are stored as empty, while those from a up to inBuses keep their
        // arrangement and are only inactive. Init can thus repeat exactly the request the plug-in
        // accepted.
        entry.arrangements.push_back(m < inBuses ? candidate[static_cast<std::size_t>(m)] : kEmpty);
        entry.active.push_back(m < a);
      }
      for (int m = 0; m < mAudioOuts; ++m) {
        entry.arrangements.push_back(m < outBuses ? candidate[static_cast<std::size_t>(mAudioIns + m)] : kEmpty);
        entry.active.push_back(m < b);
      }
      mArrangements.push_back(entry);
    }
  }
}

// Describes the first buses of each side from what the plug-in reports at the moment of the call.
// Channels are numbered across the buses: widths 2 and 1 start at channels 0 and 2 and make a list
// of 3. A bus whose information fails counts as unnamed with no channels.
DSP::CIOConfiguration CVST3AudioProcessor::Describe(int inputBuses, int outputBuses) {
  DSP::CIOConfiguration config;
  int channels[2] = {0, 0};
  for (int side = 0; side < 2; ++side) {
    const BusDirection direction = side == 0 ? kInput : kOutput;
    auto& buses = side == 0 ? config.GetInputBusList() : config.GetOutputBusList();
    const int count = side == 0 ? inputBuses : outputBuses;
    for (int i = 0; i < count; ++i) {
      BusInfo info{};
      if (mComponent->getBusInfo(kAudio, direction, i, info) != kResultOk)
        info = BusInfo{};
      const int n = std::max(0, info.channelCount);
      const std::string name = utf16ToUtf8(info.name, 128);
      buses.GetVector().Add(DSP::CBusInfo(n, name.c_str(), channels[side]));
      channels[side] += n;
    }
  }
  config.GetInputList().GetVector().Resize(channels[0], true);
  config.GetOutputList().GetVector().Resize(channels[1], true);
  return config;
}

// Before a valid choice has been made the process info itself stands in, so callers get a
// reference in either case.
DSP::IIOConfiguration& CVST3AudioProcessor::GetIOConfiguration() {
  auto& list = mProcessInfo.GetConfigurationList();
  if (mChosen >= 0 && mChosen < list.GetCount())
    return list.GetItem(mChosen);
  return mProcessInfo;
}

int CVST3AudioProcessor::GetTailSize() {
  if (!mProcessor)
    return 0;
  // An infinite tail becomes -1. Other values are capped at the largest int, since a larger one
  // would turn negative in the cast and could be taken for infinite.
  const std::uint32_t tail = mProcessor->getTailSamples();
  return tail == kInfiniteTail ? -1 : static_cast<int>(std::min<std::uint32_t>(tail, 0x7FFFFFFF));
}

int CVST3AudioProcessor::GetLatency() {
  return mProcessor ? static_cast<int>(std::min<std::uint32_t>(mProcessor->getLatencySamples(), 0x7FFFFFFF)) : 0;
}

// offset is where this side starts in the joint list, which holds all inputs and then all outputs.
// A negative limit means no limit on the channels the host wants.
void CVST3AudioProcessor::SetUpSide(CBusSide& side, BusDirection direction, const CArrangementList& list, int offset,
                                    int count, int limit) {
  side.total = 0;
  int before = 0;
  for (int i = 0; i < count; ++i) {
    const SpeakerArrangement arrangement = list.arrangements[static_cast<std::size_t>(offset + i)];
    // A bus is used when it begins below the limit, and then as a whole. For widths 2 and 2, a
    // limit of 2 turns the second bus off, and a limit of 3 leaves it on. Buses that are off still
    // count in before and total and still get channel pointers.
    const bool use = list.active[static_cast<std::size_t>(offset + i)] && (limit < 0 || before < limit);
    mComponent->activateBus(kAudio, direction, i, use ? 1 : 0);
    const int n = speakerCount(arrangement);
    side.buffers[static_cast<std::size_t>(i)] = AudioBusBuffers{};
    side.buffers[static_cast<std::size_t>(i)].numChannels = n;
    side.flush[static_cast<std::size_t>(i)] = AudioBusBuffers{};
    side.flush[static_cast<std::size_t>(i)].numChannels = n;
    before += n;
    side.total += n;
  }
  // One pointer per channel, bus after bus; the flush buses point at a
  // table of nulls of the same size.
  side.pointers.assign(static_cast<std::size_t>(side.total) * 2, nullptr);
  side.direct.assign(static_cast<std::size_t>(side.total), nullptr);
  int at = 0;
  for (int i = 0; i < count; ++i) {
    // The bus records keep raw addresses into side.pointers, so that vector must not be resized
    // after this loop. For widths 2 and 1 (total 3), bus 1 starts at entry 2 and its flush record
    // at entry 3 + 2 = 5.
    side.buffers[static_cast<std::size_t>(i)].channelBuffers32 = side.pointers.data() + at;
    side.flush[static_cast<std::size_t>(i)].channelBuffers32 = side.pointers.data() + side.total + at;
    at += side.buffers[static_cast<std::size_t>(i)].numChannels;
  }
}

// Waits for the lock, then takes the plug-in through a full restart: stop, deactivate, set up,
// arrange the buses, allocate, activate, start. VST3 wants setup and bus arrangements while
// inactive, so these steps cannot move behind setActive(1).
void CVST3AudioProcessor::Init(double sampleRate, const Audio::Plugin::InitParams& params) {
  mAudioRan.store(true, std::memory_order_release);
  CHold hold(mAudioLock, true);
  mAudioActive.store(true, std::memory_order_release);
  if (mComponent && mProcessor) {
    Stop();
    if (mActive) {
      mActive = false;
      mComponent->setActive(0);
    }
    mSampleRate = sampleRate;
    // A missing or negative maximum is kept as 0, and the pieces then take the default length.
    // mPieceSize is therefore at least 1 and the piece loops always advance.
    mMaxBlock = params.maxBlockSize > 0 ? params.maxBlockSize : 0;
    mPieceSize = mMaxBlock > 0 ? mMaxBlock : kDefaultPiece;
    ProcessSetup setup{};
    setup.processMode = kRealtime;
    setup.symbolicSampleSize = kSample32;
    setup.maxSamplesPerBlock = mPieceSize;
    setup.sampleRate = sampleRate;
    mProcessor->setupProcessing(setup);

    auto& list = mProcessInfo.GetConfigurationList();
    if (params.configurationIndex >= 0 && params.configurationIndex < list.GetCount()) {
      mChosen = params.configurationIndex;
    } else {
      // The first configuration that uses every bus of the plug-in.
      mChosen = 0;
      for (int i = 0; i < list.GetCount(); ++i)
        if (list[i].GetInputBusList().GetCount() == mAudioIns && list[i].GetOutputBusList().GetCount() == mAudioOuts) {
          mChosen = i;
          break;
        }
    }
    // Must be the entry with the same index as the chosen configuration, since the bus flags and
    // widths below come from it.
    CArrangementList& arrangement = mArrangements[static_cast<std::size_t>(mChosen)];
    mProcessor->setBusArrangements(arrangement.arrangements.data(), mAudioIns,
                                   arrangement.arrangements.data() + mAudioIns, mAudioOuts);
    SetUpSide(mInputs, kInput, arrangement, 0, mAudioIns, params.inputs);
    SetUpSide(mOutputs, kOutput, arrangement, mAudioIns, mAudioOuts, params.outputs);

    // One scratch buffer per channel number, shared by input n and output n. When neither side can
    // use the host's samples directly, the plug-in gets the same address for both and works in
    // place.
    const int channels = std::max(mInputs.total, mOutputs.total);
    mScratch.assign(static_cast<std::size_t>(channels), std::vector<float>(static_cast<std::size_t>(mPieceSize)));
    const int latency = GetLatency();
    // The rings get their full size here, so that the audio thread never allocates. At least one
    // sample is reserved; with a latency of 0 the line length is 0 and the ring is not used.
    mDelays.assign(static_cast<std::size_t>(channels), CDelayLine{});
    for (CDelayLine& line : mDelays)
      line.ring.assign(static_cast<std::size_t>(std::max(latency, 1)), 0.0f);
    mActive = true;
    mComponent->setActive(1);
    Start();
    SetDelayLength(latency);
  }
  mTimerEnabled = true;
  // Set again because a tick may have cleared the flag while Init was working. Counting idle ticks
  // thus starts anew once the plug-in is ready.
  mAudioRan.store(true, std::memory_order_release);
}

// Activates before it starts processing, the order VST3 prescribes. The two flags make a repeated
// call do nothing.
void CVST3AudioProcessor::Start() {
  if (!mComponent || !mProcessor)
    return;
  if (!mActive) {
    mActive = true;
    mComponent->setActive(1);
  }
  if (!mProcessing) {
    mProcessing = true;
    mProcessor->setProcessing(1);
  }
}

// Ends only the processing state. Deactivation is left to the callers, which must do it after this
// call.
void CVST3AudioProcessor::Stop() {
  if (!mProcessing || !mProcessor)
    return;
  mProcessing = false;
  mProcessor->setProcessing(0);
}

void CVST3AudioProcessor::SetDelayLength(int latency) {
  for (CDelayLine& line : mDelays) {
    // The lines were sized at Init; a latency that grew since is cut to
    // that size rather than allocating on the audio thread.
    const int length = std::min(latency, static_cast<int>(line.ring.size()));
    if (length != line.length) {
      // A new length makes the old ring contents wrong in time, so the line starts again from
      // silence. An unchanged length leaves ring and position alone, which lets Process call this
      // on every block.
      std::fill(line.ring.begin(), line.ring.end(), 0.0f);
      line.length = length;
      line.position = 0;
    }
  }
}

// Puts each parameter whose value differs from the last one sent into mInChanges, and tells
// whether there are any. The list is emptied in either case. Call it only under mAudioLock and
// only when the result will be delivered, since it marks the values as sent.
bool CVST3AudioProcessor::GatherChanges() {
  mInChanges->clear();
  // No value stored since the last look: nothing can differ from what was
  // sent, and a plug-in's thousands of parameters are not read each block.
  const std::uint32_t stores = mParams.GetStoreCount();
  if (stores == mSeenStores)
    return false;
  // Keeps the count read before the loop, not a fresh one, so that a store made during the loop is
  // noticed at the next call.
  mSeenStores = stores;
  bool any = false;
  for (int i = 0; i < mParams.GetParamCount(); ++i) {
    const double value = mParams.GetNormalizedValue(i);
    double& sent = mLastSent[static_cast<std::size_t>(i)];
    if (value == sent)
      continue;
    sent = value;
    std::int32_t index = -1;
    const ParamID id = static_cast<ParamID>(mParams.GetParamId(i));
    if (IParamValueQueue* queue = mInChanges->addParameterData(id, index)) {
      std::int32_t point = -1;
      // Offset 0: the change applies from the start of the piece that carries it.
      queue->addPoint(0, value, point);
      any = true;
    }
  }
  return any;
}

// VST3 plug-ins receive controllers as parameter changes, so the MIDI mapping is asked which
// parameter belongs to this controller. Without a mapping, an event input or an assignment the
// controller is dropped.
void CVST3AudioProcessor::AddControllerPoint(int16_t channel, int32_t controller, int32_t offset, double value) {
  if (!mMidiMapping)
    return;
  for (std::int32_t bus = 0; bus < mEventIns; ++bus) {
    ParamID id = 0;
    // Asked for event bus 0 on every pass, as hosts commonly do.
    if (mMidiMapping->getMidiControllerAssignment(0, channel, static_cast<CtrlNumber>(controller), id) != kResultOk)
      continue;
    std::int32_t index = -1;
    if (IParamValueQueue* queue = mInChanges->addParameterData(id, index)) {
      std::int32_t point = -1;
      queue->addPoint(offset, value, point);
    }
  }
}

// Called once per piece; each call goes over the host's list again and takes the events of its own
// time range. Notes and poly pressure become events, while controllers, channel pressure, pitch
// bend and program changes become parameter points.
void CVST3AudioProcessor::ConvertMidi(const Audio::Plugin::ProcessContext& context, int pieceStart, int length,
                                      int& looked) {
  if (!context.midiIn)
    return;
  const int count = std::min(context.midiIn->GetCount(), kMaxEvents);
  for (int i = 0; i < count; ++i) {
    const MIDI::IConstMIDIEvent& event = context.midiIn->GetItem(i);
    const double time = event.GetTime();
    // The range includes its start and excludes its end, so an event falls into one piece only.
    // The negated form also drops a time that is not a number.
    if (!(time >= pieceStart && time < pieceStart + length))
      continue;
    ++looked;
    // Event offsets count from the piece, not the block: time 1500 in the piece that starts at
    // 1024 becomes 476.
    const std::int32_t offset = static_cast<std::int32_t>(time) - pieceStart;
    const std::uint8_t* bytes = event.GetData();
    if (!bytes || event.GetSize() < 1)
      continue;
    const int size = event.GetSize();
    const std::uint8_t status = bytes[0] & 0xF0;
    const int16_t channel = static_cast<int16_t>(bytes[0] & 0x0F);
    // Data bytes missing from a short message read as 0, and the mask keeps the others within 0 to
    // 127.
    const std::uint8_t d1 = size > 1 ? bytes[1] & 0x7F : 0;
    const std::uint8_t d2 = size > 2 ? bytes[2] & 0x7F : 0;
    Event e{};
    e.busIndex = 0;
    e.sampleOffset = offset;
    switch (status) {
    case 0x90:
    case 0x80:
      e.type = status == 0x90 ? Event::kNoteOnEvent : Event::kNoteOffEvent;
      if (status == 0x90) {
        e.noteOn = NoteOnEvent{channel, static_cast<int16_t>(d1), 0.0f, d2 / 127.0f, 0, 0};
      } else {
        e.noteOff = NoteOffEvent{channel, static_cast<int16_t>(d1), d2 / 127.0f, 0, 0.0f};
      }
      mInEvents->addEvent(e);
      break;
    case 0xA0:
      e.type = Event::kPolyPressureEvent;
      e.polyPressure = PolyPressureEvent{channel, static_cast<int16_t>(d1), d2 / 127.0f, 0};
      mInEvents->addEvent(e);
      break;
    case 0xB0:
      // A controller message without its value byte is dropped; the 0 filled in above would
      // otherwise be sent as a real value.
      if (size >= 3)
        AddControllerPoint(channel, d1, offset, d2 / 127.0);
      break;
    case 0xD0:
      AddControllerPoint(channel, kAfterTouch, offset, d1 / 127.0);
      break;
    case 0xE0: {
      // Joins the 7-bit halves, low one first, into 0 to 16383. The centre, d1 = 0 and d2 = 64,
      // gives 8192 - 8192 = 0 and so 0.5. The lowest value gives 0.0 and the highest 8191 / 16384
      // + 0.5, just below 1.
      const int bend = (d1 | (d2 << 7)) - 8192;
      AddControllerPoint(channel, kPitchBend, offset, bend / 16384.0 + 0.5);
      break;
    }
    case 0xC0:
      // Needs a program parameter with steps. The program number is scaled by the step count: with
      // 127 steps program 64 becomes 64 / 127, about 0.504. Numbers above the step count are
      // ignored, so the value stays at or below 1.
      if (mProgramIndex >= 0 && mController) {
        ParameterInfo info{};
        if (mController->getParameterInfo(mProgramIndex, info) == kResultOk && info.stepCount > 0 &&
            d1 <= info.stepCount) {
          std::int32_t index = -1;
          if (IParamValueQueue* queue = mInChanges->addParameterData(info.id, index)) {
            std::int32_t point = -1;
            queue->addPoint(offset, static_cast<double>(d1) / info.stepCount, point);
          }
        }
      }
      break;
    default:
      break;
    }
  }
}

// Returns the plug-in's notes and poly pressure to the host as MIDI; other event types have no
// counterpart here and are skipped.
void CVST3AudioProcessor::SendMidiOut(const Audio::Plugin::ProcessContext& context, int pieceStart) {
  if (!context.midiOut)
    return;
  for (std::int32_t i = 0; i < mOutEvents->getEventCount(); ++i) {
    Event e{};
    if (mOutEvents->getEvent(i, e) != kResultOk)
      continue;
    std::uint8_t status = 0;
    int16_t channel = 0;
    int16_t pitch = 0;
    float value = 0.0f;
    if (e.type == Event::kNoteOnEvent) {
      status = 0x90, channel = e.noteOn.channel, pitch = e.noteOn.pitch, value = e.noteOn.velocity;
    } else if (e.type == Event::kNoteOffEvent) {
      status = 0x80, channel = e.noteOff.channel, pitch = e.noteOff.pitch, value = e.noteOff.velocity;
    } else if (e.type == Event::kPolyPressureEvent) {
      status = 0xA0, channel = e.polyPressure.channel, pitch = e.polyPressure.pitch, value = e.polyPressure.pressure;
    } else {
      continue;
    }
    // A channel outside 0 to 15 becomes 0, because its extra bits would otherwise change the
    // status when the two are combined.
    const int hostChannel = channel >= 0 && channel < 16 ? channel : 0;
    // Rounds to the nearest step, halves away from zero: 0.5 * 127 = 63.5 becomes 64. The clamp
    // below catches values outside 0 to 1.
    const long data2 = std::lround(static_cast<double>(value) * 127.0);
    // The position within the host block, so that events of later pieces
    // keep their place.
    const MIDI::CMIDIEvent out(static_cast<std::uint8_t>(status | hostChannel),
                               static_cast<std::uint8_t>(std::clamp<int>(pitch, 0, 127)),
                               static_cast<std::uint8_t>(std::clamp<long>(data2, 0, 127)), 3,
                               static_cast<double>(pieceStart + e.sampleOffset));
    context.midiOut->ReceiveEvent(out);
  }
}

void CVST3AudioProcessor::FillTimeContext(Audio::Plugin::ITransportInfo* transport) {
  // Every field is written, as a fresh record would have it (the plug-in may
  // have changed any of them through its pointer): one by one, since a
  // whole-record clear compiles to a string store that costs more than the
  // stores together. The padding stays as the member's initialiser left it.
  mTime.state = ProcessContext::kSystemTimeValid;
  mTime.sampleRate = mSampleRate;
  mTime.projectTimeSamples = 0;
  mTime.systemTime = mBlockClock.now();
  mTime.continousTimeSamples = 0;
  mTime.projectTimeMusic = 0.0;
  mTime.barPositionMusic = 0.0;
  mTime.cycleStartMusic = 0.0;
  mTime.cycleEndMusic = 0.0;
  mTime.tempo = 0.0;
  mTime.timeSigNumerator = 0;
  mTime.timeSigDenominator = 0;
  mTime.chord = Chord{};
  mTime.smpteOffsetSubframes = 0;
  mTime.frameRate = FrameRate{};
  mTime.samplesToNextClock = 0;
  // Without a transport only the system time is flagged as valid, and the musical fields keep
  // their zeros.
  if (!transport)
    return;
  mTime.projectTimeSamples = transport->GetSamplePosition();
  mTime.tempo = transport->GetTempo();
  mTime.timeSigNumerator = transport->GetTimeSignatureNumerator();
  mTime.timeSigDenominator = transport->GetTimeSignatureDenominator();
  mTime.projectTimeMusic = transport->GetMusicalPosition();
  mTime.barPositionMusic = transport->GetBarStart();
  mTime.state |= ProcessContext::kTempoValid | ProcessContext::kTimeSigValid | ProcessContext::kProjectTimeMusicValid |
                 ProcessContext::kBarPositionValid;
  if (transport->IsPlaying())
    mTime.state |= ProcessContext::kPlaying;
  if (transport->IsRecording())
    mTime.state |= ProcessContext::kRecording;
  if (transport->IsCycleActive()) {
    mTime.cycleStartMusic = transport->GetCycleStart();
    mTime.cycleEndMusic = transport->GetCycleEnd();
    mTime.state |= ProcessContext::kCycleActive | ProcessContext::kCycleValid;
  }
}

// Moves mTime on between the pieces of one block, so that each piece shows its own position. The
// song position moves only while playing or recording; the system time always moves.
void CVST3AudioProcessor::AdvanceTime(int samples) {
  if (samples <= 0)
    return;
  if (mTime.state & (ProcessContext::kPlaying | ProcessContext::kRecording)) {
    mTime.projectTimeSamples += samples;
    if (mSampleRate > 1.0) {
      // 1024 samples at 48000 Hz and tempo 120 give 1024 / 48000 * 2, about 0.043 quarters in 4/4.
      double quarters = samples / mSampleRate * mTime.tempo / 60.0;
      if (mTime.timeSigDenominator != 0)
        quarters *= 4.0 / mTime.timeSigDenominator;
      mTime.projectTimeMusic += quarters;
      // The bar length in quarters: 4 for 4/4, 3 for 6/8.
      const double bar = mTime.timeSigDenominator != 0 ? mTime.timeSigNumerator * 4.0 / mTime.timeSigDenominator
                                                       : static_cast<double>(mTime.timeSigNumerator);
      while (mTime.barPositionMusic + bar <= mTime.projectTimeMusic) {
        const double next = mTime.barPositionMusic + bar;
        // Ends the loop when adding a bar changes nothing, as with a numerator of 0 or a bar too
        // small for the size of the position; the loop would otherwise never finish.
        if (next == mTime.barPositionMusic)
          break;
        mTime.barPositionMusic = next;
      }
    }
  }
  if (mSampleRate > 1.0)
    mTime.systemTime += static_cast<std::int64_t>(samples / mSampleRate * 1e9);
}

void CVST3AudioProcessor::PassDry(const Audio::Plugin::ProcessContext& context) {
  PluginHost::PassInputOn(context);
}

void CVST3AudioProcessor::FeedDelay(CDelayLine& line, const DSP::SConstStreamView& in, int length) {
  if (line.length <= 0 || length <= 0)
    return;
  // Only the block's last line-length samples stay in the ring: the earlier
  // ones are skipped, the rest written in at most two runs (no division per
  // sample). Ring and position end as one write per sample would leave them.
  const int skip = length > line.length ? length - line.length : 0;
  // For a line of 100 at position 90 and a block of 256, skip is 156 and writing starts at (90 +
  // 156) % 100 = 46. The runs are 54 and 46 samples, and the position ends at 46, the same as (90
  // + 256) % 100. The sum is made in 64 bits so it cannot overflow.
  int position = static_cast<int>((static_cast<std::int64_t>(line.position) + skip) % line.length);
  // Strided, silent or short inputs take the sample-by-sample path, which supplies zeros where
  // there is nothing to read.
  const bool plain = in.samples && !in.silent && in.stride == 1 && in.length >= length;
  for (int i = skip; i < length;) {
    const int run = std::min(length - i, line.length - position);
    float* to = line.ring.data() + position;
    if (plain) {
      std::copy(in.samples + i, in.samples + i + run, to);
    } else {
      for (int k = 0; k < run; ++k)
        to[k] = ViewSampleAt(in, i + k);
    }
    i += run;
    position += run;
    if (position == line.length)
      position = 0;
  }
  line.position = position;
}

// Stands in for the plug-in's own bypass when it has none: each output is its input, delayed by
// the latency, so that switching does not shift the signal in time.
void CVST3AudioProcessor::RunBypassed(const Audio::Plugin::ProcessContext& context) {
  if (!context.outputs)
    return;
  const int ins = context.inputs ? context.inputs->GetCount() : 0;
  for (int c = 0; c < context.outputs->GetCount(); ++c) {
    DSP::IAudioStream& out = context.outputs->GetItem(c);
    // Outputs without an input or a delay line are silent.
    if (c >= ins || c >= static_cast<int>(mDelays.size())) {
      out.SetSilent(true);
      continue;
    }
    const DSP::SConstStreamView in = context.inputs->GetItem(c).GetConstView();
    CDelayLine& line = mDelays[static_cast<std::size_t>(c)];
    // Through the channel's scratch (one per delay line, a piece long).
    float* delayed = mScratch[static_cast<std::size_t>(c)].data();
    for (int start = 0; start < context.length; start += mPieceSize) {
      const int count = std::min(mPieceSize, context.length - start);
      for (int i = 0; i < count; ++i) {
        float value = ViewSampleAt(in, start + i);
        if (line.length > 0) {
          float& slot = line.ring[static_cast<std::size_t>(line.position)];
          // The swap takes out the oldest sample and leaves the new one in its place, a delay of
          // exactly line.length. With length 3 and a cleared ring, inputs 1, 2, 3, 4 come out as
          // 0, 0, 0, 1.
          std::swap(value, slot);
          // The position stays below the length: a wrap, not a division.
          if (++line.position == line.length)
            line.position = 0;
        }
        delayed[i] = value;
      }
      WriteRun(out, start, delayed, count);
    }
  }
}

void CVST3AudioProcessor::Process(const Audio::Plugin::ProcessContext& context) {
  // Release stores: the timer only reads these as hints, the lock orders
  // what matters.
  mAudioRan.store(true, std::memory_order_release);
  // Does not wait. IdleTick and ReleasePlugin hold the same lock, so a block that meets one of
  // them passes its input on as well.
  CHold hold(mAudioLock, false);
  if (!hold.Owns()) {
    // Init is setting the plug-in up: the input passes, nothing waits.
    PassDry(context);
    return;
  }
  mAudioActive.store(true, std::memory_order_release);
  if (!mProcessor || !mActive || context.length <= 0)
    return;

  const bool changes = GatherChanges();
  // Only a plug-in without a bypass parameter needs the delay lines. One that has it receives the
  // bypass as an ordinary parameter change and runs on below.
  if (mBypassIndex < 0) {
    SetDelayLength(GetLatency());
    if (mBypassed.load()) {
      RunBypassed(context);
      if (changes) {
        FillTimeContext(context.transport);
        // numSamples stays 0 and the flush buses have null channel pointers: the call carries
        // parameter changes only, so values set during bypass still reach the plug-in.
        ProcessData data{};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.numInputs = mAudioIns;
        data.numOutputs = mAudioOuts;
        data.inputs = mInputs.flush.data();
        data.outputs = mOutputs.flush.data();
        data.inputParameterChanges = mInChanges.get();
        data.inputEvents = mInEvents.get();
        data.processContext = &mTime;
        mProcessor->process(data);
      }
      return;
    }
    // Not bypassed: the input runs through the delay lines too, so that a
    // later bypass starts from the signal of the latency before.
    const int ins = context.inputs ? context.inputs->GetCount() : 0;
    // Happens before the plug-in runs, since its outputs may share memory with the inputs.
    for (int c = 0; c < ins && c < static_cast<int>(mDelays.size()); ++c)
      FeedDelay(mDelays[static_cast<std::size_t>(c)], context.inputs->GetItem(c).GetConstView(), context.length);
  }

  FillTimeContext(context.transport);
  DSP::CStreamsAccess hostIn(context.inputs);
  DSP::CStreamsAccess hostOut(context.outputs);
  const int hostIns = hostIn.GetCount();
  const int hostOuts = hostOut.GetCount();
  // Each host stream is looked at once a block, not once a piece: nothing
  // changes them while the plug-in runs.
  for (int n = 0; n < mInputs.total; ++n)
    mInputs.direct[static_cast<std::size_t>(n)] =
        n < hostIns ? const_cast<float*>(DirectConstSamples(hostIn.GetView(n), context.length)) : nullptr;
  // A null entry means that this output goes through scratch and is copied to the host after each
  // piece.
  for (int n = 0; n < mOutputs.total; ++n)
    mOutputs.direct[static_cast<std::size_t>(n)] = n < hostOuts ? DirectSamples(hostOut, n, context.length) : nullptr;
  int looked = 0;
  // The gathered parameter changes go out with the first piece only. Later pieces clear the list
  // first, so that it holds just their own MIDI controller points.
  bool sendChanges = changes;
  // With a piece size of 1024, a block of 2500 samples runs as 1024, 1024 and 452. The plug-in
  // never gets more samples than Init announced.
  for (int start = 0; start < context.length;) {
    const int length = std::min(mPieceSize, context.length - start);
    // Inputs: the host's own samples where they can be read directly, else
    // a copy (or the single host input, or silence) in the scratch stream.
    for (int n = 0; n < mInputs.total; ++n) {
      if (float* direct = mInputs.direct[static_cast<std::size_t>(n)]) {
        mInputs.pointers[static_cast<std::size_t>(n)] = direct + start;
        continue;
      }
      float* scratch = mScratch[static_cast<std::size_t>(n)].data();
      // An input without its own host stream takes stream 0 if the host has just one, so a mono
      // source feeds all plug-in inputs. Otherwise the source is -1 and the empty view reads as
      // silence.
      const int source = n < hostIns ? n : (hostIns == 1 ? 0 : -1);
      const DSP::SConstStreamView view = source >= 0 ? hostIn.GetView(source) : DSP::SConstStreamView{};
      for (int i = 0; i < length; ++i)
        scratch[i] = ViewSampleAt(view, start + i);
      mInputs.pointers[static_cast<std::size_t>(n)] = scratch;
    }
    for (int n = 0; n < mOutputs.total; ++n) {
      float* direct = mOutputs.direct[static_cast<std::size_t>(n)];
      // Set anew for each piece, because the direct addresses move along with start.
      mOutputs.pointers[static_cast<std::size_t>(n)] =
          direct ? direct + start : mScratch[static_cast<std::size_t>(n)].data();
    }
    if (!sendChanges)
      mInChanges->clear();
    if (context.midiIn)
      ConvertMidi(context, start, length, looked);

    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = length;
    data.numInputs = mAudioIns;
    data.numOutputs = mAudioOuts;
    data.inputs = mInputs.buffers.data();
    data.outputs = mOutputs.buffers.data();
    data.inputParameterChanges = mInChanges->getParameterCount() > 0 ? mInChanges.get() : nullptr;
    data.outputParameterChanges = mOutChanges.get();
    data.inputEvents = mInEvents.get();
    data.outputEvents = mOutEvents.get();
    data.processContext = &mTime;
    mProcessor->process(data);

    // Emptied after each call, or the next piece would receive the same notes again.
    mInEvents->clear();
    if (context.midiOut)
      SendMidiOut(context, start);
    mOutEvents->clear();
    mOutChanges->clear();
    // Outputs the plug-in wrote to scratch go to their host streams.
    for (int n = 0; n < mOutputs.total && n < hostOuts; ++n) {
      // The address shows which way was taken: an output that does not point at its scratch was
      // written straight into the host's stream.
      if (mOutputs.pointers[static_cast<std::size_t>(n)] != mScratch[static_cast<std::size_t>(n)].data())
        continue;
      WriteRun(hostOut.GetItem(n), start, mScratch[static_cast<std::size_t>(n)].data(), length);
    }
    sendChanges = false;
    start += length;
    // The next piece starts later (the next block fills its own context).
    if (start < context.length)
      AdvanceTime(length);
  }
  mInChanges->clear();

  for (int n = mOutputs.total; n < hostOuts; ++n) {
    DSP::IAudioStream& out = context.outputs->GetItem(n);
    // Host outputs beyond the plug-in's own: a mono plug-in is copied to all of them, otherwise
    // they are silent.
    if (mOutputs.total == 1) {
      const DSP::IAudioStream& first = context.outputs->GetItem(0);
      for (int i = 0; i < context.length; ++i)
        WriteAt(out, i, SampleAt(first, i));
    } else {
      out.SetSilent(true);
    }
  }
}

void CVST3AudioProcessor::SetBypass(bool bypass) {
  // Stored before the parameter is set, so that code reacting to the parameter's change event
  // already sees the new state. The old value decides whether listeners are told.
  const bool was = mBypassed.exchange(bypass);
  if (mBypassIndex >= 0 && mController && mBypassIndex < mParams.GetCount()) {
    auto& param = mParams[mBypassIndex];
    param.SetValue(bypass ? param.GetInfo()->GetMax() : param.GetInfo()->GetMin());
  }
  if (was != bypass)
    mBypassChanged.Notify();
}

// Takes the bypass state from the controller; a normalized value of exactly 0.5 still counts as
// off. Listeners hear of it only when the state really changes.
void CVST3AudioProcessor::ReadBypassBack() {
  if (mBypassIndex < 0 || !mController)
    return;
  const bool now = mController->getParamNormalized(static_cast<ParamID>(mParams.GetParamId(mBypassIndex))) > 0.5;
  if (mBypassed.exchange(now) != now)
    mBypassChanged.Notify();
}

// Decides whether audio is still running and, if it is not, hands waiting parameter changes to the
// plug-in, which would otherwise not see them until the next block.
void CVST3AudioProcessor::IdleTick() {
  if (!mTimerEnabled.load())
    return;
  // Reads and clears the flag in one step, so a block that sets it in between is not lost.
  if (mAudioRan.exchange(false)) {
    mIdleTicks = 0;
  } else if (mAudioActive.load()) {
    // Ten ticks in a row without audio (1.5 s) end the audio-active state.
    if (mIdleTicks.fetch_add(1) + 1 >= 10) {
      CHold hold(mAudioLock, false);
      // If the lock is taken the count stays at ten or more, so the next tick tries again. On
      // success the tick carries on below and can deliver changes at once.
      if (hold.Owns()) {
        mAudioActive = false;
        mIdleTicks = 0;
      }
    }
  } else {
    mIdleTicks = 0;
  }
  if (mAudioActive.load())
    return;
  // Taken without waiting, so the timer's thread never stalls behind Init or a running block.
  CHold hold(mAudioLock, false);
  if (!hold.Owns() || !mProcessor || !mActive)
    return;
  // Comes after the checks above because it marks values as sent. A tick that cannot deliver must
  // leave them for the next one.
  if (!GatherChanges())
    return;
  // A local record with only the sample rate and system time, since no transport is at hand. As
  // numSamples stays 0, the plug-in renders nothing.
  ProcessContext time{};
  time.sampleRate = mSampleRate;
  time.systemTime = SystemNanoseconds();
  time.state = ProcessContext::kSystemTimeValid;
  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = kSample32;
  data.numInputs = mAudioIns;
  data.numOutputs = mAudioOuts;
  data.inputs = mInputs.flush.data();
  data.outputs = mOutputs.flush.data();
  data.inputParameterChanges = mInChanges.get();
  data.inputEvents = mInEvents.get();
  data.processContext = &time;
  mProcessor->process(data);
  mInChanges->clear();
}

// Takes a plain value, not a normalized one. An index outside the list is ignored.
void CVST3AudioProcessor::SetParameter(int index, double value) {
  if (index < 0 || index >= mParams.GetCount())
    return;
  mParams[index].SetPlainValue(value);
}

// Stops the timer before waiting for the lock, then stops, deactivates and releases the plug-in. A
// second call finds the flags cleared and the pointers empty, so the destructor can follow an
// explicit release.
void CVST3AudioProcessor::ReleasePlugin() {
  if (mTimerStarted) {
    System::CMessageLoopThread::GetInstance().StopTimer(&mIdleCommand, false);
    mTimerStarted = false;
  }
  CHold hold(mAudioLock, true);
  Stop();
  if (mActive && mComponent) {
    mActive = false;
    mComponent->setActive(0);
  }
  // The parameters let go of the controller before this object drops its own reference. Process
  // and IdleTick test mProcessor under the lock and do nothing from here on.
  mParams.ReleaseController();
  mProcessor.reset();
  mComponent.reset();
  mMidiMapping.reset();
  mController.reset();
}

} // namespace Wicker::Audio::VST3Host
