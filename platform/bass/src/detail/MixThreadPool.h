// Worker threads of a mixer (BASS_ATTRIB_MIXER_THREADS). run() hands out job
// indices; the calling (audio) thread works too and then spins until the last
// job is done. Workers sleep on a condition variable between runs. Jobs carry
// the run's generation, so a worker that wakes late never runs a job of a
// later run with an earlier run's function.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::bass::detail {

class MixThreadPool {
public:
  using Job = void (*)(void* context, uint32_t index);
  /// Starts `workers` threads (not on audio threads).
  explicit MixThreadPool(unsigned workers);
  ~MixThreadPool();
  /// Runs job(context, i) for i in [0, count) across the workers and the caller;
  /// returns when all are done. One run at a time.
  void run(uint32_t count, Job job, void* context);
  unsigned workers() const { return unsigned(mThreads.size()); }

private:
  void workerLoop();
  void drain(uint64_t generation, Job job, void* context, uint32_t count);

  std::vector<std::thread> mThreads;
  std::mutex mLock;
  std::condition_variable mWake;
  bool mStop = false;
  uint64_t mGeneration = 0;  // guarded by mLock
  Job mJob = nullptr;
  void* mContext = nullptr;
  uint32_t mCount = 0;
  std::atomic<uint64_t> mNext{0};  // (generation << 32) | next index
  std::atomic<uint32_t> mDone{0};
};

}  // namespace platform::bass::detail
