// Real transforms of orders 24 to 28 at levels 5 and 6 against FFTW (slow):
// the recursing orders 27 and 28 included.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LargeOrderOracle.h"

namespace {

// Orders 27 and 28 need several GiB and minutes under the sanitizers;
// LMX_FFT_MAX_ORDER=25 stops early for a quicker local run.
int32_t maxOrder() {
  const char* env = std::getenv("LMX_FFT_MAX_ORDER");
  const int32_t order = env ? std::atoi(env) : 28;
  return order < 24 ? 24 : (order > 28 ? 28 : order);
}

TEST(LargeOrderRealSlow, LargestOrdersMatchFftwBothWays) {
  for (int32_t level : large_test::avxLevels()) {
    large_test::AtLevel at(level);
    for (int32_t order = 24; order <= maxOrder(); ++order) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      large_test::checkAgainstFftw(order, 8);
    }
  }
}

}  // namespace
