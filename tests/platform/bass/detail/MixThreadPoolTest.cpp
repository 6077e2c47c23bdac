// The mixer's worker pool: every job of a run runs exactly once and the run
// returns only when all are done, whether the workers spin, sleep or were
// told to stop spinning (park) before it.
#include "detail/MixThreadPool.h"

#include <gtest/gtest.h>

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

} // namespace
