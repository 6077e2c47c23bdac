// Processor identification: the feature word, the level it selects, the
// vendor test and the cache-size query.
#include <atomic>
#include <mutex>

#include "Fft.h"
#include "FftTesting.h"
#include "detail/HardwareCpuid.h"

namespace nrv::fft {
namespace {

constexpr uint64_t kSse3 = 0x8, kSsse3 = 0x10, kMovbe = 0x20, kSse41 = 0x40, kAvx = 0x100,
                   kAvxOs = 0x200, kAvx2Group = 0x8000;

std::atomic<bool> gFeaturesKnown{false};
std::atomic<uint64_t> gFeatures{0};

// 1 = not yet computed. The size is published before the status.
std::atomic<int32_t> gCacheStatus{1};
std::atomic<int32_t> gCacheSize{0};
std::mutex gCacheMutex;

uint32_t reg(uint32_t leaf, uint32_t sub, int index) {
  uint32_t r[4];
  detail::currentCpuid().cpuid(leaf, sub, r);
  return r[index];
}

bool bit(uint32_t word, int b) { return (word >> b) & 1u; }

uint64_t computeFeatures() {
  const uint32_t maxLeaf = fftMaxCpuidLeaf();
  const uint32_t ecx1 = reg(1, 0, 2);
  uint64_t f = 0;
  if (bit(ecx1, 0)) f |= kSse3;
  if (bit(ecx1, 9)) f |= kSsse3;
  if (bit(ecx1, 22)) f |= kMovbe;
  if (bit(ecx1, 19)) f |= kSse41;
  if (bit(ecx1, 28)) f |= kAvx;
  if (bit(ecx1, 27) && bit(ecx1, 28) && fftOsSupportsAvx()) f |= kAvxOs;
  if (maxLeaf >= 7) {
    const uint32_t ebx7 = reg(7, 0, 1);
    if (bit(ecx1, 12) && bit(ebx7, 5) && bit(ebx7, 3) && bit(ebx7, 8)) f |= kAvx2Group;
  }
  return f;
}

uint64_t features() {
  if (!gFeaturesKnown.load(std::memory_order_acquire)) {
    // Concurrent first requests compute the same word; either store is right.
    gFeatures.store(computeFeatures(), std::memory_order_relaxed);
    gFeaturesKnown.store(true, std::memory_order_release);
  }
  return gFeatures.load(std::memory_order_relaxed);
}

int32_t computeCacheSize(int32_t* size) {
  *size = 0;
  const uint32_t maxLeaf = fftMaxCpuidLeaf();
  if (maxLeaf < 2 || !fftCheckCpuVendor()) return kFftNoCpuInfo;
  if (maxLeaf >= 4) {
    uint32_t largest = 0;
    for (uint32_t sub = 0; sub < 32; ++sub) {
      uint32_t r[4];
      detail::currentCpuid().cpuid(4, sub, r);
      const uint32_t type = r[0] & 0x1F;
      if (type == 0) break;
      if (type == 2) continue;
      // Ways x partitions x line size x sets, in 32-bit arithmetic as the
      // processor reports them.
      const uint32_t bytes = ((r[1] >> 22) + 1) * (((r[1] >> 12) & 0x3FF) + 1) *
                             ((r[1] & 0xFFF) + 1) * (r[2] + 1);
      if (bytes > largest) largest = bytes;
    }
    if (largest == 0) return kFftNoCacheSize;
    *size = static_cast<int32_t>(largest);
    return kFftOk;
  }
  const int32_t s = fftCacheSizeFromDescriptors(fftCacheDescriptorTable());
  if (s < 0) return kFftNoCacheSize;
  *size = s;
  return kFftOk;
}

}  // namespace

namespace detail {
void resetFeatureState() { gFeaturesKnown.store(false, std::memory_order_release); }
void resetCacheSizeState() {
  std::lock_guard<std::mutex> lock(gCacheMutex);
  gCacheSize.store(0, std::memory_order_relaxed);
  gCacheStatus.store(1, std::memory_order_release);
}
}  // namespace detail

int32_t levelFromFeatures(uint64_t f) {
  if ((f & kAvx) && (f & kAvxOs)) return (f & kAvx2Group) ? 6 : 5;
  if (f & kSse41) return 4;
  if (f & kSsse3) return (f & kMovbe) ? 3 : 2;
  if (f & kSse3) return 1;
  return 0;
}

bool hardwareRunsLevel(int32_t level) {
  uint32_t r[4];
  CpuidSource& hw = detail::hardwareCpuid();
  hw.cpuid(0, 0, r);
  const uint32_t maxLeaf = r[0];
  hw.cpuid(1, 0, r);
  const uint32_t ecx = r[2];
  uint32_t ebx7 = 0;
  if (maxLeaf >= 7) {
    hw.cpuid(7, 0, r);
    ebx7 = r[1];
  }
  const bool avxOs = bit(ecx, 27) && bit(ecx, 28) && (hw.xgetbv0() & 6) == 6;
  switch (level) {
    case 0: return true;
    case 1: return bit(ecx, 0);
    case 2: return bit(ecx, 9);
    case 3: return bit(ecx, 9) && bit(ecx, 22);
    case 4: return bit(ecx, 19);
    case 5: return avxOs;
    case 6: return avxOs && bit(ecx, 12) && bit(ebx7, 5) && bit(ebx7, 3) && bit(ebx7, 8);
    default: return false;
  }
}

}  // namespace nrv::fft

using namespace nrv::fft;

extern "C" {

void fftCpuid(uint32_t leaf, uint32_t subLeaf, uint32_t* eax, uint32_t* ebx, uint32_t* ecx,
              uint32_t* edx) {
  uint32_t r[4];
  detail::currentCpuid().cpuid(leaf, subLeaf, r);
  *eax = r[0];
  *ebx = r[1];
  *ecx = r[2];
  *edx = r[3];
}

int32_t fftOsSupportsAvx(void) {
  const uint32_t ecx = reg(1, 0, 2);
  if (!bit(ecx, 27) || !bit(ecx, 28)) return 0;
  return (detail::currentCpuid().xgetbv0() & 6) == 6 ? 1 : 0;
}

int32_t fftCheckCpuVendor(void) {
  uint32_t r[4];
  detail::currentCpuid().cpuid(0, 0, r);
  // "Genu" "ineI" "ntel" as little-endian words in EBX, EDX, ECX.
  return (r[1] == 0x756E6547u && r[3] == 0x49656E69u && r[2] == 0x6C65746Eu) ? 1 : 0;
}

uint32_t fftMaxCpuidLeaf(void) { return reg(0, 0, 0); }

int32_t fftGetCpuFeatures(uint64_t* out) {
  if (!out) return kFftNullPointer;
  *out = features();
  return kFftOk;
}

int32_t fftGetCacheSize(int32_t* out) {
  if (!out) return kFftNullPointer;
  int32_t status = gCacheStatus.load(std::memory_order_acquire);
  if (status == 1) {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    status = gCacheStatus.load(std::memory_order_acquire);
    if (status == 1) {
      int32_t size = 0;
      status = computeCacheSize(&size);
      gCacheSize.store(size, std::memory_order_relaxed);
      gCacheStatus.store(status, std::memory_order_release);
    }
  }
  *out = gCacheSize.load(std::memory_order_relaxed);
  return status;
}

int32_t fftCacheSizeFromDescriptors(const int32_t (*table)[2]) {
  uint32_t r[4];
  detail::currentCpuid().cpuid(2, 0, r);
  if ((r[0] & 0xFF) != 1) return -1;
  uint8_t bytes[15];
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    if (r[i] & 0x80000000u) continue;  // this register carries no descriptors
    for (int b = (i == 0 ? 1 : 0); b < 4; ++b) bytes[count++] = static_cast<uint8_t>(r[i] >> (8 * b));
  }
  for (int p = 0; table[p][0] != 0; ++p) {
    for (int i = 0; i < count; ++i)
      if (bytes[i] == table[p][0]) return table[p][1];
  }
  return -1;
}

int64_t fftDescriptorCacheSize(void) {
  if (!fftCheckCpuVendor()) return -1;
  // The rows of 512 KiB and more: the first 43 of the descriptor table.
  static const auto rows = [] {
    struct Rows { int32_t r[44][2]; } t{};
    const int32_t (*all)[2] = fftCacheDescriptorTable();
    for (int i = 0; i < 43; ++i) { t.r[i][0] = all[i][0]; t.r[i][1] = all[i][1]; }
    return t;
  }();
  return fftCacheSizeFromDescriptors(rows.r);
}

const int32_t (*fftCacheDescriptorTable(void))[2] {
  constexpr int32_t K = 1024, M = 1024 * 1024;
  static const int32_t table[56][2] = {
      {0xEC, 24 * M}, {0xEB, 18 * M}, {0x4D, 16 * M}, {0xEA, 12 * M}, {0x4C, 12 * M},
      {0xE4, 8 * M},  {0xDE, 8 * M},  {0x4B, 8 * M},  {0x47, 8 * M},  {0x4E, 6 * M},
      {0x4A, 6 * M},  {0xE3, 4 * M},  {0xDD, 4 * M},  {0xD8, 4 * M},  {0x49, 4 * M},
      {0x29, 4 * M},  {0x46, 4 * M},  {0x48, 3 * M},  {0xE2, 2 * M},  {0xDC, 2 * M},
      {0xD7, 2 * M},  {0xD2, 2 * M},  {0x25, 2 * M},  {0x7D, 2 * M},  {0x85, 2 * M},
      {0x45, 2 * M},  {0xD6, 1 * M},  {0xD1, 1 * M},  {0x23, 1 * M},  {0x87, 1 * M},
      {0x7C, 1 * M},  {0x78, 1 * M},  {0x84, 1 * M},  {0x44, 1 * M},  {0xD0, 512 * K},
      {0x22, 512 * K}, {0x7B, 512 * K}, {0x80, 512 * K}, {0x86, 512 * K}, {0x3E, 512 * K},
      {0x7F, 512 * K}, {0x83, 512 * K}, {0x43, 512 * K}, {0x3D, 384 * K}, {0x21, 256 * K},
      {0x7A, 256 * K}, {0x82, 256 * K}, {0x3C, 256 * K}, {0x3F, 256 * K}, {0x42, 256 * K},
      {0x3A, 192 * K}, {0x79, 128 * K}, {0x39, 128 * K}, {0x3B, 128 * K}, {0x41, 128 * K},
      {0, 0}};
  return table;
}

}  // extern "C"
