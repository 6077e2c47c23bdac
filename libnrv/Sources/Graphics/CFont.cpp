/*
 * Frames the base class's image-set block with a version and four doubles; read and write list the
 * metrics in one order, as nothing in the stream names them.
 */
#include "Graphics/CFont.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CFont";
}

CError* CFont::read(CInputStream& stream)
{
    std::uint32_t version = 0;
    NRV_RETURN_IF_ERROR(stream.readUInt32(version));
    if (version != 1)
        return nullptr;
    NRV_RETURN_IF_ERROR(CImageSet::read(stream));
    for (double* metric : {&ascent, &descent, &metric3, &height})
        NRV_RETURN_IF_ERROR(stream.readDouble(*metric));
    return nullptr;
}

CError* CFont::write(COutputStream& stream)
{
    // The image-set block that follows starts with a version of its own.
    NRV_RETURN_IF_ERROR(stream.writeUInt32(1));
    NRV_RETURN_IF_ERROR(CImageSet::write(stream));
    for (double metric : {ascent, descent, metric3, height})
        NRV_RETURN_IF_ERROR(stream.writeDouble(metric));
    return nullptr;
}

} // namespace nrv
