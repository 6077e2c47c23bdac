// The engine: one graph lock, the handle table and the per-thread error code.
//
// Locking rule. Every change of the graph (channels, chains, splits, mixer
// sources, matrices, envelopes) and every pull of audio runs under the one
// recursive graph lock. Non-audio callers wait for it; pulls from device and
// pump threads take it with tryLockForAudio() and, when it is busy, deliver
// silence (device callbacks) or "nothing now" (BASS_ChannelGetData) instead of
// waiting. Push queues have their own short spin lock so that producers never
// touch the graph lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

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
  Object* pin(uint32_t handle);
  void unpin(uint32_t handle);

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
  ~Pin() { if (mObject) mTable.unpin(mHandle); }
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;
  Object* get() const { return mObject; }

private:
  HandleTable& mTable;
  uint32_t mHandle;
  Object* mObject;
};

class Engine {
public:
  static Engine& instance();

  /// Waits for the graph lock (non-audio threads).
  void lock() { mLock.lock(); }
  void unlock() { mLock.unlock(); }
  /// Audio and pump threads: a short bounded spin of try-locks, never a wait.
  bool tryLockForAudio();

  HandleTable& handles() { return mHandles; }

private:
  Engine() = default;
  std::recursive_mutex mLock;
  HandleTable mHandles;
};

/// Scoped graph lock for API calls from ordinary threads.
class GraphLock {
public:
  GraphLock() { Engine::instance().lock(); }
  ~GraphLock() { Engine::instance().unlock(); }
  GraphLock(const GraphLock&) = delete;
  GraphLock& operator=(const GraphLock&) = delete;
};

/// The calling thread's last error code (BASS_ErrorGetCode).
void setError(int code);
int lastError();

/// Pull nesting of the calling thread: while a pull runs (chains, DSP procs),
/// calls that would change the graph structure are refused with BASS_ERROR_BUSY
/// instead of freeing what the pull is walking.
struct PullScope {
  PullScope();
  ~PullScope();
  static bool active();
};

}  // namespace platform::bass::detail
