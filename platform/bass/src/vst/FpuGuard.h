// Plug-ins run with every floating-point exception masked, whatever the
// caller set, and leave the caller's environment (masks, rounding, flags) as
// it was: a plug-in that unmasks traps or leaves flags cannot fault the host.
#pragma once

#include <cfenv>

namespace platform::bass::vst {

class FpuGuard {
 public:
  FpuGuard() { std::feholdexcept(&mSaved); }
  ~FpuGuard() { std::fesetenv(&mSaved); }
  FpuGuard(const FpuGuard&) = delete;
  FpuGuard& operator=(const FpuGuard&) = delete;

 private:
  std::fenv_t mSaved;
};

}  // namespace platform::bass::vst
