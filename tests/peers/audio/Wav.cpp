/*
 * Decodes RIFF/WAVE and headerless float32 or int16 files to float samples, and writes the
 * headerless kinds. The readers load the whole file first and decode from those bytes. readWav
 * walks the chunks and finishes at the first data chunk, so the fmt chunk has to come before it.
 * Headerless files carry neither rate nor channel count; the caller must know both.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace lmx::peer {
namespace {

// A file that can't be opened gives an empty vector: readWav then reports a missing RIFF header,
// and the raw readers return no samples.
std::vector<unsigned char> slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The top byte is widened to unsigned before its shift, because as a promoted int a value of 0x80
// or more would run into the sign bit.
std::uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

}  // namespace

bool readWav(const std::string& path, Audio& out, std::string* error) {
    const auto d = slurp(path);
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4))
        return fail(error, "not a RIFF/WAVE file");
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const std::uint32_t size = le32(&d[pos + 4]);
        const std::size_t body = pos + 8;
        const std::size_t avail = d.size() - body;
        if (!std::memcmp(&d[pos], "fmt ", 4)) {
            if (size < 16 || avail < 16) return fail(error, "short fmt chunk");
            format = le16(&d[body]);
            channels = le16(&d[body + 2]);
            rate = le32(&d[body + 4]);
            bits = le16(&d[body + 14]);
            // The extensible form keeps the real format code in the first two bytes of its
            // subformat GUID, 24 bytes into the chunk.
            if (format == 0xFFFE) {
                if (size < 40 || avail < 40) return fail(error, "short extensible fmt chunk");
                format = le16(&d[body + 24]);
            }
        } else if (!std::memcmp(&d[pos], "data", 4)) {
            // Channels and rate are still 0 when no fmt chunk came first, so this also rejects
            // that order and protects the modulo by channels below.
            if (!channels || !rate || (format != 1 && format != 3)) return fail(error, "unsupported format");
            const int bytes = bits / 8;
            if (bits % 8 || bytes < 1 || bytes > 8 || (format == 3 && bytes != 4 && bytes != 8) || (format == 1 && bytes > 4))
                return fail(error, "unsupported sample size");
            // A size past the end (a writer killed before patching) reads what is there.
            std::size_t n = std::min<std::size_t>(size, avail) / bytes;
            // Drops an incomplete last frame: 7 stereo samples become 6.
            n -= n % channels;
            // The output is first touched here, after the last check, so a failed read leaves it
            // as it was.
            out.rate = static_cast<int>(rate);
            out.channels = channels;
            out.samples.resize(n);
            const unsigned char* p = &d[body];
            for (std::size_t i = 0; i < n; ++i, p += bytes) {
                double v = 0.0;
                // Samples may lie unaligned in the byte buffer, so floats are copied out with
                // memcpy. 8-bit samples are unsigned with silence at 128; wider integers are
                // signed.
                if (format == 3 && bytes == 4) { float f; std::memcpy(&f, p, 4); v = f; }
                else if (format == 3) { double f; std::memcpy(&f, p, 8); v = f; }
                else if (bytes == 1) v = (p[0] - 128) / 128.0;
                else {
                    std::int64_t x = 0;
                    for (int b = 0; b < bytes; ++b) x |= std::int64_t(p[b]) << (8 * b);
                    const int shift = 64 - 8 * bytes;
                    // Moves the sample's sign bit to bit 63 and back to extend it: 16-bit 0x8000
                    // becomes -32768, which the next line scales to -1.0.
                    x = static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << shift) >> shift;
                    v = static_cast<double>(x) / std::ldexp(1.0, 8 * bytes - 1);
                }
                out.samples[i] = static_cast<float>(v);
            }
            return true;
        }
        // Chunks are padded to even length: a 5-byte body at 20 puts the next header at 26.
        pos = body + size + (size & 1);
    }
    return fail(error, "no data chunk");
}

std::vector<float> readRawFloat(const std::string& path) {
    const auto d = slurp(path);
    // Integer division ignores trailing bytes that don't fill a sample.
    std::vector<float> out(d.size() / 4);
    if (!out.empty()) std::memcpy(out.data(), d.data(), out.size() * 4);
    return out;
}

std::vector<float> readRawS16(const std::string& path) {
    const auto d = slurp(path);
    std::vector<float> out(d.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(le16(&d[2 * i])) / 32768.0f;
    return out;
}

bool writeRawFloat(const std::string& path, const std::vector<float>& samples) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4));
    return static_cast<bool>(f);
}

bool writeRawS16(const std::string& path, const std::vector<float>& samples) {
    std::vector<std::int16_t> s(samples.size());
    // The upper clamp is one step below 1.0, since 1.0 would scale to 32768 and not fit; -1.0 maps
    // exactly to -32768. readRawS16 divides by the same 32768.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 32767.0f / 32768.0f) * 32768.0f));
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    return static_cast<bool>(f);
}

}  // namespace lmx::peer
