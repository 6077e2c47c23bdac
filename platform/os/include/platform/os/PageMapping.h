#pragma once

#include <cstddef>

namespace platform::os {

/// A private anonymous mapping of at least bytes, reading as zero, for a
/// large block that must leave the process as soon as it is freed (a heap
/// keeps freed pages in its free lists, a sanitizer in its quarantine);
/// nullptr when the kernel refuses it. Any thread but an audio thread.
void* mapPages(std::size_t bytes) noexcept;
/// Unmaps what mapPages(bytes) gave (nothing for nullptr).
void unmapPages(void* pages, std::size_t bytes) noexcept;

} // namespace platform::os
