#pragma once
// Number ↔ text conversions of the framework (message arguments, attribute
// texts, CSV cells). Locale-independent; never fail loudly.
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

/// Signed 32-bit value in base (digits 0–9 then A–Z), '-' for negatives,
/// zero-padded to minDigits (the sign counts). formatInt(INT32_MIN, 0, 10)
/// gives "-2147483648".
CTextString formatInt(std::int32_t value, int minDigits = 0, int base = 10);
/// An integer holding a fixed-point value with `decimals` (≥ 1) decimals:
/// formatFixed(15000, 4) = "1.5000", formatFixed(-125, 2) = "-1.25".
CTextString formatFixed(std::int64_t value, int decimals);
/// Optional sign, digits, "." or "," as decimal point, optional exponent;
/// the whole text must be read. On failure *ok is false and 0 is returned.
double parseReal(const CTextString& text, bool* ok = nullptr);
/// Optional "-", then "0x", "0X", "#" or "$" for hexadecimal, else decimal.
/// On failure *ok is false and 0 is returned.
std::int32_t parseInt(const CTextString& text, bool* ok = nullptr);

/// Rounds half away from zero: floor(x + 0.5) for x ≥ 0, mirrored below.
double roundHalfAway(double x);
/// Copies count code units taking the low byte of each 16-bit unit: the
/// source advances by sourceStep units, the destination by destStep bytes.
void narrowCodeUnits(const char16_t* source, char* dest, std::uint32_t count, std::uint32_t sourceStep,
                     std::uint32_t destStep);

} // namespace nrv
