// Replaces the global allocator for this test binary so that a thread can
// count its own allocations.

#include <cstdlib>
#include <new>

#include "ProxyThreads.h"

namespace {
thread_local bool tCounting = false;
thread_local int tCount = 0;
} // namespace

void* operator new(std::size_t size) {
  if (tCounting)
    ++tCount;
  if (void* p = std::malloc(size == 0 ? 1 : size))
    return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace Wicker::DataModel::Testing {
void SAllocationCounter::Start() {
  tCount = 0;
  tCounting = true;
}
int SAllocationCounter::Stop() {
  tCounting = false;
  return tCount;
}
} // namespace Wicker::DataModel::Testing
