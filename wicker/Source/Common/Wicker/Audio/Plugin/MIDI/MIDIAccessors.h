#pragma once

#include "Wicker/Audio/Plugin/MIDI/CMIDIEvent.h"

namespace Wicker::Audio::MIDI {

/// Message type codes of the framework.
enum MIDIMessageType : int {
  kNoteOff = 0,
  kNoteOn = 1,
  kControlChange = 2,
  kProgramChange = 3,
  kPitchBend = 4,
  kPolyPressure = 5,
  kChannelPressure = 6,
  kOtherMessage = 7
};

/// The fields of a channel message over the event's size and bytes. An
/// event without bytes (size below 1 or no data) reads type 7, channel 0,
/// data -1 and pitch bend 0, and every writer leaves it alone.
int GetType(const IConstMIDIEvent& event);
/// 1 .. 16.
int GetChannel(const IConstMIDIEvent& event);
/// Byte 1 & 0x7F when the size is above 1, else -1.
int GetData1(const IConstMIDIEvent& event);
/// Byte 2 & 0x7F when the size is above 2, else -1.
int GetData2(const IConstMIDIEvent& event);
/// -8192 .. 8191 when the size is above 2, else 0.
int GetPitchBend(const IConstMIDIEvent& event);

/// Codes 0 .. 6 replace the status high nibble and keep the channel.
void SetType(IMIDIEvent& event, int type);
/// channel > 0: low nibble := (channel - 1) & 0x0F; else nothing.
void SetChannel(IMIDIEvent& event, int channel);
void SetData1(IMIDIEvent& event, int value);
void SetData2(IMIDIEvent& event, int value);

} // namespace Wicker::Audio::MIDI
