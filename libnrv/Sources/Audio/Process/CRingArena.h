#pragma once
// One owner's delay rings laid over one region of its own (an anonymous
// mapping aligned to 2 MiB with huge pages asked for, see
// platform::os::HugePageRegion) instead of pool blocks scattered over the
// heap: ring after ring in the order given (the order the owner runs them),
// each ring's slots one after the other, each ring starting on a 64-byte
// line. A bank of long rings read far behind their writes then misses few
// TLB entries, and the kernel hands the memory over in 2 MiB steps.
//
// Not on an audio thread: layOut, release and destruction call the kernel
// and may block. No lock: the owner's thread.
#include "platform/os/HugePageRegion.h"

#include <cstddef>
#include <cstdint>

namespace nrv {

class CDSPModDelayBase;

class CRingArena {
public:
    /// Lines laid over a region start on this boundary.
    static constexpr std::size_t kRingAlignment = 64;

    /// Maps a fresh region (the old one unmapped first) and lays every line
    /// (its slots sized, fillValue 0, its samples of no further use) over it
    /// with useStorage. The kernel's pages are already zero: they are
    /// touched (one write a page, so no page fault waits for the audio) but
    /// not cleared again. False, the lines untouched, when no region can be
    /// mapped; the owner then takes pool blocks.
    bool layOut(CDSPModDelayBase* const* lines, std::int32_t count);
    /// Unmaps the region. The lines laid over it must have been cleared
    /// (clearRing) or destroyed first.
    void release()
    {
        mRegion.reset();
        mUsed = 0;
    }

    /// Bytes the lines take laid out (alignment included).
    static std::size_t bytesFor(CDSPModDelayBase* const* lines, std::int32_t count);

    /// Off: regions are mapped with normal pages only (tests, fallback).
    bool allowHugePages = true;

    const void* data() const { return mRegion.data(); }
    std::size_t size() const { return mRegion.size(); }
    /// Bytes of the region the lines use.
    std::size_t used() const { return mUsed; }
    bool hugePagesRequested() const { return mRegion.hugePagesRequested(); }

private:
    platform::os::HugePageRegion mRegion;
    std::size_t mUsed = 0;
};

} // namespace nrv
