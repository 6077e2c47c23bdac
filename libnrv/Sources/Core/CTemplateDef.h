#pragma once
// The definition of a run-time template: the blob of a packed element (type
// tag, name, one element), either pointing into the block held in memory
// (resident) or copied, plus a counted reference to the block's string pool
// so that the blob's string indices stay meaningful after the load.
#include "Core/CSmallArray.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

class CXMLStringPool;

class CTemplateDef : public CCheckedObject {
public:
    CTemplateDef() = default;
    CTemplateDef(const CTemplateDef&) = delete;
    CTemplateDef& operator=(const CTemplateDef&) = delete;
    /// Drops the pool reference and a copied blob.
    ~CTemplateDef();

    /// Takes a counted reference to the pool.
    void setPool(CXMLStringPool* pool);
    /// Resident: keeps the pointer; otherwise copies the bytes.
    void setBlob(const std::uint8_t* blob, std::uint32_t length, bool resident);

    const std::uint8_t* blob() const { return mResident ? mBlob : mCopy.data(); }
    std::uint32_t blobLength() const { return mLength; }
    bool isResident() const { return mResident; }
    CXMLStringPool* pool() const { return mPool; }
    const CTextString& typeTag() const { return mTypeTag; }
    CTextString& typeTag() { return mTypeTag; }

private:
    const std::uint8_t* mBlob = nullptr;
    CByteArray mCopy;
    std::uint32_t mLength = 0;
    bool mResident = false;
    CTextString mTypeTag;
    CXMLStringPool* mPool = nullptr;
};

} // namespace nrv
