// Worker threads of a mixer (BASS_ATTRIB_MIXER_THREADS). run() hands out job
// indices; the calling (audio) thread works too and then spins until the last
// job is done. Between runs a worker first spins on the run counter for a
// short while (about 200 us: blocks follow each other closely, and a wake
// through the kernel costs more than a block's share of work), then sleeps on
// a wake word (an atomic wait, no lock the caller could find held); run() goes
// through the kernel only when a worker sleeps. Jobs carry the run's
// generation, so a worker that wakes late never runs a job of a later run with
// an earlier run's function.
//
// The caller only ever waits for jobs a worker has claimed, so a worker may
// never claim late: unless it met the run within microseconds of its start
// (it was spinning on a core of its own), it leaves a run's last job to the
// caller, and a worker
// woken through the kernel joins only while more than half of the jobs are
// unclaimed (it comes tens of microseconds after the run began, its caches
// cold). A worker that does not come at all costs nothing: the caller runs
// every job nobody claimed.
//
// A claimed job is waited for, so a worker runs with the scheduling of the
// thread that runs the pool (a real-time audio thread): a worker of ordinary
// priority, preempted inside its job, would keep a real-time caller spinning
// until the scheduler let the worker back, under real-time throttling most of
// a second.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace platform::bass::detail {

class MixThreadPool {
public:
  using Job = void (*)(void* context, uint32_t index);
  /// Starts `workers` threads (not on audio threads).
  explicit MixThreadPool(unsigned workers);
  ~MixThreadPool();
  /// Runs job(context, i) for i in [0, count) (count < 2^20) across the workers and the caller;
  /// returns when all are done. One run at a time. No allocation; a system
  /// call only to wake a sleeping worker, and once per calling thread to read
  /// its scheduling, which the workers take before their next jobs.
  void run(uint32_t count, Job job, void* context);
  unsigned workers() const { return unsigned(mThreads.size()); }
  /// The caller will not run jobs for a while: spinning workers go to sleep
  /// now instead of taking cores from it. The next run() wakes them.
  void park() { mParked.store(true, std::memory_order_relaxed); }

private:
  void workerLoop();
  /// Runs jobs of `generation` while more than `leave` are unclaimed.
  void drain(uint64_t generation, uint32_t leave);

  std::vector<std::thread> mThreads;
  // Raised (and waited on) to wake sleeping workers.
  std::atomic<uint32_t> mWakeWord{0};
  std::atomic<bool> mStop{false};
  std::atomic<bool> mParked{false};
  std::atomic<unsigned> mSleepers{0};
  // The run's job, written before mNext publishes its generation.
  std::atomic<Job> mJob{nullptr};
  std::atomic<void*> mContext{nullptr};
  std::atomic<int64_t> mRunNs{0};  // when the run began
  uint64_t mGeneration = 0;  // run() only
  std::thread::id mScheduledFor;  // run() only: the caller whose scheduling was read
  // The caller's scheduling for the workers: 1 << 63 | policy << 32 | priority
  // (0 before any run), written before mNext publishes the run.
  std::atomic<uint64_t> mSchedule{0};
  // The two counters every job touches, each on a cache line of its own: the
  // claims of one core do not evict the completions of another, nor the job
  // the spinning workers read.
  // generation (24 bits, never 0) << 40 | count (20 bits) << 20 | next index (20 bits)
  alignas(64) std::atomic<uint64_t> mNext{0};
  alignas(64) std::atomic<uint32_t> mDone{0};
  char mPad[64 - sizeof(std::atomic<uint32_t>)] = {};
};

}  // namespace platform::bass::detail
