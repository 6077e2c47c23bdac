#pragma once
// Root of every nrv class: routes the class's heap allocations through the
// framework allocator, so framework objects never depend on the host's heap.
#include "Core/CTeardownProbe.h"

#include <cstddef>
#include <new>

namespace nrv {

void* memAlloc(std::size_t size);
void memFree(void* block);

/// Base of every nrv class. Non-polymorphic and empty: it only supplies the
/// class allocation operators. Any thread; never blocks except on a refill of
/// an empty size class (see CMemSizeClass.h).
class CCheckedObject {
public:
#ifdef NRV_SANITIZE_OBJECTS
    // Sanitizer builds: objects come from the sanitizer's heap, so a leaked
    // error or object is reported. Buffers still use the size classes.
    // The frees inline whole, so the compiler pairs them with the global
    // operator new as before (the free's report does not hide the pairing).
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void* operator new[](std::size_t size) { return ::operator new[](size); }
    [[gnu::always_inline]] static void operator delete(void* block) noexcept
    {
        CTeardownProbe::report(CTeardownProbe::Step::Free, block);
        ::operator delete(block);
    }
    [[gnu::always_inline]] static void operator delete[](void* block) noexcept
    {
        CTeardownProbe::report(CTeardownProbe::Step::Free, block);
        ::operator delete[](block);
    }
#else
    static void* operator new(std::size_t size) { return memAlloc(size); }
    static void* operator new[](std::size_t size) { return memAlloc(size); }
    static void operator delete(void* block) noexcept
    {
        CTeardownProbe::report(CTeardownProbe::Step::Free, block);
        if (block)
            memFree(block);
    }
    static void operator delete[](void* block) noexcept
    {
        CTeardownProbe::report(CTeardownProbe::Step::Free, block);
        if (block)
            memFree(block);
    }
#endif
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

} // namespace nrv
