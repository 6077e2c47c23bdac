// A VstEvents block of MIDI events with all its records preallocated, for
// either direction (host to plug-in with effProcessEvents, plug-in to host
// with audioMasterProcessEvents).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/vst2/Vst2Abi.h"

namespace platform::vst2 {

/// Filling and clearing allocate nothing and never wait, so the audio thread
/// may use it; one thread at a time. The block handed out by events() stays
/// valid for the life of this object.
class MidiEventBlock {
 public:
  static constexpr VstInt32 kCapacity = 2048;

  MidiEventBlock();

  /// Appends one event: the record is cleared, then type kVstMidiType,
  /// byteSize sizeof(VstMidiEvent), deltaFrames and the first min(count, 4)
  /// bytes. False (nothing added) when the block is full.
  bool add(VstInt32 deltaFrames, const uint8_t* bytes, int count);
  /// numEvents = 0; the records stay allocated.
  void clear();
  VstInt32 size() const { return mEvents->numEvents; }
  bool empty() const { return size() == 0; }
  VstEvents* events() { return mEvents; }
  VstMidiEvent& at(VstInt32 i) { return mRecords[static_cast<std::size_t>(i)]; }

 private:
  std::unique_ptr<VstMidiEvent[]> mRecords;
  std::unique_ptr<unsigned char[]> mStorage;
  VstEvents* mEvents;
};

}  // namespace platform::vst2
