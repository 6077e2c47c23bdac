#pragma once
// How far the large-order tests go in each tree. A transform of order k holds
// a few arrays of 2^k doubles (8 * 2^k bytes each: 1 GiB at order 27), and the
// sanitizer tree adds its shadow and quarantine on top, so there every test
// stays under 2 GiB resident and the largest orders run only in the optimized
// tree. LMX_FFT_MAX_ORDER chooses another last order in either tree.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>

namespace fft_test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizerTree = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizerTree = true;
#else
inline constexpr bool kSanitizerTree = false;
#endif
#else
inline constexpr bool kSanitizerTree = false;
#endif

/// The resident budget of one test program in the sanitizer tree.
inline constexpr long long kSanitizerResidentBudget = 2LL << 30;

/// The last order to run: LMX_FFT_MAX_ORDER when set, else `optimized` or
/// `sanitized` by tree; held to lo..hi.
inline int32_t lastOrder(int32_t optimized, int32_t sanitized, int32_t lo, int32_t hi) {
  const char* env = std::getenv("LMX_FFT_MAX_ORDER");
  const int32_t order = env ? std::atoi(env) : (kSanitizerTree ? sanitized : optimized);
  return order < lo ? lo : (order > hi ? hi : order);
}

/// The process's peak resident size so far, in bytes.
inline long long peakResidentBytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<long long>(u.ru_maxrss) * 1024;
}

/// In the sanitizer tree, at the end of a large-order test at the default
/// orders: the program stayed within the budget.
inline void expectWithinResidentBudget() {
  if (!kSanitizerTree || std::getenv("LMX_FFT_MAX_ORDER")) return;
  EXPECT_LT(peakResidentBytes(), kSanitizerResidentBudget)
      << "peak resident " << (peakResidentBytes() >> 20) << " MiB";
}

}  // namespace fft_test
