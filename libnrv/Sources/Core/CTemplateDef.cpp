/*
 * Manages a template blob's storage and its counted pool reference, which the destructor releases.
 */
#include "Core/CTemplateDef.h"

#include "Core/CXMLStringPool.h"

namespace nrv {

CTemplateDef::~CTemplateDef()
{
    if (mPool)
        mPool->release();
}

void CTemplateDef::setPool(CXMLStringPool* pool)
{
    // Adding before releasing keeps the pool alive when the same one is set again.
    if (pool)
        pool->addRef();
    if (mPool)
        mPool->release();
    mPool = pool;
}

void CTemplateDef::setBlob(const std::uint8_t* blob, std::uint32_t length, bool resident)
{
    mLength = length;
    mResident = resident;
    if (resident) {
        mBlob = blob;
        mCopy.reset();
    } else {
        mBlob = nullptr;
        mCopy.assign(blob, length);
    }
}

} // namespace nrv
