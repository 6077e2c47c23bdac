#pragma once
// Texts of the framework are in the process's ANSI code page, which is
// UTF-8 here; what reaches UTF-8-only consumers (cairo) must be valid UTF-8,
// since cairo puts a context into a lasting error state for a text that is
// not. The converter keeps valid texts as they are and replaces what is not.
#include <string>

namespace Wicker::Core {

/// One buffer reused by each conversion: one thread at a time.
class CCodePageConverter {
public:
  /// The text as UTF-8: every byte that does not begin a complete, shortest
  /// and in-range sequence (no surrogates, nothing past U+10FFFF) becomes
  /// U+FFFD (the sequence is taken up again at the next byte). A valid
  /// text is returned itself; a replaced one points into the converter and
  /// stays valid until its next conversion. Null gives null.
  const char* ToUTF8(const char* text);

  /// The length of the valid sequence at text (1 to 4), 0 when none begins
  /// there. text holds at least one byte before its terminator.
  static int ValidSequenceLength(const unsigned char* text);

private:
  std::string mBuffer;
};

} // namespace Wicker::Core
