#include <platform/os/Memory.h>

#include <malloc.h>

namespace platform::os {

void returnFreeMemory() noexcept
{
    // glibc: every arena, down to the top pad.
    ::malloc_trim(0);
}

} // namespace platform::os
