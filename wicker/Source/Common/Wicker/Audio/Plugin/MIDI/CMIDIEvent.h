#pragma once

#include <cstdint>
#include <cstring>

namespace Wicker::Audio::MIDI {

/// A short raw MIDI message with its position in the block, read side.
/// The bytes are status, data 1, data 2 and one spare byte; GetSize says how
/// many are valid.
class IConstMIDIEvent {
public:
  virtual int GetSize() const = 0;
  virtual const std::uint8_t* GetData() const = 0;
  /// Position in the block, in samples.
  virtual double GetTime() const = 0;
  virtual ~IConstMIDIEvent() = default;
};

/// Write side. Setters store what they get, without a range test.
class IMIDIEvent : public virtual IConstMIDIEvent {
public:
  using IConstMIDIEvent::GetData;
  virtual void SetSize(int size) = 0;
  virtual std::uint8_t* GetData() = 0;
  virtual void SetTime(double time) = 0;
};

/// The framework's MIDI event: four bytes (all 0), size 3, time 0 by
/// default. Copies never allocate.
class CMIDIEvent : public virtual IMIDIEvent {
public:
  CMIDIEvent() = default;
  /// Size, time and the first four bytes of the source.
  explicit CMIDIEvent(const IConstMIDIEvent& source) { Assign(source); }
  CMIDIEvent(const CMIDIEvent& other) : IConstMIDIEvent(), IMIDIEvent() { Assign(other); }
  CMIDIEvent& operator=(const CMIDIEvent& other) {
    Assign(other);
    return *this;
  }
  CMIDIEvent(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int size = 3, double time = 0.0)
      : mBytes{status, data1, data2, 0}, mSize(size), mTime(time) {}

  int GetSize() const override { return mSize; }
  const std::uint8_t* GetData() const override { return mBytes; }
  double GetTime() const override { return mTime; }
  void SetSize(int size) override { mSize = size; }
  std::uint8_t* GetData() override { return mBytes; }
  void SetTime(double time) override { mTime = time; }

  void Assign(const IConstMIDIEvent& source) {
    mSize = source.GetSize();
    mTime = source.GetTime();
    const std::uint8_t* bytes = source.GetData();
    // One 4-byte block, the spare byte included; a source without bytes
    // gives zeros.
    if (bytes != nullptr)
      std::memcpy(mBytes, bytes, sizeof mBytes);
    else
      std::memset(mBytes, 0, sizeof mBytes);
  }

private:
  std::uint8_t mBytes[4] = {0, 0, 0, 0};
  int mSize = 3;
  double mTime = 0.0;
};

} // namespace Wicker::Audio::MIDI
