#include "Wicker/PluginGUI/CCoreMIDIController.h"

#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"

namespace Wicker::Audio::Plugin {

void CCoreMIDIController::Lock() {
  mCore.LockCCSettings();
}

void CCoreMIDIController::Unlock() {
  mCore.UnlockCCSettings();
}

std::vector<CInputMIDICCSetting>& CCoreMIDIController::GetInputSettings() {
  return mCore.GetInputCCSettings();
}

std::vector<CMIDICCSetting>& CCoreMIDIController::GetOutputSettings() {
  return mCore.GetOutputCCSettings();
}

const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& CCoreMIDIController::GetInputParamInfos() const {
  return mCore.GetInputParamInfos();
}

const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& CCoreMIDIController::GetOutputParamInfos() const {
  return mCore.GetOutputParamInfos();
}

const IConstMIDICCMessage* CCoreMIDIController::GetLastMessage() const {
  return &mCore.GetLastCCMessage();
}

} // namespace Wicker::Audio::Plugin
