// The test module's edit controller: gain, program change (a list of 5
// programs in the root unit) and, for the gain class, bypass; a MIDI
// mapping of controller 7 and channel pressure to the gain; a view; its own
// state blob.
#pragma once

#include <string>
#include <vector>

#include "StateBlob.h"
#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3Controller.h"

namespace lmx::vst3test {

using namespace platform::vst3;

// Every interface in the list brings its own FUnknown base, so code that needs an FUnknown pointer
// names one interface first, as TestView and the factory do with IEditController.
class TestController final
    : public Object<IEditController, IEditController2, IUnitInfo, IMidiMapping, IConnectionPoint> {
public:
  TestController();

  tresult initialize(FUnknown* context) override;
  tresult terminate() override;

  // Takes the processor's state so that the parameters can follow it; setState and getState carry
  // the controller's own blob instead.
  tresult setComponentState(IBStream* state) override;
  tresult setState(IBStream* state) override;
  tresult getState(IBStream* state) override;
  int32_t getParameterCount() override;
  tresult getParameterInfo(int32_t paramIndex, ParameterInfo& info) override;
  tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
  tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
  // By the scale given in TestIds.h, plain gain is twice the normalised value, so the default of
  // 0.5 is a plain 1.0.
  ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
  ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  ParamValue getParamNormalized(ParamID id) override;
  tresult setParamNormalized(ParamID id, ParamValue value) override;
  tresult setComponentHandler(IComponentHandler* handler) override;
  IPlugView* createView(FIDString name) override;

  tresult setKnobMode(KnobMode mode) override;
  tresult openHelp(TBool onlyCheck) override;
  tresult openAboutBox(TBool onlyCheck) override;

  int32_t getUnitCount() override;
  tresult getUnitInfo(int32_t unitIndex, UnitInfo& info) override;
  int32_t getProgramListCount() override;
  tresult getProgramListInfo(int32_t listIndex, ProgramListInfo& info) override;
  tresult getProgramName(ProgramListID listId, int32_t programIndex, String128 name) override;
  tresult getProgramInfo(ProgramListID listId, int32_t programIndex, CString attributeId,
                         String128 attributeValue) override;
  tresult hasProgramPitchNames(ProgramListID listId, int32_t programIndex) override;
  tresult getProgramPitchName(ProgramListID listId, int32_t programIndex, int16_t midiPitch, String128 name) override;
  UnitID getSelectedUnit() override;
  tresult selectUnit(UnitID unitId) override;
  tresult getUnitByBus(MediaType type, BusDirection dir, int32_t busIndex, int32_t channel, UnitID& unitId) override;
  tresult setUnitProgramData(int32_t listOrUnitId, int32_t programIndex, IBStream* data) override;

  tresult getMidiControllerAssignment(int32_t busIndex, int16_t channel, CtrlNumber midiControllerNumber,
                                      ParamID& id) override;

  tresult connect(IConnectionPoint* other) override;
  tresult disconnect(IConnectionPoint* other) override;
  tresult notify(IMessage* message) override;

  /// The view reports its size here so the controller state keeps it.
  void rememberViewSize(int32_t width, int32_t height);

protected:
  // Answers for interface ids beyond those in the Object list, the hook TestFactory uses for the
  // base of its own interface.
  void* queryExtra(const TUID iid) override;

private:
  // Private, so the object can't live on the stack or be deleted from outside; it goes when its
  // last reference is released, and a TestView holds one.
  ~TestController() override;
  // One row per parameter. The two strings are plain pointers that the row doesn't own, so they
  // must outlive it, as literals do.
  struct Param {
    ParamID id;
    const char* title;
    const char* units;
    // Steps, not values: the program parameter's 4 steps make 5 programs, 0.25 apart when
    // normalised, so program 2 sits at 0.5.
    int32_t stepCount;
    double defaultValue;
    int32_t flags;
    double value;
  };
  // A pointer into mParams would stay good only until the vector grows or is rebuilt, so don't
  // keep the result across such a change.
  Param* find(ParamID id);
  void log(const std::string& what) const;

  std::vector<Param> mParams;
  Ptr<FUnknown> mHost;
  Ptr<IComponentHandler> mHandler;
  // A counted reference: while it is set, the peer can't be destroyed.
  Ptr<IConnectionPoint> mPeer;
  // Holds the view size among the rest: TestView::onSize passes each new size to rememberViewSize.
  ControllerState mState;
};

} // namespace lmx::vst3test
