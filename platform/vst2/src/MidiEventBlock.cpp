#include "platform/vst2/MidiEventBlock.h"

#include <cstring>

namespace platform::vst2 {

MidiEventBlock::MidiEventBlock()
    : mRecords(new VstMidiEvent[kCapacity]()),
      // The header plus kCapacity pointers: the declared record only has two.
      mStorage(new unsigned char[offsetof(VstEvents, events) + kCapacity * sizeof(VstEvent*)]()),
      mEvents(reinterpret_cast<VstEvents*>(mStorage.get())) {
  auto* slots = reinterpret_cast<VstEvent**>(mStorage.get() + offsetof(VstEvents, events));
  for (VstInt32 i = 0; i < kCapacity; ++i)
    slots[i] = reinterpret_cast<VstEvent*>(&mRecords[static_cast<std::size_t>(i)]);
}

bool MidiEventBlock::add(VstInt32 deltaFrames, const uint8_t* bytes, int count) {
  if (mEvents->numEvents >= kCapacity) return false;
  VstMidiEvent& record = mRecords[static_cast<std::size_t>(mEvents->numEvents)];
  // Cleared whole: a reused record must not carry the last block's note fields.
  record = VstMidiEvent{};
  record.type = kVstMidiType;
  record.byteSize = sizeof(VstMidiEvent);
  record.deltaFrames = deltaFrames;
  const int n = count < 0 ? 0 : (count > 4 ? 4 : count);
  if (bytes && n > 0) std::memcpy(record.midiData, bytes, static_cast<std::size_t>(n));
  ++mEvents->numEvents;
  return true;
}

void MidiEventBlock::clear() { mEvents->numEvents = 0; }

}  // namespace platform::vst2
