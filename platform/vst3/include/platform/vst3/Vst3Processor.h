// The processing half of a VST3 plug-in: its component, buses, speaker
// arrangements and the records of one processing call.
#pragma once

#include "platform/vst3/Vst3Base.h"

namespace platform::vst3 {

// ProcessData holds only pointers to these, so declaring them avoids including Vst3Events.h. Code
// that reads the changes or events must include it.
struct IParameterChanges;
struct IEventList;

// The int32_t base of these enums matches the aliases MediaType, BusDirection, BusType and IoMode
// used in the signatures. As all four are the same integer type, swapped arguments compile
// silently.
enum MediaTypes : int32_t { kAudio = 0, kEvent = 1 };
enum BusDirections : int32_t { kInput = 0, kOutput = 1 };
enum BusTypes : int32_t { kMain = 0, kAux = 1 };
enum IoModes : int32_t { kSimple = 0, kAdvanced = 1, kOfflineProcessing = 2 };

// Filled by getBusInfo across the module boundary, so the layout is fixed: the name occupies bytes
// 12 to 267 and busType follows at 268.
struct BusInfo {
  enum BusFlags : uint32_t { kDefaultActive = 1 << 0, kIsControlVoltage = 1 << 1 };
  MediaType mediaType;
  BusDirection direction;
  int32_t channelCount;
  String128 name;
  BusType busType;
  uint32_t flags;
};

struct RoutingInfo {
  MediaType mediaType;
  int32_t busIndex;
  int32_t channel;
};

// Adds its functions after the five slots of FUnknown and IPluginBase; their order is binary
// interface and must stay as it is.
struct IComponent : IPluginBase {
  static constexpr Uid iid = Uid::fromWords(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
  virtual tresult getControllerClassId(TUID classId) = 0;
  virtual tresult setIoMode(IoMode mode) = 0;
  virtual int32_t getBusCount(MediaType type, BusDirection dir) = 0;
  // index runs below getBusCount for the same type and direction, so a bus is identified by all
  // three values together: input 0 and output 0 are different buses.
  virtual tresult getBusInfo(MediaType type, BusDirection dir, int32_t index, BusInfo& bus) = 0;
  virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult activateBus(MediaType type, BusDirection dir, int32_t index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
};

/// Speaker bits of a SpeakerArrangement.
namespace speaker {
// Speaker{1} makes each shift 64 bits wide; a plain int would overflow once a position reached 31.
// The positions are fixed by the interface and have gaps (19 to 24, 25 to 28), so they must not be
// renumbered.
constexpr Speaker kSpeakerL = Speaker{1} << 0;
constexpr Speaker kSpeakerR = Speaker{1} << 1;
constexpr Speaker kSpeakerC = Speaker{1} << 2;
constexpr Speaker kSpeakerLfe = Speaker{1} << 3;
constexpr Speaker kSpeakerLs = Speaker{1} << 4;
constexpr Speaker kSpeakerRs = Speaker{1} << 5;
constexpr Speaker kSpeakerLc = Speaker{1} << 6;
constexpr Speaker kSpeakerRc = Speaker{1} << 7;
constexpr Speaker kSpeakerS = Speaker{1} << 8;
constexpr Speaker kSpeakerSl = Speaker{1} << 9;
constexpr Speaker kSpeakerSr = Speaker{1} << 10;
constexpr Speaker kSpeakerTc = Speaker{1} << 11;
constexpr Speaker kSpeakerTfl = Speaker{1} << 12;
constexpr Speaker kSpeakerTfc = Speaker{1} << 13;
constexpr Speaker kSpeakerTfr = Speaker{1} << 14;
constexpr Speaker kSpeakerTrl = Speaker{1} << 15;
constexpr Speaker kSpeakerTrc = Speaker{1} << 16;
constexpr Speaker kSpeakerTrr = Speaker{1} << 17;
constexpr Speaker kSpeakerLfe2 = Speaker{1} << 18;
constexpr Speaker kSpeakerM = Speaker{1} << 19;
constexpr Speaker kSpeakerTsl = Speaker{1} << 24;
constexpr Speaker kSpeakerTsr = Speaker{1} << 25;
constexpr Speaker kSpeakerBfl = Speaker{1} << 28;
constexpr Speaker kSpeakerBfc = Speaker{1} << 29;
constexpr Speaker kSpeakerBfr = Speaker{1} << 30;

constexpr SpeakerArrangement kEmpty = 0;
// Mono has its own bit, 19, and is not the centre speaker. An arrangement of kSpeakerC alone also
// counts one speaker but does not compare equal to kMono.
constexpr SpeakerArrangement kMono = kSpeakerM;
constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;
} // namespace speaker

/// Number of speakers (set bits) of an arrangement.
constexpr int32_t speakerCount(SpeakerArrangement arrangement) {
  int32_t n = 0;
  // arrangement & (arrangement - 1) clears the lowest set bit, so the loop runs once per speaker
  // rather than once per bit position. kStereo goes 3, 2, 0 and yields 2; kEmpty skips the loop
  // and yields 0.
  for (; arrangement; arrangement &= arrangement - 1) {
    ++n;
  }
  return n;
}

enum ProcessModes : int32_t { kRealtime = 0, kPrefetch = 1, kOffline = 2 };
enum SymbolicSampleSizes : int32_t { kSample32 = 0, kSample64 = 1 };

// Three 32-bit fields end at byte 12 and the double needs alignment 8, so four bytes of padding
// precede sampleRate at 16.
struct ProcessSetup {
  int32_t processMode;
  int32_t symbolicSampleSize;
  // An upper limit for ProcessData::numSamples, not the size of each block; a block may be
  // shorter.
  int32_t maxSamplesPerBlock;
  SampleRate sampleRate;
};

struct AudioBusBuffers {
  int32_t numChannels;
  // One bit per channel, lowest bit first: a stereo bus with both channels silent has the value 3.
  uint64_t silenceFlags;
  // Nothing in this record tells which pointer is active; symbolicSampleSize of the surrounding
  // ProcessData decides. Either one leads to an array of numChannels channel pointers.
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

struct Chord {
  uint8_t keyNote;
  uint8_t rootNote;
  int16_t chordMask;
};

struct FrameRate {
  enum FrameRateFlags : uint32_t { kPullDownRate = 1 << 0, kDropRate = 1 << 1 };
  uint32_t framesPerSecond;
  uint32_t flags;
};

// Many fields mean something only while their bit is set in state, so a reader tests the bit
// before using the field. Transport running with a known tempo, for instance, is 2 | 1024 = 1026.
// sampleRate and projectTimeSamples have no such bit here.
struct ProcessContext {
  enum StatesAndFlags : uint32_t {
    kPlaying = 1 << 1,
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kProjectTimeMusicValid = 1 << 9,
    kTempoValid = 1 << 10,
    kBarPositionValid = 1 << 11,
    kCycleValid = 1 << 12,
    kTimeSigValid = 1 << 13,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15,
    kContTimeValid = 1 << 17,
    kChordValid = 1 << 18
  };
  uint32_t state;
  double sampleRate;
  TSamples projectTimeSamples;
  int64_t systemTime;
  TSamples continousTimeSamples;
  TQuarterNotes projectTimeMusic;
  TQuarterNotes barPositionMusic;
  TQuarterNotes cycleStartMusic;
  TQuarterNotes cycleEndMusic;
  double tempo;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  Chord chord;
  int32_t smpteOffsetSubframes;
  FrameRate frameRate;
  int32_t samplesToNextClock;
};

// The record of one process call. Its five counters end at byte 20, so padding precedes the first
// pointer at 24.
struct ProcessData {
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t numSamples;
  // Counts the buses in inputs, not channels: one stereo input is numInputs 1 with numChannels 2.
  int32_t numInputs;
  int32_t numOutputs;
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  ProcessContext* processContext;
};

// Not related to IComponent by inheritance, so getting from one to the other takes queryInterface,
// not a cast.
struct IAudioProcessor : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);
  virtual tresult setBusArrangements(SpeakerArrangement* inputs, int32_t numIns, SpeakerArrangement* outputs,
                                     int32_t numOuts) = 0;
  virtual tresult getBusArrangement(BusDirection dir, int32_t index, SpeakerArrangement& arr) = 0;
  // The answer is a result code, and kResultTrue is 0. Compare with kResultTrue; used as a bool it
  // would read the wrong way round.
  virtual tresult canProcessSampleSize(int32_t symbolicSampleSize) = 0;
  virtual uint32_t getLatencySamples() = 0;
  virtual tresult setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult setProcessing(TBool state) = 0;
  virtual tresult process(ProcessData& data) = 0;
  virtual uint32_t getTailSamples() = 0;
};

} // namespace platform::vst3
