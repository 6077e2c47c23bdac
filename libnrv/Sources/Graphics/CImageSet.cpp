/*
 * Keeps a set's numbered images, named groups and optional texture, and moves them to and from a
 * stream. Each image gets the set as its texture provider, and addLayer passes layer data on to
 * the texture for packing. The texture precedes the images in the stream: read needs the pages to
 * check each layer's place, and write needs the places settled before the layers are stored.
 */
#include "Graphics/CImageSet.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CImageSet";
// The smallest group: an empty name and two numbers.
constexpr std::uint64_t kMinGroupBytes = 12;
// The smallest image: its number and a layer count.
constexpr std::uint64_t kMinImageBytes = 6;
// Pixels a page holds around an image on each axis, 2 before and 3 after; they must equal the
// margins CImageTexture packs with, or checkPlaces would judge pages by another layout than
// rebuild's.
constexpr std::int32_t kMarginBefore = 2;
constexpr std::int32_t kMarginAfter = 3;

CTextString decimal(std::int64_t value)
{
    return CTextString::fromInteger(value, 0, 10);
}

bool tooMany(CInputStream& stream, std::uint32_t count, std::uint64_t each)
{
    // A stream that cannot tell its remaining bytes is not refused here; otherwise 1000 images at
    // 6 bytes each need 6000 bytes left.
    std::uint64_t left = 0;
    return stream.bytesLeft(left) && std::uint64_t(count) * each > left;
}
} // namespace

CImageSet::~CImageSet()
{
    clear();
}

void CImageSet::clear()
{
    for (std::uint32_t i = mImages.size(); i-- > 0;)
        delete mImages[i];
    mImages.reset();
    mGroups.clear();
    // The texture holds plain pointers to layer data, but its destructor only deletes pages, so
    // the images may go first.
    delete mTexture;
    mTexture = nullptr;
}

void CImageSet::addLayer(CImageLayerData* record)
{
    if (!mTexture)
        mTexture = new CImageTexture();
    mTexture->registerLayer(record);
}

void CImageSet::storeImage(std::uint32_t k, CImage* created)
{
    if (k >= mImages.size()) {
        const std::uint32_t old = mImages.size();
        std::uint32_t capacity = mImages.capacity();
        // Grows by half plus one: for slot 10, a capacity of 4 becomes 7, then 11. The plus one
        // keeps the loop moving from 0 or 1.
        while (capacity < k + 1)
            capacity += capacity / 2 + 1;
        mImages.reserve(capacity);
        mImages.setSize(k + 1);
        // Slots skipped over must be null, since image(), write and the delete below read them.
        for (std::uint32_t i = old; i <= k; ++i)
            mImages[i] = nullptr;
    }
    delete mImages[k];
    mImages[k] = created;
}

CImage& CImageSet::createImage(std::uint32_t k)
{
    auto* created = new CImage(this);
    storeImage(k, created);
    return *created;
}

void CImageSet::setGroup(const CTextString& name, std::int32_t first, std::int32_t last)
{
    // A name already present gets the new range.
    mGroups.obtain(name)->value = Range{first, last};
}

const CImageSet::Range* CImageSet::findGroup(const CTextString& name) const
{
    auto* entry = mGroups.find(name);
    return entry ? &entry->value : nullptr;
}

// A layer with a negative index has pixels of its own and needs no page. Otherwise the image plus
// its margins must lie inside the page: width 10 at textureX 2 needs a page at least 2 + 10 + 3 =
// 15 wide.
CError* CImageSet::checkPlaces(const CImage& checked) const
{
    for (std::uint32_t i = 0; i < checked.layerCount(); ++i) {
        const CImageLayerData& data = checked.layer(i).data;
        if (data.textureIndex < 0)
            continue;
        const CImageTextureItem* page = mTexture ? mTexture->page(data.textureIndex) : nullptr;
        if (!page)
            return NRV_NEW_ERROR("@nrvstr_CImageSet_read_BadTextureIndex Layer %1 names texture page %2 of %3.",
                                 decimal(i), decimal(data.textureIndex), decimal(mTexture ? mTexture->pageCount() : 0));
        const bool inside = data.width >= 0 && data.height >= 0 && data.textureX - kMarginBefore >= 0 &&
                            data.textureY - kMarginBefore >= 0 &&
                            std::int64_t(data.textureX) + data.width + kMarginAfter <= page->width &&
                            std::int64_t(data.textureY) + data.height + kMarginAfter <= page->height;
        if (!inside || data.bytesPerPixel != page->bytesPerPixel)
            return NRV_NEW_ERROR(
                "@nrvstr_CImageSet_read_BadTexturePlace Layer %1 (%2 x %3 at %4, %5) does not fit its texture page.",
                decimal(i), decimal(data.width), decimal(data.height), decimal(data.textureX), decimal(data.textureY));
    }
    return nullptr;
}

CError* CImageSet::read(CInputStream& stream)
{
    clear();
    std::uint32_t version = 0;
    NRV_RETURN_IF_ERROR(stream.readUInt32(version));
    if (version != 1)
        return nullptr;

    std::uint32_t groupCount = 0;
    NRV_RETURN_IF_ERROR(stream.readUInt32(groupCount));
    if (tooMany(stream, groupCount, kMinGroupBytes))
        return NRV_NEW_ERROR("@nrvstr_CImageSet_read_BadGroupCount Group count %1 exceeds the data left.",
                             decimal(groupCount));
    for (std::uint32_t i = 0; i < groupCount; ++i) {
        CTextString name;
        std::uint32_t first = 0, last = 0;
        NRV_RETURN_IF_ERROR(stream.readString(name));
        NRV_RETURN_IF_ERROR(stream.readUInt32(first));
        NRV_RETURN_IF_ERROR(stream.readUInt32(last));
        setGroup(name, std::int32_t(first), std::int32_t(last));
    }

    std::int16_t textureFlag = 0;
    NRV_RETURN_IF_ERROR(stream.readInt16(textureFlag));
    if (textureFlag != 0) {
        delete mTexture;
        mTexture = new CImageTexture();
        NRV_RETURN_IF_ERROR(mTexture->read(stream));
    }

    std::uint32_t imageCount = 0;
    NRV_RETURN_IF_ERROR(stream.readUInt32(imageCount));
    if (tooMany(stream, imageCount, kMinImageBytes))
        return NRV_NEW_ERROR("@nrvstr_CImageSet_read_BadImageCount Image count %1 exceeds the data left.",
                             decimal(imageCount));
    for (std::uint32_t i = 0; i < imageCount; ++i) {
        std::uint32_t k = 0;
        NRV_RETURN_IF_ERROR(stream.readUInt32(k));
        // The number sizes the slot array, so the limit keeps one small record from forcing a huge
        // allocation.
        if (k >= kMaxImageNumber)
            return NRV_NEW_ERROR("@nrvstr_CImageSet_read_BadImageNumber Image number %1 is out of range.", decimal(k));
        auto* created = new CImage(this);
        CError* error = created->read(stream);
        if (!error)
            error = checkPlaces(*created);
        // No slot holds the image before storeImage, so it is deleted here and a refused image
        // never enters the set.
        if (error) {
            delete created;
            return NRV_PASS_ERROR(error);
        }
        // A repeated number replaces the earlier image.
        storeImage(k, created);
    }
    return nullptr;
}

CError* CImageSet::write(COutputStream& stream)
{
    NRV_RETURN_IF_ERROR(stream.writeUInt32(1));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(mGroups.size()));
    for (auto* entry = mGroups.first(); entry; entry = mGroups.next(entry)) {
        NRV_RETURN_IF_ERROR(stream.writeString(entry->key));
        NRV_RETURN_IF_ERROR(stream.writeUInt32(std::uint32_t(entry->value.first)));
        NRV_RETURN_IF_ERROR(stream.writeUInt32(std::uint32_t(entry->value.last)));
    }
    NRV_RETURN_IF_ERROR(stream.writeInt16(mTexture ? 1 : 0));
    if (mTexture) {
        // Must run before the images are written: it sets the textureIndex, textureX and textureY
        // that registered layer records store.
        mTexture->rebuild();
        NRV_RETURN_IF_ERROR(mTexture->write(stream));
    }
    std::uint32_t count = 0;
    // Empty slots are left out, so the count must cover just the images the loop below writes.
    for (const CImage* each : mImages)
        count += each ? 1 : 0;
    NRV_RETURN_IF_ERROR(stream.writeUInt32(count));
    for (std::uint32_t k = 0; k < mImages.size(); ++k) {
        if (!mImages[k])
            continue;
        NRV_RETURN_IF_ERROR(stream.writeUInt32(k));
        NRV_RETURN_IF_ERROR(mImages[k]->write(stream));
    }
    return nullptr;
}

} // namespace nrv
