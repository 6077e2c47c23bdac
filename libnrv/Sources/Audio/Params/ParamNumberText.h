#pragma once
// Number text of the parameter model: the framework's own locale-independent
// reading and writing of reals for converters, views and definition data.
// Pure functions, any thread, no allocation beyond the output text.
#include "Core/CTextString.h"

namespace nrv {

/// Reads a real from zero-terminated 8-bit text: optional sign, digits,
/// "." or "," as decimal point, optional exponent ("e" after at least one
/// digit). Any other character, a trailing point or an empty text fails:
/// *ok (when given) is cleared and the value read so far is still returned
/// ("12dB" gives 12). Never returns NaN; huge exponents give ±infinity.
double parseReal(const char* text, bool* ok);
/// The same for zero-terminated 16-bit text.
double parseReal(const char16_t* text, bool* ok);
/// The text of a framework string (either width) read as above.
double parseRealText(const CTextString& text, bool* ok);

/// x to the integer power n by repeated squaring; inverted for n < 0.
double powInt(double x, int n);

/// x with exactly `decimals` (clamped to 0..11) digits after the point,
/// rounded half away from zero; no minus sign when the value rounds to zero.
/// NaN gives "NaN", infinities "Inf" and "-Inf"; magnitudes beyond the
/// 64-bit range are written in full without rounding to a table power.
void formatReal(CTextString& out, double x, int decimals);
/// A frequency in hertz for the text kind (1 compact, 3 precise, any other
/// full) with magnitude-dependent decimals and a "k" above a thousand.
void formatFrequency(CTextString& out, double f, int kind);

} // namespace nrv
