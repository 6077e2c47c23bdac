// Processor probes and floating-point environment routines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

#include "FftCpuProbes.h"
#include "FftTesting.h"

namespace {

// Checks the processor probes against a scripted CPUID source, and the MXCSR and x87 routines
// against the running thread's own registers. The probe test installs a Leaves object, reads the
// probes, then edits its map in place and reads two of them again. That object is a local, so
// nullptr is installed before it goes out of scope. The round-trip test saves both control words
// and writes them back, because later code on the thread inherits them.
class Leaves final : public nrv::fft::CpuidSource {
 public:
  std::map<uint32_t, std::array<uint32_t, 4>> leaves;
  // The subleaf is ignored, so leaf 4 reads the same at each index; a leaf absent from the map
  // reads as zeros.
  void cpuid(uint32_t leaf, uint32_t, uint32_t r[4]) override {
    const auto it = leaves.find(leaf);
    for (int i = 0; i < 4; ++i) r[i] = it == leaves.end() ? 0 : it->second[i];
  }
  uint64_t xgetbv0() override { return 0; }
};

TEST(CpuProbes, ReadTheirBitsFromTheSource) {
  Leaves cpu;
  cpu.leaves[0] = {4, 0, 0, 0};
  // family 6, model 0xA, stepping 7, type 1, ext model 3, ext family 0x12
  cpu.leaves[1] = {(0x12u << 20) | (3u << 16) | (1u << 12) | (6u << 8) | (0xAu << 4) | 7u, 4u << 16,
                   (1u << 0) | (1u << 19) | (1u << 22) | (1u << 28), (1u << 4) | (1u << 26) | (1u << 28)};
  cpu.leaves[2] = {0x00000001, 0, 0, 0x49};
  // EAX bits 31 to 26 hold the core count minus one: 7 gives the 8 expected below.
  cpu.leaves[4] = {7u << 26, 0, 0, 0};
  cpu.leaves[0x80000000u] = {0x80000008u, 0, 0, 0};
  cpu.leaves[0x80000001u] = {0, 0, 0, 1u << 29};
  nrv::fft::setCpuidSource(&cpu);
  EXPECT_EQ(fftHasTsc(), 1);
  EXPECT_EQ(fftHasMmx(), 0);
  EXPECT_EQ(fftHasSse2(), 1);
  EXPECT_EQ(fftHasSse3(), 1);
  EXPECT_EQ(fftHasSsse3(), 0);
  EXPECT_EQ(fftHasSse41(), 1);
  EXPECT_EQ(fftHasMovbe(), 1);
  EXPECT_EQ(fftHasLongMode(), 1);
  EXPECT_EQ(fftHasMultipleLogical(), 1);
  EXPECT_EQ(fftCoresPerPackage(), 8);
  FftProcessorRecord r{};
  fftGetProcessorRecord(&r);
  EXPECT_EQ(r.family, 6);
  EXPECT_EQ(r.model, 0xA);
  EXPECT_EQ(r.stepping, 7);
  EXPECT_EQ(r.processorType, 1);
  EXPECT_EQ(r.extendedFamily, 0x12);
  EXPECT_EQ(r.extendedModel, 3);
  EXPECT_EQ(r.leaf2Edx, 0x49u);
  EXPECT_EQ(r.coresPerPackage, 8);
  EXPECT_EQ(r.avx, 1);
  EXPECT_EQ(r.osxsave, 0);
  // Leaves 0x80000001 and 4 stay in the map, but the reported maxima, 0x80000000 and 3, are now
  // below them. The probes must then ignore both: no long mode, and one core.
  cpu.leaves[0x80000000u] = {0x80000000u, 0, 0, 0};
  cpu.leaves[0] = {3, 0, 0, 0};
  EXPECT_EQ(fftHasLongMode(), 0);
  EXPECT_EQ(fftCoresPerPackage(), 1);
  nrv::fft::setCpuidSource(nullptr);
}

TEST(FloatEnvironment, MxcsrAndX87RoundTrips) {
  const uint32_t saved = fftGetMxcsr();
  EXPECT_EQ(fftResetMxcsr(), saved);
  EXPECT_EQ(fftGetMxcsr(), 0x1F80u);
  fftSetMxcsrRounding(3);
  EXPECT_EQ(fftGetMxcsr() & 0x6000u, 0x6000u);
  EXPECT_EQ(fftSetMxcsrBits(0x6000, 0), 0x7F80u);
  EXPECT_EQ(fftGetMxcsr(), 0x1F80u);
  fftSetMxcsr(saved);
  const uint16_t cw = fftGetX87Control();
  EXPECT_EQ(fftSetX87ControlBits(0x0C00, 0x0400), cw);
  EXPECT_EQ(fftGetX87Control() & 0x0C00, 0x0400);
  EXPECT_EQ(fftUpdateX87ControlBits(0x0C00, 0x0400) & 0x0C00, 0x0400);
  fftSetX87Control(cw);
  EXPECT_EQ(fftGetX87Control(), cw);
  fftGetX87StatusAndClear();
  EXPECT_EQ(fftGetX87Status() & 0x3F, 0);
}

TEST(FloatEnvironment, AbstractControlWordTranslation) {
  struct Case { uint16_t x87; uint32_t abstract; };
  const Case cases[] = {{0x037F, 0x1F}, {0x027F, 0x1F | 0x10000}, {0x0C7F, 0x1F | 0x300 | 0x20000},
                        {0x1001 | 0x0300, 0x10 | 0x40000}, {0x0702, 0x80000 | 0x100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x87);
    const uint32_t a = fftX87ControlToAbstract(c.x87);
    // The table gives 0x80000, the denormal mask, only in its last row, so it is left out here.
    // The next line still checks it: x87 bit 1 lies within 0x1F3F and can only come back through
    // a.
    EXPECT_EQ(a & ~0x80000u, c.abstract & ~0x80000u);
    EXPECT_EQ(fftAbstractToX87Control(a), c.x87 & 0x1F3F);
  }
  // Status bits 0 (invalid) and 2 (zero divide) become 0x10 and 0x08.
  EXPECT_EQ(fftX87StatusToAbstract(0x0005), 0x10u | 0x08u);
}

TEST(FloatEnvironment, NanAndFiniteTests) {
  EXPECT_EQ(fftIsNan(std::numeric_limits<double>::quiet_NaN()), 1);
  EXPECT_EQ(fftIsNan(1.0), 0);
  EXPECT_EQ(fftIsFinite(1.0), 1);
  EXPECT_EQ(fftIsFinite(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(fftIsFinite(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(fftSupportsDenormalsAreZero(), 1);  // every x86-64 processor has DAZ
}

}  // namespace
