#pragma once
// Root of every nrv class: routes the class's heap allocations through the
// framework allocator, so framework objects never depend on the host's heap.
#include <cstddef>

namespace nrv {

void* memAlloc(std::size_t size);
void memFree(void* block);

/// Base of every nrv class. Non-polymorphic and empty: it only supplies the
/// class allocation operators. Any thread; never blocks except on a refill of
/// an empty size class (see CMemSizeClass.h).
class CCheckedObject {
public:
    static void* operator new(std::size_t size) { return memAlloc(size); }
    static void* operator new[](std::size_t size) { return memAlloc(size); }
    static void operator delete(void* block) noexcept
    {
        if (block)
            memFree(block);
    }
    static void operator delete[](void* block) noexcept
    {
        if (block)
            memFree(block);
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

} // namespace nrv
