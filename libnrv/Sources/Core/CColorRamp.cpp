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
    for (int i = 0; i < 256; ++i) {
        const double t = std::pow((i < 8 ? 8 : i) / 255.0, exponent);
        const double fy2 = (t * lightness + 16.0) / 116.0;
        const double X = labFInverse(fy2 + aPart) * kWhiteX;
        const double Y = labFInverse(fy2) * kWhiteY;
        const double Z = labFInverse(fy2 - bPart) * kWhiteZ;
        const double R = 0.032406 * X - 0.015372 * Y - 0.004986 * Z;
        const double G = -0.009689 * X + 0.018758 * Y + 0.000415 * Z;
        const double B = 0.000557 * X - 0.00204 * Y + 0.01057 * Z;
        mOwn[i] = toByte(toSrgb(R));
        mOwn[256 + i] = toByte(toSrgb(G));
        mOwn[512 + i] = toByte(toSrgb(B));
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
