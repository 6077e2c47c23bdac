/*
 * Works on rows of four-byte pixels: solid fills, blends, XOR, byte maxima, coverage masks and
 * interpolated layers. The row functions are reached through a table of function pointers, and
 * bitmapKernels hands the choice between the generic and the AVX2 table to the platform's level
 * selection. They keep no state and check neither lengths nor pointers, so the caller must pass
 * valid spans. The colour functions leave the fourth byte of a pixel alone; the XOR changes it
 * too.
 */
#include "UI/Render/BitmapKernels.h"

#include <platform/os/SimdLevel.h>

#include <cmath>
#include <cstring>

namespace nrv {
namespace {

void fillSpan(std::uint8_t* p, std::int32_t count, std::uint32_t bgr, std::int32_t weight)
{
    // The lowest byte of the packed colour goes first in memory: 0x112233 is stored as 33, 22, 11.
    const std::int32_t b = bgr & 0xff, g = (bgr >> 8) & 0xff, r = (bgr >> 16) & 0xff;
    if (weight >= kBlendFullWeight) {
        for (std::int32_t i = 0; i < count; ++i, p += 4) {
            p[0] = static_cast<std::uint8_t>(b);
            p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(r);
        }
        return;
    }
    for (std::int32_t i = 0; i < count; ++i, p += 4) {
        p[0] = blendByte(p[0], b, weight);
        p[1] = blendByte(p[1], g, weight);
        p[2] = blendByte(p[2], r, weight);
    }
}

void blendSpan(std::uint8_t* d, const std::uint8_t* s, std::int32_t count, std::int32_t weight)
{
    for (std::int32_t i = 0; i < count; ++i, d += 4, s += 4) {
        d[0] = blendByte(d[0], s[0], weight);
        d[1] = blendByte(d[1], s[1], weight);
        d[2] = blendByte(d[2], s[2], weight);
    }
}

void xorSpan(std::uint8_t* p, std::int32_t count, std::uint32_t mask)
{
    for (std::int32_t i = 0; i < count; ++i, p += 4) {
        p[0] ^= static_cast<std::uint8_t>(mask);
        p[1] ^= static_cast<std::uint8_t>(mask >> 8);
        p[2] ^= static_cast<std::uint8_t>(mask >> 16);
        p[3] ^= static_cast<std::uint8_t>(mask >> 24);
    }
}

void maxBytes(std::uint8_t* dst, const std::uint8_t* src, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        dst[i] = dst[i] < src[i] ? src[i] : dst[i];
}

void coverageSpan(std::uint8_t* p, const std::uint8_t* coverage, std::int32_t count, std::uint32_t bgr,
                  std::int32_t weight)
{
    const std::int32_t k[3] = {std::int32_t(bgr & 0xff), std::int32_t((bgr >> 8) & 0xff),
                               std::int32_t((bgr >> 16) & 0xff)};
    // Below full weight the product reaches at most 32767 * 255 * 255 = 2,130,674,175, which still
    // fits in 32 bits. At full weight, coverage 255 moves a byte from 0 towards 255 only to 254,
    // since 65025 >> 8 is 254; downwards the shift rounds away from zero and reaches 0.
    const bool full = weight > 32767;
    for (std::int32_t i = 0; i < count; ++i, p += 4) {
        const std::int32_t a = coverage[i];
        if (a == 0)
            continue;
        for (int b = 0; b < 3; ++b)
            p[b] = full ? std::uint8_t(p[b] + ((a * (k[b] - p[b])) >> 8))
                        : std::uint8_t(p[b] + ((weight * a * (k[b] - p[b])) >> 23));
    }
}

// Coverage is scaled so that 8,388,608 would be one: 4,194,304 with a difference of 100 moves the
// byte by 50.
inline std::uint8_t towardCoverage(std::uint8_t d, std::int32_t c, std::int32_t coverage)
{
    // coverage ≤ 8,388,480 and |c − d| ≤ 255: the product stays in 32 bits.
    return static_cast<std::uint8_t>(d + ((coverage * (c - d)) >> 23));
}

void layerRow(std::uint8_t* out, const std::uint8_t* upper, const std::uint8_t* lower, const CLayerColumns& t,
              std::int32_t count, std::int32_t psi, std::int32_t n, const std::uint8_t* ramp)
{
    // The last byte of an n-byte source pixel is its coverage. The column table holds byte
    // offsets, so a is added to them directly.
    const std::int32_t a = n - 1;
    for (std::int32_t j = 0; j < count; ++j, out += 4) {
        const std::int32_t l = t.left[j], r = t.right[j];
        // Two columns are mixed in each row, then the rows by psi out of 256. The shift removes
        // only the psi scale; before it, the largest coverage times 256 is 2,147,450,880, just
        // inside 32 bits.
        const std::int32_t coverage = ((upper[l + a] * t.coverLeft[j] + upper[r + a] * t.coverRight[j]) * (256 - psi) +
                                       (lower[l + a] * t.coverLeft[j] + lower[r + a] * t.coverRight[j]) * psi) >>
                                      8;
        // Column weights 128 and 128 over bytes 100 and 200 with psi 0 give 38400 * 256 >> 16 =
        // 150.
        auto sample = [&](std::int32_t b) {
            return ((upper[l + b] * t.colorLeft[j] + upper[r + b] * t.colorRight[j]) * (256 - psi) +
                    (lower[l + b] * t.colorLeft[j] + lower[r + b] * t.colorRight[j]) * psi) >>
                   16;
        };
        std::int32_t red, green, blue;
        if (n == 4) {
            blue = sample(0);
            green = sample(1);
            red = sample(2);
        } else {
            // A one-byte pixel has no index and takes the last ramp entry. The ramp is 256 reds,
            // then 256 greens, then 256 blues, and is read only when n is not 4.
            const std::int32_t index = n == 1 ? 255 : sample(0);
            red = ramp[index];
            green = ramp[256 + index];
            blue = ramp[512 + index];
        }
        out[0] = towardCoverage(out[0], blue, coverage);
        out[1] = towardCoverage(out[1], green, coverage);
        out[2] = towardCoverage(out[2], red, coverage);
    }
}

constexpr CBitmapKernels kGeneric{fillSpan, blendSpan, xorSpan, maxBytes, coverageSpan, layerRow};

} // namespace

std::int32_t roundWeight(double x)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. NaN stays NaN here, fails the
    // comparison below and returns 0.
    const double rounded = x >= 0 ? std::floor(0.5 + x) : -std::floor(0.5 - x);
    // Out-of-range factors saturate; the callers only compare with 0 and 65536.
    if (!(rounded > -2147483648.0))
        return x != x ? 0 : INT32_MIN;
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    // Converting an out-of-range double to an integer is undefined, so both limits must be handled
    // before this cast.
    return static_cast<std::int32_t>(rounded);
}

const CBitmapKernels& genericBitmapKernels()
{
    return kGeneric;
}

// Null means the processor lacks AVX2 or FMA, so callers must check before using the table.
const CBitmapKernels* avx2BitmapKernels()
{
    return platform::os::cpuSupportsAvx2Fma() ? &detail::avx2::avx2BitmapKernelTable() : nullptr;
}

const CBitmapKernels& bitmapKernels()
{
    return platform::os::levelTable(kGeneric, avx2BitmapKernels());
}

} // namespace nrv
