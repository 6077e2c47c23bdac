#pragma once
// How layers reach the texture pages of the set that owns them, and how a
// writer registers layer data for the next texture rebuild.
#include <cstdint>

namespace nrv {

class CImageLayerData;
class CImageTextureItem;

class CImageTextureProvider {
public:
    /// Page index, or null when there is no texture or no such page.
    virtual CImageTextureItem* getTexture(std::int32_t index) = 0;
    /// Registers the record (which must outlive the texture) for the next rebuild.
    virtual void addLayer(CImageLayerData* record) = 0;

protected:
    ~CImageTextureProvider() = default;
};

} // namespace nrv
