/*
 * Null-tolerant helpers for searching, matching, parsing and converting zero-terminated text.
 * Searches return an index from the start of the whole text, not from the start offset, and
 * parsers return the number of characters consumed. Letter case is handled for ASCII only, so
 * results do not depend on the locale.
 */
#include "Wicker/CoreUtilities/CStringUtilities.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "Wicker/Core/CClassicLocale.h"

namespace Wicker::CoreUtilities {

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool AtEnd(const char* p, char terminator) { return *p == 0 || *p == terminator; }
} // namespace

bool StringsEqual(const char* a, const char* b) {
  if (a == nullptr || b == nullptr)
    return a == b;
  return std::strcmp(a, b) == 0;
}

int StrLength(const char* text) {
  if (text == nullptr)
    return 0;
  const std::size_t n = std::strlen(text);
  // Clamped because a larger size_t would not fit the int result.
  return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

int FindChar(const char* text, char c, int start) {
  if (text == nullptr || start < 0)
    return -1;
  const int length = StrLength(text);
  // The bound includes the terminating zero, so searching "abc" for 0 gives 3.
  for (int i = start; i <= length; ++i)
    if (text[i] == c)
      return i;
  return -1;
}

int FindLastChar(const char* text, char c, int limit) {
  if (text == nullptr)
    return -1;
  const int length = StrLength(text);
  // The limit is itself searched; zero, negative or too large a limit means starting at the
  // terminating zero.
  const int from = limit > 0 && limit < length ? limit : length;
  for (int i = from; i >= 0; --i)
    if (text[i] == c)
      return i;
  return -1;
}

int FindString(const char* text, const char* pattern, int start) {
  // A start equal to the length is refused, so even an empty pattern gives -1 there.
  if (text == nullptr || pattern == nullptr || start < 0 || start >= StrLength(text))
    return -1;
  const char* hit = std::strstr(text + start, pattern);
  return hit == nullptr ? -1 : static_cast<int>(hit - text);
}

int FindFirstOf(const char* text, const char* set, int start) {
  if (text == nullptr || start < 0 || start >= StrLength(text))
    return -1;
  // Without a hit this gives the text's length, not -1, because strcspn stops at the zero.
  return start + static_cast<int>(std::strcspn(text + start, set == nullptr ? "" : set));
}

bool HasWildcard(const char* text) { return text != nullptr && std::strchr(text, '*') != nullptr; }

bool ContainsWord(const char* item, const char* list, char separator) {
  if (item == nullptr || list == nullptr)
    return false;
  const std::size_t itemLength = std::strlen(item);
  const std::size_t listLength = std::strlen(list);
  if (itemLength == 0 || itemLength > listLength)
    return false;
  // A hit inside a longer entry is skipped: "bc" in "abc,bc" is first met at 1, after 'a', then
  // accepted at 4, between the comma and the end.
  for (const char* hit = std::strstr(list, item); hit != nullptr; hit = std::strstr(hit + 1, item)) {
    const bool startsEntry = hit == list || hit[-1] == separator;
    const char after = hit[itemLength];
    if (startsEntry && (after == 0 || after == separator))
      return true;
  }
  return false;
}

// The terminator ends both text and pattern, just as a zero does, so an entry within a longer list
// can be matched in place.
bool WildcardMatch(const char* text, const char* pattern, bool caseSensitive, char terminator) {
  if (text == nullptr || pattern == nullptr)
    return false;
  // Iterative match with one backtrack point (the last '*'): linear memory,
  // O(n*m) worst case, the same answers as full backtracking.
  const char* t = text;
  const char* p = pattern;
  const char* starP = nullptr;
  const char* starT = nullptr;
  for (;;) {
    if (!AtEnd(p, terminator) && *p == '*') {
      while (!AtEnd(p, terminator) && *p == '*')
        ++p;
      if (AtEnd(p, terminator))
        return true; // a trailing '*' takes the rest
      starP = p;
      // The star first takes nothing; each later mismatch makes it take one more character.
      starT = t;
      continue;
    }
    if (AtEnd(t, terminator)) {
      if (AtEnd(p, terminator))
        return true;
    } else if (!AtEnd(p, terminator) &&
               (caseSensitive ? *p == *t : LowerAscii(*p) == LowerAscii(*t))) {
      ++p;
      ++t;
      continue;
    }
    // Without a star there is nothing to retry, and once the star has taken all the text no longer
    // match is left.
    if (starP == nullptr || AtEnd(starT, terminator))
      return false;
    // For "abcbd" against "a*bd", "bd" fails at 1 and 2, then matches at 3, reaching both ends
    // together.
    p = starP;
    t = ++starT;
  }
}

int ParseDouble(const char* text, double& value) {
  if (text == nullptr)
    return 0;
  char* end = nullptr;
  value = platform::os::parseDoubleClassic(text, &end);
  // Zero means that nothing was consumed; null text also returns zero but leaves value untouched.
  return static_cast<int>(end - text);
}

int ParseInt(const char* text, int& value, int base) {
  if (text == nullptr)
    return 0;
  char* end = nullptr;
  errno = 0;
  const long parsed = platform::os::parseLongClassic(text, &end, base);
  // Where long is wider than int, out-of-range numbers saturate: 3000000000 becomes INT_MAX.
  value = parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : static_cast<int>(parsed);
  return static_cast<int>(end - text);
}

void ToUpper(char* text) {
  if (text == nullptr)
    return;
  for (char* p = text; *p != 0; ++p)
    if (*p >= 'a' && *p <= 'z')
      *p = static_cast<char>(*p - 'a' + 'A');
}

void UpperFirst(char* text) {
  if (text != nullptr && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
}

void ToString(int value, Core::CString& out, bool force) {
  char digits[16];
  // to_chars writes no zero, so one byte is held back for it; the longest 32-bit value,
  // "-2147483648", needs 11 characters.
  const auto result = std::to_chars(digits, digits + sizeof digits - 1, value);
  *result.ptr = 0;
  out.Assign(digits, force);
}

} // namespace Wicker::CoreUtilities
