#pragma once

namespace Wicker::DataModel::Objects {

/// Validation of printf formats that come from skins and presets (user
/// files) before they reach a printf-style call.
///
/// A number format is literal text ("%%" for a percent sign) with exactly one
/// floating conversion: '%', flags from "-+ #0", at most 3 width digits, an
/// optional '.' with at most 3 precision digits, and one of "fFeEgG".
/// No '*', no length modifiers, no other conversion.
bool IsValidNumberFormat(const char* format);

/// A value format is the middle of a number format: flags, width and
/// precision only (".2", "+.1", "08.3"), at most 16 characters.
/// Null and the empty text are valid (they select the default).
bool IsValidValueFormat(const char* text);

} // namespace Wicker::DataModel::Objects
