#pragma once

#include <cstddef>
#include <cstdint>

namespace Wicker::Serialization {

/// Standard base64 (RFC 4648, "+/" and "=" padding) of length bytes: a new[]
/// zero-terminated text the caller delete[]s; the empty text for no bytes.
char* EncodeBase64(const void* bytes, std::size_t length);

/// The name-safe form that turns any text into a valid XML element name:
/// "." for 62, "_" for 63, and no padding.
char* EncodeNameSafeBase64(const void* bytes, std::size_t length);

/// Bytes a standard base64 text decodes to: 0 when its length is not a
/// multiple of 4 (or it is null).
std::size_t DecodedBase64Length(const char* text, std::size_t textLength);

/// Decodes standard base64 into a new[] block the caller delete[]s, size set
/// to the bytes produced. Null (size 0) for an empty text, a length that is
/// not a multiple of 4, a character outside the alphabet or misplaced padding.
std::uint8_t* DecodeBase64(const char* text, std::size_t textLength, std::size_t& size);

/// Decodes into the caller's buffer of capacity bytes; the bytes produced, or
/// -1 when the text is invalid or the buffer too small.
long DecodeBase64Into(const char* text, std::size_t textLength, void* buffer, std::size_t capacity);

/// The text escaped for a double-quoted XML attribute value: & < > " ' as
/// entities, bytes below 0x20 as "&#xHH;", bytes from 0x80 unchanged (UTF-8
/// passes). A character reference "&#x" + 1 to 6 hex digits + ";" passes as
/// it is; any other "&" is escaped. A new[] text the caller delete[]s; null
/// for a null or empty text.
char* EscapeXmlAttribute(const char* text);

} // namespace Wicker::Serialization
