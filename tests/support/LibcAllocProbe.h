#pragma once
// What one thread asks of the C library's allocator between start and stop:
// calls of malloc, calloc, realloc, aligned_alloc, posix_memalign and
// memalign made by the program's own objects (the module's code linked in
// statically, the heap probe's operator new among them). A program gets the
// counting through lmx_libc_alloc_probe and the linker's wrapping of the six
// functions (lmx_libc_alloc_probe_options in tests/support).
namespace lmx::test {

class LibcAllocProbe {
public:
  void start();
  /// The calls since start.
  long stop();
};

} // namespace lmx::test
