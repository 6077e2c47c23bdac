/*
 * Passes a colour record through a stream as the base class's fields followed by three reals, with
 * write and read keeping the same order and both returning the first stream error they meet.
 */
#include "Audio/Viz/CAudioVizDataRGB.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioVizData";

} // namespace

CError* CAudioVizDataRGB::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(CAudioVizData::write(stream));
    NRV_RETURN_IF_ERROR(stream.writeDouble(red));
    NRV_RETURN_IF_ERROR(stream.writeDouble(green));
    NRV_RETURN_IF_ERROR(stream.writeDouble(blue));
    return nullptr;
}

CError* CAudioVizDataRGB::read(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(CAudioVizData::read(stream));
    NRV_RETURN_IF_ERROR(stream.readDouble(red));
    NRV_RETURN_IF_ERROR(stream.readDouble(green));
    NRV_RETURN_IF_ERROR(stream.readDouble(blue));
    return nullptr;
}

} // namespace nrv
