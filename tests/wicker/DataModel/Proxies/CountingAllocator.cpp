// A thread counts its own allocations through the shared real-time probe
// (the program links lmx_realtime_probe, which replaces the global
// allocation functions).

#include "ProxyThreads.h"

#include "RealTimeProbe.h"

namespace Wicker::DataModel::Testing {
namespace {
thread_local lmx::test::RealTimeProbe tProbe;
} // namespace

void SAllocationCounter::Start() { tProbe.start(); }

int SAllocationCounter::Stop() { return static_cast<int>(tProbe.stop().allocations); }
} // namespace Wicker::DataModel::Testing
