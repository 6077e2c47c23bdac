// A sequence of API calls checked call by call: each step's return value and
// the error code the library reports right after it. Before every step the
// thread's code is set to one no step expects (a call refused for a null
// record, BASS_ERROR_ILLPARAM), so a call that leaves the code alone, on a
// success or on a failure, shows as that stale code instead of passing.
#pragma once

#include "bass.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace bass_test {

/// A step's return value is not compared (a byte count, a handle).
inline constexpr int64_t kAnyResult = INT64_MIN;

struct CallStep {
  const char* call;             ///< as the failure message names it
  std::function<int64_t()> run; ///< the call, its result widened
  int64_t result;               ///< expected result, or kAnyResult
  int code;                     ///< expected error code after it
};

/// How one library is asked: its error code, and a call that sets
/// BASS_ERROR_ILLPARAM.
struct ErrorSource {
  std::function<int()> code;
  std::function<void()> poison;
};

/// Runs `steps` in order. Each call must also end within `bound` (far above
/// what any call needs: a longer one hangs on the server).
inline void expectCallSequence(const std::vector<CallStep>& steps, const ErrorSource& errors,
                               std::chrono::milliseconds bound = std::chrono::milliseconds(4000)) {
  for (const CallStep& step : steps) {
    SCOPED_TRACE(step.call);
    errors.poison();
    ASSERT_EQ(errors.code(), BASS_ERROR_ILLPARAM) << "the poison call took";
    const auto t0 = std::chrono::steady_clock::now();
    const int64_t result = step.run();
    const auto took = std::chrono::steady_clock::now() - t0;
    const int code = errors.code();
    EXPECT_LT(took, bound);
    if (step.result != kAnyResult) {
      EXPECT_EQ(result, step.result);
    }
    EXPECT_EQ(code, step.code) << "the code after the call";
  }
}

/// The core's error code (bass, bassmix, bass_fx, basswasapi, bass_vst, bassenc).
inline ErrorSource coreErrors() {
  return {[] { return BASS_ErrorGetCode(); }, [] { BASS_GetDeviceInfo(0, nullptr); }};
}

} // namespace bass_test
