// Plug-ins run with every floating-point exception masked, whatever the
// caller set, and leave the caller's environment (masks, rounding, flags) as
// it was: a plug-in that unmasks traps or leaves flags cannot fault the host.
#pragma once

#include <cfenv>
#include <cstdint>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace platform::bass::vst {

class FpuGuard {
 public:
  /// flushDenormals: also flush denormal results and inputs to zero (the
  /// processing path: decaying reverb tails and filters otherwise crawl).
  explicit FpuGuard(bool flushDenormals = false) {
#if defined(__x86_64__)
    // Saving and loading the whole environment (fnstenv/fldenv) costs about
    // as much as a small plug-in's block. The usual caller has every x87
    // exception masked and no x87 flag raised (x86-64 code computes in SSE):
    // then the SSE control word alone is saved and restored, and the x87
    // unit is only put back if the plug-in changed it.
    mCsr = _mm_getcsr();
    uint16_t status = 0;
    __asm__ volatile("fnstcw %0" : "=m"(mX87Control));
    __asm__ volatile("fnstsw %0" : "=am"(status));
    mWhole = (mX87Control & kX87Masks) != kX87Masks || (status & kX87Masks) != 0;
    if (mWhole) std::feholdexcept(&mSaved);
    // Every SSE exception masked, its flags clear.
    unsigned csr = (mCsr | kSseMasks) & ~kSseFlags;
    if (flushDenormals) csr |= kFlushToZero | kDenormalsAreZero;
    // A load that changes a control bit waits for the work in flight (some
    // 20 ns on Zen 3, on the host's side of a small block); a pull already
    // runs with every mask and FTZ/DAZ set, so there at most the flags differ.
    if (csr != mCsr) _mm_setcsr(csr);
#else
    std::feholdexcept(&mSaved);
#if defined(__SSE__)
    if (flushDenormals) _mm_setcsr(_mm_getcsr() | 0x8040);  // FTZ | DAZ
#else
    (void)flushDenormals;
#endif
#endif
  }
  ~FpuGuard() {
#if defined(__x86_64__)
    if (mWhole) {
      std::fesetenv(&mSaved);  // the SSE control word too
      return;
    }
    uint16_t control = 0, status = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    __asm__ volatile("fnstsw %0" : "=am"(status));
    if (control != mX87Control || (status & kX87Masks) != 0) {
      // No x87 flag was raised before: clearing them all restores them.
      __asm__ volatile("fnclex");
      __asm__ volatile("fldcw %0" : : "m"(mX87Control));
    }
    // Loaded without reading it first: a load that changes only flags (the
    // plug-in's inexact results) or nothing costs next to nothing, while
    // reading the word waits for the plug-in's last arithmetic to finish.
    _mm_setcsr(mCsr);
#else
    std::fesetenv(&mSaved);
#endif
  }
  FpuGuard(const FpuGuard&) = delete;
  FpuGuard& operator=(const FpuGuard&) = delete;

 private:
#if defined(__x86_64__)
   static constexpr uint16_t kX87Masks = 0x3f;  // control: masks; status: flags
   static constexpr unsigned kSseFlags = 0x3f, kSseMasks = 0x1f80;
   static constexpr unsigned kFlushToZero = 0x8000, kDenormalsAreZero = 0x0040;
   unsigned mCsr = 0;
   uint16_t mX87Control = 0;
   bool mWhole = false;
#endif
   std::fenv_t mSaved;
};

}  // namespace platform::bass::vst
