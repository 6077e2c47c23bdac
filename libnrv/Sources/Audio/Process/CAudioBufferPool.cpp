#include "Audio/Process/CAudioBufferPool.h"

#include "Core/CMemChunkRegions.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace nrv {
namespace {

constexpr std::int32_t kHeaderBytes = 48;
/// A slab's buffers' data start on 64-byte lines, each header in the 32
/// bytes before; the slab's first 8 bytes link it to the next slab, the 8
/// after them hold its size (the first header starts 32 bytes or more in).
constexpr std::size_t kSlabLine = 64;

} // namespace

CAudioBufferPool::CAudioBufferPool()
{
    for (void*& head : mHeads)
        head = nullptr;
}

CAudioBufferPool::~CAudioBufferPool()
{
    for (void*& head : mHeads) {
        while (head) {
            void* next = nextFree(head);
            if (void* raw = header(head)->raw)
                ::operator delete(raw);
            head = next;
        }
    }
    while (mSlabs) {
        void* next;
        std::size_t bytes;
        std::memcpy(&next, mSlabs, sizeof next);
        std::memcpy(&bytes, static_cast<unsigned char*>(mSlabs) + sizeof next, sizeof bytes);
        // With its size, so that the next instance's reserve takes it again.
        memChunkFree(mSlabs, bytes);
        mSlabs = next;
    }
}

void* CAudioBufferPool::takeBytes(std::int32_t bytes)
{
    if (bytes < 1)
        bytes = 1;
    const std::int32_t c = (bytes - 1) >> 9;
    if (c < kLargeClass && !mHeads[c]) {
        // A shorter block than the graph's usual one (a host that splits its
        // blocks) finds its own list empty: a larger free buffer serves it,
        // back to its own list on release, rather than a new one.
        for (std::int32_t larger = c + 1; larger < kLargeClass; ++larger)
            if (void* head = mHeads[larger]) {
                mHeads[larger] = nextFree(head);
                header(head)->refCount = 1;
                return head;
            }
    }
    return takeOwn(bytes);
}

void* CAudioBufferPool::takeOwn(std::int32_t bytes)
{
    if (bytes < 1)
        bytes = 1;
    const std::int32_t c = (bytes - 1) >> 9;
    std::int32_t capacity;
    std::int32_t list;
    if (c < kLargeClass) {
        list = c;
        if (void* head = mHeads[c]) {
            mHeads[c] = nextFree(head);
            header(head)->refCount = 1;
            return head;
        }
        capacity = ((bytes - 1) & ~511) + 512;
    } else {
        list = kLargeClass;
        if (void* head = mHeads[kLargeClass]) {
            mHeads[kLargeClass] = nextFree(head);
            if (header(head)->capacity >= bytes) {
                header(head)->refCount = 1;
                return head;
            }
            // Too small for this request: the large list keeps no such buffers.
            ::operator delete(header(head)->raw);
        }
        capacity = bytes;
    }
    // operator new gives 16-byte alignment, so the data 32 bytes in is
    // aligned too; the header's unused first 16 bytes lie before it.
    void* raw = ::operator new(std::size_t(capacity) + kHeaderBytes);
    unsigned char* data = static_cast<unsigned char*>(raw) + 32;
    writeHeader(data, raw, list, capacity);
    ++mAllocations;
    return data;
}

std::int32_t CAudioBufferPool::sizeClass(const void* data) { return header(data)->sizeClass; }
std::int32_t CAudioBufferPool::capacityBytes(const void* data) { return header(data)->capacity; }
CAudioBufferPool* CAudioBufferPool::owner(const void* data) { return header(data)->pool; }

void CAudioBufferPool::reserve(std::int32_t bytes, std::int32_t count)
{
    if (bytes < 1)
        bytes = 1;
    const std::int32_t c = (bytes - 1) >> 9;
    if (c >= kLargeClass)
        return; // the large list keeps no sizes apart: nothing to reserve for
    const std::int32_t want = count < kMaxReserve ? count : kMaxReserve;
    // The free ones count; the slab's go behind the last of them.
    std::int32_t have = 0;
    void* last = nullptr;
    for (void* p = mHeads[c]; p && have < want; p = nextFree(p)) {
        ++have;
        last = p;
    }
    if (have >= want)
        return;
    // One slab instead of a heap block each: the spares lie together in
    // memory the framework's start-up has mostly faulted in already (a
    // 4 KiB page fault apiece took several microseconds in a virtual
    // machine). Not on the audio thread, so a region may be mapped.
    const std::int32_t missing = want - have;
    const std::int32_t capacity = (c + 1) * 512;
    const std::size_t stride = std::size_t(capacity) + kSlabLine;
    // The chunk is 16-byte aligned: up to 48 bytes go to the first line.
    const std::size_t slabBytes = kSlabLine - 16 + std::size_t(missing) * stride;
    void* slab = memChunkAlloc(slabBytes);
    if (!slab)
        throw std::bad_alloc();
    std::memcpy(slab, &mSlabs, sizeof mSlabs);
    std::memcpy(static_cast<unsigned char*>(slab) + sizeof mSlabs, &slabBytes, sizeof slabBytes);
    mSlabs = slab;
    const auto line = (reinterpret_cast<std::uintptr_t>(slab) + kSlabLine - 1) & ~std::uintptr_t(kSlabLine - 1);
    auto* first = reinterpret_cast<unsigned char*>(line) + kSlabLine;
    void* next = nullptr; // the walk stopped at the list's end
    for (std::int32_t k = missing; k-- > 0;) {
        unsigned char* data = first + std::size_t(k) * stride;
        writeHeader(data, nullptr, c, capacity);
        setNextFree(data, next);
        next = data;
    }
    if (last)
        setNextFree(last, next);
    else
        mHeads[c] = next;
    mAllocations += missing;
}

std::int32_t CAudioBufferPool::freeCount(std::int32_t sizeClass) const
{
    std::int32_t n = 0;
    for (void* p = mHeads[sizeClass]; p; p = nextFree(p))
        ++n;
    return n;
}

} // namespace nrv
