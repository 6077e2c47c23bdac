// Real transforms of orders 20 to 28 at levels 1 to 4 against FFTW (slow):
// the larger splits of level 1 (20, 21), of levels 2 and 4 (from 21), level
// 3's recursions (from 20, twice at 26 and 27). Order 28 needs several GiB and runs only
// with LMX_FFT_MAX_ORDER=28; LMX_FFT_MAX_ORDER=23 stops early (the default
// under the sanitizers).
#include <gtest/gtest.h>

#include <cstdlib>

#include "LargeOrderLimits.h"
#include "LargeOrderOracle.h"

namespace {

// Under the sanitizers a transform costs ten times as much and its arrays
// more memory, so that run stops at order 23 unless asked for more; level
// 3's double recursion at 26 and 27 is left to the optimized run.
int32_t maxOrder() { return fft_test::lastOrder(27, 23, 20, 28); }

TEST(LevelsOneToFourRealSlow, LargeOrdersMatchFftwBothWays) {
  for (int32_t order = 20; order <= maxOrder(); ++order) {
    std::vector<int32_t> levels;
    for (int32_t level : {1, 2, 3, 4})
      // Level 3 ends at order 27.
      if (nrv::fft::hardwareRunsLevel(level) && order <= (level == 3 ? 27 : 28))
        levels.push_back(level);
    large_test::checkAgainstFftw(order, 8, levels);
  }
  fft_test::expectWithinResidentBudget();
}

}  // namespace
