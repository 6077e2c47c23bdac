#pragma once
// Helpers of the parameter-model tests: error texts, byte-vector streams.
#include "NrvVectorWriter.h"
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/CMemoryReader.h"
#include "Core/COutputStream.h"
#include "Core/CTextString.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

/// The first message of an error ("" for success); deletes the error.
inline std::string message(nrv::CError* error)
{
    if (!error)
        return {};
    std::string text = error->count() ? error->entry(0).toUtf8() : std::string();
    delete error;
    return text;
}

/// An output stream into a byte vector.
using VectorWriter = lmx::test::VectorWriter;

/// Little-endian writer of test fixtures.
struct Bytes {
    std::vector<std::uint8_t> v;
    Bytes& u32(std::uint32_t x)
    {
        for (int i = 0; i < 4; ++i)
            v.push_back(std::uint8_t(x >> (8 * i)));
        return *this;
    }
    Bytes& f64(double x)
    {
        std::uint64_t bits;
        static_assert(sizeof bits == sizeof x);
        __builtin_memcpy(&bits, &x, 8);
        for (int i = 0; i < 8; ++i)
            v.push_back(std::uint8_t(bits >> (8 * i)));
        return *this;
    }
    Bytes& str(const std::string& s)
    {
        u32(std::uint32_t(s.size()));
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
};

inline std::string S(const nrv::CTextString& text) { return text.toUtf8(); }

} // namespace audiotest
