/*
 * Adds a text and a number after the common header; read must take them in the order write puts
 * them, because the text's length varies and the number's position depends on it.
 */
#include "Audio/Viz/CAudioVizDataInfo.h"

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/Audio/CAudioVizData";

} // namespace

CError* CAudioVizDataInfo::write(COutputStream& stream) const
{
    NRV_RETURN_IF_ERROR(CAudioVizData::write(stream));
    NRV_RETURN_IF_ERROR(stream.writeString(text));
    NRV_RETURN_IF_ERROR(stream.writeInt32(number));
    return nullptr;
}

CError* CAudioVizDataInfo::read(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(CAudioVizData::read(stream));
    NRV_RETURN_IF_ERROR(stream.readString(text));
    NRV_RETURN_IF_ERROR(stream.readInt32(number));
    return nullptr;
}

} // namespace nrv
