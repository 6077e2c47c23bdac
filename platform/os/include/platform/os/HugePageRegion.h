#pragma once

#include <cstddef>

namespace platform::os {

/// A private anonymous mapping for large real-time buffers (delay rings):
/// its start aligned to 2 MiB and, where the kernel allows transparent huge
/// pages on request ("madvise" or "always"), backed by 2 MiB pages, so a
/// ring read far behind its write costs few TLB entries. Where huge pages
/// are unavailable (or not asked for) it is backed by normal pages, without
/// a message. Fresh pages read as zero; touch() faults every page in, so
/// a later write by an audio thread finds it mapped. Move-only; unmapped on
/// destruction or reset().
///
/// Any thread but an audio thread: mapping, touching and unmapping call the
/// kernel and may block.
class HugePageRegion {
public:
    static constexpr std::size_t kAlignment = std::size_t(2) << 20;

    HugePageRegion() noexcept = default;
    /// Maps at least bytes (rounded up to a whole 2 MiB), asking for huge
    /// pages when allowHugePages. Empty when bytes is 0 or the kernel
    /// refuses the mapping.
    HugePageRegion(std::size_t bytes, bool allowHugePages) noexcept;
    HugePageRegion(HugePageRegion&& other) noexcept;
    HugePageRegion& operator=(HugePageRegion&& other) noexcept;
    HugePageRegion(const HugePageRegion&) = delete;
    HugePageRegion& operator=(const HugePageRegion&) = delete;
    ~HugePageRegion() { reset(); }

    /// Unmaps the region (nothing when empty).
    void reset() noexcept;
    /// Writes one zero into every 4 KiB page of the first bytes (clamped to
    /// the size): each page is faulted in and stays zero.
    void touch(std::size_t bytes) noexcept;

    void* data() const noexcept { return mData; }
    std::size_t size() const noexcept { return mSize; }
    bool empty() const noexcept { return mData == nullptr; }
    /// Whether the kernel took the huge-page request (it may still back a
    /// part with normal pages when no 2 MiB page is free).
    bool hugePagesRequested() const noexcept { return mHuge; }

private:
    void* mData = nullptr;
    std::size_t mSize = 0;
    bool mHuge = false;
};

} // namespace platform::os
