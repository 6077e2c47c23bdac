#pragma once
// The plug-in core's MIDI control as its editor's MIDI controller service:
// the core's live assignments, descriptions, last message and settings
// lock.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/PluginGUI/IMIDIControllerService.h"

namespace Wicker::Audio::Plugin {

class CAudioPluginInternals;

/// Holds the core by reference: the core outlives it (the core detaches its
/// editor from every service before it shuts down).
class CCoreMIDIController : public virtual IMIDIControllerService {
public:
  explicit CCoreMIDIController(CAudioPluginInternals& core)
      : mCore(core), mInputsUseGlobal(core, false), mOutputsUseGlobal(core, true) {}

  void Lock() override;
  void Unlock() override;
  std::vector<CInputMIDICCSetting>& GetInputSettings() override;
  std::vector<CMIDICCSetting>& GetOutputSettings() override;
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamInfos() const override;
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() const override;
  const IConstMIDICCMessage* GetLastMessage() const override;
  /// The core's own flags, so that what the editor learns is kept with the
  /// plug-in's state (the editor clears them when a control's assignment
  /// changes).
  Core::TIValue<bool>* GetInputsUseGlobal() override { return &mInputsUseGlobal; }
  Core::TIValue<bool>* GetOutputsUseGlobal() override { return &mOutputsUseGlobal; }

private:
  /// One direction's flag under the core's settings lock; notifies the
  /// editor's changes (a state read changes it silently).
  class CUseGlobalFlag : public virtual Core::TIValue<bool> {
  public:
    CUseGlobalFlag(CAudioPluginInternals& core, bool output) : mCore(core), mOutput(output) {}
    bool GetValue() const override;
    void SetValue(bool value) override;
    Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }

  private:
    CAudioPluginInternals& mCore;
    bool mOutput;
    Core::CEventProvider mChanged;
  };

  CAudioPluginInternals& mCore;
  CUseGlobalFlag mInputsUseGlobal;
  CUseGlobalFlag mOutputsUseGlobal;
};

} // namespace Wicker::Audio::Plugin
