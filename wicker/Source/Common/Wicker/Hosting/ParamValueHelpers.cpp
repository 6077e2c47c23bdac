#include "Wicker/Hosting/ParamValueHelpers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "Wicker/Runtime/CObjectsFactory.h"

namespace Wicker::Audio::Plugin {
namespace {

bool IsBooleanType(int type) {
  return type == 0 || type == 3;
}

// The C locale's white space, as the standard conversions skip it (not the
// process locale's: a host's locale must not change what parses).
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

struct SSignedText {
  bool negative = false;
  const char* body = nullptr; // after white space and sign
};

SSignedText SkipSpaceAndSign(const char* text) {
  SSignedText result;
  while (IsSpace(*text))
    ++text;
  if (*text == '+' || *text == '-') {
    result.negative = *text == '-';
    ++text;
  }
  result.body = text;
  return result;
}

bool ParseInteger(const char* text, double& value) {
  const SSignedText s = SkipSpaceAndSign(text);
  if (!IsDigit(*s.body))
    return false;
  const char* end = s.body;
  while (IsDigit(*end))
    ++end;
  std::uint64_t magnitude = 0;
  const auto [ptr, error] = std::from_chars(s.body, end, magnitude);
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
  const std::uint64_t limit = s.negative ? kMaxPositive + 1 : kMaxPositive;
  // A run too long for any integer saturates like one just too long for 32 bits.
  if (error == std::errc::result_out_of_range || magnitude > limit)
    magnitude = limit;
  value = s.negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
  return true;
}

// Out of range for a double: the number's scale says overflow or underflow.
// Its exponent decides when it has one, else whether any digit before the
// point is not zero.
double OutOfRange(std::string_view number, bool hex) {
  const std::size_t e = number.find_first_of(hex ? "pP" : "eE");
  bool large = false;
  if (e != std::string_view::npos) {
    large = e + 1 < number.size() && number[e + 1] != '-';
  } else {
    for (char c : number) {
      if (c == '.')
        break;
      if (c != '0')
        large = true;
    }
  }
  return large ? std::numeric_limits<double>::infinity() : 0.0;
}

bool ParseReal(const char* text, double& value) {
  const SSignedText s = SkipSpaceAndSign(text);
  const char* body = s.body;
  if (*body == '+' || *body == '-')
    return false; // one sign only
  const char* const stop = body + std::strlen(body);
  double parsed = 0.0;
  std::from_chars_result r{body, std::errc::invalid_argument};
  bool hex = false;
  if (body[0] == '0' && (body[1] == 'x' || body[1] == 'X') &&
      (IsHexDigit(body[2]) || (body[2] == '.' && IsHexDigit(body[3])))) {
    hex = true;
    r = std::from_chars(body + 2, stop, parsed, std::chars_format::hex);
  } else {
    r = std::from_chars(body, stop, parsed, std::chars_format::general);
  }
  if (r.ptr == body || (hex && r.ptr == body + 2))
    return false;
  if (r.ec == std::errc::result_out_of_range)
    parsed = OutOfRange(std::string_view(body, static_cast<std::size_t>(r.ptr - body)), hex);
  else if (r.ec != std::errc())
    return false;
  value = s.negative ? -parsed : parsed;
  return true;
}

} // namespace

double ConstrainParamValue(double value, double min, double max, int type) {
  if (IsBooleanType(type))
    return value - min > (max - min) / 2.0 ? max : min;
  if (type == 1) {
    // 2^63: the first magnitude a 64-bit integer cannot hold.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(std::fabs(value) < kLimit))
      return value;
    return std::round(value);
  }
  return value;
}

void FormatParamValue(double value, char** out, int type) {
  if (out == nullptr)
    return;
  const int decimals = (IsBooleanType(type) || type == 1) ? 0 : 2;
  // The largest double has 309 integer digits; sign, point and decimals fit too.
  char digits[330];
  const auto r = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  const std::size_t length = r.ec == std::errc() ? static_cast<std::size_t>(r.ptr - digits) : 0;
  char* text = new char[length + 1];
  std::memcpy(text, digits, length);
  text[length] = '\0';
  *out = text;
}

bool ParseParamValueText(const char* text, double* out, int type) {
  if (text == nullptr || out == nullptr)
    return false;
  double value = 0.0;
  if (type == 1 || IsBooleanType(type)) {
    if (ParseInteger(text, value)) {
      *out = value;
      return true;
    }
    if (type == 1)
      return false;
    if (std::strcmp(text, "true") == 0 || std::strcmp(text, "yes") == 0) {
      *out = 1.0;
      return true;
    }
    if (std::strcmp(text, "false") == 0 || std::strcmp(text, "no") == 0) {
      *out = 0.0;
      return true;
    }
    return false;
  }
  if (!ParseReal(text, value))
    return false;
  *out = value;
  return true;
}

void* CreateObject(const char* classId, const char* interfaceId) {
  return Runtime::CreateObject(classId, interfaceId);
}

} // namespace Wicker::Audio::Plugin
