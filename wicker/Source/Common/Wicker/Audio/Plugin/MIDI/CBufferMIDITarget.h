#pragma once

#include "Wicker/Audio/Plugin/MIDI/IMIDITarget.h"

#include <vector>

namespace Wicker::Audio::MIDI {

/// Collects the events it is given, in arrival order, up to a fixed
/// capacity, so that they can be handed on later as one list. Storage for
/// the capacity is made at construction: a non-growable buffer never
/// allocates afterwards. One thread at a time fills and empties it.
class CBufferMIDITarget : public virtual IMIDITarget, public virtual MIDIEvents {
public:
  explicit CBufferMIDITarget(int capacity);

  /// False (and the event dropped) when full and not growable.
  bool ReceiveEvent(const IConstMIDIEvent& event) override;
  /// Stores what fits; false when some events were cut.
  bool ReceiveEvents(const MIDIEvents& events) override;

  /// The read view: the buffered events.
  int GetCount() const override { return mCount; }
  const IConstMIDIEvent& GetItem(int index) const override { return mEvents[static_cast<std::size_t>(index)]; }
  CMIDIEvent& GetEvent(int index) { return mEvents[static_cast<std::size_t>(index)]; }

  /// Empties the buffer (the storage stays).
  void Clear() { mCount = 0; }
  int GetCapacity() const { return mCapacity; }
  void SetGrowable(bool growable) { mGrowable = growable; }
  bool IsGrowable() const { return mGrowable; }

private:
  bool mGrowable = false;
  int mCapacity;
  int mCount = 0;
  std::vector<CMIDIEvent> mEvents;
};

} // namespace Wicker::Audio::MIDI
