/*
 * Unpacks and repacks the bit fields of a short channel message in place, testing size and pointer
 * before touching a byte; one table translates types in both directions.
 */
#include "Wicker/Audio/Plugin/MIDI/MIDIAccessors.h"

namespace Wicker::Audio::MIDI {

namespace {
// Indexed by type code, so the order must follow the enum: 0xB0 at index 2 is kControlChange.
const std::uint8_t kNibbles[7] = {0x80, 0x90, 0xB0, 0xC0, 0xE0, 0xA0, 0xD0};

bool HasBytes(const IConstMIDIEvent& event) { return event.GetSize() > 0 && event.GetData() != nullptr; }
} // namespace

int GetType(const IConstMIDIEvent& event) {
  if (!HasBytes(event))
    return kOtherMessage;
  const std::uint8_t high = event.GetData()[0] & 0xF0;
  for (int code = 0; code < 7; ++code)
    if (kNibbles[code] == high)
      return code;
  // Data bytes in the status position (0x00-0x7F) and system messages.
  return kOtherMessage;
}

int GetChannel(const IConstMIDIEvent& event) { return HasBytes(event) ? (event.GetData()[0] & 0x0F) + 1 : 0; }

int GetData1(const IConstMIDIEvent& event) {
  return HasBytes(event) && event.GetSize() > 1 ? event.GetData()[1] & 0x7F : -1;
}

int GetData2(const IConstMIDIEvent& event) {
  return HasBytes(event) && event.GetSize() > 2 ? event.GetData()[2] & 0x7F : -1;
}

int GetPitchBend(const IConstMIDIEvent& event) {
  if (!HasBytes(event) || event.GetSize() <= 2)
    return 0;
  const std::uint8_t* b = event.GetData();
  // Byte 1 holds the low seven bits, byte 2 the high seven, centred on 64: 0x00, 0x40 gives 0 and
  // 0x7F, 0x7F gives 127 + 63 * 128 = 8191.
  return (b[1] & 0x7F) + ((b[2] & 0x7F) - 64) * 128;
}

void SetType(IMIDIEvent& event, int type) {
  // Type 7 has no table entry, so it is refused too.
  if (!HasBytes(event) || type < 0 || type > 6)
    return;
  std::uint8_t* b = event.GetData();
  b[0] = static_cast<std::uint8_t>(kNibbles[type] | (b[0] & 0x0F));
}

void SetChannel(IMIDIEvent& event, int channel) {
  if (!HasBytes(event) || channel <= 0)
    return;
  std::uint8_t* b = event.GetData();
  // Channels above 16 wrap: 17 stores nibble 0, like channel 1.
  b[0] = static_cast<std::uint8_t>((b[0] & 0xF0) | ((channel - 1) & 0x0F));
}

void SetData1(IMIDIEvent& event, int value) {
  if (HasBytes(event) && event.GetSize() > 1)
    event.GetData()[1] = static_cast<std::uint8_t>(value & 0x7F);
}

void SetData2(IMIDIEvent& event, int value) {
  if (HasBytes(event) && event.GetSize() > 2)
    event.GetData()[2] = static_cast<std::uint8_t>(value & 0x7F);
}

} // namespace Wicker::Audio::MIDI
