/*
 * Zeroes a zlib stream record at construction and points it at the framework allocator;
 * installAllocator has to run before zlib's init call, which reads the callbacks.
 */
#include "Core/CZipStream.h"

#include "Core/CMemSizeClass.h"

#include <cstring>

namespace nrv {

namespace {

voidpf zipAlloc(voidpf, uInt items, uInt size)
{
    // Widened before the multiplication, so the product of two 32-bit counts cannot wrap.
    const std::size_t bytes = std::size_t(items) * std::size_t(size);
    return memAlloc(bytes);
}

void zipFree(voidpf, voidpf block)
{
    if (block)
        memFree(block);
}

} // namespace

CZipStream::CZipStream()
{
    std::memset(&mZ, 0, sizeof(mZ));
}

void CZipStream::installAllocator()
{
    mZ.zalloc = zipAlloc;
    mZ.zfree = zipFree;
    mZ.opaque = Z_NULL;
}

} // namespace nrv
