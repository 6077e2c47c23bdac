#pragma once
// MIDI learn: while enabled, every control-change message the source
// announces becomes the assignment's controller number and channel, so
// that the assignment follows the controller the user moves next.

#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/PluginGUI/IMIDIControllerService.h"

namespace Wicker::Audio::Plugin {

/// Listens on the source's changed event (a timer proxy's, so it runs on
/// the editor's thread, never the audio thread). Only the number and the
/// channel change; switching MIDI control on is the menu's business. The
/// source, the setting and the guard outlive the learner.
class CMIDILearner : public virtual Core::IEnable {
public:
  CMIDILearner(IConstMIDICCMessage* source, CMIDICCSetting* setting, bool enabled,
               IMIDICCSettingsGuard* guard = nullptr);
  ~CMIDILearner() override;
  CMIDILearner(const CMIDILearner&) = delete;
  CMIDILearner& operator=(const CMIDILearner&) = delete;

  /// Fires the enable-changed event on a real change only.
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnabledChanged; }

  /// The message command (also run directly by tests).
  void OnMessage();

private:
  IConstMIDICCMessage* mSource;
  CMIDICCSetting* mSetting;
  IMIDICCSettingsGuard* mGuard;
  Core::TCommand<CMIDILearner> mMessageCommand{this, &CMIDILearner::OnMessage};
  bool mEnabled;
  Core::CEventProvider mEnabledChanged;
};

} // namespace Wicker::Audio::Plugin
