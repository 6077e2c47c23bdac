#pragma once

namespace platform::os {

/// One pause of a spin-wait loop: tells the processor the thread only waits
/// (less power, the sibling hyper-thread runs, no memory-order violation
/// flush on exit). Any thread; never blocks; no system call.
inline void cpuRelax() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace platform::os
