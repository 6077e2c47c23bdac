#include "detail/Engine.h"

#include "detail/ApiCall.h"

#include <platform/os/CpuRelax.h>

#include <chrono>
#include <thread>

namespace platform::bass::detail {
namespace {
thread_local ErrorSlot tError;
// Graph-lock depth of this thread: exclusive, shared, and borrowed (inside a
// pull, from a holder parked waiting for the audio side).
thread_local int tExclusive = 0;
thread_local int tShared = 0;
thread_local int tBorrowed = 0;

using os::cpuRelax;
}  // namespace

int64_t monotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void setError(int code) { tError.set(code); }
int lastError() { return tError.code; }
ErrorSlot& errorSlot() { return tError; }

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

Engine& Engine::instance() {
  // Never destroyed: device threads may still call in while the process exits.
  static Engine* e = new Engine;
  return *e;
}

// --- audio lock ---

bool AudioLock::tryOnce() {
  bool expected = false;
  if (mHeld.load(std::memory_order_relaxed)) return false;
  if (!mHeld.compare_exchange_strong(expected, true, std::memory_order_acquire)) return false;
  mOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
  mDepth = 1;
  // Odd from here: an API caller that swaps a snapshot and then reads an even
  // epoch knows that this pull will load the new one (both seq_cst).
  mEpoch.fetch_add(1, std::memory_order_seq_cst);
  return true;
}

bool AudioLock::heldByThisThread() const {
  return mHeld.load(std::memory_order_acquire) &&
         mOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

bool AudioLock::tryLockFor(int64_t ns) {
  if (heldByThisThread()) {
    ++mDepth;
    return true;
  }
  if (tryOnce()) return true;
  const int64_t start = monotonicNs();
  const int64_t deadline = start + ns;
  mContended.fetch_add(1, std::memory_order_relaxed);
  const auto note = [&](bool got) {
    const uint64_t waited = uint64_t(monotonicNs() - start);
    uint64_t prev = mLongestWaitNs.load(std::memory_order_relaxed);
    while (waited > prev && !mLongestWaitNs.compare_exchange_weak(prev, waited, std::memory_order_relaxed)) {
    }
    return got;
  };
  for (;;) {
    for (int i = 0; i < 64; ++i) {
      cpuRelax();
      if (tryOnce()) return note(true);
    }
    if (monotonicNs() >= deadline) return note(false);
  }
}

void AudioLock::unlock() {
  if (--mDepth > 0) return;
  // Even again: everything this pull read of old snapshots is behind it.
  mEpoch.fetch_add(1, std::memory_order_seq_cst);
  mOwner.store(std::thread::id(), std::memory_order_relaxed);
  mHeld.store(false, std::memory_order_release);
}

// --- graph lock ---

void Engine::lock() {
  if (tExclusive > 0 || tBorrowed > 0) {
    ++(tExclusive > 0 ? tExclusive : tBorrowed);
    return;
  }
  if (PullScope::active()) {
    // A DSP calling in: the holder may be waiting for this very pull.
    for (;;) {
      if (mGraph.try_lock()) {
        tExclusive = 1;
        return;
      }
      if (holderWaitingForAudio()) {
        tBorrowed = 1;
        return;
      }
      std::this_thread::yield();
    }
  }
  mGraph.lock();
  tExclusive = 1;
}

void Engine::unlock() {
  if (tBorrowed > 0) {
    --tBorrowed;
    return;
  }
  if (--tExclusive == 0) mGraph.unlock();
}

void Engine::lockShared() {
  if (tExclusive > 0 || tBorrowed > 0 || tShared > 0) {
    ++tShared;
    return;
  }
  if (PullScope::active()) {
    for (;;) {
      if (mGraph.try_lock_shared()) {
        tShared = 1;
        return;
      }
      if (holderWaitingForAudio()) {
        ++tBorrowed;
        return;
      }
      std::this_thread::yield();
    }
  }
  mGraph.lock_shared();
  tShared = 1;
}

void Engine::unlockShared() {
  if (tShared == 0) {
    --tBorrowed;
    return;
  }
  if (--tShared == 0 && tExclusive == 0 && tBorrowed == 0) mGraph.unlock_shared();
}

// --- snapshots ---

bool Engine::synchronizePulls() {
  mPublications.fetch_add(1, std::memory_order_relaxed);
  // A pull of this very thread (a DSP calling in) cannot end while we wait.
  if (mAudio.heldByThisThread()) return false;
  const uint64_t e = mAudio.epoch();
  if ((e & 1) == 0) return true;
  // One pull may still hold the old snapshot: wait for it to leave (pulls
  // run one block at most). A DSP of that pull calling in borrows our graph
  // lock meanwhile.
  const int64_t t0 = monotonicNs();
  holderWaitsForAudio(true);
  for (int i = 0; mAudio.epoch() == e; ++i) {
    if (i < 256) cpuRelax();
    else std::this_thread::yield();
  }
  holderWaitsForAudio(false);
  const uint64_t ns = uint64_t(monotonicNs() - t0);
  mGraceWaits.fetch_add(1, std::memory_order_relaxed);
  mGraceTotalNs.fetch_add(ns, std::memory_order_relaxed);
  uint64_t prev = mGraceLongestNs.load(std::memory_order_relaxed);
  while (ns > prev && !mGraceLongestNs.compare_exchange_weak(prev, ns, std::memory_order_relaxed)) {
  }
  return true;
}

void Engine::retire(void* object, void (*destroy)(void*)) {
  if (!object) return;
  if (synchronizePulls()) {
    destroy(object);
    drainRetired();
    return;
  }
  std::lock_guard<std::mutex> g(mRetiredLock);
  mRetired.emplace_back(object, destroy);
  mHaveRetired.store(true, std::memory_order_release);
}

void Engine::drainRetired() {
  if (!mHaveRetired.load(std::memory_order_acquire) || mAudio.heldByThisThread()) return;
  std::vector<std::pair<void*, void (*)(void*)>> batch;
  {
    std::lock_guard<std::mutex> g(mRetiredLock);
    batch.swap(mRetired);
    mHaveRetired.store(false, std::memory_order_relaxed);
  }
  if (batch.empty() || !synchronizePulls()) return;
  for (auto& [p, destroy] : batch) destroy(p);
}

GraceStats Engine::graceStats() const {
  GraceStats s;
  s.publications = mPublications.load(std::memory_order_relaxed);
  s.waits = mGraceWaits.load(std::memory_order_relaxed);
  s.longestNs = mGraceLongestNs.load(std::memory_order_relaxed);
  s.totalNs = mGraceTotalNs.load(std::memory_order_relaxed);
  return s;
}

void Engine::resetGraceStats() {
  mPublications.store(0);
  mGraceWaits.store(0);
  mGraceLongestNs.store(0);
  mGraceTotalNs.store(0);
}

PullGuard::PullGuard(int64_t tryNs) : mLocked(Engine::instance().audio().tryLockFor(tryNs)) {
  if (!mLocked) Engine::instance().noteMissedPull();
}

PullGuard::~PullGuard() {
  if (mLocked) Engine::instance().audio().unlock();
}

}  // namespace platform::bass::detail
