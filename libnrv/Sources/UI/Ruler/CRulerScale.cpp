/*
 * Lays a value range out over a pixel range as hairlines and labels, and converts between values
 * and label text. The caller sets the range, pixels, titles and parameters first and then calls
 * build, which drops the former result and chooses one of three layouts. normalise turns a value
 * into its fraction of the range, and offsetOf turns a fraction into pixels using the span that
 * build has computed. labelText chooses where a label's text comes from and leaves the formatting
 * to formatValue, which replaces any format that isSafeFormat rejects.
 */
#include "UI/Ruler/CRulerScale.h"

#include "Core/NumberText.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CValueList.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace nrv {

// Gives 0 for the minimum and 1 for the maximum, and values outside the range can fall outside 0
// to 1. On a log range from 20 to 20000, 200 gives about 0.333. An empty range, or a log range
// with a bound that is not positive, gives 0.
double CRulerScale::normalise(double value, bool withoutPower) const
{
    double n = 0.0;
    if (isLog) {
        if (minValue > 0.0 && maxValue > 0.0) {
            const double whole = std::log(maxValue / minValue);
            // An empty log range has no extent to divide by.
            n = std::fabs(whole) > kEpsilon ? std::log(value / minValue) / whole : 0.0;
        }
    } else if (std::fabs(maxValue - minValue) > kEpsilon) {
        n = (value - minValue) / (maxValue - minValue);
    }
    // A value of 0 on a log range gives minus infinity and a negative one gives NaN; both become
    // 0.
    if (!std::isfinite(n))
        n = 0.0;
    // A negative fraction is set to 0 first, because pow of a negative base with a fractional
    // exponent is NaN. With power 2 the middle of a linear range becomes 0.25.
    if (!withoutPower && std::fabs(power - 1.0) > kEpsilon)
        n = n < 0.0 ? 0.0 : std::pow(n, power);
    return n;
}

// Measured from lowPixel, so that fraction 1 lands on startPixel in both directions: for 0 to 99
// it gives 0, and for 99 to 0, where span is -99, it gives 99. In waveform mode span is only half
// the range.
double CRulerScale::offsetOf(double n) const
{
    return endPixel > startPixel ? (1.0 - n) * span : -(n * span);
}

bool CRulerScale::rangeContains(double value) const
{
    // A range may be given in reverse, with the maximum below the minimum.
    if (maxValue < minValue)
        return maxValue <= value && value <= minValue;
    return minValue <= value && value <= maxValue;
}

void CRulerScale::build(bool vertical)
{
    hairlines.clear();
    labels.clear();
    labelValues.clear();
    lowPixel = startPixel + std::fmin(0.0, endPixel - startPixel);
    span = endPixel - startPixel;
    if (isWaveform)
        span *= 0.5;
    if (std::fabs(minValue) <= kEpsilon && std::fabs(maxValue) <= kEpsilon)
        return;
    // Ranges and pixels that are not finite lay out nothing, so that no
    // pass walks an endless series.
    if (!std::isfinite(minValue) || !std::isfinite(maxValue) || !std::isfinite(startPixel) || !std::isfinite(endPixel))
        return;
    // With no extent to spread over, one label with the maximum is put at the start pixel.
    if (std::fabs(span) <= kEpsilon) {
        addLabel(startPixel, labelText(maxValue));
        return;
    }
    // Two lines are the least that give a step: 5 lines are 0.25 apart, while 1 would divide by
    // zero.
    if (lineCount >= 2)
        addEvenLines(0.0, 1.0 / double(lineCount - 1), true);
    else if (isLabelsLinear)
        addTitleLabels();
    else
        addSteppedLayout(vertical);
}

CTextString CRulerScale::labelText(double value) const
{
    if (!titles && scaleParam) {
        // The parameter receives the fraction without the power curve applied.
        const double d = scaleParam->toDisplayValue(normalise(value, true), 0);
        return formatValue(d, isLog, labelFormat, nullptr, minValue, maxValue);
    }
    return formatValue(value, isLog, labelFormat, titles, minValue, maxValue);
}

// Accepts a format with exactly one floating-point conversion, such as "%.1f dB". "%d", "%s",
// "%*f" and a trailing single "%" are refused, since snprintf would then read an argument that
// does not match.
bool CRulerScale::isSafeFormat(const std::string& format)
{
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        ++i;
        if (i < format.size() && format[i] == '%')
            continue;
        while (i < format.size() && std::strchr("-+ #0", format[i]))
            ++i;
        for (int digits = 0; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
            if (++digits > 2)
                return false;
        if (i < format.size() && format[i] == '.') {
            ++i;
            for (int digits = 0; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
                if (++digits > 2)
                    return false;
        }
        if (i < format.size() && format[i] == 'l')
            ++i;
        if (i >= format.size() || !std::strchr("fFeEgGaA", format[i]))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

CTextString CRulerScale::formatValue(double value, bool isLogFlag, const CTextString& format, const CValueList* list,
                                     double min, double max)
{
    if (list) {
        // Picks the title by the value's place in the range: with 4 titles over 0 to 10, value 5
        // gives 1.5, rounded to index 2. An empty list yields an empty text.
        double t = std::fabs(max - min) <= kEpsilon ? 0.0 : (value - min) / (max - min);
        // Written as a negation so that NaN is caught too.
        if (!(t >= 0.0))
            t = 0.0;
        if (t > 1.0)
            t = 1.0;
        const std::int64_t count = list->values.count();
        const std::int64_t i = std::int64_t(roundHalfAway(t * double(count - 1)));
        if (i < 0 || i >= count)
            return CTextString();
        return list->values[std::uint32_t(i)];
    }
    bool isKilo = false;
    // On a log scale 2500 with "%g" reads "2.5k".
    if (isLogFlag && value > 999.9) {
        value /= 1000.0;
        isKilo = true;
    }
    std::string text = format.toUtf8();
    if (!isSafeFormat(text))
        text = "%g";
    char buffer[kFormatBuffer];
    // The format is checked to take exactly one double; snprintf cuts an
    // over-long result at the buffer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(buffer, sizeof buffer, text.c_str(), value);
#pragma GCC diagnostic pop
    // A small negative value can round to this, for example -0.2 with "%.0f".
    if (std::strcmp(buffer, "-0") == 0)
        return CTextString("0");
    std::string result(buffer);
    if (isKilo)
        result += 'k';
    return CTextString(result.c_str());
}

// Reads the whole text as one decimal number, with a point or a comma, independent of the locale:
// "1,5e-2" gives 0.015. On failure value is left unchanged.
bool CRulerScale::readLabelNumber(const CTextString& text, double& value)
{
    const std::string s = text.toUtf8();
    enum Part { kInteger, kFraction, kExponent };
    Part part = kInteger;
    double integer = 0.0, fraction = 0.0, exponent = 0.0;
    int fractionDigits = 0, partDigits = 0;
    bool negative = false, exponentNegative = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if ((c == '+' || c == '-') && i == 0) {
            negative = c == '-';
        } else if ((c == '+' || c == '-') && i > 0 && (s[i - 1] == 'e' || s[i - 1] == 'E') && part == kExponent &&
                   partDigits == 0) {
            exponentNegative = c == '-';
        } else if (c >= '0' && c <= '9') {
            ++partDigits;
            const double digit = double(c - '0');
            if (part == kInteger) {
                integer = integer * 10.0 + digit;
            } else if (part == kFraction) {
                fraction = fraction * 10.0 + digit;
                ++fractionDigits;
            } else {
                exponent = exponent * 10.0 + digit;
            }
        } else if ((c == '.' || c == ',') && part == kInteger) {
            part = kFraction;
            partDigits = 0;
        } else if ((c == 'e' || c == 'E') && part != kExponent && partDigits > 0) {
            part = kExponent;
            partDigits = 0;
        } else {
            return false;
        }
    }
    // The last part needs a digit, so "", "-", "5." and "2e" are refused, while ".5" is accepted.
    if (partDigits == 0)
        return false;
    value =
        (integer + fraction / std::pow(10.0, fractionDigits)) * std::pow(10.0, exponentNegative ? -exponent : exponent);
    if (negative)
        value = -value;
    return true;
}

} // namespace nrv
