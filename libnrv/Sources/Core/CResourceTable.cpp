/*
 * Keeps names mapped to pointers into the registered bytes, which it neither copies nor frees.
 */
#include "Core/CResourceTable.h"

#include <cstring>

namespace nrv {

void CResourceTable::registerCountPrefixed(const CTextString& name, const std::uint8_t* block)
{
    std::uint32_t count = 0;
    // Copied bytewise because the block need not be aligned for a 32-bit read. The mask then keeps
    // the size non-negative: 0x80000005 registers 5 bytes.
    std::memcpy(&count, block, 4);
    registerBytes(name, block + 4, std::int32_t(count & 0x7FFFFFFF));
}

void CResourceTable::registerBytes(const CTextString& name, const void* data, std::int32_t size)
{
    auto* entry = mMap.obtain(name);
    entry->value.data = static_cast<const std::uint8_t*>(data);
    // A negative size is stored as 0.
    entry->value.size = size < 0 ? 0 : size;
}

void CResourceTable::unregister(const CTextString& name)
{
    mMap.erase(name);
}

bool CResourceTable::find(const CTextString& name, Resource& resource) const
{
    const auto* entry = mMap.find(name);
    if (!entry)
        return false;
    resource = entry->value;
    return true;
}

CResourceTable& CResourceTable::instance()
{
    static CResourceTable table;
    return table;
}

} // namespace nrv
