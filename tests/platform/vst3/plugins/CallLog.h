// The module's log of calls, read by tests through the exported functions.
#pragma once

#include <cstdint>
#include <string>

namespace lmx::vst3test {

/// Appends one line (any thread).
void logCall(const std::string& line);
/// True when the test switched fault (a Fault bit) on.
bool faultOn(uint32_t fault);

} // namespace lmx::vst3test
