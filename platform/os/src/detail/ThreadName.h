#pragma once

#include <string_view>

namespace platform::os::detail {

/// Names the calling thread for debuggers (the system keeps 15 bytes). Best effort.
void setCurrentThreadName(std::string_view name) noexcept;

} // namespace platform::os::detail
