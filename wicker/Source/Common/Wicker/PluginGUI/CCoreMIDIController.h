#pragma once
// The plug-in core's MIDI control as its editor's MIDI controller service:
// the core's live assignments, descriptions, last message and settings
// lock.

#include "Wicker/PluginGUI/IMIDIControllerService.h"

namespace Wicker::Audio::Plugin {

class CAudioPluginInternals;

/// Holds the core by reference: the core outlives it (the core detaches its
/// editor from every service before it shuts down).
class CCoreMIDIController : public virtual IMIDIControllerService {
public:
  explicit CCoreMIDIController(CAudioPluginInternals& core) : mCore(core) {}

  void Lock() override;
  void Unlock() override;
  std::vector<CInputMIDICCSetting>& GetInputSettings() override;
  std::vector<CMIDICCSetting>& GetOutputSettings() override;
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamInfos() const override;
  const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() const override;
  const IConstMIDICCMessage* GetLastMessage() const override;

private:
  CAudioPluginInternals& mCore;
};

} // namespace Wicker::Audio::Plugin
