// The SSE control state every pull runs in: all exceptions masked, denormal
// results flushed to zero and denormal inputs read as zero, the thread's
// rounding kept. Set once per pull (or once for good on a thread that only
// pulls), it is the state each plug-in guard wants, so a guard inside a pull
// loads no control bit: a load that changes one waits for the work in flight
// (some 20 ns on Zen 3), and a pull of many short DSP calls paid two per call.
#pragma once

#include <cstdint>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace platform::bass::detail {

/// Control bits a pull sets: the six exception masks, FTZ and DAZ.
inline constexpr uint32_t kPullCsrBits = 0x1f80u | 0x8000u | 0x0040u;
/// The status flags (left as the pull's math raised them).
inline constexpr uint32_t kCsrFlags = 0x3fu;

/// Calling thread, no allocation: puts it in the pull state for good. For
/// the engine's own audio threads, which only pull: their pulls then load
/// nothing on entry or exit.
inline void keepPullFpuState() noexcept {
#if defined(__SSE__)
  const uint32_t csr = _mm_getcsr();
  if ((csr & kPullCsrBits) != kPullCsrBits) _mm_setcsr(csr | kPullCsrBits);
#endif
}

/// Outermost pull of the calling thread: enters the pull state and returns
/// the caller's word for leavePullFpuState.
inline uint32_t enterPullFpuState() noexcept {
#if defined(__SSE__)
  const uint32_t csr = _mm_getcsr();
  if ((csr & kPullCsrBits) != kPullCsrBits) _mm_setcsr(csr | kPullCsrBits);
  return csr;
#else
  return 0;
#endif
}

/// Puts the caller's control bits back (masks, FTZ, DAZ, rounding). Flags the
/// pull raised stay raised, as they did before pulls set any state.
inline void leavePullFpuState(uint32_t caller) noexcept {
#if defined(__SSE__)
  if ((caller & kPullCsrBits) != kPullCsrBits) _mm_setcsr((_mm_getcsr() & kCsrFlags) | (caller & ~kCsrFlags));
#else
  (void)caller;
#endif
}

}  // namespace platform::bass::detail
