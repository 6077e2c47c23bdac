#pragma once

#include <cstdarg>

#include "Wicker/Core/TDynamicVector.h"

namespace Wicker::Core {

/// The framework string: 8-bit, zero-terminated text whose size counts the
/// terminating zero (a string of n characters has size n + 1; the empty string
/// has size 0 or 1). Bytes are plain char, compared as unsigned. CStr() is
/// never null. Not thread-safe. Every operation may allocate; when an
/// allocation throws, size and capacity stay consistent. Growth past
/// CExpGrowthStrategy::kMaxCapacity bytes throws std::bad_array_new_length
/// and leaves the string unchanged.
template <>
class TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier<char>>
    : public TNCDynamicVector<char, CExpGrowthStrategy> {
  using Base = TNCDynamicVector<char, CExpGrowthStrategy>;

public:
  TDynamicVector() = default;
  /// Null gives the empty string of size 0.
  TDynamicVector(const char* text);
  /// adopt: takes the heap array (as Attach); else copies it (Assign, force).
  TDynamicVector(char* heapText, bool adopt);
  TDynamicVector(const TDynamicVector& other);
  TDynamicVector& operator=(const TDynamicVector& other);
  TDynamicVector& operator=(const char* text);

  /// Keeps the first min(new capacity, old size) bytes; writes no zero.
  void Resize(int newSize, bool force) override;

  /// Null: size 0 (buffer freed when force allows); else the text and its zero.
  void Assign(const char* text, bool force = true);
  /// Copies the other's text up to its first zero; an empty source gives size 1.
  void Assign(const TDynamicVector& other, bool force = true);
  /// The first min(n, other length) characters; n <= 0 gives size 0.
  void AssignLeft(const TDynamicVector& other, int n, bool force = true);
  /// Characters first..last inclusive (last -1 or past the end: to the end);
  /// first at or past the other's length, or an empty range, gives size 0.
  void AssignMid(const TDynamicVector& other, int first, int last, bool force = true);
  /// out = AssignMid(*this, first, last), force off.
  void Extract(int first, int last, TDynamicVector& out) const;

  void Append(const TDynamicVector& other, bool force = false);
  /// Null or empty text: nothing.
  void Append(const char* text, bool force = false);
  /// Exactly n bytes of text (which may hold zeros), then a zero; n < 0: nothing.
  void Append(const char* text, int n, bool force);
  void Append(char c);
  /// Inserts at position 0..length; null text or other positions: nothing.
  void Insert(const char* text, int position);
  /// Removes count characters from position (count < 0: to the end).
  void Erase(int position, int count = -1);

  /// Takes a heap array (allocated with new[]) as the buffer; null empties.
  void Attach(char* heapText);
  /// Hands the buffer (null when none) to the caller, who delete[]s it.
  char* Detach();
  /// A new[] copy of the text with its zero; the caller delete[]s it.
  char* Duplicate() const;

  void Clear(bool force = false);
  /// n < 0 counts as 0; nothing when n >= length.
  void Truncate(int n, bool force = false);
  /// Room for at least n characters, text kept; an empty string becomes size 1.
  void Reserve(int n, bool force = false);

  /// printf-style formatting of the whole text. The buffer grows to fit the
  /// result, so no reservation is needed. The format must come from code,
  /// never from outside data (validate such formats first).
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* format, va_list args);
  /// Decimal text of value, independent of the locale.
  void AssignInt(int value);

  int GetLength() const { return mSize > 0 ? mSize - 1 : 0; }
  bool IsEmpty() const { return GetLength() == 0 || mData[0] == 0; }
  /// Never null: a static empty text when the size is below 2.
  const char* CStr() const;
  /// Character i for 0 <= i <= length (length: the zero); else a static zero.
  const char* At(int i) const;
  char* At(int i);

  /// First index start..length holding c (the zero is found at length), else -1.
  int Find(char c, int start = 0) const;
  /// First occurrence of the pattern at or after start (< length), else -1.
  int Find(const char* pattern, int start = 0) const;
  /// Searches start down to 0 (start < 0 or > length: from length), else -1.
  int ReverseFind(char c, int start = -1) const;
  /// Non-overlapping occurrences from the left; null or empty pattern: 0.
  int CountOccurrences(const char* pattern) const;
  /// Replaces every non-overlapping occurrence; returns the count.
  int ReplaceAll(const char* pattern, const char* replacement);

  bool operator==(const TDynamicVector& other) const;
  bool operator!=(const TDynamicVector& other) const { return !(*this == other); }
  /// A null text compares as the empty text.
  bool operator==(const char* text) const;
  bool operator!=(const char* text) const { return !(*this == text); }
  /// Unsigned byte order; a proper prefix orders first.
  bool operator<(const TDynamicVector& other) const;

  /// strtod of the text; value always written; true when a character was consumed.
  bool ToDouble(double& value) const;
  /// strtol in base; value always written; true when a character was consumed.
  bool ToInt(int& value, int base = 10) const;
  void ToLower();

private:
  void AssignBytes(const char* bytes, int length, bool force);
};

/// The framework string under its short name.
using CString = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier<char>>;

} // namespace Wicker::Core
