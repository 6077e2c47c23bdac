// The edit-controller half of a VST3 plug-in, its units and programs, MIDI
// mapping, and what host and plug-in hand each other: messages, attribute
// lists, the host application and the component handler.
#pragma once

#include "platform/vst3/Vst3Base.h"

namespace platform::vst3 {

// A forward declaration is enough because createView only hands back a pointer; code that calls
// into the view needs Vst3View.h.
struct IPlugView;

// Crosses the module boundary as raw memory, so the order and width of the fields are part of the
// interface. Each String128 takes 256 bytes: title starts at byte 4, stepCount follows three texts
// at 4 + 768 = 772, and defaultNormalizedValue lands on 776, already aligned to 8 without padding.
struct ParameterInfo {
  enum ParameterFlags : int32_t {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    // The bits are not contiguous: 5 to 14 are skipped here. Flags combine by OR, so an
    // automatable list parameter carries 1 | 8 = 9.
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16
  };
  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // Number of steps, not of values: 0 is continuous, 1 a switch, and 3 gives four values at 0,
  // 1/3, 2/3 and 1 normalized.
  int32_t stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32_t flags;
};

// The int32_t base gives these the same width as the KnobMode alias that setKnobMode takes.
enum KnobModes : int32_t { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

/// Flags of IComponentHandler::restartComponent.
enum RestartFlags : int32_t {
  // Several reasons can travel in one restartComponent call: changed latency and changed titles
  // together are 8 | 16 = 24. The receiver has to test bits, not compare the whole value.
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4,
  kMidiCCAssignmentChanged = 1 << 5,
  kNoteExpressionChanged = 1 << 6,
  kIoTitlesChanged = 1 << 7,
  kPrefetchableSupportChanged = 1 << 8,
  kRoutingInfoChanged = 1 << 9
};

// The plug-in's controller reports user edits to the host through this, after receiving it in
// setComponentHandler. One gesture is beginEdit, any number of performEdit calls, then endEdit
// with the same id, which lets the host record it as a single change.
struct IComponentHandler : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
  virtual tresult beginEdit(ParamID id) = 0;
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(int32_t flags) = 0;
};

// Derives from FUnknown and not from IComponentHandler, so a handler pointer must not be cast to
// it. It has to be asked for with queryInterface under this iid, and the answer may be
// kNoInterface.
struct IComponentHandler2 : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
  virtual tresult setDirty(TBool state) = 0;
  virtual tresult requestOpenEditor(FIDString name) = 0;
  virtual tresult startGroupEdit() = 0;
  virtual tresult finishGroupEdit() = 0;
};

// Slots count on from the bases: three from FUnknown and two from IPluginBase put
// setComponentState at slot 5 and createView at slot 17. Inserting, removing or reordering a
// function makes modules built elsewhere call the wrong one.
struct IEditController : IPluginBase {
  static constexpr Uid iid = Uid::fromWords(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
  // Takes the state written by the processing half (IComponent::getState), so the controller can
  // match its values to it. The setState and getState pair below carries the controller's own data
  // instead.
  virtual tresult setComponentState(IBStream* state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
  virtual int32_t getParameterCount() = 0;
  // paramIndex is a position below getParameterCount, whereas the calls below take the ParamID
  // found in ParameterInfo::id. Both are 32-bit integers, so the compiler accepts one in place of
  // the other.
  virtual tresult getParameterInfo(int32_t paramIndex, ParameterInfo& info) = 0;
  // As a parameter, String128 decays to a plain pointer and its size is not checked. The caller
  // must supply 128 units and the callee must keep within them, terminator included.
  virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
  virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  virtual IPlugView* createView(FIDString name) = 0;
};

struct IEditController2 : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
  virtual tresult setKnobMode(KnobMode mode) = 0;
  virtual tresult openHelp(TBool onlyCheck) = 0;
  virtual tresult openAboutBox(TBool onlyCheck) = 0;
};

/// Controller numbers of IMidiMapping beyond the 128 MIDI controllers.
enum ControllerNumbers : int32_t { kAfterTouch = 128, kPitchBend = 129, kCtrlProgramChange = 130 };

struct IMidiMapping : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
  // The mapped parameter comes back in id, and the result code tells whether there is one, so id
  // is meaningful only after kResultOk.
  virtual tresult getMidiControllerAssignment(int32_t busIndex, int16_t channel, CtrlNumber midiControllerNumber,
                                              ParamID& id) = 0;
};

constexpr UnitID kRootUnitId = 0;
// Ids are signed, which leaves -1 free as "none". The root unit therefore has id 0 and
// parentUnitId -1.
constexpr UnitID kNoParentUnitId = -1;
constexpr ProgramListID kNoProgramListId = -1;

// Units form a tree through parentUnitId. programListId refers to ProgramListInfo::id, not to a
// list's index, and is kNoProgramListId for a unit without programs.
struct UnitInfo {
  UnitID id;
  UnitID parentUnitId;
  String128 name;
  ProgramListID programListId;
};

struct ProgramListInfo {
  ProgramListID id;
  String128 name;
  int32_t programCount;
};

struct IUnitHandler : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);
  virtual tresult notifyUnitSelection(UnitID unitId) = 0;
  virtual tresult notifyProgramListChange(ProgramListID listId, int32_t programIndex) = 0;
};

// Units and lists are enumerated by index, but programs are addressed by list id plus an index
// within that list. An id has to be read from the info record first.
struct IUnitInfo : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
  virtual int32_t getUnitCount() = 0;
  virtual tresult getUnitInfo(int32_t unitIndex, UnitInfo& info) = 0;
  virtual int32_t getProgramListCount() = 0;
  virtual tresult getProgramListInfo(int32_t listIndex, ProgramListInfo& info) = 0;
  virtual tresult getProgramName(ProgramListID listId, int32_t programIndex, String128 name) = 0;
  virtual tresult getProgramInfo(ProgramListID listId, int32_t programIndex, CString attributeId,
                                 String128 attributeValue) = 0;
  virtual tresult hasProgramPitchNames(ProgramListID listId, int32_t programIndex) = 0;
  virtual tresult getProgramPitchName(ProgramListID listId, int32_t programIndex, int16_t midiPitch,
                                      String128 name) = 0;
  virtual UnitID getSelectedUnit() = 0;
  virtual tresult selectUnit(UnitID unitId) = 0;
  virtual tresult getUnitByBus(MediaType type, BusDirection dir, int32_t busIndex, int32_t channel, UnitID& unitId) = 0;
  // One integer carries either kind of id. UnitID and ProgramListID are both int32_t aliases, so
  // nothing in the type shows which one was passed.
  virtual tresult setUnitProgramData(int32_t listOrUnitId, int32_t programIndex, IBStream* data) = 0;
};

struct IAttributeList : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);
  virtual tresult setInt(AttrID id, int64_t value) = 0;
  virtual tresult getInt(AttrID id, int64_t& value) = 0;
  virtual tresult setFloat(AttrID id, double value) = 0;
  virtual tresult getFloat(AttrID id, double& value) = 0;
  virtual tresult setString(AttrID id, const TChar* string) = 0;
  // The size is in bytes, not code units: a String128 buffer is passed as 256, not 128.
  virtual tresult getString(AttrID id, TChar* string, uint32_t sizeInBytes) = 0;
  virtual tresult setBinary(AttrID id, const void* data, uint32_t sizeInBytes) = 0;
  // Unlike getString, this fills no caller buffer: it points data at existing memory and reports
  // its size.
  virtual tresult getBinary(AttrID id, const void*& data, uint32_t& sizeInBytes) = 0;
};

struct IMessage : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);
  virtual FIDString getMessageID() = 0;
  virtual void setMessageID(FIDString id) = 0;
  virtual IAttributeList* getAttributes() = 0;
};

struct IConnectionPoint : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
  virtual tresult connect(IConnectionPoint* other) = 0;
  virtual tresult disconnect(IConnectionPoint* other) = 0;
  virtual tresult notify(IMessage* message) = 0;
};

struct IHostApplication : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
  virtual tresult getName(String128 name) = 0;
  // These TUID parameters are not const, unlike the one of queryInterface, so Uid::tuid() cannot
  // be passed directly; the id must first be copied into a writable TUID.
  virtual tresult createInstance(TUID cid, TUID iid, void** obj) = 0;
};

} // namespace platform::vst3
