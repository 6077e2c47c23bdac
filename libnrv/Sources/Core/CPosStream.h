#pragma once
// Position and size of a stream, 64-bit.
#include "Core/CError.h"

#include <cstdint>

namespace nrv {

class CPosStream : public CCheckedObject {
public:
    virtual ~CPosStream() = default;
    virtual CError* getPosition(std::uint64_t& position) = 0;
    virtual CError* setPosition(std::uint64_t position) = 0;
    virtual CError* getSize(std::uint64_t& size) = 0;

    /// The position as a signed 32-bit value; fails from 2^31 on.
    CError* getPositionInt32(std::int32_t& position);
    /// The size as a signed 32-bit value; fails from 2^31 on.
    CError* getSizeInt(std::int32_t& size);
};

} // namespace nrv
