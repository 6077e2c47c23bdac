#include "detail/Engine.h"

#include <thread>

namespace platform::bass::detail {
namespace {
thread_local int tError = 0;
thread_local int tPullDepth = 0;
}  // namespace

void setError(int code) { tError = code; }
int lastError() { return tError; }

PullScope::PullScope() { ++tPullDepth; }
PullScope::~PullScope() { --tPullDepth; }
bool PullScope::active() { return tPullDepth > 0; }

HandleTable::HandleTable() : mSlots(kSlots) {
  mFree.reserve(kSlots);
  for (uint32_t i = 1; i < kSlots; ++i) mFree.push_back(i);
}

uint32_t HandleTable::add(Object* o) {
  if (mFreeHead == mFree.size()) return 0;
  const uint32_t index = mFree[mFreeHead++];
  if (mFreeHead > mFree.size() / 2 && mFreeHead > 1024) {
    mFree.erase(mFree.begin(), mFree.begin() + static_cast<std::ptrdiff_t>(mFreeHead));
    mFreeHead = 0;
  }
  Slot& s = mSlots[index];
  // Generations run 1 .. 2^18-1 and wrap, skipping 0.
  s.generation = (s.generation + 1) & ((1u << (32 - kSlotBits)) - 1);
  if (s.generation == 0) s.generation = 1;
  const uint32_t h = (s.generation << kSlotBits) | index;
  s.object.store(o, std::memory_order_relaxed);
  s.handle.store(h, std::memory_order_seq_cst);
  o->handle = h;
  return h;
}

Object* HandleTable::get(uint32_t handle) const {
  const uint32_t index = handle & kSlotMask;
  if (index == 0 || index >= kSlots) return nullptr;
  const Slot& s = mSlots[index];
  if (s.handle.load(std::memory_order_relaxed) != handle) return nullptr;
  return s.object.load(std::memory_order_relaxed);
}

void HandleTable::remove(uint32_t handle) {
  const uint32_t index = handle & kSlotMask;
  if (index == 0 || index >= kSlots) return;
  Slot& s = mSlots[index];
  if (s.handle.load() != handle) return;
  // Dekker pair with pin(): pin raises `pins` then reads `handle`; we clear
  // `handle` then read `pins`. Both seq_cst, so one of us sees the other.
  s.handle.store(0, std::memory_order_seq_cst);
  while (s.pins.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
  s.object.store(nullptr, std::memory_order_relaxed);
  mFree.push_back(index);
}

Object* HandleTable::pin(uint32_t handle) {
  const uint32_t index = handle & kSlotMask;
  if (index == 0 || index >= kSlots) return nullptr;
  Slot& s = mSlots[index];
  s.pins.fetch_add(1, std::memory_order_seq_cst);
  if (s.handle.load(std::memory_order_seq_cst) != handle) {
    s.pins.fetch_sub(1, std::memory_order_seq_cst);
    return nullptr;
  }
  return s.object.load(std::memory_order_acquire);
}

void HandleTable::unpin(uint32_t handle) {
  mSlots[handle & kSlotMask].pins.fetch_sub(1, std::memory_order_seq_cst);
}

Engine& Engine::instance() {
  // Never destroyed: device threads may still call in while the process exits.
  static Engine* e = new Engine;
  return *e;
}

bool Engine::tryLockForAudio() {
  // A few microseconds of spinning covers the GUI's short graph edits; a longer
  // hold costs this block (silence) rather than a stall of the device.
  for (int i = 0; i < 256; ++i) {
    if (mLock.try_lock()) return true;
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
  return false;
}

}  // namespace platform::bass::detail
