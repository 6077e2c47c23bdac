/*
 * Gives the char vector its text operations, on a buffer whose size counts the closing zero: a
 * text of n characters has size n + 1, and sizes 0 and 1 both read as empty. Assignments end in
 * AssignBytes, which discards the old text. Append, Insert and Erase go through the keeping
 * Resize, because they build on the characters already there. Attach and ReplaceAll swap in a
 * whole heap block instead. Reads go through CStr and At, which cope with a string that has no
 * buffer.
 */
#include "Wicker/Core/TDynamicVectorString.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "Wicker/Core/CClassicLocale.h"

namespace Wicker::Core {

namespace {

const char kEmptyText[1] = {0};
// At() hands out a writable pointer for out-of-range indices; it is reset on
// every call so a caller that wrote through it cannot leak the write.
thread_local char tOutOfRangeByte = 0;

// Capped at INT_MAX - 2 so that adding one for the zero still fits an int; a longer text is cut
// there.
int TextLength(const char* text) {
  const std::size_t n = std::strlen(text);
  return n > static_cast<std::size_t>(INT_MAX - 2) ? INT_MAX - 2 : static_cast<int>(n);
}

// The size of a text of length + extra characters and its zero. Sums past
// what an int holds throw as a size the growth policy cannot hold does.
int SizeFor(int length, int extra) {
  // Widened before adding, so the check sees the true sum: length 5 and extra 3 give 9.
  const long long size = static_cast<long long>(length) + extra + 1;
  if (size > INT_MAX)
    throw std::bad_array_new_length();
  return static_cast<int>(size);
}

} // namespace

CString::TDynamicVector(const char* text) { Assign(text, true); }

// With adopt the string takes over the block itself, which must be a zero-terminated new[] block;
// without it the text is copied and the caller keeps the block.
CString::TDynamicVector(char* heapText, bool adopt) {
  if (adopt)
    Attach(heapText);
  else
    Assign(heapText, true);
}

CString::TDynamicVector(const TDynamicVector& other) : Base() { Assign(other, true); }

CString& CString::operator=(const TDynamicVector& other) {
  if (this != &other)
    Assign(other, true);
  return *this;
}

CString& CString::operator=(const char* text) {
  Assign(text, true);
  return *this;
}

void CString::Resize(int newSize, bool force) {
  ResizeKeeping(newSize, force, true, &TMemoryCopier<char>::Copy);
}

// Needs a non-null source and a length of at least 0. The source needs no closing zero, since one
// is written after the copied bytes.
void CString::AssignBytes(const char* bytes, int length, bool force) {
  // The source may lie in our own buffer (s.Assign(s.At(2))), which the
  // non-copying resize below may free: copy it aside first.
  if (mData != nullptr && bytes >= mData && bytes < mData + mCapacity) {
    // The copy lies outside our buffer, so the call below takes the direct path and recursion
    // stops after one level.
    std::unique_ptr<char[]> copy(new char[length + 1]);
    std::memcpy(copy.get(), bytes, static_cast<std::size_t>(length));
    copy[length] = 0;
    AssignBytes(copy.get(), length, force);
    return;
  }
  Base::Resize(length + 1, force);
  std::memcpy(mData, bytes, static_cast<std::size_t>(length));
  mData[length] = 0;
}

// Null asks for size 0, while "" gives size 1 holding just the zero; both read as empty.
void CString::Assign(const char* text, bool force) {
  if (text == nullptr) {
    Base::Resize(0, force);
    return;
  }
  AssignBytes(text, TextLength(text), force);
}

// Copies up to the first zero only, so bytes the other vector holds beyond it are not carried
// over.
void CString::Assign(const TDynamicVector& other, bool force) {
  const char* text = other.CStr();
  AssignBytes(text, TextLength(text), force);
}

void CString::AssignLeft(const TDynamicVector& other, int n, bool force) {
  if (n <= 0) {
    Base::Resize(0, force);
    return;
  }
  const int length = other.GetLength();
  AssignBytes(other.CStr(), n < length ? n : length, force);
}

// Both ends are inclusive: 5 to 8 of "skin.knob" gives "knob". A last of -1 means up to the end,
// so a caller computing end - 1 must rule out end 0 itself, as the tokenizer does.
void CString::AssignMid(const TDynamicVector& other, int first, int last, bool force) {
  const int length = other.GetLength();
  if (first < 0)
    first = 0;
  if (last == -1 || last >= length)
    last = length - 1;
  if (first >= length || last < first) {
    Base::Resize(0, force);
    return;
  }
  AssignBytes(other.CStr() + first, last - first + 1, force);
}

void CString::Extract(int first, int last, TDynamicVector& out) const {
  out.AssignMid(*this, first, last, false);
}

void CString::Append(const TDynamicVector& other, bool force) {
  const char* text = other.CStr();
  Append(text, TextLength(text), force);
}

void CString::Append(const char* text, bool force) {
  if (text == nullptr || text[0] == 0)
    return;
  Append(text, TextLength(text), force);
}

// Takes n characters without looking for a zero, which lets the single-character overload pass the
// address of its argument. With n of 0 an empty string still gets its closing zero.
void CString::Append(const char* text, int n, bool force) {
  if (n < 0 || (text == nullptr && n > 0))
    return;
  const int length = GetLength();
  // A source inside our buffer survives the copying resize at the same offset.
  const bool inside = mData != nullptr && text >= mData && text < mData + mSize;
  const std::ptrdiff_t offset = inside ? text - mData : 0;
  Resize(SizeFor(length, n), force);
  if (inside)
    text = mData + offset;
  // A source in our own buffer can overlap the destination, hence memmove.
  if (n > 0)
    std::memmove(mData + length, text, static_cast<std::size_t>(n));
  mData[length + n] = 0;
}

void CString::Append(char c) { Append(&c, 1, false); }

void CString::Insert(const char* text, int position) {
  const int length = GetLength();
  if (text == nullptr || position < 0 || position > length)
    return;
  // Both copies are taken before the resize: text may point into this buffer, and the tail's place
  // is overwritten. Inserting "ab" at 1 in "xyz" saves "yz", then writes "ab" at 1 and "yz" with
  // its zero at 3.
  const TDynamicVector inserted(text);
  const TDynamicVector tail(CStr() + position);
  const int insertedLength = inserted.GetLength();
  Resize(SizeFor(length, insertedLength), false);
  std::memcpy(mData + position, inserted.CStr(), static_cast<std::size_t>(insertedLength));
  std::memcpy(mData + position + insertedLength, tail.CStr(),
              static_cast<std::size_t>(tail.GetLength()) + 1);
}

// A negative or too large count erases to the end.
void CString::Erase(int position, int count) {
  const int length = GetLength();
  if (position < 0 || position >= length || count == 0)
    return;
  if (count < 0 || count > length - position)
    count = length - position;
  // Runs before the resize, which would cut off the tail. Erase(2, 3) on "slider" moves 6 - 2 - 3
  // + 1 = 2 bytes, the "r" and the zero, leaving "slr" with size 4.
  std::memmove(mData + position, mData + position + count,
               static_cast<std::size_t>(length - position - count) + 1);
  Resize(length - count + 1, false);
}

void CString::Attach(char* heapText) {
  if (heapText == nullptr) {
    Adopt(nullptr, 0, 0);
    return;
  }
  const int size = TextLength(heapText) + 1;
  Adopt(heapText, size, size);
}

char* CString::Detach() { return Release(); }

// Returns a new[] block the caller must delete[]; an empty string gives a block holding just the
// zero, not null.
char* CString::Duplicate() const {
  const int length = GetLength();
  char* copy = new char[length + 1];
  if (length > 0)
    std::memcpy(copy, mData, static_cast<std::size_t>(length));
  copy[length] = 0;
  return copy;
}

void CString::Clear(bool force) { Resize(0, force); }

void CString::Truncate(int n, bool force) {
  if (n < 0)
    n = 0;
  if (n >= GetLength())
    return;
  // Closes the shortened text first, so the n + 1 bytes kept by the resize already end in a zero.
  mData[n] = 0;
  Resize(n + 1, force);
}

// Grows by resizing, then puts the old size back so the text is unchanged. "abc" has size 4;
// Reserve(10) resizes to 11 and returns the size to 4. Wanted is never below the current size, so
// even a forced call cannot cut the text.
void CString::Reserve(int n, bool force) {
  if (n < 0)
    n = 0;
  const bool wasEmpty = mSize < 1;
  const int keep = wasEmpty ? 1 : mSize;
  const int wanted = SizeFor(n, 0) > keep ? SizeFor(n, 0) : keep;
  if (wanted > mCapacity || force)
    Resize(wanted, force);
  mSize = keep;
  if (wasEmpty)
    mData[0] = 0;
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
  if (format == nullptr) {
    Assign("", false);
    return;
  }
  // Measure first and grow: a fixed reservation overflows on long numbers.
  // The arguments may point into this string, so format into a side buffer.
  const CClassicLocaleScope classic;
  char small[256];
  va_list measure;
  // The measuring pass uses up its argument list; the second pass below needs args untouched.
  va_copy(measure, args);
  const int needed = std::vsnprintf(small, sizeof small, format, measure);
  va_end(measure);
  if (needed < 0) {
    Assign("", false);
    return;
  }
  // The needed length excludes the zero, so 255 characters still fit the small buffer and 256 go
  // to the heap.
  if (needed < static_cast<int>(sizeof small)) {
    AssignBytes(small, needed, false);
    return;
  }
  std::unique_ptr<char[]> large(new char[static_cast<std::size_t>(needed) + 1]);
  std::vsnprintf(large.get(), static_cast<std::size_t>(needed) + 1, format, args);
  AssignBytes(large.get(), needed, false);
}

void CString::AssignInt(int value) {
  // The longest value, -2147483648, takes 11 characters. to_chars writes no zero; AssignBytes adds
  // it.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  AssignBytes(digits, static_cast<int>(result.ptr - digits), false);
}

const char* CString::CStr() const { return mSize < 2 ? kEmptyText : mData; }

// An index equal to the length is valid and points at the closing zero.
const char* CString::At(int i) const {
  if (mData != nullptr && i >= 0 && i <= GetLength())
    return mData + i;
  tOutOfRangeByte = 0;
  return &tOutOfRangeByte;
}

char* CString::At(int i) {
  if (mData != nullptr && i >= 0 && i <= GetLength())
    return mData + i;
  tOutOfRangeByte = 0;
  return &tOutOfRangeByte;
}

// The scan includes the closing zero, so searching for character 0 finds the length instead of -1.
int CString::Find(char c, int start) const {
  const int length = GetLength();
  for (int i = start < 0 ? 0 : start; i <= length; ++i)
    if (*At(i) == c)
      return i;
  return -1;
}

int CString::Find(const char* pattern, int start) const {
  if (pattern == nullptr || start < 0 || start >= GetLength())
    return -1;
  const char* text = CStr();
  const char* hit = std::strstr(text + start, pattern);
  return hit == nullptr ? -1 : static_cast<int>(hit - text);
}

// A start outside the text, -1 included, searches from the end. Callers stepping backward must
// therefore stop before passing -1, as the tokenizer's backward walk does.
int CString::ReverseFind(char c, int start) const {
  const int length = GetLength();
  if (start < 0 || start > length)
    start = length;
  for (int i = start; i >= 0; --i)
    if (*At(i) == c)
      return i;
  return -1;
}

// Matches do not overlap: "aa" occurs once in "aaa". An empty pattern is refused because the
// search would never advance.
int CString::CountOccurrences(const char* pattern) const {
  if (pattern == nullptr || pattern[0] == 0)
    return 0;
  const std::size_t patternLength = std::strlen(pattern);
  int count = 0;
  for (const char* p = std::strstr(CStr(), pattern); p != nullptr;
       p = std::strstr(p + patternLength, pattern))
    ++count;
  return count;
}

int CString::ReplaceAll(const char* pattern, const char* replacement) {
  const int count = CountOccurrences(pattern);
  if (count == 0)
    return 0;
  if (replacement == nullptr)
    replacement = "";
  const char* text = CStr();
  const long long patternLength = static_cast<long long>(std::strlen(pattern));
  const long long replacementLength = static_cast<long long>(std::strlen(replacement));
  // Replacing "," by "::" in "a,b,c" gives 5 + 2 * (2 - 1) = 7.
  const long long newLength = static_cast<long long>(std::strlen(text)) +
                              count * (replacementLength - patternLength);
  if (newLength <= 0) {
    Resize(0, true);
    return count;
  }
  if (newLength > INT_MAX - 2)
    return 0; // would not fit a string; leave the text as it is
  char* fresh = new char[static_cast<std::size_t>(newLength) + 1];
  char* out = fresh;
  const char* from = text;
  // Search the old text only, so replacement text is never matched again.
  for (const char* hit = std::strstr(from, pattern); hit != nullptr;
       hit = std::strstr(from, pattern)) {
    std::memcpy(out, from, static_cast<std::size_t>(hit - from));
    out += hit - from;
    std::memcpy(out, replacement, static_cast<std::size_t>(replacementLength));
    out += replacementLength;
    from = hit + patternLength;
  }
  std::strcpy(out, from);
  const int size = static_cast<int>(newLength) + 1;
  // The old buffer is given up only here, after the last read, so pattern and replacement may
  // point into this string.
  Adopt(fresh, size, size);
  return count;
}

bool CString::operator==(const TDynamicVector& other) const {
  return std::strcmp(CStr(), other.CStr()) == 0;
}

bool CString::operator==(const char* text) const {
  return std::strcmp(CStr(), text == nullptr ? kEmptyText : text) == 0;
}

bool CString::operator<(const TDynamicVector& other) const {
  // strcmp compares as unsigned char, so 0xE9 orders after 'z'.
  return std::strcmp(CStr(), other.CStr()) < 0;
}

// Succeeds once any leading part was parsed; text after the number is not checked. The value is
// overwritten even on failure.
bool CString::ToDouble(double& value) const {
  const char* text = CStr();
  char* end = nullptr;
  // Hosts may set a locale with a decimal comma; texts here always use '.'.
  value = platform::os::parseDoubleClassic(text, &end);
  return end != text;
}

bool CString::ToInt(int& value, int base) const {
  const char* text = CStr();
  char* end = nullptr;
  errno = 0;
  const long parsed = platform::os::parseLongClassic(text, &end, base);
  // Results outside the int range are clamped, and the call still returns true.
  value = parsed > INT_MAX ? INT_MAX : parsed < INT_MIN ? INT_MIN : static_cast<int>(parsed);
  return end != text;
}

// Changes only A to Z, whatever the locale; other bytes, accented letters included, stay as they
// are.
void CString::ToLower() {
  const int length = GetLength();
  for (int i = 0; i < length; ++i)
    if (mData[i] >= 'A' && mData[i] <= 'Z')
      mData[i] = static_cast<char>(mData[i] - 'A' + 'a');
}

} // namespace Wicker::Core
