#pragma once
// One layer of an image: the layer data that is drawn, the view colour slot
// it is drawn with, and the resolution variants a writer stores. Reading
// keeps the first variant as the layer data and no variants, so a layer read
// from a stream writes back as its colour slot and a variant count of 0.
//
// Stream record: colour slot (i16), variant count v (i16), v 8-byte keys,
// v layer-data records in key order.
#include "Core/CSortedMap.h"
#include "Graphics/CImageLayerData.h"

namespace nrv {

class CImageTextureProvider;

class CImageLayer : public CCheckedObject {
public:
    explicit CImageLayer(CImageTextureProvider* provider) : textureProvider(provider) {}
    ~CImageLayer();
    CImageLayer(const CImageLayer&) = delete;
    CImageLayer& operator=(const CImageLayer&) = delete;

    CError* read(CInputStream& stream);
    CError* write(COutputStream& stream) const;

    /// The variant of a density (find-or-insert; its density set, its key
    /// the density's 8 bytes).
    CImageLayerData& obtainVariant(double density);
    std::uint32_t variantCount() const { return mVariants.size(); }

    CImageLayerData data;
    CImageTextureProvider* textureProvider;
    std::int32_t colorSlot = 0;

private:
    CSortedMap<std::uint64_t, CImageLayerData*> mVariants;
};

} // namespace nrv
