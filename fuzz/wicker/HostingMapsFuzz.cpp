// The stored values of hosted plug-in slots come back from presets and host
// chunks anyone can hand over: the MIDI routing table, the parameter-mapping
// table and the processor I/O map. The input is parsed as an XML document
// (the first byte chooses a partial or complete stream) and read into each of
// them, twice over values that already hold something; what is read must keep
// the values' own rules (a sorted routing, maps of their counts' lengths,
// reverse maps that cover their maps within the channel limit) and is written
// again.

#include "FuzzXmlInput.h"
#include "Wicker/Hosting/CMIDIRoutingTable.h"
#include "Wicker/Hosting/CParamsMappingTable.h"
#include "Wicker/Hosting/CProcessorIOMap.h"
#include "Wicker/Serialization/CMemDataObject.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace Wicker;

namespace {

void Check(bool holds) {
  if (!holds)
    std::abort();
}

void CheckSide(std::int32_t count, const std::vector<std::int32_t>& map, const std::vector<std::int32_t>& reverse) {
  Check(count >= -1 && count <= Audio::DSP::CProcessorIOMap::kMaxChannels);
  Check(map.size() == static_cast<std::size_t>(std::max(count, 0)));
  Check(reverse.size() <= static_cast<std::size_t>(Audio::DSP::CProcessorIOMap::kMaxChannels));
  for (std::size_t i = 0; i < map.size(); ++i) {
    const std::int32_t v = map[i];
    Check(v >= -1 && v < Audio::DSP::CProcessorIOMap::kMaxChannels);
    if (v >= 0)
      Check(static_cast<std::size_t>(v) < reverse.size() && reverse[static_cast<std::size_t>(v)] >= 0);
  }
  for (std::size_t h = 0; h < reverse.size(); ++h)
    if (reverse[h] >= 0)
      Check(static_cast<std::size_t>(reverse[h]) < map.size() &&
            map[static_cast<std::size_t>(reverse[h])] == static_cast<std::int32_t>(h));
}

void ReadRouting(Serialization::IReadDataStream& stream, bool filled) {
  Audio::MIDI::CMIDIRoutingTable table;
  if (filled) {
    table.AddConnection({0, 1, 1, 0, 0});
    table.AddConnection({1, 0, 0, 2, 0});
  }
  table.DeSerialize(&stream);
  const auto& connections = table.GetConnections();
  Check(connections.size() <= static_cast<std::size_t>(Audio::MIDI::CMIDIRoutingTable::kMaxStoredConnections));
  Check(std::is_sorted(connections.begin(), connections.end()));
  Audio::MIDI::CMIDIRoutingTable copy(table);
  Check(copy.Equals(&table));
  copy.AddConnection({0, 0, 1, 0, 5});
  copy.RemoveConnections({-1, -1, -1, -1, 0});
  Check(copy.GetConnections().empty());
  Serialization::CMemDataObject out;
  Check(table.Serialize(&out));
}

void ReadMapping(Serialization::IReadDataStream& stream, bool filled) {
  Audio::PluginHost::CParamsMappingTable table(filled ? 3 : 0);
  table.DeSerialize(&stream);
  Check(table.GetTable().size() <= static_cast<std::size_t>(Audio::PluginHost::CParamsMappingTable::kMaxStoredEntries));
  Audio::PluginHost::CParamsMappingTable copy(table);
  Check(copy.Equals(&table));
  Serialization::CMemDataObject out;
  Check(table.Serialize(&out));
}

void ReadIOMap(Serialization::IReadDataStream& stream, bool filled) {
  Audio::DSP::CProcessorIOMap map;
  if (filled) {
    map.SetInputsCount(2);
    map.SetInputMapping(1, 6);
    map.SetOutputsCount(3);
  }
  map.DeSerialize(&stream);
  CheckSide(map.GetInputsCount(), map.GetInputsMap(), map.GetReverseInputsMap());
  CheckSide(map.GetOutputsCount(), map.GetOutputsMap(), map.GetReverseOutputsMap());
  Serialization::CMemDataObject out;
  Check(map.Serialize(&out));
  Audio::DSP::CProcessorIOMap back;
  Check(back.DeSerialize(&out));
  Check(back == map);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CFuzzXmlInput input;
  if (!input.Parse(data, size))
    return 0;
  Serialization::CXmlDataObject& xml = input.Xml();
  for (bool filled : {false, true}) {
    ReadRouting(xml, filled);
    ReadMapping(xml, filled);
    ReadIOMap(xml, filled);
  }
  return 0;
}
