#include "Core/CXMLStringPool.h"

#include "Core/CInputStream.h"
#include "Core/CMemSizeClass.h"
#include "Core/NumberText.h"

#include <cstring>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CXMLStringPool";

std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
} // namespace

void decodeDefinitionString(const std::uint8_t* bytes, const std::uint8_t* end, CTextString& text)
{
    // Nearly every definition string is plain ASCII: its leading ASCII run
    // goes in as one copy (what the character loop below builds from it),
    // and only what follows a multi-byte sequence is decoded one by one.
    const std::uint8_t* run = bytes;
    while (run < end && *run != 0 && *run < 0x80)
        ++run;
    text.assignNarrow(reinterpret_cast<const char*>(bytes), std::uint32_t(run - bytes));
    bytes = run;
    if (bytes < end && *bytes == 0)
        return;
    while (bytes < end) {
        const std::uint8_t lead = *bytes++;
        std::uint32_t code = 0;
        int more = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            more = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            more = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            more = 3;
        } else {
            continue; // a continuation byte or 11111xxx where a lead was expected
        }
        // The following bytes give six bits each and are not otherwise
        // checked; a sequence cut by the end of the area ends the string.
        if (end - bytes < more)
            return;
        for (int i = 0; i < more; ++i)
            code = code << 6 | (*bytes++ & 0x3F);
        if (code == 0)
            return;
        text.appendChar(code > 0xFFFF ? (code & 0xFFFF) : code);
    }
}

CXMLStringPool::~CXMLStringPool()
{
    resizeStrings(0);
    mStrings.reset();
    if (mOwnedBuffer)
        memFree(mOwnedBuffer);
}

void CXMLStringPool::release()
{
    if (--mRefCount == 0)
        delete this;
}

void CXMLStringPool::resizeStrings(std::uint32_t count)
{
    while (mStrings.size() > count) {
        delete mStrings[mStrings.size() - 1];
        mStrings.removeAt(mStrings.size() - 1);
    }
    if (mStrings.size() < count) {
        // Grow by half plus one, as the pool's array does.
        std::uint32_t capacity = mStrings.capacity();
        while (capacity < count)
            capacity += capacity / 2 + 1;
        mStrings.reserve(capacity);
        while (mStrings.size() < count)
            mStrings.add(new CTextString());
    }
}

CError* CXMLStringPool::decode(const std::uint8_t* table, std::uint32_t count, std::uint32_t tableBytes)
{
    if (std::uint64_t(count) * 4 > tableBytes)
        return NRV_NEW_ERROR("@nrvstr_CXMLStringPool_BadTable Definition data is damaged: %1 strings do not fit "
                             "a string table of %2 bytes.",
                             formatInt(std::int32_t(count)), formatInt(std::int32_t(tableBytes)));
    resizeStrings(count);
    mOffsets = table;
    mTableBytes = tableBytes;
    const std::uint8_t* end = table + tableBytes;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = readU32(table + 4 * i);
        // A string must start inside the string area and end there with its terminator.
        if (offset < 4 * count || offset >= tableBytes || !std::memchr(table + offset, 0, tableBytes - offset))
            return NRV_NEW_ERROR("@nrvstr_CXMLStringPool_BadString Definition data is damaged: string %1 lies "
                                 "outside the string area.",
                                 formatInt(std::int32_t(i)));
        decodeDefinitionString(table + offset, end, *mStrings[i]);
    }
    return nullptr;
}

CError* CXMLStringPool::read(const std::uint8_t* header, std::uint64_t size)
{
    if (size < 8)
        return NRV_NEW_ERROR("@nrvstr_CXMLStringPool_Truncated Definition data is damaged: the block ends in its "
                             "header.");
    const std::uint32_t count = readU32(header);
    const std::uint32_t tableBytes = readU32(header + 4);
    if (8 + std::uint64_t(tableBytes) > size)
        return NRV_NEW_ERROR("@nrvstr_CXMLStringPool_Truncated Definition data is damaged: the block ends in its "
                             "string table.");
    mDataNotOwned = true;
    NRV_RETURN_IF_ERROR(decode(header + 8, count, tableBytes));
    return nullptr;
}

CError* CXMLStringPool::readFromStream(CInputStream& stream, std::uint64_t available)
{
    std::uint32_t count = 0;
    std::uint32_t tableBytes = 0;
    if (available < 8)
        return NRV_NEW_ERROR("@nrvstr_CXMLStringPool_Truncated Definition data is damaged: the block ends in its "
                             "header.");
    NRV_RETURN_IF_ERROR(stream.readUInt32(count));
    NRV_RETURN_IF_ERROR(stream.readUInt32(tableBytes));
    // Checked before the buffer is made: a damaged header must not reserve gigabytes.
    if (8 + std::uint64_t(tableBytes) > available)
        return NRV_NEW_ERROR("@nrvstr_CXMLStringPool_Truncated Definition data is damaged: the block ends in its "
                             "string table.");
    if (tableBytes > 0x7FFFFFFF)
        return NRV_NEW_ERROR("@nrvstr_CXMLStringPool_BadTable Definition data is damaged: %1 strings do not fit "
                             "a string table of %2 bytes.",
                             formatInt(std::int32_t(count)), formatInt(std::int32_t(tableBytes)));
    if (mOwnedBuffer)
        memFree(mOwnedBuffer);
    mOwnedBuffer = static_cast<std::uint8_t*>(memAlloc(tableBytes ? tableBytes : 1));
    mDataNotOwned = false;
    NRV_RETURN_IF_ERROR(stream.read(mOwnedBuffer, std::int32_t(tableBytes)));
    NRV_RETURN_IF_ERROR(decode(mOwnedBuffer, count, tableBytes));
    return nullptr;
}

CError* CXMLStringPool::readString(const std::uint8_t*& cursor, const std::uint8_t* end, CTextString& text) const
{
    if (end - cursor < 2)
        return NRV_NEW_ERROR("@nrvstr_CXMLStringPool_Truncated Definition data is damaged: the block ends inside "
                             "an element.");
    const std::uint32_t index = std::uint32_t(cursor[0]) | std::uint32_t(cursor[1]) << 8;
    cursor += 2;
    if (index >= mStrings.size())
        return NRV_NEW_ERROR("@nrvstr_CXMLStringPool_BadIndex Definition data is damaged: string index %1 is "
                             "beyond the %2 strings of the block.",
                             formatInt(std::int32_t(index)), formatInt(std::int32_t(mStrings.size())));
    text.assign(*mStrings[index]);
    return nullptr;
}

} // namespace nrv
