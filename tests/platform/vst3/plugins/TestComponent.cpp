/*
 * Delays and scales audio while writing the host's calls to the shared log, where a test can check
 * their order and arguments. Fault bits make chosen calls fail, wait or keep quiet. One
 * ComponentState links the parts: setState replaces it, process updates it from parameter changes
 * and getState writes it out. The delay line is likewise shared between setActive, which clears
 * it, and process, which runs it. Connecting sends the controller a setup message built by the
 * host object kept in initialize, so initialize has to come first for that message to go out.
 */
#include "TestComponent.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "CallLog.h"
#include "TestIds.h"
#include "platform/vst3/Utf16.h"
#include "platform/vst3/Vst3Events.h"

namespace lmx::vst3test {

TestComponent::TestComponent(std::string name, bool withBypass) : mName(std::move(name)), mWithBypass(withBypass) {
  log("create");
}

TestComponent::~TestComponent() {
  log("destroy");
}

// With the name "gain", the text "connect" is logged as "gain.connect", which keeps differently
// named components apart in the one log.
void TestComponent::log(const std::string& what) const {
  logCall(mName + "." + what);
}

void* TestComponent::queryExtra(const TUID iid) {
  // IPluginBase is a base of IComponent and not in the class's own interface list, so its id is
  // answered here. The cast matters because the result travels as void*, and the object has
  // several interface bases.
  return IPluginBase::iid.matches(iid) ? static_cast<IComponent*>(this) : nullptr;
}

tresult TestComponent::initialize(FUnknown* context) {
  // Kept beyond this call because connect later asks the host for a message object.
  mHost = Ptr<FUnknown>::share(context);
  auto app = queryInterfaceOf<IHostApplication>(context);
  String128 name = {};
  if (app && app->getName(name) == kResultOk) {
    log("initialize host=" + utf16ToUtf8(name, 128));
  } else {
    log("initialize host=none");
  }
  return faultOn(kFaultComponentInit) ? kResultFalse : kResultOk;
}

tresult TestComponent::terminate() {
  log("terminate");
  // Lets go of the peer even if the host did not call disconnect first.
  mPeer.reset();
  mHost.reset();
  return kResultOk;
}

tresult TestComponent::getControllerClassId(TUID classId) {
  log("getControllerClassId");
  if (faultOn(kFaultControllerClassId)) {
    return kResultFalse;
  }
  std::memcpy(classId, kControllerClass.bytes, 16);
  return kResultOk;
}

tresult TestComponent::setIoMode(IoMode mode) {
  log("setIoMode " + std::to_string(mode));
  return kResultOk;
}

int32_t TestComponent::getBusCount(MediaType type, BusDirection dir) {
  log("getBusCount " + std::to_string(type) + " " + std::to_string(dir));
  if (type == kAudio) {
    return 1;
  }
  // Whatever is not audio is counted as events here: one input bus, no output bus.
  return dir == kInput ? 1 : 0;
}

tresult TestComponent::getBusInfo(MediaType type, BusDirection dir, int32_t index, BusInfo& bus) {
  log("getBusInfo " + std::to_string(type) + " " + std::to_string(dir) + " " + std::to_string(index));
  if (index != 0 || (type == kEvent && dir == kOutput) || (type != kAudio && type != kEvent)) {
    return kInvalidArgument;
  }
  bus = {};
  bus.mediaType = type;
  bus.direction = dir;
  bus.busType = kMain;
  bus.flags = BusInfo::kDefaultActive;
  if (type == kAudio) {
    // The channel count follows the arrangement last accepted, while the name is fixed: after a
    // mono input is set, "Stereo In" reports 1 channel.
    bus.channelCount = speakerCount(dir == kInput ? mInArrangement : mOutArrangement);
    toString128(dir == kInput ? "Stereo In" : "Stereo Out", bus.name);
  } else {
    bus.channelCount = 16;
    toString128("MIDI In", bus.name);
  }
  return kResultOk;
}

tresult TestComponent::getRoutingInfo(RoutingInfo&, RoutingInfo&) {
  return kNotImplemented;
}

tresult TestComponent::activateBus(MediaType type, BusDirection dir, int32_t index, TBool state) {
  log("activateBus " + std::to_string(type) + " " + std::to_string(dir) + " " + std::to_string(index) + " " +
      std::to_string(state));
  return index == 0 ? kResultOk : kInvalidArgument;
}

tresult TestComponent::setActive(TBool state) {
  log("setActive " + std::to_string(state));
  // Cleared on activation and deactivation alike, so samples from an earlier run do not sound in
  // the next one.
  std::memset(mDelay, 0, sizeof mDelay);
  mDelayPos = 0;
  return kResultOk;
}

tresult TestComponent::setState(IBStream* state) {
  // Decoded into a local first, so a refused blob leaves the running state unchanged.
  ComponentState s;
  if (!decode(readRest(state), s)) {
    log("setState refused");
    return kResultFalse;
  }
  mState = s;
  log("setState gain=" + std::to_string(s.gain) + " program=" + std::to_string(s.program) +
      " bypass=" + std::to_string(s.bypass));
  return kResultOk;
}

tresult TestComponent::getState(IBStream* state) {
  log("getState");
  return writeAll(state, encode(mState)) ? kResultOk : kResultFalse;
}

tresult TestComponent::setBusArrangements(SpeakerArrangement* inputs, int32_t numIns, SpeakerArrangement* outputs,
                                          int32_t numOuts) {
  log("setBusArrangements " + std::to_string(numIns ? speakerCount(inputs[0]) : -1) + " " +
      std::to_string(numOuts ? speakerCount(outputs[0]) : -1));
  if (numIns != 1 || numOuts != 1 || !inputs || !outputs) {
    return kResultFalse;
  }
  const int32_t in = speakerCount(inputs[0]);
  const int32_t out = speakerCount(outputs[0]);
  // The upper bound equals the number of rows in mDelay. Both directions are checked before either
  // is stored, so a refusal keeps the old pair.
  if (in < 1 || in > 8 || out < 1 || out > 8) {
    return kResultFalse;
  }
  mInArrangement = inputs[0];
  mOutArrangement = outputs[0];
  return kResultTrue;
}

tresult TestComponent::getBusArrangement(BusDirection dir, int32_t index, SpeakerArrangement& arr) {
  log("getBusArrangement " + std::to_string(dir) + " " + std::to_string(index));
  if (index != 0) {
    return kInvalidArgument;
  }
  arr = dir == kInput ? mInArrangement : mOutArrangement;
  return kResultOk;
}

tresult TestComponent::canProcessSampleSize(int32_t symbolicSampleSize) {
  log("canProcessSampleSize " + std::to_string(symbolicSampleSize));
  return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32_t TestComponent::getLatencySamples() {
  return kLatency;
}

tresult TestComponent::setupProcessing(ProcessSetup& setup) {
  log("setupProcessing mode=" + std::to_string(setup.processMode) +
      " size=" + std::to_string(setup.symbolicSampleSize) + " block=" + std::to_string(setup.maxSamplesPerBlock) +
      " rate=" + std::to_string(static_cast<int>(setup.sampleRate)));
  if (faultOn(kSlowSetup)) {
    // Holds the calling thread for 300 ms, after the log line is already written.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  return setup.symbolicSampleSize == kSample32 ? kResultOk : kResultFalse;
}

tresult TestComponent::setProcessing(TBool state) {
  log("setProcessing " + std::to_string(state));
  return kResultOk;
}

// Works as a ring of kLatency slots per channel: the slot at the current position still holds the
// sample stored kLatency steps earlier, which is returned before the new one replaces it. An
// impulse at position 0 thus comes out at position kLatency. The row has 64 slots, so kLatency
// must not exceed 64. The caller advances mDelayPos.
float TestComponent::delayed(int channel, float in) {
  float& slot = mDelay[channel][(mDelayPos) % kLatency];
  const float out = slot;
  slot = in;
  return out;
}

tresult TestComponent::process(ProcessData& data) {
  // After the summary line, the time context ("<name>.time samples=<n>
  // music=<q> bar=<q> tempo=<t> sig=<n>/<d> state=<flags>") and one line per
  // parameter point and note event: "<name>.point id=<id> offset=<n>
  // value=<v>", "<name>.note on|off pitch=<p> offset=<n> velocity=<v>"
  // (values with four decimals).
  const bool quiet = faultOn(kQuietProcess);
  std::string details;
  auto detail = [&](const char* format, auto... args) {
    if (quiet) {
      return;
    }
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    // Each detail brings its own line break and name prefix, because log() puts the prefix only
    // before the summary line. All of them then go out in a single logCall, so lines from other
    // threads cannot fall between them.
    details += "\n" + mName + "." + line;
  };
  if (const ProcessContext* time = data.processContext) {
    detail("time samples=%lld music=%.4f bar=%.4f tempo=%.1f sig=%d/%d state=%u",
           static_cast<long long>(time->projectTimeSamples), time->projectTimeMusic, time->barPositionMusic,
           time->tempo, time->timeSigNumerator, time->timeSigDenominator, static_cast<unsigned>(time->state));
  }
  int32_t changes = 0;
  if (IParameterChanges* in = data.inputParameterChanges) {
    for (int32_t i = 0; i < in->getParameterCount(); ++i) {
      IParamValueQueue* queue = in->getParameterData(i);
      int32_t offset = 0;
      ParamValue value = 0;
      // The last point of a queue decides the value for the whole block. A queue that is missing,
      // empty or unreadable is skipped and not counted as a change.
      if (!queue || queue->getPointCount() <= 0 ||
          queue->getPoint(queue->getPointCount() - 1, offset, value) != kResultOk) {
        continue;
      }
      ++changes;
      for (int32_t p = 0; p < queue->getPointCount(); ++p) {
        int32_t at = 0;
        ParamValue v = 0;
        if (queue->getPoint(p, at, v) == kResultOk) {
          detail("point id=%u offset=%d value=%.4f", static_cast<unsigned>(queue->getParameterId()), at, v);
        }
      }
      switch (queue->getParameterId()) {
      case kGainParam:
        mState.gain = value;
        break;
      case kProgramParam:
        // Adding 0.5 before the cast rounds to the nearest program. With five programs, 0.7 gives
        // 2.8 + 0.5 = 3.3, so program 3; plain truncation would pick 2.
        mState.program = static_cast<int32_t>(value * (kProgramCount - 1) + 0.5);
        break;
      case kBypassParam:
        // Exactly 0.5 counts as not bypassed.
        mState.bypass = value > 0.5;
        break;
      default:
        break;
      }
    }
  }
  int32_t notes = 0;
  if (IEventList* events = data.inputEvents) {
    for (int32_t i = 0; i < events->getEventCount(); ++i) {
      Event e{};
      if (events->getEvent(i, e) == kResultOk && e.type == Event::kNoteOffEvent) {
        detail("note off pitch=%d offset=%d velocity=%.4f", e.noteOff.pitch, e.sampleOffset,
               static_cast<double>(e.noteOff.velocity));
      }
      if (events->getEvent(i, e) == kResultOk && e.type == Event::kNoteOnEvent) {
        detail("note on pitch=%d offset=%d velocity=%.4f", e.noteOn.pitch, e.sampleOffset,
               static_cast<double>(e.noteOn.velocity));
        // Only note-ons enter the count and are echoed; note-offs are just logged.
        ++notes;
        // Each note comes back on the output list, so hosts can test MIDI out.
        if (data.outputEvents) {
          data.outputEvents->addEvent(e);
        }
      }
    }
  }
  if (!quiet) {
    log("process samples=" + std::to_string(data.numSamples) + " changes=" + std::to_string(changes) +
        " notes=" + std::to_string(notes) + details);
  }
  // Stands after the parameter and event handling, so a call without samples or outputs still
  // applies its changes and is logged.
  if (data.numSamples <= 0 || data.numOutputs < 1 || !data.outputs) {
    return kResultOk;
  }
  const AudioBusBuffers& out = data.outputs[0];
  const AudioBusBuffers* in = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
  // The stored 0 to 1 maps to a factor of 0 to 2, so the default 0.5 leaves the level unchanged.
  // Bypass replaces only the factor; the signal still passes through the delay, so the reported
  // latency holds in both cases.
  const float gain = mState.bypass ? 1.0f : static_cast<float>(2.0 * mState.gain);
  const int32_t channels = out.numChannels < 8 ? out.numChannels : 8;
  const int32_t start = mDelayPos;
  for (int32_t c = 0; c < channels; ++c) {
    float* dst = out.channelBuffers32 ? out.channelBuffers32[c] : nullptr;
    const float* src = nullptr;
    if (in && in->numChannels > 0 && in->channelBuffers32) {
      // Outputs beyond the input's channel count repeat its last channel: a mono input feeds both
      // sides of a stereo output.
      src = in->channelBuffers32[c < in->numChannels ? c : in->numChannels - 1];
    }
    // Every channel replays the same stretch of positions; without this reset, the second channel
    // would start where the first one ended.
    mDelayPos = start;
    for (int32_t i = 0; i < data.numSamples; ++i, ++mDelayPos) {
      // Runs even without a destination buffer, so the delay line keeps its history; a missing
      // source feeds in silence.
      const float value = delayed(c, src ? src[i] : 0.0f) * gain;
      if (dst) {
        dst[i] = value;
      }
    }
  }
  // Wrapped once per block, so the position cannot grow without limit over a long run.
  mDelayPos %= kLatency;
  return kResultOk;
}

uint32_t TestComponent::getTailSamples() {
  return 0;
}

tresult TestComponent::connect(IConnectionPoint* other) {
  if (!other) {
    return kInvalidArgument;
  }
  log("connect");
  mPeer = Ptr<IConnectionPoint>::share(other);
  // Tells the controller which class it serves, through a message the host
  // creates: the controller offers the bypass parameter only when asked to.
  auto app = queryInterfaceOf<IHostApplication>(mHost.get());
  void* obj = nullptr;
  TUID id;
  std::memcpy(id, IMessage::iid.bytes, 16);
  // Without a host application or a message object the setup is skipped, and connect still
  // succeeds.
  if (app && app->createInstance(id, id, &obj) == kResultOk && obj) {
    auto message = Ptr<IMessage>::adopt(static_cast<IMessage*>(obj));
    message->setMessageID("LanternSetup");
    if (IAttributeList* list = message->getAttributes()) {
      // TestController::notify refuses the message unless "bypass", "name" and "blob" can all be
      // read, so the two sides must change together.
      list->setInt("bypass", mWithBypass ? 1 : 0);
      list->setString("name", utf8ToUtf16(mName).c_str());
      const uint8_t blob[4] = {1, 2, 3, 4};
      list->setBinary("blob", blob, 4);
    }
    other->notify(message.get());
  }
  return kResultOk;
}

tresult TestComponent::disconnect(IConnectionPoint* other) {
  log("disconnect");
  if (other != mPeer.get()) {
    return kInvalidArgument;
  }
  mPeer.reset();
  return kResultOk;
}

tresult TestComponent::notify(IMessage* message) {
  log(std::string("notify ") + (message && message->getMessageID() ? message->getMessageID() : "?"));
  return kResultOk;
}

} // namespace lmx::vst3test
