#pragma once
// Helpers of the graphics tests: a little-endian block builder, readers that
// lend their bytes (like an embedded resource) or do not (like a file), a
// log recorder, and layer data with pixels of its own.
#include "NrvTestSupport.h"
#include "NrvVectorWriter.h"
#include "Core/CDebugLog.h"
#include "Core/CMemoryReader.h"
#include "Other/CImageLayerData.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nrvtest {

using Bytes = std::vector<std::uint8_t>;

/// Appends little-endian fields.
struct BlockBuilder {
    Bytes bytes;
    BlockBuilder& u8(std::uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    BlockBuilder& i16(std::int32_t v)
    {
        const auto u = std::uint16_t(v);
        bytes.push_back(std::uint8_t(u));
        bytes.push_back(std::uint8_t(u >> 8));
        return *this;
    }
    BlockBuilder& u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(v >> (8 * i)));
        return *this;
    }
    BlockBuilder& f64(double v)
    {
        std::uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        bytes.insert(bytes.end(), raw, raw + 8);
        return *this;
    }
    BlockBuilder& str(const std::string& text)
    {
        u32(std::uint32_t(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    BlockBuilder& raw(const Bytes& more)
    {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

/// A reader that lends its bytes as an embedded resource does.
using LendingReader = nrv::CMemoryReaderStatic;
/// A positioned reader that copies, as a file does.
using CopyingReader = nrv::CMemoryReader;

struct LogRecorder : nrv::CLogSink {
    LogRecorder() { nrv::setLogSink(this); }
    ~LogRecorder() override { nrv::setLogSink(nullptr); }
    void receive(const char* text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};

/// Fills a record with w × h pixels of bpp bytes, byte value = (row · 16 +
/// column · bpp + byte) & 0xFF, so every pixel differs from its neighbours.
inline void fillPixels(nrv::CImageLayerData& data, std::int32_t w, std::int32_t h, std::int32_t bpp,
                       double density = 2.0)
{
    data.density = density;
    data.inverseDensity = 1.0 / density;
    data.width = w;
    data.height = h;
    data.bytesPerPixel = bpp;
    data.textureIndex = -1;
    Bytes pixels(std::size_t(w) * std::size_t(h) * std::size_t(bpp));
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w * bpp; ++x)
            pixels[std::size_t(y) * std::size_t(w * bpp) + std::size_t(x)] = std::uint8_t((y * 16 + x) & 0xFF);
    data.setPixels(pixels.data(), std::uint32_t(pixels.size()));
}

/// Every byte the writer produced for one object.
template <typename T> Bytes written(T& object)
{
    lmx::test::VectorWriter out;
    nrv::CError* error = object.write(out);
    if (error) {
        delete error;
        return {};
    }
    return out.bytes;
}

} // namespace nrvtest
