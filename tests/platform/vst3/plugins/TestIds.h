// What the VST3 test module offers, shared by the module and the tests
// that drive it: class ids, parameter ids, sizes, exported log calls.
#pragma once

#include "platform/vst3/Vst3Types.h"

namespace lmx::vst3test {

using platform::vst3::Uid;

/// Factory order: gain processor, controller, synth processor.
constexpr Uid kGainClass = Uid::fromWords(0x4C4D5833, 0x4741494E, 0x10000001, 0x0000A001);
constexpr Uid kControllerClass = Uid::fromWords(0x4C4D5833, 0x4354524C, 0x10000001, 0x0000A002);
constexpr Uid kSynthClass = Uid::fromWords(0x4C4D5833, 0x53594E54, 0x10000001, 0x0000A003);

constexpr const char* kGainName = "Lantern Gain";
constexpr const char* kControllerName = "Lantern Controller";
constexpr const char* kSynthName = "Lantern Synth";
constexpr const char* kGainSubCategories = "Fx|Dynamics";
constexpr const char* kSynthSubCategories = "Instrument|Synth";
constexpr const char* kVendor = "Lanternmix Tests";
/// The synth's class record names no vendor: hosts take the factory's.
constexpr const char* kSynthVendor = "";
constexpr const char* kVersion = "1.2.3";

/// Parameters, in the controller's order. The bypass parameter exists only
/// for the gain class (the component tells its controller on connect).
constexpr uint32_t kGainParam = 100;    ///< plain gain = 2 x normalised, default 0.5
constexpr uint32_t kProgramParam = 200; ///< program change, 4 steps (5 programs)
constexpr uint32_t kBypassParam = 300;  ///< bypass, 1 step
constexpr uint32_t kSpareParam = 400;   ///< only in the two layouts below
constexpr int32_t kProgramCount = 5;
constexpr int32_t kProgramListId = 1;
/// Latency the component reports; its output is its input delayed by it.
constexpr int32_t kLatency = 32;
/// The MIDI controller mapped to the gain parameter (and channel pressure
/// and pitch bend).
constexpr int16_t kGainController = 7;

/// The view: its first size and the size it asks for once attached.
constexpr int32_t kViewWidth = 400;
constexpr int32_t kViewHeight = 300;
constexpr int32_t kGrownWidth = 480;
constexpr int32_t kGrownHeight = 320;
/// The view's pattern: four vertical bars of equal width, left to right.
constexpr uint32_t kBarColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

/// Exports besides the VST3 entry points: the log of every call the
/// module's objects received, one per line, and its reset.
using LogProc = const char* (*)();
using LogClearProc = void (*)();
constexpr const char* kLogExport = "lmxVst3TestLog";
constexpr const char* kLogClearExport = "lmxVst3TestLogClear";

/// Faults a test switches on (bits; none while the library is loaded
/// afresh), through the export kSetFaultsExport. Each makes one call fail.
enum Fault : uint32_t {
  kFaultControllerClassId = 1 << 0, ///< getControllerClassId: kResultFalse
  kFaultComponentInit = 1 << 1,     ///< the component's initialize: kResultFalse
  kFaultControllerInit = 1 << 2,    ///< the controller's initialize: kResultFalse
  kFaultViewPlatform = 1 << 3,      ///< the view supports no platform type
  kFaultNoParamStrings = 1 << 4,    ///< getParamStringByValue: kResultFalse
  /// Not a failure: process and getMidiControllerAssignment log nothing,
  /// so that a host's processing can be counted for allocations (the log
  /// allocates) and timed.
  kQuietProcess = 1 << 5,
  /// Not a failure: setupProcessing takes 300 ms after logging, so that a
  /// host's set-up is seen under way.
  kSlowSetup = 1 << 6,
  /// Not a failure: the next controller's parameters are program, gain, a
  /// spare and bypass, in this order (the bypass for either class).
  kProgramFirstLayout = 1 << 7,
  /// Not a failure: likewise bypass, gain, spare, program.
  kBypassFirstLayout = 1 << 8,
};
using SetFaultsProc = void (*)(uint32_t);
constexpr const char* kSetFaultsExport = "lmxVst3TestSetFaults";

} // namespace lmx::vst3test
