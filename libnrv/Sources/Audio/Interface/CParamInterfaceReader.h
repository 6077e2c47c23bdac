#pragma once
// The reader through which a receiver of parameter-interface messages reads
// the current message's payload. Every read is bounded by the block.
#include "Core/CMemoryReader.h"

namespace nrv {

/// The message reader of a receiver: pointed at each block in turn (the
/// block must outlive the reads); every read is bounded by the block.
class CParamInterfaceReader : public CMemoryReader {
public:
    CParamInterfaceReader() : CMemoryReader(nullptr, 0) {}
    void point(const std::uint8_t* data, std::int32_t size, std::int32_t position)
    {
        mData = data;
        mSize = size < 0 ? 0 : size;
        mPosition = position < 0 ? 0 : (position > mSize ? mSize : position);
    }
    /// A flag field: set when not 0.
    CError* readFlag(bool& value)
    {
        std::int32_t raw = 0;
        CError* error = readInt32(raw);
        value = raw != 0;
        return error;
    }
};

} // namespace nrv
