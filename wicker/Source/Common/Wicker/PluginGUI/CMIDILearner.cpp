/*
 * Writes the source's latest controller number and channel into the setting whenever the source
 * announces a change. The listener stays registered for the learner's whole life; disabling only
 * makes OnMessage return early.
 */
#include "Wicker/PluginGUI/CMIDILearner.h"

namespace Wicker::Audio::Plugin {

CMIDILearner::CMIDILearner(IConstMIDICCMessage* source, CMIDICCSetting* setting, bool enabled,
                           IMIDICCSettingsGuard* guard)
    : mSource(source), mSetting(setting), mGuard(guard), mEnabled(enabled) {
  if (Core::IEventProvider* event = mSource != nullptr ? mSource->GetChangedEvent() : nullptr)
    event->AddListener(&mMessageCommand);
}

CMIDILearner::~CMIDILearner() {
  if (Core::IEventProvider* event = mSource != nullptr ? mSource->GetChangedEvent() : nullptr)
    event->RemoveListener(&mMessageCommand);
}

void CMIDILearner::SetEnabled(bool enabled) {
  if (enabled == mEnabled)
    return;
  mEnabled = enabled;
  mEnabledChanged.Notify();
}

void CMIDILearner::OnMessage() {
  if (!mEnabled || mSource == nullptr || mSetting == nullptr)
    return;
  // Before the first message the source reads channel 0: nothing to learn.
  const int channel = mSource->GetChannel();
  const int number = mSource->GetNumber();
  // Channels count from 1 and numbers from 0: channel 16 with number 127 is learned, number 128
  // leaves the assignment alone.
  if (channel < 1 || channel > 16 || number < 0 || number > 127)
    return;
  // One lock spans both writes, so the pair changes together under the guard.
  CMIDICCSettingsLock lock(mGuard);
  mSetting->SetNumber(number);
  mSetting->SetChannel(channel);
}

} // namespace Wicker::Audio::Plugin
