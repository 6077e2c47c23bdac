/*
 * Packs the pixels of registered layer records into texture pages and moves those pages to and
 * from a stream. registerLayer collects records and marks the pages stale; rebuild then drops the
 * pages, groups the records by density and pixel size, has CAreaFitter place each larger group,
 * and writes page numbers and positions back into the records. The records are not owned, so they
 * must stay alive as long as a rebuild may visit them.
 */
#include "Graphics/CImageTexture.h"

#include "Core/CDebugLog.h"
#include "Graphics/CAreaFitter.h"
#include "Graphics/CImageLayerData.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CImageTexture";
// Each area is 5 pixels larger than its image both ways: a 10 × 4 image takes 15 × 9.
constexpr std::int32_t kMarginBefore = 2;
constexpr std::int32_t kMarginAfter = 3;
constexpr std::int32_t kMargins = kMarginBefore + kMarginAfter;
// The smallest page: key, three sizes and the LZF head.
constexpr std::uint64_t kMinPageBytes = 8 + 6 + 16;

CError* readShort(CInputStream& stream, std::int32_t& value)
{
    std::int16_t raw = 0;
    NRV_RETURN_IF_ERROR(stream.readInt16(raw));
    value = raw;
    return nullptr;
}

CTextString decimal(std::int64_t value)
{
    return CTextString::fromInteger(value, 0, 10);
}

// Admits the records whose block holds all the bytes copyLayerPixels reads: rows lie tightly
// packed, so a 10 × 4 image at 2 bytes per pixel needs 80. A record without pixels of its own gets
// no area.
bool copyable(const CImageLayerData& record)
{
    const std::int64_t need = std::int64_t(record.width) * record.height * record.bytesPerPixel;
    return record.width > 0 && record.height > 0 &&
           (record.bytesPerPixel == 1 || record.bytesPerPixel == 2 || record.bytesPerPixel == 4) &&
           std::int64_t(record.pixelBytes()) >= need;
}
} // namespace

void CImageTextureItem::create(double density, std::int32_t w, std::int32_t h, std::int32_t bpp)
{
    key = density;
    width = w;
    height = h;
    bytesPerPixel = bpp;
    mPixels.initCapacity(std::uint32_t(std::int64_t(w) * h * bpp));
    // rebuild writes only the packed areas, so the zeroes stay in the gaps between them.
    if (mPixels.size())
        std::memset(mPixels.data(), 0, mPixels.size());
}

CError* CImageTextureItem::read(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(stream.readDouble(key));
    NRV_RETURN_IF_ERROR(readShort(stream, width));
    NRV_RETURN_IF_ERROR(readShort(stream, height));
    NRV_RETURN_IF_ERROR(readShort(stream, bytesPerPixel));
    const std::int64_t expected = std::int64_t(width) * height * bytesPerPixel;
    if (width < 0 || height < 0 || (bytesPerPixel != 1 && bytesPerPixel != 2 && bytesPerPixel != 4) ||
        expected > kMaxPageBytes)
        return NRV_NEW_ERROR(
            "@nrvstr_CImageTextureItem_read_BadPage Invalid texture page %1 x %2 at %3 bytes per pixel.",
            decimal(width), decimal(height), decimal(bytesPerPixel));
    // Where the bytes lie in memory the block's unpacked size is checked
    // before the block is unpacked, so a lying size allocates nothing.
    std::uint64_t left = 0;
    // The unpacked size stands 4 bytes into the block, hence the 8 bytes required; memcpy is used
    // because the stream position need not be aligned.
    if (const std::uint8_t* head = stream.getDataPointer(); head && stream.bytesLeft(left) && left >= 8) {
        std::uint32_t unpacked = 0;
        std::memcpy(&unpacked, head + 4, 4);
        if (std::int64_t(unpacked) != expected)
            return NRV_NEW_ERROR(
                "@nrvstr_CImageTextureItem_read_BadSize Texture page of %1 bytes where %2 x %3 x %4 are expected.",
                decimal(unpacked), decimal(width), decimal(height), decimal(bytesPerPixel));
    }
    NRV_RETURN_IF_ERROR(stream.readCompressedDataLZF(mPixels, 0));
    // Streams without a data pointer have their size checked only here; got is saved before the
    // reset so that the message can name it.
    if (std::int64_t(mPixels.size()) != expected) {
        const std::uint32_t got = mPixels.size();
        mPixels.reset();
        return NRV_NEW_ERROR(
            "@nrvstr_CImageTextureItem_read_BadSize Texture page of %1 bytes where %2 x %3 x %4 are expected.",
            decimal(got), decimal(width), decimal(height), decimal(bytesPerPixel));
    }
    return nullptr;
}

CError* CImageTextureItem::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeDouble(key));
    NRV_RETURN_IF_ERROR(stream.writeInt16(std::int16_t(width)));
    NRV_RETURN_IF_ERROR(stream.writeInt16(std::int16_t(height)));
    NRV_RETURN_IF_ERROR(stream.writeInt16(std::int16_t(bytesPerPixel)));
    NRV_RETURN_IF_ERROR(stream.writeCompressedDataLZF(mPixels, 0));
    return nullptr;
}

CImageTexture::~CImageTexture()
{
    deletePages();
}

void CImageTexture::deletePages()
{
    for (std::uint32_t i = mPages.size(); i-- > 0;)
        delete mPages[i];
    mPages.reset();
}

CError* CImageTexture::read(CInputStream& stream)
{
    // Cleared so that a rebuild after loading, as CImageSet::write requests, finds nothing pending
    // and keeps the loaded pages.
    mPending = 0;
    mRecords.reset();
    deletePages();
    std::int16_t count = 0;
    NRV_RETURN_IF_ERROR(stream.readInt16(count));
    if (count <= 0)
        return nullptr;
    std::uint64_t left = 0;
    if (stream.bytesLeft(left) && std::uint64_t(count) * kMinPageBytes > left)
        return NRV_NEW_ERROR("@nrvstr_CImageTexture_read_BadCount Texture page count %1 exceeds the data left.",
                             decimal(count));
    for (std::int32_t i = 0; i < count; ++i) {
        auto* page = new CImageTextureItem();
        // The page joins mPages only after a complete read; earlier pages stay when one fails.
        if (CError* error = page->read(stream)) {
            delete page;
            return NRV_PASS_ERROR(error);
        }
        mPages.add(page);
    }
    return nullptr;
}

CError* CImageTexture::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeInt16(std::int16_t(mPages.size())));
    for (const CImageTextureItem* page : mPages)
        NRV_RETURN_IF_ERROR(page->write(stream));
    return nullptr;
}

void CImageTexture::registerLayer(CImageLayerData* record)
{
    mRecords.add(record);
    // Any value but 0 makes rebuild pack all registered records again, not just the new ones.
    ++mPending;
}

// Copies a record's image into its area at x, y and repeats the edge pixels into the margins, so a
// sample just outside the image still meets its edge colour. Needs a record that copyable accepts:
// with a width or height of 0 the last pixel or row would lie before the source.
void CImageTexture::copyLayerPixels(const CImageLayerData& record, CImageTextureItem& page, std::int32_t x,
                                    std::int32_t y)
{
    const std::int32_t n = page.bytesPerPixel;
    const std::size_t rowBytes = std::size_t(record.width) * std::size_t(n);
    const std::size_t pageRow = std::size_t(page.width) * std::size_t(n);
    const std::uint8_t* source = record.pixels();
    auto writeRow = [&](std::int32_t pageY, std::int32_t sourceRow) {
        const std::uint8_t* from = source + std::size_t(sourceRow) * rowBytes;
        std::uint8_t* to = page.pixels() + std::size_t(pageY) * pageRow + std::size_t(x) * std::size_t(n);
        for (std::int32_t i = 0; i < kMarginBefore; ++i)
            std::memcpy(to + std::size_t(i * n), from, std::size_t(n));
        std::memcpy(to + std::size_t(kMarginBefore * n), from, rowBytes);
        const std::uint8_t* last = from + rowBytes - std::size_t(n);
        std::uint8_t* after = to + std::size_t(kMarginBefore * n) + rowBytes;
        for (std::int32_t i = 0; i < kMarginAfter; ++i)
            std::memcpy(after + std::size_t(i * n), last, std::size_t(n));
    };
    // For height 4 this writes row 0 twice, rows 0 to 2, then row 3 four times (itself and three
    // margins): 2 + 3 + 4 = 9 rows, the height of the area.
    std::int32_t pageY = y;
    for (std::int32_t i = 0; i < kMarginBefore; ++i)
        writeRow(pageY++, 0);
    for (std::int32_t row = 0; row < record.height - 1; ++row)
        writeRow(pageY++, row);
    for (std::int32_t i = 0; i < 1 + kMarginAfter; ++i)
        writeRow(pageY++, record.height - 1);
}

void CImageTexture::rebuild()
{
    if (mPending == 0)
        return;
    mPending = 0;
    deletePages();

    std::vector<CImageLayerData*> records;
    for (CImageLayerData* record : mRecords)
        if (copyable(*record))
            records.push_back(record);
    // Groups in ascending density, then bytes per pixel; registration order inside.
    std::stable_sort(records.begin(), records.end(), [](const CImageLayerData* a, const CImageLayerData* b) {
        if (a->density != b->density)
            return a->density < b->density;
        return a->bytesPerPixel < b->bytesPerPixel;
    });
    // Equal keys are adjacent after the sort, so each run from begin to end is one group; a page
    // holds one density and one pixel size.
    for (std::size_t begin = 0; begin < records.size();) {
        std::size_t end = begin + 1;
        while (end < records.size() && records[end]->density == records[begin]->density &&
               records[end]->bytesPerPixel == records[begin]->bytesPerPixel)
            ++end;
        std::vector<CAreaFitter::Area> areas;
        for (std::size_t i = begin; i < end; ++i) {
            CAreaFitter::Area area;
            area.record = records[i];
            area.w = records[i]->width + kMargins;
            area.h = records[i]->height + kMargins;
            areas.push_back(area);
        }
        CAreaFitter::Result packing;
        bool packed = true;
        // fitAreas takes two or more areas; a lone one gets a page of exactly its size.
        if (areas.size() == 1) {
            packing.areas = areas;
            packing.bins.push_back(CAreaFitter::Bin{areas[0].w, areas[0].h});
        } else {
            packed = CAreaFitter::fitAreas(areas, packing);
        }
        if (!packed) {
            logText("CAreaFitter :: fitAreas error!", true);
        } else {
            // Bin numbers start at 0 in each group. Taken before the pages are added, base turns
            // them into page numbers: with 3 pages already there, bin 1 becomes page 4.
            const std::int32_t base = pageCount();
            const double density = records[begin]->density;
            const std::int32_t bpp = records[begin]->bytesPerPixel;
            for (const CAreaFitter::Bin& bin : packing.bins) {
                auto* page = new CImageTextureItem();
                page->create(density, bin.width, bin.height, bpp);
                mPages.add(page);
            }
            for (const CAreaFitter::Area& area : packing.areas) {
                area.record->textureIndex = base + area.bin;
                // The record points at the image itself, the area at its margin: an area at 15, 0
                // gives textureX 17 and textureY 2.
                area.record->textureX = area.x + kMarginBefore;
                area.record->textureY = area.y + kMarginBefore;
                // Pixels are copied, not moved; the record keeps its block for the next rebuild.
                copyLayerPixels(*area.record, *mPages[std::uint32_t(base + area.bin)], area.x, area.y);
            }
        }
        begin = end;
    }
}

} // namespace nrv
