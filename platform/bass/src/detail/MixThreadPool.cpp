#include "detail/MixThreadPool.h"
#include "detail/PullFpuState.h"

#include <platform/os/CpuRelax.h>
#include <platform/os/Thread.h>

#include <algorithm>
#include <chrono>

namespace platform::bass::detail {

namespace {

inline void pause() { os::cpuRelax(); }

// How long a worker spins for the next run before it sleeps: longer than a
// block of a busy mixer plus the gap to the next one (a block of 1024 frames
// of 64 routes takes some 60-80 us on one core), far shorter than a device
// period at the rates the mixer is used. Counted in time, not in pause
// instructions, whose length differs tenfold between processors.
constexpr int64_t kWorkerSpinNs = 200000;

// A worker that meets a run this soon after it began was spinning on a core
// of its own: it is as likely to finish a job in time as the caller, even the
// last one (with four jobs and two threads, leaving the last to the caller
// would make it do three).
constexpr int64_t kPromptNs = 3000;

int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

MixThreadPool::MixThreadPool(unsigned workers) {
  for (unsigned i = 0; i < workers; ++i) mThreads.emplace_back([this] { workerLoop(); });
}

MixThreadPool::~MixThreadPool() {
  mStop.store(true);
  mWakeWord.fetch_add(1);
  mWakeWord.notify_all();
  for (std::thread& t : mThreads) t.join();
}

void MixThreadPool::drain(uint64_t generation, uint32_t leave) {
  uint64_t v = mNext.load();
  for (;;) {
    const uint32_t next = uint32_t(v & 0xFFFFFu), count = uint32_t((v >> 20) & 0xFFFFFu);
    if ((v >> 40) != generation || next + leave >= count) return;
    if (mNext.compare_exchange_weak(v, v + 1)) {
      // A claimed index keeps its run from ending, so no later run has
      // replaced the job yet.
      mJob.load()(mContext.load(), next);
      mDone.fetch_add(1, std::memory_order_acq_rel);
      v = mNext.load();
    }
  }
}

void MixThreadPool::workerLoop() {
  // A worker only pulls: its pulls then set no floating-point state.
  keepPullFpuState();
  uint64_t seen = 0, schedule = 0;
  for (;;) {
    uint64_t generation = mNext.load() >> 40;
    const int64_t spinEnd = nowNs() + kWorkerSpinNs;
    for (unsigned spins = 1; generation == seen; ++spins) {
      pause();
      if (mStop.load(std::memory_order_relaxed)) return;
      generation = mNext.load() >> 40;
      if (spins % 64 == 0 && (nowNs() >= spinEnd || mParked.load(std::memory_order_relaxed))) break;
    }
    // A worker that saw the run at once may take any of its jobs; one that
    // came late never its last; one woken through the kernel none of its
    // later half (see the header).
    uint32_t leave = nowNs() - mRunNs.load(std::memory_order_relaxed) < kPromptNs ? 0 : 1;
    if (generation == seen) {
      // Counted before the check, so run() either sees a sleeper and raises
      // the wake word, or this check sees its run; the wait returns at once
      // when the word moved after it was read.
      const uint32_t word = mWakeWord.load();
      mSleepers.fetch_add(1);
      while (!mStop.load() && (mNext.load() >> 40) == seen) {
        mWakeWord.wait(word);
        if (mWakeWord.load() != word) break;
      }
      mSleepers.fetch_sub(1);
      if (mStop.load()) return;
      const uint64_t v = mNext.load();
      generation = v >> 40;
      leave = std::max(leave, uint32_t((v >> 20) & 0xFFFFFu) / 2);
    }
    if (mStop.load()) return;
    seen = generation;
    // The caller's scheduling before its jobs: the caller may wait for them.
    if (const uint64_t wanted = mSchedule.load(std::memory_order_acquire); wanted != schedule) {
      os::setCurrentThreadSchedule(wanted);
      schedule = wanted;
    }
    drain(generation, leave);
  }
}

void MixThreadPool::run(uint32_t count, Job job, void* context) {
  if (mThreads.empty() || count < 2 || count > 0xFFFFFu) {
    for (uint32_t i = 0; i < count; ++i) job(context, i);
    return;
  }
  uint64_t generation = ++mGeneration & 0xFFFFFFu;
  if (!generation) generation = ++mGeneration & 0xFFFFFFu;  // 0 is "no run yet"
  if (std::this_thread::get_id() != mScheduledFor) {
    mScheduledFor = std::this_thread::get_id();
    mSchedule.store(os::currentThreadSchedule(), std::memory_order_release);
  }
  mJob.store(job);
  mContext.store(context);
  mDone.store(0);
  mParked.store(false, std::memory_order_relaxed);
  mRunNs.store(nowNs(), std::memory_order_relaxed);
  mNext.store(generation << 40 | uint64_t(count) << 20);
  if (mSleepers.load()) {
    // No lock: a woken worker that loses its core cannot hold up this call.
    mWakeWord.fetch_add(1);
    mWakeWord.notify_all();
  }
  drain(generation, 0);
  // The jobs left are running on workers: spin briefly, then yield so that a
  // descheduled worker gets the core back instead of this thread burning it.
  for (unsigned spins = 0; mDone.load(std::memory_order_acquire) < count; ++spins) {
    if (spins < 2000) pause();
    else std::this_thread::yield();
  }
}

}  // namespace platform::bass::detail
