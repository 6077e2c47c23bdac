// Processor identification through a fake CPUID source.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "Fft.h"
#include "FftTesting.h"

namespace {

// Tests level selection, feature bits and cache size against a fake processor, then the descriptor
// table, aligned allocation and forced levels directly. Each CpuTest case fills the leaves map of
// FakeCpu, and the library calls read it through the source that SetUp installs. The source and
// the level are global state, so TearDown puts both back before the fixture's cpu is destroyed. A
// test that changes processors midway installs the source again, which has to discard the cache
// size kept from the previous one.
struct Regs { uint32_t a = 0, b = 0, c = 0, d = 0; };

class FakeCpu final : public nrv::fft::CpuidSource {
 public:
  std::map<std::pair<uint32_t, uint32_t>, Regs> leaves;
  uint64_t xcr0 = 0;
  void cpuid(uint32_t leaf, uint32_t sub, uint32_t r[4]) override {
    auto it = leaves.find({leaf, sub});
    Regs v = it == leaves.end() ? Regs{} : it->second;
    r[0] = v.a; r[1] = v.b; r[2] = v.c; r[3] = v.d;
  }
  uint64_t xgetbv0() override { return xcr0; }
  // CPUID spells the vendor name in the order EBX, EDX, ECX, so the second four characters go to d
  // and the third to c. s must have at least 12 characters.
  void vendor(const char* s, uint32_t maxLeaf) {
    uint32_t w[3];
    std::memcpy(w, s, 12);
    leaves[{0, 0}] = {maxLeaf, w[0], w[2], w[1]};
  }
};

constexpr uint32_t kEcxSse3 = 1u << 0, kEcxSsse3 = 1u << 9, kEcxFma = 1u << 12, kEcxSse41 = 1u << 19,
                   kEcxMovbe = 1u << 22, kEcxOsxsave = 1u << 27, kEcxAvx = 1u << 28;
// AVX2, BMI1 and BMI2 in EBX of leaf 7; the cases below reach level 6 only with all three and FMA.
constexpr uint32_t kEbx7Avx2Group = (1u << 5) | (1u << 3) | (1u << 8);

class CpuTest : public ::testing::Test {
 protected:
  FakeCpu cpu;
  void SetUp() override { nrv::fft::setCpuidSource(&cpu); }
  void TearDown() override {
    nrv::fft::setCpuidSource(nullptr);
    nrv::fft::forceCpuLevel(0);
  }
};

TEST_F(CpuTest, SelectsLevelFromFeaturesInOrder) {
  // xcr0 0x7 has the x87, SSE and YMM state bits and 0x3 lacks YMM. AVX levels need the YMM state
  // and OSXSAVE as well as the CPU bit; otherwise the choice stays at 4.
  struct Case { const char* name; uint32_t ecx; uint32_t ebx7; uint64_t xcr0; int32_t level; };
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0},
      {"sse3", kEcxSse3, 0, 0, 1},
      {"ssse3 only", kEcxSse3 | kEcxSsse3, 0, 0, 2},
      {"ssse3 movbe", kEcxSse3 | kEcxSsse3 | kEcxMovbe, 0, 0, 3},
      {"sse4.1 movbe", kEcxSse3 | kEcxSsse3 | kEcxMovbe | kEcxSse41, 0, 0, 4},
      {"sse4.1", kEcxSse41, 0, 0, 4},
      {"avx without os state", kEcxSse41 | kEcxAvx | kEcxOsxsave, 0, 0x3, 4},
      {"avx xcr0 lacks ymm", kEcxSse41 | kEcxAvx | kEcxOsxsave, kEbx7Avx2Group, 0x3, 4},
      {"avx no osxsave", kEcxSse41 | kEcxAvx, 0, 0x7, 4},
      {"avx", kEcxSse41 | kEcxAvx | kEcxOsxsave, 0, 0x7, 5},
      {"avx2 without fma", kEcxSse41 | kEcxAvx | kEcxOsxsave, kEbx7Avx2Group, 0x7, 5},
      {"avx2 without bmi2", kEcxSse41 | kEcxAvx | kEcxOsxsave | kEcxFma, (1u << 5) | (1u << 3), 0x7, 5},
      {"avx2 group", kEcxSse41 | kEcxAvx | kEcxOsxsave | kEcxFma, kEbx7Avx2Group, 0x7, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cpu.leaves.clear();
    cpu.vendor("GenuineIntel", 7);
    cpu.leaves[{1, 0}] = {0, 0, c.ecx, 0};
    cpu.leaves[{7, 0}] = {0, c.ebx7, 0, 0};
    cpu.xcr0 = c.xcr0;
    nrv::fft::setCpuidSource(&cpu);
    // The call returns a status, so 0 is expected in each case; the chosen level is read
    // separately.
    EXPECT_EQ(fftSelectCpuLevel(), 0);
    EXPECT_EQ(fftGetCpuLevel(), c.level);
  }
}

TEST_F(CpuTest, Leaf7IsReadOnlyWhenReported) {
  // The highest leaf is 6, so the AVX2 group stored at leaf 7 must not show up in the exact
  // feature mask.
  cpu.vendor("GenuineIntel", 6);
  cpu.leaves[{1, 0}] = {0, 0, kEcxSse41 | kEcxAvx | kEcxOsxsave | kEcxFma, 0};
  cpu.leaves[{7, 0}] = {0, kEbx7Avx2Group, 0, 0};
  cpu.xcr0 = 0x7;
  uint64_t f = 0;
  ASSERT_EQ(fftGetCpuFeatures(&f), 0);
  EXPECT_EQ(f, 0x40u | 0x100u | 0x200u);
  EXPECT_EQ(fftGetCpuFeatures(nullptr), kFftNullPointer);
}

TEST_F(CpuTest, OtherVendorKeepsLevelAndWarns) {
  cpu.vendor("AuthenticAMD", 16);
  cpu.leaves[{1, 0}] = {0, 0, kEcxSse3 | kEcxSsse3 | kEcxMovbe, 0};
  // kFftNotIntel is a warning: SSSE3 with MOVBE still selects level 3. The cache query does refuse
  // this vendor, and it overwrites the -1 with 0.
  EXPECT_EQ(fftSelectCpuLevel(), kFftNotIntel);
  EXPECT_EQ(fftGetCpuLevel(), 3);
  int32_t size = -1;
  EXPECT_EQ(fftGetCacheSize(&size), kFftNoCpuInfo);
  EXPECT_EQ(size, 0);
}

TEST_F(CpuTest, CacheSizeFromLeaf4IsLargestDataOrUnified) {
  cpu.vendor("GenuineIntel", 4);
  // L1 data 32 KiB (8 ways, 64 sets), L1 instruction 64 KiB (skipped), L3 8 MiB.
  cpu.leaves[{4, 0}] = {1, (7u << 22) | 63u, 63, 0};
  cpu.leaves[{4, 1}] = {2, (15u << 22) | 63u, 63, 0};
  // Each field of leaf 4 holds its value minus one, and the size is ways * line * sets: 16 * 64 *
  // 8192 = 8 MiB here, and 8 * 64 * 64 = 32 KiB for the first entry.
  cpu.leaves[{4, 2}] = {3, (15u << 22) | 63u, 8191, 0};
  EXPECT_EQ(fftGetCacheSize(nullptr), kFftNullPointer);
  int32_t size = 0;
  EXPECT_EQ(fftGetCacheSize(&size), 0);
  EXPECT_EQ(size, 8 * 1024 * 1024);
  cpu.leaves[{4, 2}] = {0, 0, 0, 0};  // kept: not recomputed
  EXPECT_EQ(fftGetCacheSize(&size), 0);
  EXPECT_EQ(size, 8 * 1024 * 1024);
}

TEST_F(CpuTest, CacheSizeFromDescriptors) {
  // The low byte of EAX is the number of calls needed, not a descriptor, and anything but 1 is
  // rejected. The other bytes are descriptors: 0x3C4901 holds 0x49 and 0x3C, and the 4 MiB of 0x49
  // wins. A register with bit 31 set holds no valid descriptors.
  struct Case { const char* name; Regs leaf2; int32_t status; int32_t size; };
  const Case cases[] = {
      {"0x49 in edx", {0x01, 0, 0, 0x49u << 8}, 0, 4 * 1024 * 1024},
      {"largest first", {0x3C4901, 0, 0, 0}, 0, 4 * 1024 * 1024},
      {"bit 31 hides register", {0x01, 0x80000049u, 0, 0}, kFftNoCacheSize, 0},
      {"only FF", {0xFF01, 0, 0, 0}, kFftNoCacheSize, 0},
      {"two calls needed", {0x4902, 0, 0, 0}, kFftNoCacheSize, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cpu.leaves.clear();
    cpu.vendor("GenuineIntel", 2);
    cpu.leaves[{2, 0}] = c.leaf2;
    nrv::fft::setCpuidSource(&cpu);
    int32_t size = -1;
    EXPECT_EQ(fftGetCacheSize(&size), c.status);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(fftGetCacheSize(&size), c.status);
  }
  cpu.leaves.clear();
  // With a highest leaf of 1 there is neither leaf 2 nor leaf 4 to ask, which is a different
  // status from a leaf 2 without a known size.
  cpu.vendor("GenuineIntel", 1);
  nrv::fft::setCpuidSource(&cpu);
  int32_t size = -1;
  EXPECT_EQ(fftGetCacheSize(&size), kFftNoCpuInfo);
}

TEST(CpuDescriptorTable, HoldsFiftyFivePairsLargestFirst) {
  const int32_t (*t)[2] = fftCacheDescriptorTable();
  int count = 0;
  // A zero descriptor ends the table. Equal neighbours are allowed, since only the order by size
  // matters.
  while (t[count][0] != 0) {
    if (count > 0) { EXPECT_LE(t[count][1], t[count - 1][1]); }
    ++count;
  }
  EXPECT_EQ(count, 55);
  EXPECT_EQ(t[0][0], 0xEC);
  EXPECT_EQ(t[54][1], 128 * 1024);
}

TEST(AlignedMemory, AlignsAndRejectsNonPositiveSizes) {
  EXPECT_EQ(fftMalloc(0), nullptr);
  EXPECT_EQ(fftMalloc(-5), nullptr);
  fftFree(nullptr);
  for (int32_t bytes : {1, 7, 64, 1000, 65537}) {
    auto* p = static_cast<unsigned char*>(fftMalloc(bytes));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
    std::memset(p, 0xAB, static_cast<size_t>(bytes));  // ASan checks the extent
    fftFree(p);
  }
}

TEST(Dispatch, StartsAtLevelZeroAndCanBeForced) {
  nrv::fft::forceCpuLevel(0);
  EXPECT_EQ(fftGetCpuLevel(), 0);
  nrv::fft::forceCpuLevel(4);
  EXPECT_EQ(fftGetCpuLevel(), 4);
  nrv::fft::forceCpuLevel(9);  // ignored
  EXPECT_EQ(fftGetCpuLevel(), 4);
  nrv::fft::forceCpuLevel(0);
}

}  // namespace
