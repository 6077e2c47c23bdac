/*
 * Maps private, zero-filled, read-write pages straight from the kernel; unmapPages() needs the
 * same size again and ignores null.
 */
#include <platform/os/PageMapping.h>

#include <sys/mman.h>

namespace platform::os {

void* mapPages(std::size_t bytes) noexcept
{
    void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void unmapPages(void* pages, std::size_t bytes) noexcept
{
    if (pages != nullptr)
        munmap(pages, bytes);
}

} // namespace platform::os
