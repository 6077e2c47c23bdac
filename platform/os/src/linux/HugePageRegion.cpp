#include <platform/os/HugePageRegion.h>

#include <cstdint>
#include <sys/mman.h>

namespace platform::os {

HugePageRegion::HugePageRegion(std::size_t bytes, bool allowHugePages) noexcept
{
    if (bytes == 0 || bytes > (std::size_t(1) << 46))
        return;
    const std::size_t size = (bytes + kAlignment - 1) & ~(kAlignment - 1);
    // mmap aligns to 4 KiB only: map one alignment more and give back the
    // unaligned head and the tail, so every 2 MiB of the region can be one
    // huge page. The mapping is accounted as usual (no MAP_NORESERVE): where
    // the kernel cannot promise the memory, the caller hears it here rather
    // than a page fault failing later.
    const std::size_t span = size + kAlignment;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kAlignment - 1) & ~std::uintptr_t(kAlignment - 1);
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::uintptr_t end = aligned + size;
    if (start + span > end)
        munmap(reinterpret_cast<void*>(end), start + span - end);
    mData = reinterpret_cast<void*>(aligned);
    mSize = size;
    // Asked before the first touch, so the first fault of each 2 MiB takes
    // a huge page at once. EINVAL (no THP in this kernel) leaves normal pages.
    mHuge = allowHugePages && madvise(mData, mSize, MADV_HUGEPAGE) == 0;
}

HugePageRegion::HugePageRegion(HugePageRegion&& other) noexcept
    : mData(other.mData), mSize(other.mSize), mHuge(other.mHuge)
{
    other.mData = nullptr;
    other.mSize = 0;
    other.mHuge = false;
}

HugePageRegion& HugePageRegion::operator=(HugePageRegion&& other) noexcept
{
    if (this != &other) {
        reset();
        mData = other.mData;
        mSize = other.mSize;
        mHuge = other.mHuge;
        other.mData = nullptr;
        other.mSize = 0;
        other.mHuge = false;
    }
    return *this;
}

void HugePageRegion::reset() noexcept
{
    if (mData)
        munmap(mData, mSize);
    mData = nullptr;
    mSize = 0;
    mHuge = false;
}

void HugePageRegion::touch(std::size_t bytes) noexcept
{
    if (!mData)
        return;
    if (bytes > mSize)
        bytes = mSize;
    // A read would map the shared zero page only; a write takes the page.
    auto* p = static_cast<volatile unsigned char*>(mData);
    for (std::size_t at = 0; at < bytes; at += 4096)
        p[at] = 0;
}

} // namespace platform::os
