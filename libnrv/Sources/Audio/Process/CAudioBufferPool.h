#pragma once
// The pooled, reference-counted block buffers of one process graph: 129 free
// lists of 64-bit real sample arrays. A buffer's data is 16-byte aligned and
// preceded by a header: -32 raw allocation (null in a reserve's slab), -24
// owning pool, -16 size class (0..128), -12 capacity in bytes, -8 reference
// count. Size class c holds
// capacities of (c + 1) * 512 bytes; class 128 holds larger buffers.
//
// One audio thread uses a pool; no lock. After the first blocks a steady
// graph takes every buffer from the free lists (no allocation), shorter
// blocks than the reserved length among them.
#include "Core/CCheckedObject.h"

#include <cstdint>
#include <cstring>

namespace nrv {

class CAudioBufferPool : public CCheckedObject {
public:
    static constexpr std::int32_t kClassCount = 129;
    static constexpr std::int32_t kLargeClass = 128;

    CAudioBufferPool();
    CAudioBufferPool(const CAudioBufferPool&) = delete;
    CAudioBufferPool& operator=(const CAudioBufferPool&) = delete;
    /// Frees every buffer on the free lists; buffers still referenced
    /// elsewhere must have been released before.
    ~CAudioBufferPool();

    /// A buffer of at least bytes (>= 1) with reference count 1; its samples
    /// are as the last holder left them. From the class's list, else from the
    /// nearest larger class's below the large class (a buffer keeps its own
    /// class); allocates only when none of those lists holds one (or the
    /// large list's head is too small, which is then freed).
    void* takeBytes(std::int32_t bytes);
    /// A buffer of samples (>= 1) doubles.
    double* take(std::int32_t samples)
    {
        // The steady case inline: the class's own list holds a buffer.
        const std::int32_t c = (samples * 8 - 1) >> 9;
        if (samples >= 1 && c < kLargeClass)
            if (void* head = mHeads[c]) {
                mHeads[c] = nextFree(head);
                header(head)->refCount = 1;
                return static_cast<double*>(head);
            }
        return static_cast<double*>(takeBytes(samples * 8));
    }

    /// Drops one reference; the last one puts the buffer back on its pool's list.
    static void release(void* data)
    {
        if (!data)
            return;
        Header* h = header(data);
        if (h->refCount > 1) {
            --h->refCount;
            return;
        }
        CAudioBufferPool* pool = h->pool;
        setNextFree(data, pool->mHeads[h->sizeClass]);
        pool->mHeads[h->sizeClass] = data;
    }
    static void addRef(void* data)
    {
        if (data)
            ++header(data)->refCount;
    }
    static std::int32_t refCount(const void* data) { return data ? header(data)->refCount : 0; }
    static std::int32_t sizeClass(const void* data);
    static std::int32_t capacityBytes(const void* data);
    static CAudioBufferPool* owner(const void* data);

    /// Not on the audio thread: tops the free list of the class of bytes up
    /// to count buffers (at most kMaxReserve), so that the blocks that need
    /// more buffers than the steady graph (a crossfade beside the current
    /// module) take them without an allocation. The missing buffers come as
    /// one slab (from the framework's huge-page regions, see
    /// CMemChunkRegions.h), appended behind the free ones, which the pool
    /// gives back on destruction.
    void reserve(std::int32_t bytes, std::int32_t count);
    static constexpr std::int32_t kMaxReserve = 64;

    /// Buffers on the free list of a class (tests).
    std::int32_t freeCount(std::int32_t sizeClass) const;
    /// Buffers this pool allocated so far (tests, benchmarks).
    std::int64_t allocationCount() const { return mAllocations; }

private:
    // The header before each buffer's data (the layout above), here so that
    // the graph's reference steps per channel and block cost no call.
    struct Header {
        void* raw;
        CAudioBufferPool* pool;
        std::int32_t sizeClass;
        std::int32_t capacity;
        std::int32_t refCount;
        std::int32_t reserved;
    };
    static_assert(sizeof(Header) == 32, "the header occupies the 32 bytes before the data");
    static Header* header(const void* data)
    {
        return reinterpret_cast<Header*>(const_cast<unsigned char*>(static_cast<const unsigned char*>(data)) - 32);
    }
    /// A free buffer's first bytes hold the next free one.
    static void* nextFree(void* data)
    {
        void* next;
        std::memcpy(&next, data, sizeof next);
        return next;
    }
    static void setNextFree(void* data, void* next) { std::memcpy(data, &next, sizeof next); }
    /// Writes the header of a buffer of this pool, taken once (raw: its own
    /// heap block, or null in a reserve's slab).
    void writeHeader(void* data, void* raw, std::int32_t sizeClass, std::int32_t capacity)
    {
        *header(data) = Header{raw, this, sizeClass, capacity, 1, 0};
    }

    /// From the class's own list (or the large list), else a new buffer.
    void* takeOwn(std::int32_t bytes);

    void* mHeads[kClassCount];
    /// The reserves' slabs, each linked to the next by its first bytes.
    void* mSlabs = nullptr;
    std::int64_t mAllocations = 0;
};

} // namespace nrv
