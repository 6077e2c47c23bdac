// The edits (begin, automate, end) the UI thread hands to the host's
// processing thread: a fixed ring, one producer (the UI thread) and one
// consumer at a time (the thread processing the plug-in's block). Neither
// side locks, waits or allocates.
#pragma once

#include "platform/vst2/Vst2Abi.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace platform::vst2 {

class EditRing {
public:
  struct Edit {
    VstInt32 opcode = 0;
    VstInt32 index = 0;
    float opt = 0.0f;
  };
  static constexpr std::uint32_t kCapacity = 1024;

  /// Producer. False when full (the edit is not taken).
  bool push(const Edit& e) {
    const std::uint32_t tail = mTail.load(std::memory_order_relaxed);
    if (tail - mHead.load(std::memory_order_acquire) == kCapacity)
      return false;
    mSlots[tail % kCapacity] = e;
    mTail.store(tail + 1, std::memory_order_release);
    return true;
  }
  /// Consumer. False when empty.
  bool pop(Edit& e) {
    const std::uint32_t head = mHead.load(std::memory_order_relaxed);
    if (head == mTail.load(std::memory_order_acquire))
      return false;
    e = mSlots[head % kCapacity];
    mHead.store(head + 1, std::memory_order_release);
    return true;
  }
  /// Either side; a snapshot.
  std::uint32_t size() const { return mTail.load(std::memory_order_acquire) - mHead.load(std::memory_order_acquire); }

private:
  std::array<Edit, kCapacity> mSlots{};
  std::atomic<std::uint32_t> mHead{0}, mTail{0};
};

} // namespace platform::vst2
