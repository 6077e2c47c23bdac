/*
 * Passes a spectrum record through a stream as the base fields, a counted run of reals and a fixed
 * tail; read mirrors write step by step, and the first stream error ends either call.
 */
#include "Audio/Viz/CAudioVizDataSpectrum.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioVizData";

} // namespace

CError* CAudioVizDataSpectrum::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(CAudioVizData::write(stream));
    NRV_RETURN_IF_ERROR(stream.writeUInt32(values.size()));
    for (double v : values)
        NRV_RETURN_IF_ERROR(stream.writeDouble(v));
    // The tail takes 8 + 4 + 4 + 8 = 24 bytes whatever the count, so 2 values give a payload of 52
    // + 16 = 68 bytes.
    NRV_RETURN_IF_ERROR(stream.writeDouble(extra0));
    NRV_RETURN_IF_ERROR(stream.writeInt32(extra1));
    NRV_RETURN_IF_ERROR(stream.writeInt32(extra2));
    NRV_RETURN_IF_ERROR(stream.writeDouble(extra3));
    return nullptr;
}

CError* CAudioVizDataSpectrum::read(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(CAudioVizData::read(stream));
    std::uint32_t n = 0;
    NRV_RETURN_IF_ERROR(readVizCount(stream, 8, n));
    values.initCapacity(n);
    values.setSize(n);
    for (std::uint32_t i = 0; i < n; ++i)
        NRV_RETURN_IF_ERROR(stream.readDouble(values[i]));
    NRV_RETURN_IF_ERROR(stream.readDouble(extra0));
    NRV_RETURN_IF_ERROR(stream.readInt32(extra1));
    NRV_RETURN_IF_ERROR(stream.readInt32(extra2));
    NRV_RETURN_IF_ERROR(stream.readDouble(extra3));
    return nullptr;
}

} // namespace nrv
