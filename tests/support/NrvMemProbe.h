#pragma once
// What the nrv framework allocator hands out on one thread between start and
// stop: calls of nrv::memAlloc and nrv::memRealloc, which no heap probe sees
// (their blocks come from the framework's own size classes). A test program
// gets the counting through lmx_nrv_mem_probe and the linker's wrapping of
// the two functions (NRV_MEM_PROBE_LINK_OPTIONS in tests/support).
namespace lmx::test {

class NrvMemProbe {
public:
  void start();
  /// The calls since start.
  long stop();
};

} // namespace lmx::test
