#pragma once
// Colour ramps (256 RGB shades of one base colour, built in CIE L*a*b* so
// that lightness follows the entry index) and the fully saturated colour of
// a hue. A ramp belongs to one object and has no lock.
#include "Core/CCheckedObject.h"

#include <cstdint>

namespace nrv {

class CColorRamp : public CCheckedObject {
public:
    CColorRamp() = default;
    ~CColorRamp();
    CColorRamp(const CColorRamp&) = delete;
    CColorRamp& operator=(const CColorRamp&) = delete;

    /// Shades of the base colour: lightness (116·fy − 16 + lightnessOffset)
    /// scaled by (max(i, 8) / 255)^((2 − 2·contrast)²); entries 0 … 8 are equal.
    void build(int red, int green, int blue, double contrast, double storedValue, double lightnessOffset);
    /// A straight ramp from black to the colour.
    void buildLinear(int red, int green, int blue);
    /// Entry i as 0 … 1 floats; white outside 0 … 255.
    void getColor(double& red, double& green, double& blue, int index) const;
    /// Takes a stored ramp: the value and 768 table bytes (red, green, blue).
    void assign(double storedValue, const std::uint8_t* table);
    /// Gives the ramp a table of its own with every byte set to value.
    void fill(std::uint8_t value);
    /// Uses a table of 768 bytes owned elsewhere (when no own table exists).
    void setSharedTable(const std::uint8_t* table) { mShared = table; }

    double storedValue() const { return mValue; }
    void setStoredValue(double value) { mValue = value; }
    std::uint32_t changeCount() const { return mChanges; }
    /// Red values 0 … 255, then green, then blue; null before the first build.
    const std::uint8_t* table() const { return mOwn; }

private:
    void prepare();

    double mValue = 0.0;
    const std::uint8_t* mShared = nullptr;
    std::uint8_t* mOwn = nullptr;
    std::uint32_t mChanges = 0;
};

/// The fully saturated colour of a hue in turns (0 red, 1/3 green, 2/3 blue);
/// a negative hue leaves the output unchanged.
void hueToRgb(double hue, double& red, double& green, double& blue);

} // namespace nrv
