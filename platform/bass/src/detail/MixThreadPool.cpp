#include "detail/MixThreadPool.h"

#include <platform/os/CpuRelax.h>

namespace platform::bass::detail {

namespace {

inline void pause() { os::cpuRelax(); }

// About 50-100 microseconds of pause instructions: longer than the gap
// between blocks of a busy mixer, far shorter than a device period.
constexpr unsigned kWorkerSpins = 2000;

}  // namespace

MixThreadPool::MixThreadPool(unsigned workers) {
  for (unsigned i = 0; i < workers; ++i) mThreads.emplace_back([this] { workerLoop(); });
}

MixThreadPool::~MixThreadPool() {
  {
    std::lock_guard<std::mutex> g(mLock);
    mStop.store(true);
  }
  mWake.notify_all();
  for (std::thread& t : mThreads) t.join();
}

void MixThreadPool::drain(uint64_t generation) {
  uint64_t v = mNext.load();
  for (;;) {
    if ((v >> 40) != generation || (v & 0xFFFFFu) >= ((v >> 20) & 0xFFFFFu)) return;
    if (mNext.compare_exchange_weak(v, v + 1)) {
      // A claimed index keeps its run from ending, so no later run has
      // replaced the job yet.
      mJob.load()(mContext.load(), uint32_t(v & 0xFFFFFu));
      mDone.fetch_add(1, std::memory_order_acq_rel);
      v = mNext.load();
    }
  }
}

void MixThreadPool::workerLoop() {
  uint64_t seen = 0;
  for (;;) {
    uint64_t generation = mNext.load() >> 40;
    for (unsigned spins = 0; generation == seen && spins < kWorkerSpins; ++spins) {
      pause();
      if (mStop.load(std::memory_order_relaxed)) return;
      generation = mNext.load() >> 40;
    }
    if (generation == seen) {
      std::unique_lock<std::mutex> g(mLock);
      // Counted before the check, so run() either sees a sleeper or this
      // check sees its run.
      mSleepers.fetch_add(1);
      mWake.wait(g, [&] { return mStop.load() || (mNext.load() >> 40) != seen; });
      mSleepers.fetch_sub(1);
      if (mStop.load()) return;
      generation = mNext.load() >> 40;
    }
    if (mStop.load()) return;
    seen = generation;
    drain(generation);
  }
}

void MixThreadPool::run(uint32_t count, Job job, void* context) {
  if (mThreads.empty() || count < 2 || count > 0xFFFFFu) {
    for (uint32_t i = 0; i < count; ++i) job(context, i);
    return;
  }
  uint64_t generation = ++mGeneration & 0xFFFFFFu;
  if (!generation) generation = ++mGeneration & 0xFFFFFFu;  // 0 is "no run yet"
  mJob.store(job);
  mContext.store(context);
  mDone.store(0);
  mNext.store(generation << 40 | uint64_t(count) << 20);
  if (mSleepers.load()) {
    // Taking the lock orders this run after a sleeper's check.
    { std::lock_guard<std::mutex> g(mLock); }
    mWake.notify_all();
  }
  drain(generation);
  // The jobs left are running on workers: spin briefly, then yield so that a
  // descheduled worker gets the core back instead of this thread burning it.
  for (unsigned spins = 0; mDone.load(std::memory_order_acquire) < count; ++spins) {
    if (spins < 2000) pause();
    else std::this_thread::yield();
  }
}

}  // namespace platform::bass::detail
