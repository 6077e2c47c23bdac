/*
 * Answers the host's questions about parameters, units, programs and MIDI mapping from a small
 * parameter table, and logs the calls. The constructor fills the table, setComponentState loads
 * values from the processor's blob, and setParamNormalized changes single ones. Connecting can
 * extend it: the processor's setup message may add a bypass parameter. The controller's own saved
 * state is separate and holds the knob mode and view size.
 */
#include "TestController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "CallLog.h"
#include "TestIds.h"
#include "TestView.h"
#include "platform/vst3/Utf16.h"

namespace lmx::vst3test {

namespace {
const char* const kProgramNames[kProgramCount] = {"Init", "Warm", "Bright", "Wide", "Dark"};
}

TestController::TestController() {
  // The normal layout has no bypass parameter; notify appends it when the processor asks for one.
  mParams = {
      {kGainParam, "Gain", "x", 0, 0.5, ParameterInfo::kCanAutomate, 0.5},
      {kProgramParam, "Program", "", kProgramCount - 1, 0.0, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList,
       0.0},
  };
  // The bits are read only at construction, so a test must set them before creating the
  // controller. With both set, the program-first order wins. Both layouts already contain bypass,
  // so notify adds no second one.
  if (faultOn(kProgramFirstLayout) || faultOn(kBypassFirstLayout)) {
    const Param bypass{kBypassParam, "Bypass", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, 0.0};
    const Param spare{kSpareParam, "Spare", "", 0, 0.0, ParameterInfo::kCanAutomate, 0.0};
    const Param gain = mParams[0];
    const Param program = mParams[1];
    if (faultOn(kProgramFirstLayout))
      mParams = {program, gain, spare, bypass};
    else
      mParams = {bypass, gain, spare, program};
  }
  log("create");
}

TestController::~TestController() {
  log("destroy");
}

void TestController::log(const std::string& what) const {
  logCall("controller." + what);
}

void* TestController::queryExtra(const TUID iid) {
  return IPluginBase::iid.matches(iid) ? static_cast<IEditController*>(this) : nullptr;
}

// The pointer leads into mParams and can dangle once notify appends an entry, so use it at once
// and do not keep it.
TestController::Param* TestController::find(ParamID id) {
  for (Param& p : mParams) {
    if (p.id == id) {
      return &p;
    }
  }
  return nullptr;
}

tresult TestController::initialize(FUnknown* context) {
  log("initialize");
  mHost = Ptr<FUnknown>::share(context);
  return faultOn(kFaultControllerInit) ? kResultFalse : kResultOk;
}

tresult TestController::terminate() {
  log("terminate");
  mHandler.reset();
  mPeer.reset();
  mHost.reset();
  return kResultOk;
}

tresult TestController::setComponentState(IBStream* state) {
  // This is the processor's blob, not the controller's own; the one that setState reads carries
  // another tag and size.
  ComponentState s;
  if (!decode(readRest(state), s)) {
    log("setComponentState refused");
    return kResultFalse;
  }
  log("setComponentState gain=" + std::to_string(s.gain) + " program=" + std::to_string(s.program));
  // Gain and program are in every layout the constructor builds, so these lookups cannot fail.
  // Bypass may be absent and is therefore checked.
  find(kGainParam)->value = s.gain;
  // Reverses the processor's rounding: with five programs, program 3 becomes 0.75, which process
  // turns back into 3.
  find(kProgramParam)->value = static_cast<double>(s.program) / (kProgramCount - 1);
  if (Param* bypass = find(kBypassParam)) {
    bypass->value = s.bypass ? 1.0 : 0.0;
  }
  return kResultOk;
}

tresult TestController::setState(IBStream* state) {
  ControllerState s;
  if (!decode(readRest(state), s)) {
    log("setState refused");
    return kResultFalse;
  }
  mState = s;
  log("setState knob=" + std::to_string(s.knobMode) + " view=" + std::to_string(s.viewWidth) + "x" +
      std::to_string(s.viewHeight));
  return kResultOk;
}

tresult TestController::getState(IBStream* state) {
  log("getState");
  return writeAll(state, encode(mState)) ? kResultOk : kResultFalse;
}

int32_t TestController::getParameterCount() {
  log("getParameterCount");
  return static_cast<int32_t>(mParams.size());
}

tresult TestController::getParameterInfo(int32_t paramIndex, ParameterInfo& info) {
  log("getParameterInfo");
  // getParameterCount writes its own log line, so a call with a non-negative index logs two
  // entries. A negative index stops at the first test and logs one.
  if (paramIndex < 0 || paramIndex >= getParameterCount()) {
    return kInvalidArgument;
  }
  const Param& p = mParams[static_cast<std::size_t>(paramIndex)];
  info = {};
  info.id = p.id;
  toString128(p.title, info.title);
  toString128(p.title, info.shortTitle);
  toString128(p.units, info.units);
  info.stepCount = p.stepCount;
  info.defaultNormalizedValue = p.defaultValue;
  info.unitId = kRootUnitId;
  info.flags = p.flags;
  return kResultOk;
}

tresult TestController::getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) {
  log("getParamStringByValue");
  if (faultOn(kFaultNoParamStrings)) {
    return kResultFalse;
  }
  char text[64];
  switch (id) {
  case kGainParam:
    // The conversion logs as well, so formatting a gain leaves two log lines. A value of 0.5 reads
    // "1.00".
    std::snprintf(text, sizeof text, "%.2f", normalizedParamToPlain(id, valueNormalized));
    break;
  case kProgramParam:
    std::snprintf(text, sizeof text, "%s",
                  kProgramNames[static_cast<int>(std::lround(std::clamp(valueNormalized, 0.0, 1.0) * 4))]);
    break;
  case kBypassParam:
    std::snprintf(text, sizeof text, "%s", valueNormalized > 0.5 ? "On" : "Off");
    break;
  default:
    return kInvalidArgument;
  }
  toString128(text, string);
  return kResultOk;
}

tresult TestController::getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) {
  log("getParamValueByString");
  const std::string text = utf16ToUtf8(string, 128);
  if (id == kGainParam) {
    char* end = nullptr;
    const double plain = std::strtod(text.c_str(), &end);
    // An unmoved end pointer means that no number was found. Text after a number is ignored:
    // "1.5x" counts as 1.5 and gives 0.75.
    if (end == text.c_str()) {
      return kResultFalse;
    }
    // Numbers outside the range are clamped, not refused: "5" becomes 1.0.
    valueNormalized = plainParamToNormalized(id, plain);
    return kResultOk;
  }
  if (id == kProgramParam) {
    for (int i = 0; i < kProgramCount; ++i) {
      // The match is exact, including case: "Warm" gives 0.25, while "warm" ends in kResultFalse.
      if (text == kProgramNames[i]) {
        valueNormalized = static_cast<double>(i) / (kProgramCount - 1);
        return kResultOk;
      }
    }
  }
  if (id == kBypassParam && (text == "On" || text == "Off")) {
    valueNormalized = text == "On" ? 1.0 : 0.0;
    return kResultOk;
  }
  return kResultFalse;
}

ParamValue TestController::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
  log("normalizedParamToPlain");
  if (id == kGainParam) {
    return valueNormalized * 2.0;
  }
  if (id == kProgramParam) {
    // Not rounded to a whole program: with five programs, 0.3 gives 1.2.
    return valueNormalized * (kProgramCount - 1);
  }
  return valueNormalized;
}

ParamValue TestController::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  log("plainParamToNormalized");
  if (id == kGainParam) {
    // The way back clamps, unlike normalizedParamToPlain: a plain gain of 3 gives 1.0, not 1.5.
    return std::clamp(plainValue / 2.0, 0.0, 1.0);
  }
  if (id == kProgramParam) {
    return std::clamp(plainValue / (kProgramCount - 1), 0.0, 1.0);
  }
  return std::clamp(plainValue, 0.0, 1.0);
}

ParamValue TestController::getParamNormalized(ParamID id) {
  log("getParamNormalized");
  const Param* p = find(id);
  // An unknown id reads as 0.0, which the caller cannot tell from a real zero.
  return p ? p->value : 0.0;
}

tresult TestController::setParamNormalized(ParamID id, ParamValue value) {
  Param* p = find(id);
  if (!p) {
    return kInvalidArgument;
  }
  log("setParamNormalized " + std::to_string(id) + " " + std::to_string(value));
  // Stored before the handler is told, so a host that reads the value back during performEdit gets
  // the new one.
  p->value = value;
  // The gain reports itself back, as controllers that link parameters do:
  // hosts must not count this edit twice.
  if (id == kGainParam && mHandler) {
    mHandler->performEdit(id, value);
  }
  return kResultOk;
}

tresult TestController::setComponentHandler(IComponentHandler* handler) {
  log(std::string("setComponentHandler ") + (handler ? "set" : "none"));
  // A null handler clears the old one, which also ends the gain's reports from setParamNormalized.
  mHandler = Ptr<IComponentHandler>::share(handler);
  return kResultOk;
}

IPlugView* TestController::createView(FIDString name) {
  log(std::string("createView ") + (name ? name : "(null)"));
  // The null test must come first, since building a std::string from a null pointer is undefined.
  if (!name || std::string(name) != kViewTypeEditor) {
    return nullptr;
  }
  return new TestView(this);
}

// Only updates the saved state; the size leaves the controller through the next getState.
void TestController::rememberViewSize(int32_t width, int32_t height) {
  mState.viewWidth = width;
  mState.viewHeight = height;
}

tresult TestController::setKnobMode(KnobMode mode) {
  log("setKnobMode " + std::to_string(mode));
  mState.knobMode = mode;
  return kResultOk;
}

tresult TestController::openHelp(TBool) {
  log("openHelp");
  return kResultFalse;
}
tresult TestController::openAboutBox(TBool) {
  log("openAboutBox");
  return kResultFalse;
}

int32_t TestController::getUnitCount() {
  log("getUnitCount");
  return 1;
}

tresult TestController::getUnitInfo(int32_t unitIndex, UnitInfo& info) {
  log("getUnitInfo");
  if (unitIndex != 0) {
    return kInvalidArgument;
  }
  info = {};
  info.id = kRootUnitId;
  info.parentUnitId = kNoParentUnitId;
  toString128("Root", info.name);
  // Ties the root unit to the single program list, whose names getProgramName hands out under the
  // same id.
  info.programListId = kProgramListId;
  return kResultOk;
}

int32_t TestController::getProgramListCount() {
  log("getProgramListCount");
  return 1;
}

tresult TestController::getProgramListInfo(int32_t listIndex, ProgramListInfo& info) {
  log("getProgramListInfo");
  if (listIndex != 0) {
    return kInvalidArgument;
  }
  info = {};
  info.id = kProgramListId;
  toString128("Factory", info.name);
  // Must agree with the program parameter, whose step count is one less, and with the length of
  // kProgramNames.
  info.programCount = kProgramCount;
  return kResultOk;
}

tresult TestController::getProgramName(ProgramListID listId, int32_t programIndex, String128 name) {
  log("getProgramName");
  if (listId != kProgramListId || programIndex < 0 || programIndex >= kProgramCount) {
    return kInvalidArgument;
  }
  toString128(kProgramNames[programIndex], name);
  return kResultOk;
}

tresult TestController::getProgramInfo(ProgramListID, int32_t, CString, String128) {
  log("getProgramInfo");
  return kResultFalse;
}
tresult TestController::hasProgramPitchNames(ProgramListID, int32_t) {
  log("hasProgramPitchNames");
  return kResultFalse;
}
tresult TestController::getProgramPitchName(ProgramListID, int32_t, int16_t, String128) {
  log("getProgramPitchName");
  return kResultFalse;
}
UnitID TestController::getSelectedUnit() {
  log("getSelectedUnit");
  return kRootUnitId;
}
tresult TestController::selectUnit(UnitID unitId) {
  log("selectUnit");
  return unitId == kRootUnitId ? kResultOk : kInvalidArgument;
}

tresult TestController::getUnitByBus(MediaType, BusDirection, int32_t, int32_t, UnitID& unitId) {
  log("getUnitByBus");
  // There is one unit, so each bus and channel belongs to the root.
  unitId = kRootUnitId;
  return kResultOk;
}

tresult TestController::setUnitProgramData(int32_t, int32_t, IBStream*) {
  log("setUnitProgramData");
  return kNotImplemented;
}

tresult TestController::getMidiControllerAssignment(int32_t busIndex, int16_t channel, CtrlNumber midiControllerNumber,
                                                    ParamID& id) {
  // Asked on the host's audio thread: quiet when processing is.
  if (!faultOn(kQuietProcess)) {
    log("getMidiControllerAssignment " + std::to_string(busIndex) + " " + std::to_string(channel) + " " +
        std::to_string(midiControllerNumber));
  }
  // On bus 0 these three controllers all drive the gain, whatever the channel. For anything else
  // id is left untouched.
  if (busIndex != 0 || (midiControllerNumber != kGainController && midiControllerNumber != kAfterTouch &&
                        midiControllerNumber != kPitchBend)) {
    return kResultFalse;
  }
  id = kGainParam;
  return kResultOk;
}

tresult TestController::connect(IConnectionPoint* other) {
  if (!other) {
    return kInvalidArgument;
  }
  log("connect");
  mPeer = Ptr<IConnectionPoint>::share(other);
  return kResultOk;
}

tresult TestController::disconnect(IConnectionPoint* other) {
  log("disconnect");
  if (other != mPeer.get()) {
    return kInvalidArgument;
  }
  mPeer.reset();
  return kResultOk;
}

tresult TestController::notify(IMessage* message) {
  if (!message || !message->getMessageID()) {
    return kInvalidArgument;
  }
  const std::string id = message->getMessageID();
  IAttributeList* list = message->getAttributes();
  int64_t bypass = 0;
  TChar name[32] = {};
  const void* blob = nullptr;
  uint32_t blobSize = 0;
  // All three attributes must be readable; the first that fails ends the test, and the table stays
  // as it was. The name buffer's size is passed in bytes, not characters.
  if (id != "LanternSetup" || !list || list->getInt("bypass", bypass) != kResultOk ||
      list->getString("name", name, sizeof name) != kResultOk || list->getBinary("blob", blob, blobSize) != kResultOk) {
    log("notify " + id + " refused");
    return kResultFalse;
  }
  log("notify " + id + " bypass=" + std::to_string(bypass) + " name=" + utf16ToUtf8(name, 32) +
      " blob=" + std::to_string(blobSize));
  // The search prevents a duplicate when the message arrives twice or the layout already has
  // bypass. In the normal layout the count grows from 2 to 3 here, so a count read before
  // connecting is out of date. A component state loaded earlier had no bypass entry to fill, so
  // the new one starts at 0.
  if (bypass && !find(kBypassParam)) {
    mParams.push_back(
        {kBypassParam, "Bypass", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass, 0.0});
  }
  return kResultOk;
}

} // namespace lmx::vst3test
