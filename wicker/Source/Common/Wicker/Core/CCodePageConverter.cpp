#include "Wicker/Core/CCodePageConverter.h"

namespace Wicker::Core {

namespace {

bool IsContinuation(unsigned char c) {
  return (c & 0xC0) == 0x80;
}

} // namespace

int CCodePageConverter::ValidSequenceLength(const unsigned char* t) {
  const unsigned char c = t[0];
  if (c < 0x80)
    return 1;
  // The second byte's range rules out overlong forms, surrogates and values
  // past U+10FFFF (the well-formed table of the Unicode standard). A
  // terminator fails IsContinuation, so nothing is read past it.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  int length = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0)
      low = 0xA0;
    else if (c == 0xED)
      high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0)
      low = 0x90;
    else if (c == 0xF4)
      high = 0x8F;
  } else {
    return 0;
  }
  if (t[1] < low || t[1] > high)
    return 0;
  for (int i = 2; i < length; ++i)
    if (!IsContinuation(t[i]))
      return 0;
  return length;
}

const char* CCodePageConverter::ToUTF8(const char* text) {
  if (text == nullptr)
    return nullptr;
  const auto* t = reinterpret_cast<const unsigned char*>(text);
  std::size_t i = 0;
  while (t[i] != 0) {
    const int n = ValidSequenceLength(t + i);
    if (n == 0)
      break;
    i += std::size_t(n);
  }
  if (t[i] == 0)
    return text; // the common case: nothing to replace, nothing copied
  mBuffer.assign(text, i);
  while (t[i] != 0) {
    const int n = ValidSequenceLength(t + i);
    if (n == 0) {
      mBuffer += "\xEF\xBF\xBD";
      ++i;
    } else {
      mBuffer.append(text + i, std::size_t(n));
      i += std::size_t(n);
    }
  }
  return mBuffer.c_str();
}

} // namespace Wicker::Core
