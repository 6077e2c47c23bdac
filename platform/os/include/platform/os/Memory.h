#pragma once

namespace platform::os {

/// Hands the heap's free memory back to the system (the C library keeps
/// what was freed for reuse, so a process stays as large as its peak: a
/// skin of 200 000 attributes left 115 MB behind after it was replaced).
/// Costs a walk of the heap: for the ends of large passes (a skin replaced),
/// never on an audio thread. Any thread.
void returnFreeMemory() noexcept;

} // namespace platform::os
