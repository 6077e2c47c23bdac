/*
 * Reads the 64-bit position or size from the concrete stream and narrows it to a signed 32-bit
 * value, failing instead of wrapping.
 */
#include "Core/CPosStream.h"

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CPosStream";
}

CError* CPosStream::getPositionInt32(std::int32_t& position)
{
    std::uint64_t value = 0;
    NRV_RETURN_IF_ERROR(getPosition(value));
    // 0x7FFFFFFF still converts; 0x80000000 fails, and the caller's variable is then left as it
    // was.
    if (value >= 0x80000000ull)
        return NRV_NEW_ERROR("@nrvstr_CPosStream_getPositionInt32_Greater2GB The size of the stream is above allowed 2 GB.");
    position = std::int32_t(value);
    return nullptr;
}

CError* CPosStream::getSizeInt(std::int32_t& size)
{
    std::uint64_t value = 0;
    NRV_RETURN_IF_ERROR(getSize(value));
    if (value >= 0x80000000ull)
        return NRV_NEW_ERROR("@nrvstr_CPosStream_getSizeInt_Greater2GB The size of the stream is above allowed 2 GB.");
    size = std::int32_t(value);
    return nullptr;
}

} // namespace nrv
