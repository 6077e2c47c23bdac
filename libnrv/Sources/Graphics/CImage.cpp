/*
 * Owns the layers of one image and moves them to and from a stream. Layers are made by addLayer,
 * which hands them the image's texture provider, and deleted by clearLayers, which both read and
 * the destructor call. The layer count stands before the records, so read checks it against the
 * bytes left before reserving.
 */
#include "Graphics/CImage.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CImage";
// The smallest layer record: colour slot and variant count.
constexpr std::uint64_t kMinLayerBytes = 4;
} // namespace

CImage::~CImage()
{
    clearLayers();
}

void CImage::clearLayers()
{
    for (std::uint32_t i = mLayers.size(); i-- > 0;)
        delete mLayers[i];
    mLayers.reset();
}

CImageLayer& CImage::addLayer()
{
    auto* created = new CImageLayer(textureProvider);
    mLayers.add(created);
    return *created;
}

CError* CImage::read(CInputStream& stream)
{
    clearLayers();
    std::int16_t count = 0;
    NRV_RETURN_IF_ERROR(stream.readInt16(count));
    if (count <= 0)
        return nullptr;
    std::uint64_t left = 0;
    if (stream.bytesLeft(left) && std::uint64_t(count) * kMinLayerBytes > left)
        return NRV_NEW_ERROR("@nrvstr_CImage_read_BadCount Layer count %1 exceeds the data left.",
                             CTextString::fromInteger(count, 0, 10));
    mLayers.reserve(std::uint32_t(count));
    // The layer belongs to the image before it is read, so a failed read needs no delete here.
    for (std::int32_t i = 0; i < count; ++i)
        NRV_RETURN_IF_ERROR(addLayer().read(stream));
    return nullptr;
}

CError* CImage::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeInt16(std::int16_t(mLayers.size())));
    for (const CImageLayer* each : mLayers)
        NRV_RETURN_IF_ERROR(each->write(stream));
    return nullptr;
}

} // namespace nrv
