/*
 * Decodes UTF-8 into framework strings and encodes single 16-bit units as UTF-8. decodeHostText
 * checks the whole text with isHostUTF8 first, then calls decodeUTF8Char in a loop that moves one
 * cursor and one remaining count along together. Text that fails the check bypasses the decoder.
 */
#include "Core/UTF8.h"

#include <cstring>

namespace nrv {

std::uint32_t decodeUTF8Char(const std::uint8_t*& cursor, std::int32_t& remaining)
{
    // Goes round again only after a stray byte; every other path returns.
    while (remaining > 0) {
        const std::uint8_t b0 = cursor[0];
        if (b0 < 0x80) {
            ++cursor;
            --remaining;
            return b0;
        }
        int need;
        std::uint32_t value;
        if ((b0 & 0xE0) == 0xC0) {
            need = 2;
            value = b0 & 0x1F;
        } else if ((b0 & 0xF0) == 0xE0) {
            need = 3;
            value = b0 & 0x0F;
        } else if ((b0 & 0xF8) == 0xF0) {
            need = 4;
            value = b0 & 0x07;
        } else {
            ++cursor;
            --remaining;
            continue;
        }
        // Cursor and remaining stay as they are, which tells a cut-off sequence from a decoded 0,
        // where both have moved.
        if (remaining < need)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        for (int i = 1; i < need; ++i)
            value = (value << 6) | (cursor[i] & 0x3F);
        cursor += need;
        remaining -= need;
        return value;
    }
    return 0;
}

void appendDecodedChar(CTextString& text, std::uint32_t code)
{
    text.appendChar(code);
}

int encodeUTF8Unit(std::uint32_t u, std::uint8_t* out)
{
    if (u < 0x80) {
        out[0] = std::uint8_t(u);
        return 1;
    }
    // Two bytes carry 11 bits: 0xE9 becomes C3 A9.
    if (u < 0x800) {
        out[0] = std::uint8_t(0xC0 + (u >> 6));
        out[1] = std::uint8_t(0x80 + (u & 0x3F));
        return 2;
    }
    if (u >= 0xD800 && u <= 0xDFFF)
        return 0;
    out[0] = std::uint8_t(0xE0 + (u >> 12));
    out[1] = std::uint8_t(0x80 + ((u >> 6) & 0x3F));
    out[2] = std::uint8_t(0x80 + (u & 0x3F));
    return 3;
}

namespace {
/// Well-formed UTF-8 (1 to 4 byte sequences), a last sequence cut off by
/// the end included.
bool isHostUTF8(const char* text)
{
    for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p;) {
        const unsigned char c = *p;
        // Number of continuation bytes announced by the lead byte, or -1 for a byte that cannot
        // start a sequence.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0)
            return false;
        ++p;
        for (int i = 0; i < extra; ++i, ++p) {
            // Tested before the continuation check, which the terminator would fail; returning
            // here also keeps p from running past it.
            if (*p == 0)
                return true;
            if ((*p & 0xC0) != 0x80)
                return false;
        }
    }
    return true;
}
} // namespace

CTextString decodeHostText(const char* text)
{
    if (!text)
        return CTextString();
    if (!isHostUTF8(text))
        return CTextString(text);
    CTextString out;
    const auto* cursor = reinterpret_cast<const std::uint8_t*>(text);
    std::int32_t remaining = std::int32_t(std::strlen(text));
    while (remaining > 0) {
        const std::uint32_t code = decodeUTF8Char(cursor, remaining);
        // A cut-off last sequence consumes nothing, so without this exit the loop would never end.
        if (code == 0)
            break;
        appendDecodedChar(out, code);
    }
    return out;
}

} // namespace nrv
