/*
 * Adds two doubles after the common header, making a fixed payload of 24 + 16 = 40 bytes; both
 * directions run the base part first and stop at the first error.
 */
#include "Audio/Viz/CAudioVizDataMeter.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioVizData";

} // namespace

CError* CAudioVizDataMeter::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(CAudioVizData::write(stream));
    NRV_RETURN_IF_ERROR(stream.writeDouble(value0));
    NRV_RETURN_IF_ERROR(stream.writeDouble(value1));
    return nullptr;
}

CError* CAudioVizDataMeter::read(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(CAudioVizData::read(stream));
    NRV_RETURN_IF_ERROR(stream.readDouble(value0));
    NRV_RETURN_IF_ERROR(stream.readDouble(value1));
    return nullptr;
}

} // namespace nrv
