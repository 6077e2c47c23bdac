#pragma once
// Mix-in for classes that manage raw blocks of the framework allocator.
#include "Core/CCheckedObject.h"
#include "Core/CMemSizeClass.h"

#include <cstddef>

namespace nrv {

class CMemAllocator {
protected:
    static void* allocBlock(std::size_t size) { return memAlloc(size); }
    static void freeBlock(void* block)
    {
        if (block)
            memFree(block);
    }
    static void* reallocBlock(void* block, std::size_t size) { return memRealloc(block, size); }
};

} // namespace nrv
