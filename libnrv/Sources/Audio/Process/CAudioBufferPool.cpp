#include "Audio/Process/CAudioBufferPool.h"

#include <cstring>
#include <new>

namespace nrv {
namespace {

constexpr std::int32_t kHeaderBytes = 48;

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
            ::operator delete(header(head)->raw);
            head = next;
        }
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
    Header* h = header(data);
    h->raw = raw;
    h->pool = this;
    h->sizeClass = list;
    h->capacity = capacity;
    h->refCount = 1;
    h->reserved = 0;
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
    void* taken[kMaxReserve];
    const std::int32_t want = count < kMaxReserve ? count : kMaxReserve;
    if (freeCount(c) >= want)
        return;
    // Takes the free ones first, then allocates the rest; all go back.
    std::int32_t k = 0;
    while (k < want)
        taken[k++] = takeOwn(bytes);
    while (k > 0)
        release(taken[--k]);
}

std::int32_t CAudioBufferPool::freeCount(std::int32_t sizeClass) const
{
    std::int32_t n = 0;
    for (void* p = mHeads[sizeClass]; p; p = nextFree(p))
        ++n;
    return n;
}

} // namespace nrv
