#include "Graphics/CColor.h"

#include <cmath>
#include <cstring>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Other/CColor";
}

CColor::~CColor()
{
    freeOwned();
}

void CColor::freeOwned()
{
    if (mOwned)
        memFree(mOwned);
    mOwned = nullptr;
}

CError* CColor::read(CInputStream& stream)
{
    NRV_RETURN_IF_ERROR(stream.readDouble(opacity));
    // In place only when all 768 bytes lie in the lent memory: the skip
    // proves it before the pointer is kept.
    if (const std::uint8_t* lent = stream.getDataPointer()) {
        NRV_RETURN_IF_ERROR(stream.skip(kRampBytes));
        freeOwned();
        mBorrowed = lent;
        return nullptr;
    }
    if (!mOwned)
        mOwned = static_cast<std::uint8_t*>(memAlloc(kRampBytes));
    mBorrowed = nullptr;
    NRV_RETURN_IF_ERROR(stream.read(mOwned, kRampBytes));
    return nullptr;
}

CError* CColor::write(COutputStream& stream) const
{
    const std::uint8_t* shades = ramp();
    if (!shades)
        return NRV_NEW_ERROR("@nrvstr_CColor_write_NoRamp Colour without shades cannot be written.");
    NRV_RETURN_IF_ERROR(stream.writeDouble(opacity));
    NRV_RETURN_IF_ERROR(stream.write(shades, kRampBytes));
    return nullptr;
}

std::uint8_t* CColor::ownedRampForBuild()
{
    if (!mOwned)
        mOwned = static_cast<std::uint8_t*>(memAlloc(kRampBytes));
    mBorrowed = nullptr;
    ++changeCount;
    return mOwned;
}

void CColor::lendRamp(const std::uint8_t* ramp)
{
    if (ramp == mBorrowed && !mOwned)
        return;
    freeOwned();
    mBorrowed = ramp;
    ++changeCount;
}

void CColor::getRampColor(int shade, double& red, double& green, double& blue) const
{
    const std::uint8_t* shades = ramp();
    if (!shades || shade < 0 || shade > 255) {
        red = green = blue = 1.0;
        return;
    }
    red = shades[shade] / 255.0;
    green = shades[256 + shade] / 255.0;
    blue = shades[512 + shade] / 255.0;
}

void buildLinearRamp(CColor& color, int red, int green, int blue)
{
    std::uint8_t* shades = color.ownedRampForBuild();
    const int components[3] = {red, green, blue};
    for (int plane = 0; plane < 3; ++plane) {
        const int c = components[plane];
        std::uint8_t* out = shades + plane * 256;
        if (c >= 0 && c <= 255) {
            // floor(c·i / 255 + 1/2) in integers: c·i / 255 is never within
            // a rounding step of a half (its fraction is a multiple of
            // 1/255), so this is the double formula's result, without its
            // 768 floors per colour (every palette tone at start-up).
            for (int i = 0; i < 256; ++i)
                out[i] = std::uint8_t((2 * c * i + 255) / 510);
        } else {
            for (int i = 0; i < 256; ++i)
                out[i] = std::uint8_t(std::floor(c * i / 255.0 + 0.5));
        }
    }
}

} // namespace nrv
