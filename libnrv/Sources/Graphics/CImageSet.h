#pragma once
// An image set: numbered images (sparse; empty slots are null), named
// groups of consecutive image numbers and optional texture pages holding
// the images' pixels. Read from ".is" blocks, used in place when the block
// lies in an embedded resource; after loading only read, so several threads
// may draw from one set.
//
// Block: u32 version (1; any other version reads as an empty set), u32
// group count, groups (string name, u32 first, u32 last), i16 texture flag
// [+ texture], u32 image count, images (u32 number, image record).
#include "Core/CDataSet.h"
#include "Core/COutputStream.h"
#include "Core/CSortedMap.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageTexture.h"
#include "Graphics/CImageTextureProvider.h"

namespace nrv {

class CImageSet : public CDataSet, public CImageTextureProvider {
public:
    /// Image numbers at or beyond this are refused by the reader.
    static constexpr std::uint32_t kMaxImageNumber = 65536;
    static constexpr std::uint32_t kTypeId = 0x73676D69; // "imgs"

    struct Range {
        std::int32_t first = 0;
        std::int32_t last = 0;
    };

    CImageSet() = default;
    ~CImageSet() override;
    CImageSet(const CImageSet&) = delete;
    CImageSet& operator=(const CImageSet&) = delete;

    virtual std::uint32_t getTypeId() const { return kTypeId; }
    /// Clears the set, then reads it; the first error ends the read and
    /// keeps what was stored before it. Besides the stream's own errors it
    /// refuses counts the remaining bytes cannot hold, image numbers of
    /// 65536 and more, and images whose layers name a missing page, another
    /// pixel format than their page's, or a place whose margins leave the page.
    CError* read(CInputStream& stream) override;
    /// Rebuilds the texture when records were registered, then writes.
    virtual CError* write(COutputStream& stream);
    /// Deletes the images (last slot first), the groups and the texture.
    void clear();

    CImageTextureItem* getTexture(std::int32_t index) override { return mTexture ? mTexture->page(index) : nullptr; }
    /// Creates an empty texture first when the set has none.
    void addLayer(CImageLayerData* record) override;

    std::uint32_t slotCount() const { return mImages.size(); }
    /// The image in slot k, or null (also beyond the slots).
    CImage* image(std::uint32_t k) const { return k < mImages.size() ? mImages[k] : nullptr; }
    /// Stores a new empty image in slot k (deleting one there) and returns it.
    CImage& createImage(std::uint32_t k);
    const CSortedMap<CTextString, Range>& groups() const { return mGroups; }
    void setGroup(const CTextString& name, std::int32_t first, std::int32_t last);
    /// The range of a group, or null.
    const Range* findGroup(const CTextString& name) const;
    CImageTexture* texture() const { return mTexture; }

private:
    void storeImage(std::uint32_t k, CImage* image);
    CError* checkPlaces(const CImage& image) const;

    CSmallArray<CImage*, 4> mImages;
    CSortedMap<CTextString, Range> mGroups;
    CImageTexture* mTexture = nullptr;
};

} // namespace nrv
