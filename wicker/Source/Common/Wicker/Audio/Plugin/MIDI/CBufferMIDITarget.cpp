/*
 * Copies each incoming event into a slot that already exists and advances a count, so events
 * written after a clear overwrite the old slots.
 */
#include "Wicker/Audio/Plugin/MIDI/CBufferMIDITarget.h"

namespace Wicker::Audio::MIDI {

CBufferMIDITarget::CBufferMIDITarget(int capacity)
    : mCapacity(capacity < 0 ? 0 : capacity), mEvents(static_cast<std::size_t>(mCapacity)) {}

bool CBufferMIDITarget::ReceiveEvent(const IConstMIDIEvent& event) {
  if (mCount >= mCapacity) {
    if (!mGrowable)
      return false;
    // Slots and capacity grow together, since the capacity test above is what keeps the index
    // below in range.
    mEvents.emplace_back();
    ++mCapacity;
  }
  mEvents[static_cast<std::size_t>(mCount++)].Assign(event);
  return true;
}

bool CBufferMIDITarget::ReceiveEvents(const MIDIEvents& events) {
  const int n = events.GetCount();
  if (n <= 0)
    return true;
  int newCount;
  bool complete = true;
  if (mGrowable) {
    newCount = mCount + n;
    if (newCount > mCapacity) {
      mEvents.resize(static_cast<std::size_t>(newCount));
      mCapacity = newCount;
    }
  } else {
    // Stay below the capacity without overflowing the sum.
    const int room = mCapacity - mCount;
    // With capacity 8, 6 stored and 5 arriving, room is 2: the first two are kept and the result
    // is false.
    newCount = n > room ? mCapacity : mCount + n;
    complete = n <= room;
  }
  for (int i = 0; mCount + i < newCount; ++i)
    mEvents[static_cast<std::size_t>(mCount + i)].Assign(events.GetItem(i));
  mCount = newCount;
  return complete;
}

} // namespace Wicker::Audio::MIDI
