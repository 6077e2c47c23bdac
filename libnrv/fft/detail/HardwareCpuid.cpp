/*
 * Answers processor queries through one shared atomic pointer: null means the built-in source that
 * executes the instructions, anything else a replacement that is never deleted here.
 */
#include "HardwareCpuid.h"

#include <atomic>
#include <cpuid.h>

namespace nrv::fft::detail {
namespace {

class HardwareSource final : public CpuidSource {
 public:
  void cpuid(uint32_t leaf, uint32_t subLeaf, uint32_t regs[4]) override {
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid_count(leaf, subLeaf, a, b, c, d);
    regs[0] = a;
    regs[1] = b;
    regs[2] = c;
    regs[3] = d;
  }
  uint64_t xgetbv0() override {
    // Written as the instruction itself so this baseline file needs no -mxsave.
    uint32_t lo = 0, hi = 0;
    // ECX 0 selects XCR0; the instruction faults unless the system has enabled OSXSAVE, so that
    // bit must be tested first.
    __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    return (uint64_t{hi} << 32) | lo;
  }
};

std::atomic<CpuidSource*> gSource{nullptr};

}  // namespace

CpuidSource& hardwareCpuid() {
  static HardwareSource source;
  return source;
}

CpuidSource& currentCpuid() {
  CpuidSource* s = gSource.load(std::memory_order_acquire);
  return s ? *s : hardwareCpuid();
}

}  // namespace nrv::fft::detail

namespace nrv::fft {

void setCpuidSource(CpuidSource* source) {
  // Stored before the resets, so that a value recomputed after them comes from the new source.
  detail::gSource.store(source, std::memory_order_release);
  detail::resetFeatureState();
  detail::resetCacheSizeState();
}

}  // namespace nrv::fft
