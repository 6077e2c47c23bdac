#pragma once
// A colour of the renderer: an opacity factor and a ramp of 256 shades. The
// ramp is 768 bytes, three planes (red shades 0 … 255, then green, then
// blue), either owned or borrowed from memory that outlives the colour (an
// embedded resource read in place). Stream form: the opacity as a double,
// then the 768 ramp bytes; 776 bytes, no header. One thread at a time.
#include "Core/CError.h"
#include "Core/CInputStream.h"
#include "Core/COutputStream.h"

#include <cstdint>

namespace nrv {

class CColor : public CCheckedObject {
public:
    static constexpr std::int32_t kRampBytes = 768;
    static constexpr std::int32_t kStreamBytes = 8 + kRampBytes;

    CColor() = default;
    ~CColor();
    CColor(const CColor&) = delete;
    CColor& operator=(const CColor&) = delete;

    /// Reads the stream form. A stream over static memory lends its ramp
    /// bytes (nothing is allocated and the owned ramp is freed); any other
    /// stream fills the owned ramp, reusing it when there is one. A failure
    /// keeps what was read before it.
    CError* read(CInputStream& stream);
    /// Writes the opacity and the ramp in use; a colour without a ramp fails.
    CError* write(COutputStream& stream) const;

    /// The owned ramp when there is one, else the borrowed one; may be null.
    const std::uint8_t* ramp() const { return mOwned ? mOwned : mBorrowed; }
    bool isBorrowed() const { return !mOwned && mBorrowed; }
    /// Gives the colour an owned ramp (kept when present), drops the borrowed
    /// one and raises the change count: what ramp builders call first.
    std::uint8_t* ownedRampForBuild();
    /// Shows a ramp of 768 bytes owned elsewhere (the owned one is freed);
    /// a different ramp raises the change count.
    void lendRamp(const std::uint8_t* ramp);
    /// Shade i (0 … 255) as 0 … 1 components; white above 255 or without a ramp.
    void getRampColor(int shade, double& red, double& green, double& blue) const;

    double opacity = 1.0;
    std::int32_t changeCount = 0;

private:
    void freeOwned();

    const std::uint8_t* mBorrowed = nullptr;
    std::uint8_t* mOwned = nullptr;
};

/// Fills the ramp with shade i of each plane = component · i / 255, rounded
/// half away from zero.
void buildLinearRamp(CColor& color, int red, int green, int blue);

} // namespace nrv
