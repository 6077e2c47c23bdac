// Plug-ins run with every floating-point exception masked, whatever the
// caller set, and leave the caller's environment (masks, rounding, flags) as
// it was: a plug-in that unmasks traps or leaves flags cannot fault the host.
#pragma once

#include <cfenv>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace platform::bass::vst {

class FpuGuard {
 public:
  /// flushDenormals: also flush denormal results and inputs to zero (the
  /// processing path: decaying reverb tails and filters otherwise crawl).
   explicit FpuGuard(bool flushDenormals = false) {
     std::feholdexcept(&mSaved);
#if defined(__SSE__)
    if (flushDenormals) _mm_setcsr(_mm_getcsr() | 0x8040);  // FTZ | DAZ
#else
     (void)flushDenormals;
#endif
   }
   ~FpuGuard() { std::fesetenv(&mSaved); }
   FpuGuard(const FpuGuard&) = delete;
   FpuGuard& operator=(const FpuGuard&) = delete;

 private:
   std::fenv_t mSaved;
};

}  // namespace platform::bass::vst
