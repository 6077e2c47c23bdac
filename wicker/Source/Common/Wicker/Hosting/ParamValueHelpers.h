#pragma once

namespace Wicker::Audio::Plugin {

/// Parameter type codes of parameter descriptions: 0 boolean, 1 integer (also
/// enumerations), 2 real, 3 boolean-like. Every other code is taken as real.
///
/// Numbers are written and read with a point, whatever locale the host set:
/// a host that switched to a comma locale still reads "0.50" as 0.5.

/// What the type allows of value: booleans snap to max when value - min is
/// above half of max - min, else to min (half-way gives min); integers round
/// to the nearest, halves away from zero (a value beyond the 64-bit integer
/// range, or NaN, comes back unchanged); reals come back unchanged.
double ConstrainParamValue(double value, double min, double max, int type);

/// The value as text: no decimals for types 0, 1 and 3 ("%.0f"), two for
/// every other code ("%.2f"). *out receives a new[] text that the caller
/// delete[]s; a null out writes nothing.
void FormatParamValue(double value, char** out, int type);

/// Parses text for the type. Type 1: leading white space, an optional sign,
/// the longest run of decimal digits; saturated to the 32-bit range. Real
/// types: leading white space, an optional sign, the longest valid decimal
/// (or "0x" hexadecimal) number, "inf" or "nan". Both succeed when a number
/// was read, ignoring what follows it. Types 0 and 3: as type 1, else exactly
/// "true" or "yes" (1) and "false" or "no" (0). *out is written only on
/// success; a null text or out fails.
bool ParseParamValueText(const char* text, double* out, int type);

/// A new object made by the process-wide objects registry for the pair, seen
/// as the interface (cast the pointer), owned by the caller; null when no
/// factory is registered for the pair.
void* CreateObject(const char* classId, const char* interfaceId);

} // namespace Wicker::Audio::Plugin
