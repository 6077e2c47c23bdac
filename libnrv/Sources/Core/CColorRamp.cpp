#include "Core/CColorRamp.h"

#include "Core/NumberText.h"

#include <cmath>
#include <cstring>

namespace nrv {
namespace {
constexpr double kWhiteX = 95.047;
constexpr double kWhiteY = 100.0;
constexpr double kWhiteZ = 108.883;
constexpr double kSixteenBy116 = 0.13793103448275862;

double fromSrgb(int value)
{
    const double x = value / 255.0;
    return x > 0.04045 ? std::pow((x + 0.055) / 1.055, 2.4) : x / 12.92;
}

double toSrgb(double u)
{
    return u > 0.0031308 ? 1.055 * std::pow(u, 1.0 / 2.4) - 0.055 : 12.92 * u;
}

double labF(double t)
{
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + kSixteenBy116;
}

double labFInverse(double u)
{
    const double cube = u * u * u;
    return cube > 0.008856 ? cube : (u - kSixteenBy116) / 7.787;
}

std::uint8_t toByte(double u)
{
    const double clamped = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
    return std::uint8_t(roundHalfAway(clamped * 255.0));
}

/// (max(i, 8) / 255)^exponent for the shades of the last exponent asked for
/// on this thread: ramps of one contrast share them, and every value is the
/// one pow gives.
const double* shadeFactors(double exponent)
{
    thread_local double factors[256];
    thread_local double last = std::nan("");
    if (!(exponent == last)) {
        for (int i = 0; i < 256; ++i)
            factors[i] = std::pow((i < 8 ? 8 : i) / 255.0, exponent);
        last = exponent;
    }
    return factors;
}

/// The linear values at which toByte(toSrgb(u)) steps to byte b (entry b,
/// 1 … 255: where the encoded value reaches b − 0.5; entry 256 beyond
/// every value), and per bin of kBins equal parts of 0 … 1 the byte at the
/// bin's start, so that a value finds its byte with a step or two.
struct ByteSteps {
    static constexpr int kBins = 8192;
    double at[257];
    std::uint8_t first[kBins];
    ByteSteps()
    {
        at[0] = -1.0;
        for (int b = 1; b < 256; ++b) {
            const double s = (b - 0.5) / 255.0;
            at[b] = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        }
        at[256] = 2.0;
        int b = 0;
        for (int k = 0; k < kBins; ++k) {
            const double start = double(k) / kBins;
            while (b < 255 && at[b + 1] <= start)
                ++b;
            first[k] = std::uint8_t(b);
        }
    }
};

/// toByte(toSrgb(u)) without the pow: the byte is found among the steps,
/// and a value too close to a step to be sure of (or not a number) takes
/// the exact road, so the result is always the one the formula gives.
std::uint8_t linearToByte(double u)
{
    static const ByteSteps steps;
    constexpr double kMargin = 1e-9;
    if (std::isnan(u))
        return toByte(toSrgb(u));
    if (u < steps.at[1])
        return steps.at[1] - u < kMargin * steps.at[1] ? toByte(toSrgb(u)) : 0;
    if (u >= steps.at[255])
        return u - steps.at[255] < kMargin * steps.at[255] ? toByte(toSrgb(u)) : 255;
    int b = steps.first[int(u * ByteSteps::kBins)];
    while (steps.at[b + 1] <= u)
        ++b;
    // steps.at[b] <= u < steps.at[b + 1], 1 <= b <= 254.
    if (u - steps.at[b] < kMargin * steps.at[b] || steps.at[b + 1] - u < kMargin * steps.at[b + 1])
        return toByte(toSrgb(u));
    return std::uint8_t(b);
}
} // namespace

CColorRamp::~CColorRamp()
{
    if (mOwn)
        memFree(mOwn);
}

void CColorRamp::prepare()
{
    ++mChanges;
    if (!mOwn)
        mOwn = static_cast<std::uint8_t*>(memAlloc(768));
    mShared = nullptr;
}

void CColorRamp::build(int red, int green, int blue, double contrast, double storedValue, double lightnessOffset)
{
    prepare();
    mValue = storedValue;
    const double r = fromSrgb(red);
    const double g = fromSrgb(green);
    const double b = fromSrgb(blue);
    const double x = (41.24 * r + 35.76 * g + 18.05 * b) / kWhiteX;
    const double y = (21.26 * r + 71.52 * g + 7.22 * b) / kWhiteY;
    const double z = (1.93 * r + 11.92 * g + 95.05 * b) / kWhiteZ;
    const double fx = labF(x);
    const double fy = labF(y);
    const double fz = labF(z);
    const double lightness = 116.0 * fy - 16.0 + lightnessOffset;
    const double aPart = fx - fy;
    const double bPart = fy - fz;
    const double exponent = (2.0 - 2.0 * contrast) * (2.0 - 2.0 * contrast);
    const double* shades = shadeFactors(exponent);
    for (int i = 0; i < 256; ++i) {
        const double t = shades[i];
        const double fy2 = (t * lightness + 16.0) / 116.0;
        const double X = labFInverse(fy2 + aPart) * kWhiteX;
        const double Y = labFInverse(fy2) * kWhiteY;
        const double Z = labFInverse(fy2 - bPart) * kWhiteZ;
        const double R = 0.032406 * X - 0.015372 * Y - 0.004986 * Z;
        const double G = -0.009689 * X + 0.018758 * Y + 0.000415 * Z;
        const double B = 0.000557 * X - 0.00204 * Y + 0.01057 * Z;
        mOwn[i] = linearToByte(R);
        mOwn[256 + i] = linearToByte(G);
        mOwn[512 + i] = linearToByte(B);
    }
}

void CColorRamp::buildLinear(int red, int green, int blue)
{
    prepare();
    for (int i = 0; i < 256; ++i) {
        mOwn[i] = std::uint8_t(roundHalfAway(red / 255.0 * i));
        mOwn[256 + i] = std::uint8_t(roundHalfAway(green / 255.0 * i));
        mOwn[512 + i] = std::uint8_t(roundHalfAway(blue / 255.0 * i));
    }
}

void CColorRamp::assign(double storedValue, const std::uint8_t* table)
{
    prepare();
    mValue = storedValue;
    std::memcpy(mOwn, table, 768);
}

void CColorRamp::fill(std::uint8_t value)
{
    prepare();
    std::memset(mOwn, value, 768);
}

void CColorRamp::getColor(double& red, double& green, double& blue, int index) const
{
    const std::uint8_t* table = mOwn ? mOwn : mShared;
    if (index < 0 || index > 255 || !table) {
        red = green = blue = 1.0;
        return;
    }
    red = table[index] / 255.0;
    green = table[256 + index] / 255.0;
    blue = table[512 + index] / 255.0;
}

void hueToRgb(double hue, double& red, double& green, double& blue)
{
    if (hue < 0.0)
        return;
    const double scaled = 6.0 * hue;
    const double k = std::floor(scaled);
    const double f = scaled - k;
    switch (static_cast<long long>(k) % 6) {
    case 0: red = 1; green = f; blue = 0; break;
    case 1: red = 1 - f; green = 1; blue = 0; break;
    case 2: red = 0; green = 1; blue = f; break;
    case 3: red = 0; green = 1 - f; blue = 1; break;
    case 4: red = f; green = 0; blue = 1; break;
    default: red = 1; green = 0; blue = 1 - f; break;
    }
}

} // namespace nrv
