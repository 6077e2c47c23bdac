#pragma once

// The last MIDI control-change message of a plug-in core, kept so that the
// editor can show it and MIDI learn can pick a controller by moving it.

#include "Wicker/Core/IEventProvider.h"
#include "Wicker/Runtime/TTypeInfo.h"

#include <atomic>
#include <cstdint>

namespace Wicker::Audio::Plugin {

/// A control-change message as readers see it: channel 1 .. 16 (0 before
/// the first message), controller number and value 0 .. 127. The counters
/// grow by one for every set operation (received) and for every set
/// operation that changed a field (changed); they wrap and are compared for
/// difference only. Both are lock-free, so a reader on any thread can tell
/// that something arrived without being notified.
class IConstMIDICCMessage {
public:
  virtual int GetChannel() const = 0;
  virtual int GetNumber() const = 0;
  virtual int GetValue() const = 0;
  /// Raised after a set operation changed a field; null for a message that
  /// raises no events of its own (follow it through a timer proxy).
  virtual Core::IEventProvider* GetChangedEvent() = 0;
  /// Raised after every set operation; null as for GetChangedEvent.
  virtual Core::IEventProvider* GetReceivedEvent() = 0;
  virtual std::uint32_t GetReceivedCount() const = 0;
  virtual std::uint32_t GetChangedCount() const = 0;
  virtual ~IConstMIDICCMessage() = default;
};

/// The writable message.
class IMIDICCMessage : public virtual IConstMIDICCMessage {
public:
  /// Each: stores the value when it differs (a change), then counts the
  /// message as received.
  virtual void SetChannel(int channel) = 0;
  virtual void SetNumber(int number) = 0;
  virtual void SetValue(int value) = 0;
  /// Takes the source's three fields: one change when force is true or any
  /// of them differs, then one reception.
  virtual void SetMessage(const IConstMIDICCMessage& source, bool force) = 0;
};

/// The core's message, written on the host's audio thread: every operation
/// is a few atomic loads and stores (no lock, no allocation), and it raises
/// no events itself (its event getters answer null), because listeners
/// would run, and be registered against, on the audio thread. Readers on
/// other threads may see a new channel with an old value for a moment;
/// CConstMIDICCMessageTimerProxy turns the counters into events on a timer.
class CMIDICCMessage : public virtual IMIDICCMessage {
public:
  CMIDICCMessage() = default;
  CMIDICCMessage(const CMIDICCMessage&) = delete;
  CMIDICCMessage& operator=(const CMIDICCMessage&) = delete;

  int GetChannel() const override { return mChannel.load(std::memory_order_relaxed); }
  int GetNumber() const override { return mNumber.load(std::memory_order_relaxed); }
  int GetValue() const override { return mValue.load(std::memory_order_relaxed); }
  Core::IEventProvider* GetChangedEvent() override { return nullptr; }
  Core::IEventProvider* GetReceivedEvent() override { return nullptr; }
  std::uint32_t GetReceivedCount() const override { return mReceived.load(std::memory_order_acquire); }
  std::uint32_t GetChangedCount() const override { return mChangedCount.load(std::memory_order_acquire); }

  void SetChannel(int channel) override { SetField(mChannel, channel); }
  void SetNumber(int number) override { SetField(mNumber, number); }
  void SetValue(int value) override { SetField(mValue, value); }
  void SetMessage(const IConstMIDICCMessage& source, bool force) override {
    SetMessage(source.GetChannel(), source.GetNumber(), source.GetValue(), force);
  }
  /// The three fields of one received message at once.
  void SetMessage(int channel, int number, int value, bool force = false);

private:
  void SetField(std::atomic<std::int32_t>& field, int value);
  void CountReceived() { mReceived.fetch_add(1, std::memory_order_release); }
  void CountChanged() { mChangedCount.fetch_add(1, std::memory_order_release); }

  std::atomic<std::int32_t> mChannel{0};
  std::atomic<std::int32_t> mNumber{0};
  std::atomic<std::int32_t> mValue{0};
  std::atomic<std::uint32_t> mChangedCount{0};
  std::atomic<std::uint32_t> mReceived{0};
};

} // namespace Wicker::Audio::Plugin

WICKER_DECLARE_TYPE_INFO(Wicker::Audio::Plugin::IConstMIDICCMessage, "IConstMIDICCMessage",
                         "{A4F618E1-D074-4F29-8281-80EEB3C3FC3E}")
