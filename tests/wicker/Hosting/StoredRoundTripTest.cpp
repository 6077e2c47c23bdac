// The three hosting values through the forms the system stores them in: the
// attribute form of the XML documents (presets, the skin's state) and the
// in-memory data object (undo, host chunks), each read back into a value
// that held something else.

#include <gtest/gtest.h>

#include <string>

#include "StoredText.h"
#include "Wicker/Hosting/CMIDIRoutingTable.h"
#include "Wicker/Hosting/CParamsMappingTable.h"
#include "Wicker/Hosting/CProcessorIOMap.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::Audio {
namespace {

// Written into the stream, read back from it (an XML document through its
// text, so the parse is part of the trip), into a value made by reset.
template <class T, class Same> void RoundTrip(const T& value, T target, Same same, const char* what) {
  SCOPED_TRACE(what);
  Serialization::CXmlDataObject xml("Root", 0);
  ASSERT_TRUE(value.Serialize(&xml));
  char* text = nullptr;
  xml.ToText(text);
  const std::string document(text);
  delete[] text;
  Serialization::CXmlDataObject parsed("Root", 0);
  ASSERT_TRUE(parsed.Parse(document.c_str()));
  T fromXml = target;
  EXPECT_TRUE(fromXml.DeSerialize(&parsed)) << document;
  EXPECT_TRUE(same(fromXml, value)) << document;

  Serialization::CMemDataObject memory;
  ASSERT_TRUE(value.Serialize(&memory));
  T fromMemory = target;
  EXPECT_TRUE(fromMemory.DeSerialize(&memory));
  EXPECT_TRUE(same(fromMemory, value));
}

TEST(HostingStoredForms, EachValueComesBackFromTheAttributeFormAndFromMemory) {
  MIDI::CMIDIRoutingTable routing;
  routing.AddConnection({0, 3, 1, 2, 16});
  routing.AddConnection({0, 3, 1, 2, 1});
  routing.AddConnection({1, 2, 0, 0, 0});
  MIDI::CMIDIRoutingTable otherRouting;
  otherRouting.AddConnection({1, 9, 1, 8, 0});
  const auto sameValue = [](const auto& a, const auto& b) { return a.Equals(&b); };
  RoundTrip(routing, otherRouting, sameValue, "routing");
  RoundTrip(MIDI::CMIDIRoutingTable(), otherRouting, sameValue, "empty routing");

  PluginHost::CParamsMappingTable mapping(4);
  mapping.GetTable()[0] = {2, 17};
  mapping.GetTable()[3] = {0, 4095};
  RoundTrip(mapping, PluginHost::CParamsMappingTable(7), sameValue, "mapping");
  RoundTrip(PluginHost::CParamsMappingTable(), PluginHost::CParamsMappingTable(2), sameValue, "empty mapping");

  DSP::CProcessorIOMap io;
  io.SetInputsCount(3);
  io.SetInputMapping(0, 1023);
  io.SetOutputsCount(2);
  io.SetOutputMapping(1, -1);
  io.SetMuteUnusedChannels(true);
  DSP::CProcessorIOMap otherIo;
  otherIo.SetOutputsCount(5);
  const auto sameMap = [](const DSP::CProcessorIOMap& a, const DSP::CProcessorIOMap& b) {
    return a == b && a.GetReverseInputsMap().size() == 1024 && a.GetReverseInputsMap()[1023] == 0 &&
           a.GetReverseOutputsMap() == std::vector<std::int32_t>({0});
  };
  RoundTrip(io, otherIo, sameMap, "I/O map");
}

} // namespace
} // namespace Wicker::Audio
