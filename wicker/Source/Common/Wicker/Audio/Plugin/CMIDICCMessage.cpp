#include "Wicker/Audio/Plugin/CMIDICCMessage.h"

namespace Wicker::Audio::Plugin {

static_assert(std::atomic<std::int32_t>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free,
              "the audio thread writes the message without locks");

void CMIDICCMessage::SetField(std::atomic<std::int32_t>& field, int value) {
  // One writer (the audio thread): the test and the store need no exchange.
  if (field.load(std::memory_order_relaxed) != value) {
    field.store(value, std::memory_order_relaxed);
    CountChanged();
  }
  CountReceived();
}

void CMIDICCMessage::SetMessage(int channel, int number, int value, bool force) {
  if (force || GetChannel() != channel || GetNumber() != number || GetValue() != value) {
    mChannel.store(channel, std::memory_order_relaxed);
    mNumber.store(number, std::memory_order_relaxed);
    mValue.store(value, std::memory_order_relaxed);
    // The release of the count publishes the three fields with it.
    CountChanged();
  }
  CountReceived();
}

} // namespace Wicker::Audio::Plugin
