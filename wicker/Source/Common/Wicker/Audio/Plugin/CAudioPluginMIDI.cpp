// MIDI control of the plug-in core: program changes and bank selects pick
// presets later, off the audio thread; controllers move the parameters
// whose input setting listens to them; outputs are sent as controllers.

#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"

#include "Wicker/Audio/Plugin/MIDI/MIDIAccessors.h"

#include <algorithm>
#include <cstring>

namespace Wicker::Audio::Plugin {

using namespace MIDI;

// Two independent jobs run here. Events on the program change channel only record a pending bank
// and program, and then each controller is offered to the input settings. The result is true for a
// controller whenever host parameters exist, even if no setting listens to it; lastMessage is
// filled in that case too.
bool CAudioPluginInternals::ProcessMidiEvent(const IConstMIDIEvent& event, CMIDICCMessage& lastMessage) {
  const int type = GetType(event);
  const int c = mStatic->GetDefaultSettings().GetProgramChangeChannel();
  // A setting of -1 turns program changes off, 0 accepts any channel, and other values must match
  // the event's channel.
  if (c != -1 && (c == 0 || GetChannel(event) == c)) {
    if (type == kControlChange) {
      // Any controller on this channel cancels a program change not yet done.
      mProgramChangePending.store(0);
      // Controller 0 carries the high part of a MIDI bank select and 32 the low part; either one
      // alone is enough to mark a bank as pending.
      const int number = GetData1(event);
      if (number == 0) {
        mBankSelect[0] = GetData2(event);
        mBankSelectPending.store(1);
      } else if (number == 32) {
        mBankSelect[1] = GetData2(event);
        mBankSelectPending.store(1);
      }
    } else if (type == kProgramChange) {
      mPendingProgram.store(GetData1(event));
      int expected = 1;
      // The exchange uses up a bank select once; a program change without a new one keeps the bank
      // stored earlier. With 1 on controller 0 and 5 on controller 32 the bank is 1 * 128 + 5 =
      // 133; with only the 5 it is 5.
      if (mBankSelectPending.compare_exchange_strong(expected, 0)) {
        const int msb = mBankSelect[0], lsb = mBankSelect[1];
        int bank = mPendingBank.load();
        if (msb >= 0 && lsb >= 0)
          bank = msb * 128 + lsb;
        else if (msb >= 0)
          bank = msb;
        else if (lsb >= 0)
          bank = lsb;
        mPendingBank.store(bank);
        // -1 means not received, so a half left from this bank select cannot mix with the next
        // one.
        mBankSelect[0] = mBankSelect[1] = -1;
      }
      // Raised last, so a reader that sees the flag also finds the matching program and bank.
      mProgramChangePending.store(1);
    }
  }
  if (HostParams() == nullptr || type != kControlChange)
    return false;
  const int channel = GetChannel(event), number = GetData1(event), value = GetData2(event);
  lastMessage.SetMessage(channel, number, value);
  if (!mCCSettingsLock.TryLock())
    return true; // the settings are being replaced (a state read)
  const int n = std::min(static_cast<int>(mInputCC.size()), HostParams()->GetCount());
  for (int i = 0; i < n; ++i) {
    const CMIDICCSetting& s = mInputCC[static_cast<std::size_t>(i)];
    if (!s.IsMidiEnabled() || s.GetType() != 0 || (s.GetChannel() != 0 && s.GetChannel() != channel) ||
        s.GetNumber() != number || value < 0)
      continue;
    // The MIDI range may exceed the parameter's (settings are free): the
    // value handed on stays inside the description's range.
    const DataModel::Objects::IConstParamInfo& info = mInputParams.GetItem(i);
    // The limits are ordered first because std::clamp needs low <= high, and a description may run
    // from high to low.
    const double v = std::clamp(CCValueToParamValue(i, value), std::min(info.GetMin(), info.GetMax()),
                                std::max(info.GetMin(), info.GetMax()));
    CPluginParameter& p = HostParams()->At(i);
    p.BeginCaptureFromAudioThread();
    p.SetValueFromAudioThread(v);
    // Each matching controller restarts the hold, so the capture stays open while a knob keeps
    // moving and is ended by AdvanceCaptureCountdowns.
    mCaptureCountdowns[static_cast<std::size_t>(i)] = mCaptureHoldSamples;
    mCaptureCountdownsArmed = true;
  }
  mCCSettingsLock.Unlock();
  return true;
}

// Counts the open captures down by the block length. With 1000 samples left and blocks of 512, the
// first call leaves 488 and the second reaches -24 and ends the capture.
void CAudioPluginInternals::AdvanceCaptureCountdowns(int frames) {
  if (!mCaptureCountdownsArmed)
    return;
  bool running = false;
  for (std::size_t i = 0; i < mCaptureCountdowns.size(); ++i) {
    std::int32_t& left = mCaptureCountdowns[i];
    if (left <= 0)
      continue;
    left -= frames;
    // Entries at or below zero are skipped above, so a capture is ended once per hold.
    if (left < 1 && HostParams() != nullptr && static_cast<int>(i) < HostParams()->GetCount())
      HostParams()->At(static_cast<int>(i)).EndCaptureFromAudioThread();
    running = running || left > 0;
  }
  mCaptureCountdownsArmed = running;
}

double CAudioPluginInternals::CCValueToParamValue(int inputIndex, int ccValue) const {
  return NormalizedToParamValue(mInputParams.GetItem(inputIndex), mInputCC[static_cast<std::size_t>(inputIndex)],
                                ccValue * (1.0 / 127.0));
}

// Rounds to the nearest step: 0.5 gives 63.5 + 0.5, so 64. The cap comes before the 0.5 is added,
// so 1.0 and above give 127.
int CAudioPluginInternals::ParamValueToCCValue(int outputIndex, double value) const {
  const double x = ParamValueToNormalized(GetOutputParamInfos().GetItem(outputIndex),
                                          mOutputCC[static_cast<std::size_t>(outputIndex)], value);
  return static_cast<int>(std::min(x * 127.0, 127.0) + 0.5);
}

bool CAudioPluginInternals::MakeOutputCCMessage(int j, IMIDIEvent& event) {
  if (mFilter == nullptr || j < 0 || j >= static_cast<int>(mOutputCC.size()))
    return false;
  // The remembered values are cleared before the lock is tried, so the request is not lost when
  // the lock is busy.
  if (mResetOutputCC.exchange(false)) // a state was read: send every controller again
    std::fill(mLastOutputCCValues.begin(), mLastOutputCCValues.end(), -1);
  if (!mCCSettingsLock.TryLock())
    return false; // next refresh
  const CMIDICCSetting s(mOutputCC[static_cast<std::size_t>(j)]);
  mCCSettingsLock.Unlock();
  if (!s.IsMidiEnabled())
    return false;
  const int cc = ParamValueToCCValue(j, mFilter->GetOutputParamsValues().GetValue(j));
  // The comparison is made in controller steps, so a parameter change smaller than one step sends
  // nothing.
  if (cc == mLastOutputCCValues[static_cast<std::size_t>(j)])
    return false;
  mLastOutputCCValues[static_cast<std::size_t>(j)] = cc;
  MIDI::SetType(event, kControlChange);
  MIDI::SetChannel(event, s.GetChannel());
  MIDI::SetData1(event, s.GetNumber());
  MIDI::SetData2(event, cc);
  event.SetTime(0.0);
  return true;
}

} // namespace Wicker::Audio::Plugin
