#pragma once
// An nrv output stream into a byte vector (header only; the test links nrv_core).
#include "Core/COutputStream.h"

#include <cstdint>
#include <vector>

namespace lmx::test {

class VectorWriter : public nrv::COutputStream {
public:
    nrv::CError* write(const void* buffer, std::int32_t count) override
    {
        const auto* b = static_cast<const std::uint8_t*>(buffer);
        bytes.insert(bytes.end(), b, b + count);
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
};

} // namespace lmx::test
