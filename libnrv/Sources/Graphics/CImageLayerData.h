#pragma once
// The geometry and pixels of one image layer (or one resolution variant of
// it): density, size, origin, padding, a shade, a glyph advance, the pixel
// format and either a place in a texture page of the owning set or a pixel
// block of its own. The own block is borrowed when read in place from static
// memory, else owned.
//
// Stream record (little-endian, 16-bit fields signed): double density;
// width, height, originX, originY, padWidth, padHeight, shade; double
// advance; bytesPerPixel; textureIndex; then textureX, textureY when the
// index is ≥ 0, else a u32 byte count and the own block.
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/COutputStream.h"

#include <cstdint>

namespace nrv {

class CImageLayerData : public CCheckedObject {
public:
    /// Bytes before the texture place or the own block.
    static constexpr std::int32_t kFixedBytes = 34;

    CImageLayerData() = default;
    CImageLayerData(const CImageLayerData&) = delete;
    CImageLayerData& operator=(const CImageLayerData&) = delete;

    CError* read(CInputStream& stream);
    CError* write(COutputStream& stream) const;
    /// Passes over one record.
    static CError* skip(CInputStream& stream);

    /// The own pixel block in use (borrowed first) and its byte count.
    const std::uint8_t* pixels() const { return mBorrowed ? mBorrowed : mOwned.data(); }
    std::uint32_t pixelBytes() const { return mBorrowed ? mBorrowedBytes : mOwned.size(); }
    bool isBorrowed() const { return mBorrowed != nullptr; }
    /// Replaces the own block by a copy of bytes (drops a borrowed block).
    void setPixels(const std::uint8_t* bytes, std::uint32_t count);
    /// Frees the own block and forgets a borrowed one.
    void dropPixels();

    double density = 1.0;
    double inverseDensity = 1.0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int32_t padWidth = 0;
    std::int32_t padHeight = 0;
    std::int32_t shade = 0;
    double advance = 0.0;
    std::int32_t bytesPerPixel = 1;
    std::int32_t textureIndex = -1;
    std::int32_t textureX = 0;
    std::int32_t textureY = 0;

private:
    CByteArray mOwned;
    const std::uint8_t* mBorrowed = nullptr;
    std::uint32_t mBorrowedBytes = 0;
};

} // namespace nrv
