// Events and parameter changes: what a processing call carries besides
// audio.
#pragma once

#include "platform/vst3/Vst3Types.h"
#include "platform/vst3/Vst3Base.h"

namespace platform::vst3 {

struct NoteOnEvent {
  int16_t channel;
  int16_t pitch;
  float tuning;
  float velocity;
  int32_t length;
  int32_t noteId;
};

// The fields are not in NoteOnEvent's order: velocity is at byte 4 here but at byte 8 there, and
// tuning comes last. Reading one through the other's union member mixes up the values.
struct NoteOffEvent {
  int16_t channel;
  int16_t pitch;
  float velocity;
  int32_t noteId;
  float tuning;
};

struct DataEvent {
  enum DataTypes : uint32_t { kMidiSysEx = 0 };
  uint32_t size;
  uint32_t type;
  // Only the pointer is part of the event. Copying an Event, as EventList does, leaves the bytes
  // where they are, so they must outlive each copy that is read. The text pointers below behave
  // the same way.
  const uint8_t* bytes;
};

struct PolyPressureEvent {
  int16_t channel;
  int16_t pitch;
  float pressure;
  int32_t noteId;
};

struct NoteExpressionValueEvent {
  uint32_t typeId;
  int32_t noteId;
  double value;
};

struct NoteExpressionTextEvent {
  uint32_t typeId;
  int32_t noteId;
  uint32_t textLen;
  const TChar* text;
};

struct ChordEvent {
  int16_t root;
  int16_t bassNote;
  int16_t mask;
  uint16_t textLen;
  const TChar* text;
};

struct ScaleEvent {
  int16_t root;
  int16_t mask;
  uint16_t textLen;
  const TChar* text;
};

struct LegacyMIDICCOutEvent {
  uint8_t controlNumber;
  int8_t channel;
  int8_t value;
  int8_t value2;
};

// A tagged record: type names the one union member that may be read. The union holds pointers and
// doubles and so aligns to 8, starting at byte 24 after 20 bytes of header; its largest member,
// the text event, brings the whole to 48 bytes.
struct Event {
  enum EventFlags : uint16_t { kIsLive = 1 << 0, kUserReserved1 = 1 << 14, kUserReserved2 = 1 << 15 };
  enum EventTypes : uint16_t {
    kNoteOnEvent = 0,
    kNoteOffEvent = 1,
    kDataEvent = 2,
    kPolyPressureEvent = 3,
    kNoteExpressionValueEvent = 4,
    kNoteExpressionTextEvent = 5,
    kChordEvent = 6,
    kScaleEvent = 7,
    // The highest value a uint16_t holds, far away from the consecutive types above.
    kLegacyMIDICCOutEvent = 65535
  };
  int32_t busIndex;
  int32_t sampleOffset;
  TQuarterNotes ppqPosition;
  uint16_t flags;
  uint16_t type;
  union {
    NoteOnEvent noteOn;
    NoteOffEvent noteOff;
    DataEvent data;
    PolyPressureEvent polyPressure;
    NoteExpressionValueEvent noteExpressionValue;
    NoteExpressionTextEvent noteExpressionText;
    ChordEvent chord;
    ScaleEvent scale;
    LegacyMIDICCOutEvent midiCCOut;
  };
};

struct IEventList : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
  virtual int32_t getEventCount() = 0;
  virtual tresult getEvent(int32_t index, Event& e) = 0;
  virtual tresult addEvent(Event& e) = 0;
};

// The points of one parameter within one block, each a sample offset with a normalized value.
struct IParamValueQueue : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
  virtual ParamID getParameterId() = 0;
  virtual int32_t getPointCount() = 0;
  virtual tresult getPoint(int32_t index, int32_t& sampleOffset, ParamValue& value) = 0;
  // index is an output: the position the point ended up at, which need not be the end.
  virtual tresult addPoint(int32_t sampleOffset, ParamValue value, int32_t& index) = 0;
};

struct IParameterChanges : FUnknown {
  static constexpr Uid iid = Uid::fromWords(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
  virtual int32_t getParameterCount() = 0;
  virtual IParamValueQueue* getParameterData(int32_t index) = 0;
  // The returned queue is where the caller then adds points; index receives its position.
  virtual IParamValueQueue* addParameterData(const ParamID& id, int32_t& index) = 0;
};

} // namespace platform::vst3
