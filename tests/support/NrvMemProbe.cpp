// The counting wrappers behind NrvMemProbe: the linker sends every call of
// nrv::memAlloc(std::size_t) and nrv::memRealloc(void*, std::size_t) from
// another object here (--wrap), and these pass it on to the real one.
#include "NrvMemProbe.h"

#include <cstddef>

namespace {
thread_local bool tCounting = false;
thread_local long tCalls = 0;
} // namespace

extern "C" {
void* __real__ZN3nrv8memAllocEm(std::size_t size);
void* __real__ZN3nrv10memReallocEPvm(void* block, std::size_t size);

void* __wrap__ZN3nrv8memAllocEm(std::size_t size) {
  if (tCounting)
    ++tCalls;
  return __real__ZN3nrv8memAllocEm(size);
}

void* __wrap__ZN3nrv10memReallocEPvm(void* block, std::size_t size) {
  if (tCounting)
    ++tCalls;
  return __real__ZN3nrv10memReallocEPvm(block, size);
}
} // extern "C"

namespace lmx::test {

void NrvMemProbe::start() {
  tCalls = 0;
  tCounting = true;
}

long NrvMemProbe::stop() {
  tCounting = false;
  return tCalls;
}

} // namespace lmx::test
