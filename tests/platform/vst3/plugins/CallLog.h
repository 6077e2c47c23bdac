// The module's log of calls, read by tests through the exported functions.
#pragma once

#include <string>

namespace lmx::vst3test {

/// Appends one line (any thread).
void logCall(const std::string& line);

} // namespace lmx::vst3test
