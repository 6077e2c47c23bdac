// The engine: the graph lock, the audio lock, the handle table and the
// per-thread error code.
//
// Locking rule. The user-interface side never holds anything the audio side
// waits for:
//  - The graph lock orders the callers of the API among themselves. Changes
//    (create, free, add, remove, set) take it exclusively, re-entrantly per
//    thread; queries (information, activity, positions, matrices, flags) take
//    it shared, so queries never wait for each other. Device I/O, listings and
//    thread joins may happen under it: the audio side never takes it.
//  - The audio lock orders pulls among themselves (pulls of different devices
//    may share upstream rings, cursors and filter state). Only pulls take it.
//  - What a pull walks that the API side changes (mixer source lists, matrices,
//    envelopes, effect chains and settings, split lists, slave bits, mixer
//    thread pools) is published as immutable snapshots: the API side builds a
//    new one, swaps it in with one atomic store, waits for the pulls that may
//    still see the old one to end (synchronizePulls, a grace period) and only
//    then frees it. State the audio side owns (filter memories, fade and
//    envelope progress, cursors, resampler history) is changed by the audio
//    side only; the API side asks for a reset through a counter it raises.
// A pull that cannot get the audio lock in time (another device's pull runs
// long) records the frames it missed and skips them on its next pull, so every
// source moves on by the same frames and no delay builds up.
// Inside a pull (DSP callbacks) API calls never wait for a caller that is
// itself waiting for the audio side (HolderWaitsForAudio): they borrow its
// graph lock, since that caller is parked; and what they retire is freed by
// the next API call made outside a pull.
// Push queues have their own short spin lock; producers touch neither lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "detail/PullFpuState.h"

namespace platform::bass::detail {

/// Frames a channel processes per step; larger reads are split into steps of
/// at most this size, so scratch buffers are sized once when a channel is made.
inline constexpr uint32_t kBlockFrames = 4096;
/// Channel-count limit of every stream, split and mixer.
inline constexpr uint32_t kMaxChannels = 32;

enum class ObjectKind : uint8_t { Channel, ChainEntry };

/// Something a handle names. Deleted only by HandleTable::remove()'s caller.
struct Object {
  explicit Object(ObjectKind k) : kind(k) {}
  virtual ~Object() = default;
  ObjectKind kind;
  uint32_t handle = 0;
};

/// Fixed table of slots. A handle is (generation << 14) | slot, slot 1..16382,
/// so a handle is never 0 or 0xFFFFFFFF and a freed slot's old handles stop
/// matching as soon as it is removed.
class HandleTable {
public:
  static constexpr uint32_t kSlotBits = 14;
  static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
  static constexpr uint32_t kSlots = kSlotMask;  // slot 0 and kSlotMask unused

  HandleTable();
  /// Graph lock held. Gives `o` a handle (0 when the table is full).
  uint32_t add(Object* o);
  /// Graph lock held. The object of a live handle, else nullptr.
  Object* get(uint32_t handle) const;
  /// Graph lock held. Ends the handle, then waits for lock-free users (pins)
  /// of the slot to leave; the caller deletes the object afterwards.
  void remove(uint32_t handle);
  /// Any thread, no lock: pins the object of a live handle so that it cannot be
  /// deleted until unpin(). Returns nullptr (no pin held) for a dead handle.
  /// Inline: every put of every push stream pins its handle.
  Object* pin(uint32_t handle) {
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
  void unpin(uint32_t handle) { mSlots[handle & kSlotMask].pins.fetch_sub(1, std::memory_order_seq_cst); }

private:
  struct Slot {
    std::atomic<uint32_t> handle{0};
    std::atomic<uint32_t> pins{0};
    std::atomic<Object*> object{nullptr};
    uint32_t generation = 0;
  };
  std::vector<Slot> mSlots;
  std::vector<uint32_t> mFree;  // FIFO order of reuse: slots rest before reuse
  std::size_t mFreeHead = 0;
};

/// RAII pin of a handle (see HandleTable::pin).
class Pin {
public:
  Pin(HandleTable& t, uint32_t h) : mTable(t), mHandle(h), mObject(t.pin(h)) {}
  ~Pin() { release(); }
  /// Ends the pin now (the object may then be deleted at any time).
  void release() {
    if (mObject) mTable.unpin(mHandle);
    mObject = nullptr;
  }
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;
  Object* get() const { return mObject; }

private:
  HandleTable& mTable;
  uint32_t mHandle;
  Object* mObject;
};

/// The audio lock: a spin lock of the pulls that the thread holding it may
/// take again. Its epoch is odd while a pull holds it.
class AudioLock {
public:
  /// Pulls: tries for at most `ns` nanoseconds, never sleeps. True when held.
  bool tryLockFor(int64_t ns);
  void unlock();
  bool heldByThisThread() const;
  /// Raised when a pull takes the lock (to odd) and when it leaves it (to even).
  uint64_t epoch() const { return mEpoch.load(std::memory_order_seq_cst); }
  /// Pulls that found the lock held (by another pull) and the longest time one
  /// of them tried, since the last reset.
  uint64_t contended() const { return mContended.load(std::memory_order_relaxed); }
  uint64_t longestWaitNs() const { return mLongestWaitNs.load(std::memory_order_relaxed); }
  void resetWaitStats() {
    mContended.store(0);
    mLongestWaitNs.store(0);
  }

private:
  bool tryOnce();
  std::atomic<bool> mHeld{false};
  std::atomic<std::thread::id> mOwner{};
  std::atomic<uint64_t> mEpoch{0};
  std::atomic<uint64_t> mContended{0}, mLongestWaitNs{0};
  int mDepth = 0;  // by the owner only
};

/// Grace periods the API side waited for (the old snapshots' readers), for
/// measurement. The audio side never waits for them.
struct GraceStats {
  uint64_t publications = 0;  ///< snapshots swapped in
  uint64_t waits = 0;         ///< grace periods that found a pull running
  uint64_t longestNs = 0;     ///< the longest of those waits
  uint64_t totalNs = 0;
};

class Engine {
public:
  static Engine& instance();

  /// The graph lock, exclusive and re-entrant per thread (API changes,
  /// BASS_ChannelLock). Inside a pull see the file comment.
  void lock();
  void unlock();
  /// The graph lock shared (queries). Re-entrant; a no-op in a thread that
  /// holds it exclusively.
  void lockShared();
  void unlockShared();

  AudioLock& audio() { return mAudio; }
  HandleTable& handles() { return mHandles; }

  /// Pulls that could not get the audio lock in time (their frames were
  /// skipped instead), since the process started.
  uint64_t missedPulls() const { return mMissedPulls.load(std::memory_order_relaxed); }
  void noteMissedPull() { mMissedPulls.fetch_add(1, std::memory_order_relaxed); }
  /// API side, after swapping in a snapshot: returns once every pull that
  /// may have read the old one has ended (at once when none runs). Inside a
  /// pull of this thread it returns false at once: the caller must not free
  /// what it replaced then, but hand it to retire().
  bool synchronizePulls();
  /// API side: frees `object` with `destroy` once no pull can see it (after
  /// synchronizePulls, or later from a call outside any pull). Never called
  /// by the audio side for its own work.
  void retire(void* object, void (*destroy)(void*));
  template <class T>
  void retire(T* object) {
    if (object) retire(static_cast<void*>(object), [](void* p) { delete static_cast<T*>(p); });
  }
  /// Frees what was retired inside pulls, when called outside one.
  void drainRetired();
  GraceStats graceStats() const;
  void resetGraceStats();

  /// Raised while a caller holding the graph lock waits for the audio side
  /// (an edit waiting for the audio lock, a device stop waiting for its thread).
  void holderWaitsForAudio(bool waiting) {
    mHolderWaits.fetch_add(waiting ? 1 : -1, std::memory_order_seq_cst);
  }
  bool holderWaitingForAudio() const { return mHolderWaits.load(std::memory_order_seq_cst) > 0; }

private:
  Engine() = default;
  std::shared_mutex mGraph;
  AudioLock mAudio;
  HandleTable mHandles;
  std::atomic<uint64_t> mMissedPulls{0};
  std::atomic<int> mHolderWaits{0};
  std::atomic<uint64_t> mPublications{0}, mGraceWaits{0}, mGraceLongestNs{0}, mGraceTotalNs{0};
  std::mutex mRetiredLock;
  std::vector<std::pair<void*, void (*)(void*)>> mRetired;  ///< retired inside pulls
  std::atomic<bool> mHaveRetired{false};
};

/// Scoped exclusive graph lock for API changes.
class GraphLock {
public:
  GraphLock() { Engine::instance().lock(); }
  ~GraphLock() { Engine::instance().unlock(); }
  GraphLock(const GraphLock&) = delete;
  GraphLock& operator=(const GraphLock&) = delete;
};

/// Scoped shared graph lock for queries.
class QueryLock {
public:
  QueryLock() { Engine::instance().lockShared(); }
  ~QueryLock() { Engine::instance().unlockShared(); }
  QueryLock(const QueryLock&) = delete;
  QueryLock& operator=(const QueryLock&) = delete;
};

/// Swaps `next` into `live` (a snapshot pointer pulls read) and retires the
/// snapshot it replaces. API side, graph lock held exclusively.
template <class T>
void publish(std::atomic<T*>& live, T* next) {
  T* old = live.exchange(next, std::memory_order_seq_cst);
  Engine::instance().retire(old);
}

/// Marks a wait of a graph-lock holder for the audio side (device stops).
class WaitForAudioScope {
public:
  WaitForAudioScope() { Engine::instance().holderWaitsForAudio(true); }
  ~WaitForAudioScope() { Engine::instance().holderWaitsForAudio(false); }
  WaitForAudioScope(const WaitForAudioScope&) = delete;
  WaitForAudioScope& operator=(const WaitForAudioScope&) = delete;
};

/// A pull's hold of the audio lock. Device threads pass a bound (nanoseconds
/// of trying); API pulls from ordinary threads wait. locked() false: the pull
/// did not run.
class PullGuard {
public:
  explicit PullGuard(int64_t tryNs);
  ~PullGuard();
  bool locked() const { return mLocked; }
  PullGuard(const PullGuard&) = delete;
  PullGuard& operator=(const PullGuard&) = delete;

private:
  bool mLocked;
};

/// Monotonic clock in nanoseconds.
int64_t monotonicNs();

/// The calling thread's last error code (BASS_ErrorGetCode). Out of line:
/// bass_vst and bassenc declare the core's own and call it.
void setError(int code);
int lastError();

/// Pull nesting of the calling thread: while a pull runs (chains, DSP procs),
/// calls that would change the graph structure are refused with BASS_ERROR_BUSY
/// instead of freeing what the pull is walking.
/// Inline: every route's pull of a mixer enters one and every level
/// publication asks its time, and the calls out of line were a visible share
/// of a short block.
/// The outermost scope also runs the thread in the pull state (PullFpuState.h)
/// and puts the caller's control bits back when it ends.
struct PullScope {
  PullScope() {
    if (tDepth++ == 0) {
      tNs = 0;
      tCallerCsr = enterPullFpuState();
    }
  }
  ~PullScope() {
    if (--tDepth == 0) leavePullFpuState(tCallerCsr);
  }
  PullScope(const PullScope&) = delete;
  PullScope& operator=(const PullScope&) = delete;
  static bool active() { return tDepth > 0; }
  /// monotonicNs() as of the calling thread's outermost pull: taken once per
  /// pull, however many blocks it publishes (a clock query per channel and
  /// block was a noticeable share of a many-route pull). Outside a pull, now.
  static int64_t now() {
    if (tDepth == 0) return monotonicNs();
    if (tNs == 0) tNs = monotonicNs();
    return tNs;
  }

private:
  static inline thread_local int tDepth = 0;
  // The time of the outermost pull, taken at its first use; 0: not taken yet.
  static inline thread_local int64_t tNs = 0;
  // The SSE control word of the outermost pull's caller.
  static inline thread_local uint32_t tCallerCsr = 0;
};

}  // namespace platform::bass::detail
