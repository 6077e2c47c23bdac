#pragma once

#include "Wicker/Audio/Plugin/MIDI/CMIDIEvent.h"
#include "Wicker/Containers/IConstVector.h"

namespace Wicker::Audio::MIDI {

using MIDIEvents = Containers::IConstVector<IConstMIDIEvent>;

/// A receiver of MIDI events; true when the events were taken.
class IMIDITarget {
public:
  virtual bool ReceiveEvent(const IConstMIDIEvent& event) = 0;
  virtual bool ReceiveEvents(const MIDIEvents& events) = 0;
  virtual ~IMIDITarget() = default;
};

/// Accepts everything and does nothing (what a bypassed filter sends to).
class CDummyMidiTarget : public virtual IMIDITarget {
public:
  bool ReceiveEvent(const IConstMIDIEvent&) override { return true; }
  bool ReceiveEvents(const MIDIEvents&) override { return true; }
};

/// No events.
class CNoMIDIEvents : public virtual MIDIEvents {
public:
  int GetCount() const override { return 0; }
  const IConstMIDIEvent& GetItem(int) const override { return mNone; }

private:
  CMIDIEvent mNone;
};

} // namespace Wicker::Audio::MIDI
