// UTF-8 and UTF-16 conversion for the interface's texts (String128 and
// every other TChar string).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/vst3/Vst3Types.h"

namespace platform::vst3 {

/// Code units before the first zero, at most maxUnits.
std::size_t boundedLength(const TChar* text, std::size_t maxUnits);

/// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
/// The zero-terminated text at `text`, read no further than maxUnits units
/// (a String128 is read as 128 units even when its terminator is missing).
std::string utf16ToUtf8(const TChar* text, std::size_t maxUnits);

/// UTF-8 to UTF-16. Each byte of an invalid or overlong sequence, a
/// surrogate code point or one above U+10FFFF becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);

/// Writes text into a buffer of `units` code units, cut to units - 1 so the
/// terminator always fits; a surrogate pair is never split. Nothing is
/// written when units is 0.
void copyUtf16(std::u16string_view text, TChar* out, std::size_t units);
/// The UTF-8 text into a String128 (at most 127 units and the terminator).
void toString128(std::string_view utf8, String128 out);

} // namespace platform::vst3
