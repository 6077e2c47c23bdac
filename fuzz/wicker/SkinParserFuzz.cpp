// Skins and model files are outside input, and so is a parser state handed
// over in a stored document. The first byte's low bit picks the reader:
// 0: the rest is SKARN text, parsed by the XML writer rooted in the fixture
// folder (so its includes resolve); 1: the rest is an XML document read as
// a whole parser state (bit 1 of the first byte: partial reading), then a
// text that uses its definitions and templates is parsed and the state is
// written back.

#include <cstdint>
#include <memory>
#include <string>

#include "FuzzXmlInput.h"
#include "Wicker/AppEngine/CSkinParserPublicState.h"
#include "Wicker/AppEngine/CSkinParserToXmlString.h"
#include "Wicker/Serialization/CMemDataObject.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {
struct CQuietLog : Core::IMessageLog {
  void Log(int, const char*, unsigned) override {}
};

void ParseText(const char* text, std::size_t size) {
  CQuietLog log;
  CSkinParserToXmlString writer(&log);
  writer.SetRootElementName("SKIN");
  writer.SetRootFolder((std::string(LMX_SKIN_FIXTURES) + "/").c_str());
  const std::string copy(text, size);
  writer.ParseString(copy.c_str());
}

void ReadState(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  bytes[0] = static_cast<char>((data[0] >> 1) & 1);
  CFuzzXmlInput input;
  if (!input.Parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
    return;
  CQuietLog log;
  CSkinParserToXmlString writer(&log);
  std::unique_ptr<CSkinParser::CPublicState> state(writer.CreatePublicState(CSkinParser::CPublicState::kAll));
  state->DeSerialize(&input.Xml());
  Serialization::CMemDataObject copy;
  state->Serialize(&copy);
  writer.ParseString("<SKIN><T/><D/><A v='$index$'><T><B/></T></A></SKIN>");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  if ((data[0] & 1) == 0)
    ParseText(reinterpret_cast<const char*>(data + 1), size - 1);
  else
    ReadState(data, size);
  return 0;
}
