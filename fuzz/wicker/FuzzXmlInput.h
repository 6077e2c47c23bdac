#pragma once
// The input of a fuzzed reader of stored objects: the first byte's low bit
// turns partial reading on, the rest is an XML document with root "Root".
// The document's log stays quiet (the fuzzer's output is for crashes).
#include "Wicker/Serialization/CXmlDataObject.h"

#include <cstddef>
#include <cstdint>

class CFuzzXmlInput {
public:
  CFuzzXmlInput() { mXml.SetMessageLog(&mLog); }

  /// False when the input is empty or its document does not parse.
  bool Parse(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || !mXml.Parse(reinterpret_cast<const char*>(data + 1), static_cast<long>(size - 1)))
      return false;
    mXml.SetPartial((data[0] & 1) != 0);
    return true;
  }
  Wicker::Serialization::CXmlDataObject& Xml() { return mXml; }

private:
  struct CQuietLog : Wicker::Core::IMessageLog {
    void Log(int, const char*, unsigned) override {}
  } mLog;
  Wicker::Serialization::CXmlDataObject mXml{"Root"};
};
