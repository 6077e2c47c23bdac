#pragma once
// The plug-in's MIDI control as its editor sees it: the live assignments of
// the input and output parameters, their descriptions, the last
// control-change message and the lock the audio thread respects.

#include "Wicker/Audio/Plugin/CMIDICCMessage.h"
#include "Wicker/Audio/Plugin/CMIDICCSetting.h"
#include "Wicker/Containers/IConstVector.h"
#include "Wicker/Core/TValueInterfaces.h"
#include "Wicker/DataModel/Objects/IConstParamInfo.h"

#include <vector>

namespace Wicker::Audio::Plugin {

/// Every change of an assignment the audio thread reads goes between Lock
/// and Unlock (the audio thread only tries the lock and skips a block).
class IMIDICCSettingsGuard {
public:
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual ~IMIDICCSettingsGuard() = default;
};

/// Element i of the input settings belongs to input parameter i (the same
/// for outputs); the lists keep their size while the editor is attached.
class IMIDIControllerService : public virtual IMIDICCSettingsGuard {
public:
  virtual std::vector<CInputMIDICCSetting>& GetInputSettings() = 0;
  virtual std::vector<CMIDICCSetting>& GetOutputSettings() = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamInfos() const = 0;
  virtual const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamInfos() const = 0;
  /// Written on the audio thread without events (follow it through a
  /// timer proxy).
  virtual const IConstMIDICCMessage* GetLastMessage() const = 0;
  /// Whether the preset's inputs (outputs) use the global assignments
  /// instead of their own; none for a plug-in without the choice.
  virtual Core::TIValue<bool>* GetInputsUseGlobal() { return nullptr; }
  virtual Core::TIValue<bool>* GetOutputsUseGlobal() { return nullptr; }
};

/// Guard's lock for one scope; no guard, no lock.
class CMIDICCSettingsLock {
public:
  explicit CMIDICCSettingsLock(IMIDICCSettingsGuard* guard) : mGuard(guard) {
    if (mGuard != nullptr)
      mGuard->Lock();
  }
  ~CMIDICCSettingsLock() {
    if (mGuard != nullptr)
      mGuard->Unlock();
  }
  CMIDICCSettingsLock(const CMIDICCSettingsLock&) = delete;
  CMIDICCSettingsLock& operator=(const CMIDICCSettingsLock&) = delete;

private:
  IMIDICCSettingsGuard* mGuard;
};

} // namespace Wicker::Audio::Plugin
