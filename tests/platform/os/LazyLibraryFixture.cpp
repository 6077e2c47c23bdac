// A module binding zlib and libm lazily (lmx_bind_lazily), loaded by
// LazyLibraryTest.cpp: each entry's first call of a library goes through the
// binding with its arguments in integer, vector and stack places.
#include <zlib.h>

#include <cmath>
#include <cstring>

extern "C" {

__attribute__((visibility("default"))) double lmxLazyFma(double a, double b, double c)
{
    return std::fma(a, b, c);
}

__attribute__((visibility("default"))) double lmxLazyLdexp(double x, int e)
{
    return std::ldexp(x, e);
}

/// Deflates text and inflates it back; true when the round trip gives the
/// text again.
__attribute__((visibility("default"))) bool lmxLazyZlibRoundTrip(const char* text)
{
    const auto length = static_cast<uInt>(std::strlen(text));
    unsigned char packed[512];
    char unpacked[512];
    z_stream out{};
    // Level 9, raw deflate (-15), memory level 8: the arguments past the
    // sixth go on the stack.
    if (deflateInit2(&out, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text));
    out.avail_in = length;
    out.next_out = packed;
    out.avail_out = sizeof packed;
    const bool deflated = deflate(&out, Z_FINISH) == Z_STREAM_END;
    const uInt packedLength = sizeof packed - out.avail_out;
    deflateEnd(&out);
    if (!deflated)
        return false;
    z_stream in{};
    if (inflateInit2(&in, -15) != Z_OK)
        return false;
    in.next_in = packed;
    in.avail_in = packedLength;
    in.next_out = reinterpret_cast<Bytef*>(unpacked);
    in.avail_out = sizeof unpacked;
    const bool inflated = inflate(&in, Z_FINISH) == Z_STREAM_END;
    const uInt unpackedLength = sizeof unpacked - in.avail_out;
    inflateEnd(&in);
    return inflated && unpackedLength == length && std::memcmp(unpacked, text, length) == 0;
}
}
