#include "Core/CMemChunkRegions.h"

#include "Core/CCriticalSection.h"

#include <platform/os/HugePageRegion.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define NRV_CHUNKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NRV_CHUNKS_FROM_HEAP 1
#endif
#endif

namespace nrv {
namespace {

#ifndef NRV_CHUNKS_FROM_HEAP
// Only the region allocator keeps regions and rounds chunks; under the
// address sanitizer every chunk comes from the heap instead.
constexpr std::size_t kRegionBytes = platform::os::HugePageRegion::kAlignment;
constexpr int kMaxRegions = 64;

/// A chunk given back with its size, linked through its own first bytes.
struct Spare {
    Spare* next;
    std::size_t bytes;
};

std::size_t chunkBytes(std::size_t bytes)
{
    return (bytes + 15) & ~std::size_t(15);
}

struct Regions {
    CCriticalSection lock;
    platform::os::HugePageRegion regions[kMaxRegions];
    int count = 0;
    /// Bytes handed out of the last region.
    std::size_t used = 0;
    /// Chunks given back with their size, newest first.
    Spare* spares = nullptr;

    bool holds(const void* p) const
    {
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        for (int i = 0; i < count; ++i) {
            const auto base = reinterpret_cast<std::uintptr_t>(regions[i].data());
            if (at >= base && at < base + regions[i].size())
                return true;
        }
        return false;
    }
};

Regions& regions()
{
    // Never destroyed, as the size classes' table: chunks may still be
    // given back by static destructors that run after ours.
    alignas(Regions) static unsigned char storage[sizeof(Regions)];
    static Regions* instance = new (storage) Regions();
    return *instance;
}
#endif

} // namespace

void* memChunkAlloc(std::size_t bytes)
{
#ifdef NRV_CHUNKS_FROM_HEAP
    return std::malloc(bytes);
#else
    bytes = chunkBytes(bytes);
    if (bytes > kRegionBytes / 4)
        return std::malloc(bytes);
    Regions& r = regions();
    CCriticalSectionLock hold(r.lock);
    // A few sizes come back (a pool's reserve, a ring): the list stays short.
    for (Spare** s = &r.spares; *s; s = &(*s)->next) {
        if ((*s)->bytes == bytes) {
            Spare* hit = *s;
            *s = hit->next;
            return hit;
        }
    }
    if (r.count == 0 || r.used + bytes > kRegionBytes) {
        // The rest of a full region stays unused: at most a quarter of it.
        if (r.count == kMaxRegions)
            return std::malloc(bytes);
        platform::os::HugePageRegion region(kRegionBytes, true);
        if (region.empty())
            return std::malloc(bytes);
        r.regions[r.count++] = std::move(region);
        r.used = 0;
    }
    void* chunk = static_cast<unsigned char*>(r.regions[r.count - 1].data()) + r.used;
    r.used += bytes;
    return chunk;
#endif
}

void memChunkFree(void* chunk)
{
#ifndef NRV_CHUNKS_FROM_HEAP
    Regions& r = regions();
    CCriticalSectionLock hold(r.lock);
    if (r.holds(chunk))
        return;
#endif
    std::free(chunk);
}

void memChunkFree(void* chunk, std::size_t bytes)
{
#ifndef NRV_CHUNKS_FROM_HEAP
    bytes = chunkBytes(bytes);
    Regions& r = regions();
    CCriticalSectionLock hold(r.lock);
    if (r.holds(chunk)) {
        if (bytes >= sizeof(Spare))
            r.spares = new (chunk) Spare{r.spares, bytes};
        return;
    }
#else
    (void)bytes;
#endif
    std::free(chunk);
}

void memChunkReleaseAll()
{
#ifndef NRV_CHUNKS_FROM_HEAP
    Regions& r = regions();
    CCriticalSectionLock hold(r.lock);
    for (int i = 0; i < r.count; ++i)
        r.regions[i].reset();
    r.count = 0;
    r.used = 0;
    r.spares = nullptr;
#endif
}

} // namespace nrv
