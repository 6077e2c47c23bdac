// 64-byte aligned blocks from the C heap; the heap's own address sits in the
// 8 bytes just below the returned one.
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "Fft.h"
#include "FftTesting.h"

namespace nrv::fft {
namespace {
std::atomic<int32_t> gFailingAllocations{0};
}  // namespace

void failNextAllocations(int32_t count) { gFailingAllocations.store(count > 0 ? count : 0); }

}  // namespace nrv::fft

extern "C" {

void* fftMalloc(int32_t bytes) {
  if (bytes <= 0) return nullptr;
  // The test seam: a pending failure is consumed by exactly one request.
  for (int32_t left = nrv::fft::gFailingAllocations.load(std::memory_order_relaxed); left > 0;)
    if (nrv::fft::gFailingAllocations.compare_exchange_weak(left, left - 1)) return nullptr;
  // 64-bit sum: bytes + 72 cannot overflow for any int32 request.
  const size_t total = static_cast<size_t>(bytes) + 72;
  auto* raw = static_cast<unsigned char*>(std::malloc(total));
  if (!raw) return nullptr;
  const uintptr_t aligned = (reinterpret_cast<uintptr_t>(raw) + 71) & ~uintptr_t{63};
  unsigned char* block = reinterpret_cast<unsigned char*>(aligned);
  std::memcpy(block - 8, &raw, sizeof raw);
  return block;
}

void fftFree(void* block) {
  if (!block) return;
  void* raw = nullptr;
  std::memcpy(&raw, static_cast<unsigned char*>(block) - 8, sizeof raw);
  std::free(raw);
}

}  // extern "C"
