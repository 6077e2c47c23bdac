#pragma once

#include <cstddef>

#include "Wicker/Core/TDynamicVector.h"

namespace Wicker::Core {

/// The named string class: value type of string maps and element of string
/// vectors. Its only member is a framework string; operations forward to it.
class CCharString {
public:
  CCharString() = default;
  /// Null gives the empty string.
  CCharString(const char* text) : mString(text) {}
  CCharString(const CString& text) : mString(text) {}
  CCharString(const CCharString& other) = default;
  CCharString& operator=(const CCharString& other) = default;
  CCharString& operator=(const char* text) {
    mString = text;
    return *this;
  }

  const char* CStr() const { return mString.CStr(); }
  int GetLength() const { return mString.GetLength(); }
  /// Takes a new[] text as the buffer.
  void Attach(char* heapText) { mString.Attach(heapText); }
  /// Hands the buffer to the caller (delete[]), leaving the string empty.
  char* Detach() { return mString.Detach(); }
  void ToLower() { mString.ToLower(); }
  /// Nothing when position is outside 0..length or text is null.
  void Insert(const char* text, int position) { mString.Insert(text, position); }
  void AssignLeft(const CCharString& other, int n) { mString.AssignLeft(other.mString, n, true); }

  CString& GetString() { return mString; }
  const CString& GetString() const { return mString; }

  bool operator==(const CCharString& other) const { return mString == other.mString; }
  bool operator!=(const CCharString& other) const { return !(mString == other.mString); }
  bool operator==(const char* text) const { return mString == text; }
  bool operator!=(const char* text) const { return !(mString == text); }
  bool operator<(const CCharString& other) const { return mString < other.mString; }

private:
  CString mString;
};

} // namespace Wicker::Core
