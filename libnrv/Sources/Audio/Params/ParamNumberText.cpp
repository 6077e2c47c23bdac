/*
 * Parses and prints reals for parameter texts. One state machine serves both character widths and
 * gathers integer part, fraction and exponent separately, combining them only at the end.
 * formatReal goes the other way through a rounded 64-bit integer, and formatFrequency only picks
 * decimals and unit before handing over to it.
 */
#include "Audio/Params/ParamNumberText.h"

#include "Core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace nrv {
namespace {

// The part of the number being read. ExponentMarker means that no exponent sign has been seen;
// ExponentSign means that one has, so a second is refused.
enum class State { Start, Integer, Fraction, ExponentMarker, ExponentSign };

// Accumulators are bounded so that an endless string of digits cannot
// overflow an integer: the integer part is a double (exact up to 2^53, which
// is all a parameter text ever needs), fraction digits past 18 no longer
// change a binary64 result and are counted but not kept, the exponent stops
// growing once any double would be 0 or infinite.
template <typename Char>
double parseRealChars(const Char* text, bool* ok)
{
    State state = State::Start;
    double integer = 0.0;
    std::uint64_t fraction = 0;
    int fractionDigits = 0;
    int exponent = 0;
    bool negative = false;
    bool negativeExponent = false;
    // Digits of the current part only. The point and the exponent marker reset it, which makes
    // "5." and "5e" fail while ".5" passes.
    int digits = 0;
    bool success = false;
    for (const Char* p = text;; ++p) {
        // A negative 8-bit character becomes a huge unsigned number here, matches none of the
        // tests and ends the parse as a failure.
        const std::uint32_t c = static_cast<std::uint32_t>(*p);
        if (c >= '0' && c <= '9') {
            const int d = int(c - '0');
            switch (state) {
            case State::Start:
            case State::Integer:
                state = State::Integer;
                integer = integer * 10.0 + d;
                break;
            case State::Fraction:
                if (fractionDigits < 18) {
                    fraction = fraction * 10 + std::uint64_t(d);
                    ++fractionDigits;
                }
                break;
            case State::ExponentMarker:
            case State::ExponentSign:
                // Tested before the multiplication, so the exponent ends at 999999 at most, well
                // inside an int.
                if (exponent < 100000)
                    exponent = exponent * 10 + d;
                break;
            }
            ++digits;
            continue;
        }
        if (c == '+' || c == '-') {
            if (state == State::Start) {
                negative = c == '-';
                // Leaving Start at once means a second sign, as in "--5", ends the parse.
                state = State::Integer;
                continue;
            }
            if (state == State::ExponentMarker && digits == 0) {
                negativeExponent = c == '-';
                state = State::ExponentSign;
                continue;
            }
            break;
        }
        if (c == '.' || c == ',') {
            if (state == State::Start || state == State::Integer) {
                state = State::Fraction;
                digits = 0;
                continue;
            }
            break;
        }
        if (c == 'e' || c == 'E') {
            if ((state == State::Integer || state == State::Fraction) && digits > 0) {
                state = State::ExponentMarker;
                digits = 0;
                continue;
            }
            break;
        }
        if (c == 0)
            success = digits > 0;
        break;
    }
    if (ok)
        *ok = success;
    // For "-1.25e2" the integer part is 1, the fraction 25 with two digits, so the mantissa is
    // 1.25, the result 125 and the returned value -125.
    double mantissa = integer + double(fraction) * powInt(10.0, -fractionDigits);
    // 0 × 10^huge would be 0 × inf = NaN; a zero mantissa stays zero.
    double result = mantissa == 0.0 ? 0.0 : mantissa * std::pow(10.0, negativeExponent ? -exponent : exponent);
    return negative ? -result : result;
}

// Indexed by the number of decimals; the last index, 11, is why formatReal clamps there.
constexpr std::int64_t kPow10[12] = {1,         10,         100,         1000,         10000,         100000,
                                     1000000,   10000000,   100000000,   1000000000,   10000000000,   100000000000};

// Rounds to an int and saturates at both ends, since casting an out-of-range double is undefined.
// NaN fails the first comparison and gives INT32_MIN, which leads formatFrequency to a plain
// formatReal call.
int round32(double y)
{
    double r = roundHalfAway(y);
    if (!(r > -2147483648.0))
        return INT32_MIN;
    if (r > 2147483647.0)
        return INT32_MAX;
    return int(r);
}

} // namespace

double parseReal(const char* text, bool* ok) { return parseRealChars(text ? text : "", ok); }
double parseReal(const char16_t* text, bool* ok) { return parseRealChars(text ? text : u"", ok); }

double parseRealText(const CTextString& text, bool* ok)
{
    return text.isWide() ? parseReal(text.wideChars(), ok) : parseReal(text.narrowChars(), ok);
}

double powInt(double x, int n)
{
    double result = 1.0;
    // Unsigned so that n = INT_MIN has a magnitude.
    std::uint32_t m = n < 0 ? 0u - std::uint32_t(n) : std::uint32_t(n);
    for (;;) {
        // Each set bit of the exponent multiplies in the matching square: n = 5 is binary 101, so
        // the result is x times x to the fourth. With n = 0 it stays 1.
        if (m & 1u)
            result *= x;
        if (m < 2)
            break;
        m >>= 1;
        x *= x;
    }
    return n < 0 ? 1.0 / result : result;
}

void formatReal(CTextString& out, double x, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 11)
        decimals = 11;
    if (std::isnan(x)) {
        out = "NaN";
        return;
    }
    if (std::isinf(x)) {
        out = x < 0 ? "-Inf" : "Inf";
        return;
    }
    // The text is built from this integer: -1.25 with one decimal scales to -12.5, rounds to -13
    // and prints as -1.3.
    const double scaled = roundHalfAway(x * double(kPow10[decimals]));
    // The bound lies just below 2^63, about 9.22e18, so the cast after this branch cannot
    // overflow.
    if (!(std::fabs(scaled) < 9.2e18)) {
        // Outside the 64-bit range: the shortest exact fixed form. No finite
        // parameter range gets here; the point is never to overflow.
        char buffer[400];
        // The largest double has 309 digits before the point; with sign, point and 11 decimals
        // that still fits the buffer.
        auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
        out.assignNarrow(buffer, std::uint32_t(result.ptr - buffer));
        return;
    }
    const std::int64_t n = std::int64_t(scaled);
    std::uint64_t magnitude = n < 0 ? 0ull - std::uint64_t(n) : std::uint64_t(n);
    char digits[32];
    int count = 0;
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    // Digits are stored lowest first, and padding guarantees one before the point: 0.05 with two
    // decimals starts as 5, is padded to three digits and prints as 0.05.
    while (count < decimals + 1)
        digits[count++] = '0';
    char text[40];
    int length = 0;
    if (n < 0)
        text[length++] = '-';
    for (int i = count - 1; i >= decimals; --i)
        text[length++] = digits[i];
    if (decimals > 0) {
        text[length++] = '.';
        for (int i = decimals - 1; i >= 0; --i)
            text[length++] = digits[i];
    }
    out.assignNarrow(text, std::uint32_t(length));
}

void formatFrequency(CTextString& out, double f, int kind)
{
    if (kind == 3) {
        formatReal(out, f, 2);
        return;
    }
    // Choosing by rounded tenths keeps the format in step with the printed digits: 999.96 gives
    // 10000 tenths, so the compact kind prints 1.0k and not 1000.
    const int tenths = round32(10.0 * f);
    if (kind == 1) {
        if (tenths < 100)
            formatReal(out, f, 1);
        else if (tenths < 10000)
            formatReal(out, f, 0);
        else {
            formatReal(out, f * 0.001, tenths < 100000 ? 1 : 0);
            out.appendNarrow("k");
        }
        return;
    }
    if (tenths < 1000)
        formatReal(out, f, 1);
    else if (round32(f) < 1000)
        formatReal(out, f, 0);
    else {
        // Three significant digits are kept: 1234 prints as 1.23k and 12340 as 12.3k.
        formatReal(out, f * 0.001, round32(0.1 * f) < 1000 ? 2 : 1);
        out.appendNarrow("k");
    }
}

} // namespace nrv
