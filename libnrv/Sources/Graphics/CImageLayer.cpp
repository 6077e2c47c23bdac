/*
 * Reads and writes one layer and owns its resolution variants. The variants live in a sorted map
 * that obtainVariant fills and the destructor frees; write stores that map, while read fills only
 * data and leaves the map alone.
 */
#include "Graphics/CImageLayer.h"

#include <cstring>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CImageLayer";
}

CImageLayer::~CImageLayer()
{
    for (auto* entry = mVariants.first(); entry; entry = mVariants.next(entry))
        delete entry->value;
}

CImageLayerData& CImageLayer::obtainVariant(double density)
{
    std::uint64_t key = 0;
    // The key is the density's bit pattern; among positive values it sorts like the number, so 1.0
    // (0x3FF0000000000000) comes before 2.0 (0x4000000000000000).
    std::memcpy(&key, &density, 8);
    auto* entry = mVariants.obtain(key);
    if (!entry->value) {
        entry->value = new CImageLayerData();
        entry->value->density = density;
        entry->value->inverseDensity = 1.0 / density;
    }
    return *entry->value;
}

CError* CImageLayer::read(CInputStream& stream)
{
    std::int16_t slot = 0, variants = 0;
    NRV_RETURN_IF_ERROR(stream.readInt16(slot));
    colorSlot = slot;
    NRV_RETURN_IF_ERROR(stream.readInt16(variants));
    if (variants <= 0)
        return nullptr;
    // The keys repeat the densities of the records; none is kept.
    NRV_RETURN_IF_ERROR(stream.skip(8 * std::int32_t(variants)));
    NRV_RETURN_IF_ERROR(data.read(stream));
    // With 3 variants, 24 key bytes were skipped and the first record went into data; passing over
    // the other two puts the stream at the next layer.
    for (std::int32_t i = 1; i < variants; ++i)
        NRV_RETURN_IF_ERROR(CImageLayerData::skip(stream));
    return nullptr;
}

CError* CImageLayer::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(stream.writeInt16(std::int16_t(colorSlot)));
    NRV_RETURN_IF_ERROR(stream.writeInt16(std::int16_t(mVariants.size())));
    for (auto* entry = mVariants.first(); entry; entry = mVariants.next(entry))
        NRV_RETURN_IF_ERROR(stream.writeUInt64(entry->key));
    for (auto* entry = mVariants.first(); entry; entry = mVariants.next(entry))
        NRV_RETURN_IF_ERROR(entry->value->write(stream));
    return nullptr;
}

} // namespace nrv
