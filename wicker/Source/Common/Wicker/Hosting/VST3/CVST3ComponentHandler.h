#pragma once

#include <atomic>

#include "Wicker/Hosting/VST3/CVST3HostParamAdapter.h"
#include "platform/vst3/Object.h"
#include "platform/vst3/Vst3Controller.h"

namespace Wicker::Audio::VST3Host {

/// The host's IComponentHandler (with IComponentHandler2 and IUnitHandler)
/// given to a hosted controller: the plug-in's edits become the parameter
/// list's capture and value-changed events. beginEdit and endEdit of an
/// automatable parameter start and end its gesture, performEdit records the
/// value (and notifies for automatable ones); every other call does nothing
/// and answers kResultOk, but requestOpenEditor, which is kNotImplemented.
/// Calls arrive on any thread the plug-in uses; events fire there.
/// Reference counted: it lives until its last release (the controller may
/// keep one after the adapter let go).
class CVST3ComponentHandler final
    : public platform::vst3::Object<platform::vst3::IComponentHandler, platform::vst3::IComponentHandler2,
                                    platform::vst3::IUnitHandler> {
public:
  /// One reference for the caller.
  explicit CVST3ComponentHandler(CVST3HostParamsAdapter* params) : mParams(params) {}

  /// From now on the three edit calls do nothing. Before the list goes.
  void DetachParameters() { mParams.store(nullptr, std::memory_order_release); }

  platform::vst3::tresult beginEdit(platform::vst3::ParamID id) override;
  platform::vst3::tresult performEdit(platform::vst3::ParamID id, platform::vst3::ParamValue value) override;
  platform::vst3::tresult endEdit(platform::vst3::ParamID id) override;
  platform::vst3::tresult restartComponent(std::int32_t) override { return platform::vst3::kResultOk; }

  platform::vst3::tresult setDirty(platform::vst3::TBool) override { return platform::vst3::kResultOk; }
  platform::vst3::tresult requestOpenEditor(platform::vst3::FIDString) override {
    return platform::vst3::kNotImplemented;
  }
  platform::vst3::tresult startGroupEdit() override { return platform::vst3::kResultOk; }
  platform::vst3::tresult finishGroupEdit() override { return platform::vst3::kResultOk; }

  platform::vst3::tresult notifyUnitSelection(platform::vst3::UnitID) override { return platform::vst3::kResultOk; }
  platform::vst3::tresult notifyProgramListChange(platform::vst3::ProgramListID, std::int32_t) override {
    return platform::vst3::kResultOk;
  }

private:
  ~CVST3ComponentHandler() override = default;
  std::atomic<CVST3HostParamsAdapter*> mParams;
};

} // namespace Wicker::Audio::VST3Host
