#pragma once
// The texture pages of an image set: each page holds the layers of one
// density and one pixel format side by side, each with a margin of copies of
// its edge pixels (2 columns left, 3 right, 2 rows above, 3 below). Pages are
// stored LZF-packed; a writer registers layer data, and the next write
// rebuilds the pages from every registered record.
//
// Stream form: page count (i16), then per page: double key (the density),
// width, height, bytes per pixel (i16 each) and the pixels as an LZF block
// with ID 0 (unpacked size = width · height · bytes per pixel).
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/COutputStream.h"
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CImageLayerData;

class CImageTextureItem : public CCheckedObject {
public:
    /// The largest page a reader accepts, in bytes: a 2048 × 2048 page of
    /// 4 bytes per pixel (pages are at most 1024 square unless one layer is
    /// larger).
    static constexpr std::int64_t kMaxPageBytes = 16 << 20;

    CImageTextureItem() = default;
    CImageTextureItem(const CImageTextureItem&) = delete;
    CImageTextureItem& operator=(const CImageTextureItem&) = delete;

    /// Refuses sizes below 0, formats other than 1, 2 and 4 bytes per pixel,
    /// pages beyond kMaxPageBytes and blocks whose unpacked size is not
    /// width · height · bytes per pixel, before the pixels are allocated
    /// where the stream lends its bytes.
    CError* read(CInputStream& stream);
    CError* write(COutputStream& stream) const;
    /// A zeroed page.
    void create(double density, std::int32_t w, std::int32_t h, std::int32_t bpp);

    const std::uint8_t* pixels() const { return mPixels.data(); }
    std::uint8_t* pixels() { return mPixels.data(); }
    std::uint32_t pixelBytes() const { return mPixels.size(); }

    double key = 0.0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bytesPerPixel = 1;

private:
    CByteArray mPixels;
};

class CImageTexture : public CCheckedObject {
public:
    CImageTexture() = default;
    ~CImageTexture();
    CImageTexture(const CImageTexture&) = delete;
    CImageTexture& operator=(const CImageTexture&) = delete;

    /// Drops the registered records and the pages, then reads the pages; a
    /// page that fails is not kept.
    CError* read(CInputStream& stream);
    CError* write(COutputStream& stream) const;
    void registerLayer(CImageLayerData* record);
    /// Repacks every registered record when one was registered since the
    /// last rebuild: grouped by density, then bytes per pixel (ascending),
    /// each group packed by CAreaFitter, pages numbered group by group.
    /// Records of zero size, or whose own block holds fewer than
    /// width · height · bytes per pixel bytes, are left out (and keep their
    /// own blocks); a group the fitter cannot pack gets no page.
    void rebuild();

    std::int32_t pageCount() const { return std::int32_t(mPages.size()); }
    /// The page, or null for an index out of range.
    CImageTextureItem* page(std::int32_t index) const
    {
        return index >= 0 && index < pageCount() ? mPages[std::uint32_t(index)] : nullptr;
    }
    std::int32_t pendingCount() const { return mPending; }
    std::uint32_t registeredCount() const { return mRecords.size(); }

    /// Copies a record's rows into a page at area corner (x, y) with the
    /// edge margins (the record's pixels land at x + 2, y + 2).
    static void copyLayerPixels(const CImageLayerData& record, CImageTextureItem& page, std::int32_t x, std::int32_t y);

private:
    void deletePages();

    std::int32_t mPending = 0;
    CSmallArray<CImageLayerData*, 4> mRecords;
    CSmallArray<CImageTextureItem*, 3> mPages;
};

} // namespace nrv
