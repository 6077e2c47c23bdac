// Replaces the global allocation operators of the module that links this
// object with the framework allocator. Linked into the plug-in modules only
// (each module has its own allocator table, -Bsymbolic keeps them apart);
// test programs keep the sanitizer's own operators.
#include "Core/CMemSizeClass.h"

#include <new>

void* operator new(std::size_t size) { return nrv::memAlloc(size); }
void* operator new[](std::size_t size) { return nrv::memAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return nrv::memAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return nrv::memAlloc(size); }
void operator delete(void* block) noexcept
{
    if (block)
        nrv::memFree(block);
}
void operator delete[](void* block) noexcept
{
    if (block)
        nrv::memFree(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    if (block)
        nrv::memFree(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    if (block)
        nrv::memFree(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    if (block)
        nrv::memFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    if (block)
        nrv::memFree(block);
}
