#include "detail/MixThreadPool.h"

namespace platform::bass::detail {

MixThreadPool::MixThreadPool(unsigned workers) {
  for (unsigned i = 0; i < workers; ++i) mThreads.emplace_back([this] { workerLoop(); });
}

MixThreadPool::~MixThreadPool() {
  {
    std::lock_guard<std::mutex> g(mLock);
    mStop = true;
  }
  mWake.notify_all();
  for (std::thread& t : mThreads) t.join();
}

void MixThreadPool::drain(uint64_t generation, Job job, void* context, uint32_t count) {
  uint64_t v = mNext.load(std::memory_order_acquire);
  for (;;) {
    if ((v >> 32) != (generation & 0xFFFFFFFFu) || uint32_t(v) >= count) return;
    if (mNext.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel)) {
      job(context, uint32_t(v));
      mDone.fetch_add(1, std::memory_order_acq_rel);
      v = mNext.load(std::memory_order_acquire);
    }
  }
}

void MixThreadPool::workerLoop() {
  uint64_t seen = 0;
  for (;;) {
    Job job;
    void* context;
    uint32_t count;
    uint64_t generation;
    {
      std::unique_lock<std::mutex> g(mLock);
      mWake.wait(g, [&] { return mStop || mGeneration != seen; });
      if (mStop) return;
      seen = generation = mGeneration;
      job = mJob;
      context = mContext;
      count = mCount;
    }
    drain(generation, job, context, count);
  }
}

void MixThreadPool::run(uint32_t count, Job job, void* context) {
  if (mThreads.empty() || count < 2) {
    for (uint32_t i = 0; i < count; ++i) job(context, i);
    return;
  }
  uint64_t generation;
  {
    std::lock_guard<std::mutex> g(mLock);
    generation = ++mGeneration;
    mJob = job;
    mContext = context;
    mCount = count;
    mDone.store(0, std::memory_order_relaxed);
    mNext.store((generation & 0xFFFFFFFFu) << 32, std::memory_order_release);
  }
  mWake.notify_all();
  drain(generation, job, context, count);
  // The jobs left are running on workers: spin briefly, then yield so that a
  // descheduled worker gets the core back instead of this thread burning it.
  for (unsigned spins = 0; mDone.load(std::memory_order_acquire) < count; ++spins) {
    if (spins < 2000) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    } else {
      std::this_thread::yield();
    }
  }
}

}  // namespace platform::bass::detail
