/*
 * Turns a number into text through a template and reads such text back. ValueToText walks the
 * template and calls FormatValue for each "{value}"; FormatValue rounds, scales to a suffix,
 * prints, trims zeros and then appends space and letter, in that order. TextToValue parses the
 * number and applies the letter's factor. Number format and value format are two views of one
 * setting, so the setter of either rewrites the other. Formats are validated before they are
 * stored, since they end up as a printf format.
 */
#include "Wicker/DataModel/Objects/CParamValueToText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Wicker/Core/CClassicLocale.h"
#include "Wicker/CoreUtilities/CStringUtilities.h"
#include "Wicker/CoreUtilities/RoundToSignificantDigits.h"
#include "Wicker/DataModel/Objects/CNumberFormat.h"

namespace Wicker::DataModel::Objects {

namespace {

// Printing looks up a prefix by group, the signed number of three-decade steps away from 1 (2 for
// 'M'); reading looks it up by letter and multiplies by factor.
struct CSuffix {
  char letter;
  double factor;
  int group;
};
// The SI prefixes of each group of three decades, both ways: "n" is 1e-9
// and "p" 1e-12 (a nano value never prints as pico).
constexpr CSuffix kSuffixes[] = {{'k', 1e3, 1},   {'M', 1e6, 2},   {'G', 1e9, 3},   {'T', 1e12, 4},
                                 {'m', 1e-3, -1}, {'u', 1e-6, -2}, {'n', 1e-9, -3}, {'p', 1e-12, -4}};

// Null for group 0 and beyond four steps either way; FormatValue then prints the number unscaled,
// as for 1e15 (group 5).
const CSuffix* SuffixOfGroup(int group) {
  for (const CSuffix& s : kSuffixes)
    if (s.group == group)
      return &s;
  return nullptr;
}

// Case matters: 'm' is 1e-3 and 'M' is 1e6.
const CSuffix* SuffixOfLetter(char letter) {
  for (const CSuffix& s : kSuffixes)
    if (s.letter == letter)
      return &s;
  return nullptr;
}

// A format with other conversions would make snprintf read arguments that were not passed, so
// anything invalid, null included, must not get through.
const char* ValidNumberFormat(const char* format) {
  return IsValidNumberFormat(format) ? format : CParamValueToText::kDefaultNumberFormat;
}

} // namespace

CParamValueToText::CParamValueToText(const char* numberFormat, bool valueSuffix, const char* content)
    : mContent(content == nullptr ? "" : content), mNumberFormat(ValidNumberFormat(numberFormat)),
      mValueFormat(""), mValueSuffix(valueSuffix) {}

CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(), mContent(other.mContent), mNumberFormat(other.mNumberFormat), mValueFormat(""),
      mValueSuffix(other.mValueSuffix), mSignificantDigits(other.mSignificantDigits),
      mDropTrailingZeros(other.mDropTrailingZeros), mAddSpaceAfterValue(other.mAddSpaceAfterValue) {}

IParamValueToText* CParamValueToText::Clone() const { return new CParamValueToText(*this); }

bool CParamValueToText::IsValidValueFormat(const char* text) { return Objects::IsValidValueFormat(text); }

void CParamValueToText::FormatValue(double value, Core::CString& out) const {
  // Rounding comes first because it can move the value into the next group: 999.96 at three digits
  // becomes 1000 and then takes the 'k'.
  if (mSignificantDigits > 0)
    value = CoreUtilities::RoundToSignificantDigits(value, mSignificantDigits);
  const CSuffix* suffix = nullptr;
  if (mValueSuffix && value > 0.0) {
    const double magnitude = std::log10(value);
    // Infinity passes the test above, but its logarithm cannot be converted to int.
    if (std::isfinite(magnitude)) {
      // For 1500 the logarithm 3.17 truncates to 3, group 1, shown as 1.5 with 'k'. For 0.005 it
      // is -2.3, truncated to -2, group 0, so no letter.
      const int group = static_cast<int>(std::trunc(magnitude)) / 3;
      if (group != 0)
        suffix = SuffixOfGroup(group);
      if (suffix != nullptr)
        value *= static_cast<double>(std::pow(10.0f, static_cast<float>(-3 * group)));
    }
  }
  // The format was validated (one floating conversion), and snprintf bounds
  // the text to the buffer whatever width or precision it asks for.
  char buffer[512];
  {
    // The classic locale makes the decimal separator a point whatever the user's locale is; the
    // scope ends right after printing.
    const Core::CClassicLocaleScope classic;
    const int written = std::snprintf(buffer, sizeof buffer, ValidNumberFormat(mNumberFormat.CStr()), value);
    if (written < 0)
      buffer[0] = 0;
  }
  int length = static_cast<int>(std::strlen(buffer));
  if (mDropTrailingZeros && length > 0 && (std::strchr(buffer, '.') != nullptr || std::strchr(buffer, ',') != nullptr)) {
    // With significant digits set, that many digits plus the separator are kept: at three digits
    // "1.5000" becomes "1.50". Without them "1.50" becomes "1.5".
    const int keep = mSignificantDigits > 0 ? mSignificantDigits + 1 : 1;
    int i = length - 1;
    while (i >= keep && buffer[i] == '0')
      --i;
    // A separator left at the end goes too, so "2.00" ends as "2".
    if (i >= 0 && (buffer[i] == '.' || buffer[i] == ','))
      --i;
    length = i + 1;
  }
  out.Append(buffer, length, false);
  if (mAddSpaceAfterValue)
    out.Append(' ');
  if (suffix != nullptr)
    out.Append(suffix->letter);
}

char* CParamValueToText::ValueToText(double value, char** text) const {
  Core::CString result("");
  const Core::CString& content = mContent;
  const int length = content.GetLength();
  // copy marks the first character not yet written, search where to look for the next '{'. They
  // part only after a '{' without a '}', which is skipped but still has to be written.
  int copy = 0;
  int search = 0;
  bool noClose = false;
  for (;;) {
    const int open = search < length ? content.Find('{', search) : -1;
    if (open < 0 || open >= length)
      break;
    result.Append(content.CStr() + copy, open - copy, false);
    copy = open;
    if (open + 1 < length && content.CStr()[open + 1] == '{') {
      result.Append('{');
      copy = search = open + 2;
      continue;
    }
    // Once no '}' follows, none follows later '{' either: stop searching.
    const int close = noClose ? -1 : content.Find('}', open + 1);
    if (close < 0 || close >= length) {
      noClose = true;
      search = open + 1;
      continue;
    }
    // The token reaches to the first '}', whatever lies between, so "{a{value}" is one unknown
    // token and is written unchanged.
    const int tokenLength = close - open + 1;
    if (tokenLength == 7 && std::strncmp(content.CStr() + open, "{value}", 7) == 0)
      FormatValue(value, result);
    else
      result.Append(content.CStr() + open, tokenLength, false);
    copy = search = close + 1;
  }
  result.Append(content.CStr() + copy, length - copy, false);
  char* owned = result.Detach();
  if (owned == nullptr) {
    owned = new char[1];
    owned[0] = 0;
  }
  // The result and *text are the same array, so the caller must release it only once.
  if (text != nullptr)
    *text = owned;
  return owned;
}

bool CParamValueToText::TextToValue(const char* text, double* value) const {
  double parsed = 0.0;
  const bool ok = text != nullptr && CoreUtilities::ParseDouble(text, parsed) > 0;
  if (ok && value != nullptr)
    *value = parsed;
  if (text != nullptr && text[0] != 0 && mValueSuffix && value != nullptr) {
    // Skips the number's characters and looks at the first other one alone: "1.5 kHz" gives 1.5
    // times 1e3, that is 1500. A character that is no prefix leaves the number as parsed.
    const char* p = text;
    while (*p != 0 && std::strchr("0123456789.,+- ", *p) != nullptr)
      ++p;
    if (*p != 0) {
      if (const CSuffix* suffix = SuffixOfLetter(*p))
        *value *= suffix->factor;
    }
  }
  return ok;
}

void CParamValueToText::SetContent(const char* content) {
  if (mContent == content)
    return;
  mContent.Assign(content == nullptr ? "" : content);
  mEvents.Notify();
}

void CParamValueToText::SetNumberFormat(const char* format) {
  // Validated before the comparison, so repeated invalid formats count as the same default and
  // notify at most once.
  format = ValidNumberFormat(format);
  if (mNumberFormat == format)
    return;
  mNumberFormat.Assign(format);
  const int length = mNumberFormat.GetLength();
  mValueFormat.Assign("");
  if (length >= 3) {
    // Strips the '%' and the conversion letter: "%.2f" gives ".2". What is no valid value format
    // is kept as empty.
    mValueFormat.AssignMid(mNumberFormat, 1, length - 2);
    if (!Objects::IsValidValueFormat(mValueFormat.CStr()))
      mValueFormat.Assign("");
  }
  mEvents.Notify();
}

void CParamValueToText::SetValueFormat(const char* text) {
  if (text == nullptr || !Objects::IsValidValueFormat(text))
    text = "";
  if (mValueFormat == text)
    return;
  if (text[0] != 0) {
    mValueFormat.Assign(text);
    // The value format is the part between '%' and 'f': ".3" makes "%.3f".
    mNumberFormat.Assign("%");
    mNumberFormat.Append(text);
    mNumberFormat.Append("f");
  } else {
    mValueFormat.Assign("");
    mNumberFormat.Assign("%.1f");
  }
  mEvents.Notify();
}

void CParamValueToText::SetValueSuffix(bool on) {
  if (mValueSuffix == on)
    return;
  mValueSuffix = on;
  mEvents.Notify();
}

void CParamValueToText::SetDropTrailingZeros(bool on) {
  if (mDropTrailingZeros == on)
    return;
  mDropTrailingZeros = on;
  mEvents.Notify();
}

void CParamValueToText::SetAddSpaceAfterValue(bool on) {
  if (mAddSpaceAfterValue == on)
    return;
  mAddSpaceAfterValue = on;
  mEvents.Notify();
}

// Zero or a negative number turns rounding off, as FormatValue rounds only for digits above 0.
void CParamValueToText::SetSignificantDigits(int digits) {
  if (mSignificantDigits == digits)
    return;
  mSignificantDigits = digits;
  mEvents.Notify();
}

} // namespace Wicker::DataModel::Objects
