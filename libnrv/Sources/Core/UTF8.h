#pragma once
// UTF-8 decoding and encoding rules of the stream strings and text files.
#include "Core/CTextString.h"

#include <cstdint>

namespace nrv {

/// Decodes one character at cursor, advancing cursor and remaining past it.
/// Sequences of 1 to 4 bytes; continuation bytes are taken by their low six
/// bits unchecked; stray bytes (0x80–0xBF, 0xF8–0xFF) are skipped. Returns 0
/// when nothing remains or the sequence is cut off (then nothing is consumed).
std::uint32_t decodeUTF8Char(const std::uint8_t*& cursor, std::int32_t& remaining);

/// Appends a decoded character to a string: codes up to 255 stay 8-bit, a
/// higher code widens the string; 16-bit strings keep the low 16 bits.
void appendDecodedChar(CTextString& text, std::uint32_t code);

/// UTF-8 bytes of one unit (0 … 3 bytes: surrogate halves give none).
/// out needs room for 3 bytes.
int encodeUTF8Unit(std::uint32_t unit, std::uint8_t* out);

/// A zero-terminated text from a plug-in host: UTF-8 as the hosts of this
/// platform write it (a last character cut off by the end is left out);
/// bytes that are no UTF-8 are taken as 8-bit characters.
CTextString decodeHostText(const char* text);

} // namespace nrv
