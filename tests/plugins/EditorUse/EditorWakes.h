#pragma once
// How often a thread of this process has gone to sleep and woken since it
// started, as the kernel counts it (voluntary context switches in
// /proc/self/task/<tid>/status): each wake of an event loop is one.
#include <string>

namespace lmx::test {

/// The voluntary context switches of this process's first thread named
/// name; -1 when there is none.
long voluntarySwitchesOf(const std::string& name);

} // namespace lmx::test
