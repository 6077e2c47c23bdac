/*
 * Forwards the editor's MIDI calls to the plug-in core and hands out references to the core's own
 * data, not copies. The getters take no lock themselves, so a caller brackets its use of the
 * settings with Lock and Unlock. The flag class instead locks within each call.
 */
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
  // Points at the core's own message, so the result is never null.
  return &mCore.GetLastCCMessage();
}

bool CCoreMIDIController::CUseGlobalFlag::GetValue() const {
  mCore.LockCCSettings();
  const bool value = mOutput ? mCore.UsesGlobalOutputCC() : mCore.UsesGlobalInputCC();
  mCore.UnlockCCSettings();
  return value;
}

void CCoreMIDIController::CUseGlobalFlag::SetValue(bool value) {
  mCore.LockCCSettings();
  // The old value is compared under the same lock as the write, so no other holder of the lock can
  // slip in between. Setting true over true notifies nobody.
  const bool changed = (mOutput ? mCore.UsesGlobalOutputCC() : mCore.UsesGlobalInputCC()) != value;
  if (mOutput)
    mCore.SetUsesGlobalOutputCC(value);
  else
    mCore.SetUsesGlobalInputCC(value);
  mCore.UnlockCCSettings();
  // Listeners may read the flag again: notified outside the lock.
  if (changed)
    mChanged.Notify();
}

} // namespace Wicker::Audio::Plugin
