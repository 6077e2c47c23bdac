/*
 * Reads, writes and skips one layer record and manages its pixel block. The sign of textureIndex
 * decides the tail of a record in all three: a page position from 0 up, a pixel block below. The
 * block is either borrowed or owned; since pixels() prefers the borrowed pointer, the code that
 * fills the owned array clears that pointer first.
 */
#include "Graphics/CImageLayerData.h"

#include <cstring>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CImageLayerData";

CError* readShort(CInputStream& stream, std::int32_t& value)
{
    std::int16_t raw = 0;
    NRV_RETURN_IF_ERROR(stream.readInt16(raw));
    value = raw;
    return nullptr;
}

CError* writeShort(COutputStream& stream, std::int32_t value)
{
    // Keeps the low 16 bits: -1 is stored as 0xFFFF and reads back as -1, but 40000 reads back as
    // -25536.
    return stream.writeInt16(std::int16_t(std::uint16_t(std::uint32_t(value) & 0xFFFFu)));
}
} // namespace

void CImageLayerData::setPixels(const std::uint8_t* bytes, std::uint32_t count)
{
    mBorrowed = nullptr;
    mBorrowedBytes = 0;
    mOwned.assign(bytes, count);
}

void CImageLayerData::dropPixels()
{
    mBorrowed = nullptr;
    mBorrowedBytes = 0;
    mOwned.reset();
}

CError* CImageLayerData::read(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(stream.readDouble(density));
    inverseDensity = 1.0 / density;
    // The order of this list is the stream order and must match the list in write.
    std::int32_t* shorts[] = {&width, &height, &originX, &originY, &padWidth, &padHeight, &shade};
    for (std::int32_t* field : shorts)
        NRV_RETURN_IF_ERROR(readShort(stream, *field));
    NRV_RETURN_IF_ERROR(stream.readDouble(advance));
    NRV_RETURN_IF_ERROR(readShort(stream, bytesPerPixel));
    NRV_RETURN_IF_ERROR(readShort(stream, textureIndex));
    if (textureIndex >= 0) {
        dropPixels();
        NRV_RETURN_IF_ERROR(readShort(stream, textureX));
        NRV_RETURN_IF_ERROR(readShort(stream, textureY));
        return nullptr;
    }
    if (const std::uint8_t* lent = stream.getDataPointer()) {
        // Static memory: the block stays where it lies. The count is read
        // and the block skipped first, so a count beyond the data fails
        // before the pointer is kept.
        std::uint32_t count = 0;
        // lent was taken before the count, so the pixels begin 4 bytes after it; the limit on
        // count keeps the cast for skip from turning negative.
        NRV_RETURN_IF_ERROR(stream.readUInt32(count));
        if (count > 0x7FFFFFFFu)
            return NRV_NEW_ERROR("@nrvstr_CImageLayerData_read_BadSize Invalid pixel block size %1.",
                                 CTextString::fromInteger(count, 0, 10));
        NRV_RETURN_IF_ERROR(stream.skip(std::int32_t(count)));
        // Reached only once the skip has succeeded, so a failure there leaves the former block in
        // use.
        mOwned.reset();
        mBorrowed = lent + 4;
        mBorrowedBytes = count;
        return nullptr;
    }
    mBorrowed = nullptr;
    mBorrowedBytes = 0;
    // readByteBlock refuses counts beyond what the stream still holds before
    // it allocates.
    NRV_RETURN_IF_ERROR(stream.readByteBlock(mOwned));
    return nullptr;
}

CError* CImageLayerData::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeDouble(density));
    const std::int32_t shorts[] = {width, height, originX, originY, padWidth, padHeight, shade};
    for (std::int32_t field : shorts)
        NRV_RETURN_IF_ERROR(writeShort(stream, field));
    NRV_RETURN_IF_ERROR(stream.writeDouble(advance));
    NRV_RETURN_IF_ERROR(writeShort(stream, bytesPerPixel));
    NRV_RETURN_IF_ERROR(writeShort(stream, textureIndex));
    // A layer with a place in a page stores no pixels here; the page carries them.
    if (textureIndex >= 0) {
        NRV_RETURN_IF_ERROR(writeShort(stream, textureX));
        NRV_RETURN_IF_ERROR(writeShort(stream, textureY));
        return nullptr;
    }
    NRV_RETURN_IF_ERROR(stream.writeByteBlock(pixels(), std::int32_t(pixelBytes())));
    return nullptr;
}

CError* CImageLayerData::skip(CInputStream& stream)
{
    // 8 bytes of density, 7 × 2 for the short fields, 8 of advance and 2 of bytesPerPixel make 32;
    // with the index that is kFixedBytes, 34.
    NRV_RETURN_IF_ERROR(stream.skip(32));
    std::int32_t index = 0;
    NRV_RETURN_IF_ERROR(readShort(stream, index));
    if (index < 0)
        NRV_RETURN_IF_ERROR(stream.skipByteBlock());
    else
        NRV_RETURN_IF_ERROR(stream.skip(4));
    return nullptr;
}

} // namespace nrv
