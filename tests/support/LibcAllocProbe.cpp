// The counting wrappers behind LibcAllocProbe: the linker sends every call of
// the six allocation functions from the program's objects here (--wrap), and
// these pass it on to the real ones.
#include "LibcAllocProbe.h"

#include <cstddef>

namespace {
thread_local bool tCounting = false;
thread_local long tCalls = 0;

inline void count() {
  if (tCounting)
    ++tCalls;
}
} // namespace

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* block, std::size_t size);
void* __real_aligned_alloc(std::size_t alignment, std::size_t size);
int __real_posix_memalign(void** out, std::size_t alignment, std::size_t size);
void* __real_memalign(std::size_t alignment, std::size_t size);

void* __wrap_malloc(std::size_t size) {
  count();
  return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count_, std::size_t size) {
  count();
  return __real_calloc(count_, size);
}
void* __wrap_realloc(void* block, std::size_t size) {
  count();
  return __real_realloc(block, size);
}
void* __wrap_aligned_alloc(std::size_t alignment, std::size_t size) {
  count();
  return __real_aligned_alloc(alignment, size);
}
int __wrap_posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  count();
  return __real_posix_memalign(out, alignment, size);
}
void* __wrap_memalign(std::size_t alignment, std::size_t size) {
  count();
  return __real_memalign(alignment, size);
}
} // extern "C"

namespace lmx::test {

void LibcAllocProbe::start() {
  tCalls = 0;
  tCounting = true;
}

long LibcAllocProbe::stop() {
  tCounting = false;
  return tCalls;
}

} // namespace lmx::test
