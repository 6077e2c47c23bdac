// The mixer's worker pool: every job of a run runs exactly once and the run
// returns only when all are done, whether the workers spin, sleep or were
// told to stop spinning (park) before it.
#include "detail/MixThreadPool.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using platform::bass::detail::MixThreadPool;

namespace {

struct Runs {
  std::vector<std::atomic<uint32_t>> hits = std::vector<std::atomic<uint32_t>>(64);
  static void job(void* self, uint32_t index) {
    static_cast<Runs*>(self)->hits[index].fetch_add(1, std::memory_order_relaxed);
  }
};

TEST(MixThreadPool, EveryJobRunsOnceWhateverTheWorkersWereDoing) {
  enum class Before { Nothing, Park, ParkAndSleep };
  const struct {
    const char* name;
    Before before;
  } cases[] = {{"back to back", Before::Nothing},
               {"after park", Before::Park},
               {"after park and a pause", Before::ParkAndSleep}};
  for (unsigned workers : {1u, 3u}) {
    MixThreadPool pool(workers);
    EXPECT_EQ(pool.workers(), workers);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << workers << " workers, " << c.name);
      for (uint32_t count : {1u, 2u, 3u, 4u, 16u, 64u}) {
        Runs r;
        if (c.before != Before::Nothing)
          pool.park();
        if (c.before == Before::ParkAndSleep)
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pool.run(count, &Runs::job, &r);
        for (uint32_t i = 0; i < 64; ++i)
          EXPECT_EQ(r.hits[i].load(), i < count ? 1u : 0u) << "job " << i << " of " << count;
      }
    }
  }
}

// The caller waits for the jobs workers claimed, so the workers must not be
// of lower scheduling than a real-time caller (a preempted worker would hold
// it up until ordinary threads got the processor back).
TEST(MixThreadPool, WorkersRunWithTheCallersScheduling) {
  struct Seen {
    std::thread::id caller;
    std::atomic<uint32_t> onWorkers{0}, wrongSchedule{0};
    int policy = SCHED_OTHER, priority = 0;
    static void job(void* self, uint32_t) {
      auto* s = static_cast<Seen*>(self);
      if (std::this_thread::get_id() == s->caller) {
        // The caller's own job lasts until a worker has run one, so every
        // run has jobs on workers however the threads were scheduled.
        while (s->onWorkers.load() == 0)
          std::this_thread::yield();
        return;
      }
      int policy = -1;
      sched_param param{};
      pthread_getschedparam(pthread_self(), &policy, &param);
      if (policy != s->policy || param.sched_priority != s->priority)
        s->wrongSchedule.fetch_add(1);
      s->onWorkers.fetch_add(1);
    }
  };
  MixThreadPool pool(2);
  bool realTime = false;
  uint32_t onWorkers = 0, wrong = 0;
  std::thread caller([&] {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
    realTime = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    if (!realTime)
      return;
    for (int run = 0; run < 20; ++run) {
      Seen s;
      s.caller = std::this_thread::get_id();
      s.policy = SCHED_FIFO;
      s.priority = param.sched_priority;
      pool.run(8, &Seen::job, &s);
      onWorkers += s.onWorkers.load();
      wrong += s.wrongSchedule.load();
    }
  });
  caller.join();
  if (!realTime)
    GTEST_SKIP() << "this process may not take real-time scheduling";
  EXPECT_GE(onWorkers, 20u);
  EXPECT_EQ(wrong, 0u) << "jobs that ran on a worker of other scheduling, of " << onWorkers;
}

} // namespace
