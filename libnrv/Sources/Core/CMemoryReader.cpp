/*
 * Builds the errors for CMemoryReader's refused calls; the inline methods come here only after a
 * range check has failed, with the position still unmoved.
 */
#include "Core/CMemoryReader.h"

#include "Core/NumberText.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CMemoryReader";
}

CError* CMemoryReader::skipError(std::int32_t count) const
{
    return NRV_NEW_ERROR("@nrvstr_CMemoryReader_skip_EOF Premature end of memory resource while skipping (pos %1, count %2, size %3).",
                         formatInt(mPosition), formatInt(count), formatInt(mSize));
}

CError* CMemoryReader::readError(std::int32_t count) const
{
    return NRV_NEW_ERROR("@nrvstr_CMemoryReader_read_EOF Premature end of memory resource while reading (pos %1, count %2, size %3).",
                         formatInt(mPosition), formatInt(count), formatInt(mSize));
}

CError* CMemoryReader::seekError(std::uint64_t position) const
{
    // The refused position is formatted from 64 bits, because it may not fit 32: 4294967296 cut to
    // 32 bits would show as 0.
    return NRV_NEW_ERROR("@nrvstr_CMemoryReader_setPosition_seek Positioning beyond memory resource end (newpos %1, size %2).",
                         CTextString::fromInteger(std::int64_t(position), 0, 10), formatInt(mSize));
}

} // namespace nrv
