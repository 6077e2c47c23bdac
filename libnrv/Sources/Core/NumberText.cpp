/*
 * Turns integers into text and texts into numbers, without keeping state between calls. Formatting
 * writes digits from the right end of a stack buffer, so nothing has to be reversed. Both parsers
 * clear *ok first and set it only where a value has been read, so each early return in between
 * reports failure. parseReal rewrites its input as plain ASCII for std::from_chars, while parseInt
 * accumulates the digits itself.
 */
#include "Core/NumberText.h"

#include <charconv>
#include <cmath>

namespace nrv {

CTextString formatInt(std::int32_t value, int minDigits, int base)
{
    // The magnitude is taken in 64 bits, so the smallest value is exact.
    return CTextString::fromInteger(value, minDigits, base);
}

CTextString formatFixed(std::int64_t value, int decimals)
{
    // The clamp to 1 … 60 also bounds the text: decimals, point, at most 19 further digits and a
    // sign fit the 96 bytes.
    if (decimals < 1)
        decimals = 1;
    if (decimals > 60)
        decimals = 60;
    // Negated in unsigned arithmetic, because the smallest int64 has no positive counterpart.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char buffer[96];
    int pos = sizeof(buffer);
    // Writes all decimals even when the magnitude has run out: value 5 with 2 decimals gives "05"
    // here and "0.05" in the end.
    for (int i = 0; i < decimals; ++i) {
        buffer[--pos] = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    buffer[--pos] = '.';
    if (magnitude == 0) {
        buffer[--pos] = '0';
    } else {
        while (magnitude) {
            buffer[--pos] = char('0' + magnitude % 10);
            magnitude /= 10;
        }
    }
    if (value < 0)
        buffer[--pos] = '-';
    return CTextString(buffer + pos, std::uint32_t(sizeof(buffer) - pos));
}

double parseReal(const CTextString& text, bool* ok)
{
    if (ok)
        *ok = false;
    const std::uint32_t n = text.length();
    // Each input character yields at most one output character, so this limit keeps ascii within
    // its 408 bytes and padded, one digit longer, within 412.
    if (n == 0 || n > 400)
        return 0.0;
    char ascii[408];
    std::uint32_t i = 0, out = 0;
    // Reads as 0 past the end, which matches none of the tests below, so the scans need no bounds
    // check of their own.
    auto peek = [&](std::uint32_t k) { return k < n ? text.at(k) : 0u; };
    auto isDigit = [](std::uint32_t c) { return c >= '0' && c <= '9'; };
    if (peek(i) == '+' || peek(i) == '-') {
        if (peek(i) == '-')
            ascii[out++] = '-';
        // A plus is skipped but not copied, since from_chars does not accept a leading one.
        ++i;
    }
    std::uint32_t mantissaDigits = 0;
    while (isDigit(peek(i))) {
        ascii[out++] = char(peek(i++));
        ++mantissaDigits;
    }
    // Tracks whether the part read last had digits: "1." and "1e" are refused, ".5" and "1.e5"
    // pass.
    bool lastPartHasDigits = mantissaDigits > 0;
    if (peek(i) == '.' || peek(i) == ',') {
        ascii[out++] = '.';
        ++i;
        std::uint32_t fraction = 0;
        while (isDigit(peek(i))) {
            ascii[out++] = char(peek(i++));
            ++fraction;
        }
        mantissaDigits += fraction;
        lastPartHasDigits = fraction > 0;
    }
    if (mantissaDigits == 0)
        return 0.0;
    if (peek(i) == 'e' || peek(i) == 'E') {
        ascii[out++] = 'e';
        ++i;
        if (peek(i) == '+' || peek(i) == '-')
            ascii[out++] = char(peek(i++));
        std::uint32_t exponent = 0;
        while (isDigit(peek(i))) {
            ascii[out++] = char(peek(i++));
            ++exponent;
        }
        lastPartHasDigits = exponent > 0;
    }
    if (i != n || !lastPartHasDigits)
        return 0.0;
    double value = 0.0;
    const char* begin = ascii[0] == '.' || (ascii[0] == '-' && ascii[1] == '.') ? nullptr : ascii;
    char padded[412];
    if (!begin) {
        // from_chars wants a digit before the point.
        std::uint32_t k = 0, j = 0;
        if (ascii[0] == '-')
            padded[k++] = ascii[j++];
        padded[k++] = '0';
        while (j < out)
            padded[k++] = ascii[j++];
        out = k;
        begin = padded;
    }
    const auto result = std::from_chars(begin, begin + out, value);
    // A number beyond the range of double still counts as read.
    if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
        return 0.0;
    if (ok)
        *ok = true;
    return value;
}

std::int32_t parseInt(const CTextString& text, bool* ok)
{
    if (ok)
        *ok = false;
    const std::uint32_t n = text.length();
    std::uint32_t i = 0;
    bool negative = false;
    if (i < n && text.at(i) == '-') {
        negative = true;
        ++i;
    }
    std::uint32_t base = 10;
    // A bare "0x" passes this test and then fails below, as no digit follows the prefix.
    if (i + 1 < n && text.at(i) == '0' && (text.at(i + 1) == 'x' || text.at(i + 1) == 'X')) {
        base = 16;
        i += 2;
    } else if (i < n && (text.at(i) == '#' || text.at(i) == '$')) {
        base = 16;
        ++i;
    } else if (i < n && text.at(i) == '0') {
        // A lone zero succeeds here, because skipping it would leave no digits. Otherwise one
        // leading zero is dropped and the base stays 10: "010" is 10, not octal 8.
        if (i + 1 == n) {
            if (ok)
                *ok = true;
            return 0;
        }
        ++i;
    }
    if (i >= n)
        return 0;
    std::uint32_t value = 0;
    for (; i < n; ++i) {
        const std::uint32_t c = text.at(i);
        std::uint32_t d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'Z')
            d = c - 'A' + 10;
        else
            return 0;
        // Refuses G to Z in hexadecimal and all letters in decimal.
        if (d >= base)
            return 0;
        // Wraps modulo 2^32, so "0xFFFFFFFF" ends up as -1.
        value = value * base + d;
    }
    if (ok)
        *ok = true;
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

double roundHalfAway(double x)
{
    // Mirroring the negative side gives -3 for -2.5, where floor(x + 0.5) alone would give -2.
    return x >= 0 ? std::floor(x + 0.5) : -std::floor(-x + 0.5);
}

void narrowCodeUnits(const char16_t* source, char* dest, std::uint32_t count, std::uint32_t sourceStep,
                     std::uint32_t destStep)
{
    for (std::uint32_t i = 0; i < count; ++i)
        dest[std::size_t(i) * destStep] = static_cast<char>(source[std::size_t(i) * sourceStep] & 0xFF);
}

} // namespace nrv
