#pragma once
// The decoded strings of one compiled definition block, shared by reference
// count between the loader and the run-time templates made from the block.
// The count is a plain counter: a pool is used by one thread at a time.
#include "Core/CError.h"
#include "Core/CSmallArray.h"
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

class CInputStream;

class CXMLStringPool : public CCheckedObject {
public:
    /// Created with reference count 1.
    CXMLStringPool() = default;
    CXMLStringPool(const CXMLStringPool&) = delete;
    CXMLStringPool& operator=(const CXMLStringPool&) = delete;

    void addRef() { ++mRefCount; }
    /// Deletes the pool at the last reference.
    void release();
    std::int32_t refCount() const { return mRefCount; }

    /// Decodes the strings of a block held in memory (not copied): header is
    /// the block's first byte, size the bytes available from there. Checks the
    /// count, the offsets and the terminators against size.
    CError* read(const std::uint8_t* header, std::uint64_t size);
    /// Reads N, P and the P bytes from a stream into an owned buffer, then
    /// decodes; available bounds N and P (the bytes the stream has left).
    CError* readFromStream(CInputStream& stream, std::uint64_t available = ~std::uint64_t(0));
    /// P: bytes of the offset table and the string area (the first element follows them).
    std::uint32_t tableBytes() const { return mTableBytes; }

    std::uint32_t count() const { return mStrings.size(); }
    const CTextString& get(std::uint32_t index) const { return *mStrings[index]; }
    /// Reads a u16 index at cursor (advanced by 2) into text; an index beyond
    /// the pool or a cursor at end is an error.
    CError* readString(const std::uint8_t*& cursor, const std::uint8_t* end, CTextString& text) const;
    /// The pool string of an index, null when out of range.
    const CTextString* lookup(std::uint32_t index) const { return index < mStrings.size() ? mStrings[index] : nullptr; }

private:
    ~CXMLStringPool();
    CError* decode(const std::uint8_t* table, std::uint32_t count, std::uint32_t tableBytes);
    void resizeStrings(std::uint32_t count);

    std::int32_t mRefCount = 1;
    std::uint32_t mTableBytes = 0;
    const std::uint8_t* mOffsets = nullptr;
    bool mDataNotOwned = true;
    std::uint8_t* mOwnedBuffer = nullptr;
    CSmallArray<CTextString*, 4> mStrings;
};

/// Decodes the compiled form of UTF-8 up to a decoded code 0 or the end:
/// 8-bit characters, widened in place at the first code of 256 or more.
void decodeDefinitionString(const std::uint8_t* bytes, const std::uint8_t* end, CTextString& text);

} // namespace nrv
