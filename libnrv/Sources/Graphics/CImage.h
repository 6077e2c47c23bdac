#pragma once
// An image of an image set: a stack of layers, drawn first to last.
// Stream form: layer count (i16), then the layer records.
#include "Core/CSmallArray.h"
#include "Graphics/CImageLayer.h"

namespace nrv {

class CImage : public CCheckedObject {
public:
    explicit CImage(CImageTextureProvider* provider) : textureProvider(provider) {}
    virtual ~CImage();
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

    /// Replaces the layers by the stream's; the first error ends the read
    /// and the layers read so far stay.
    CError* read(CInputStream& stream);
    CError* write(COutputStream& stream) const;
    void clearLayers();
    /// Appends a new empty layer the image owns.
    CImageLayer& addLayer();

    std::uint32_t layerCount() const { return mLayers.size(); }
    CImageLayer& layer(std::uint32_t index) const { return *mLayers[index]; }

    CImageTextureProvider* textureProvider;

private:
    CSmallArray<CImageLayer*, 2> mLayers;
};

} // namespace nrv
