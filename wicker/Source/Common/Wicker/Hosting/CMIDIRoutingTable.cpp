#include "Wicker/Hosting/CMIDIRoutingTable.h"

#include <algorithm>
#include <cstring>
#include <tuple>

#include "Wicker/Hosting/StoredLists.h"
#include "Wicker/Runtime/TStaticFactory.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Audio::MIDI {
namespace {

auto Tuple(const CMIDIRoutingTable::MIDIConnection& c) {
  return std::tie(c.sourceType, c.sourceIndex, c.destinationType, c.destinationIndex, c.channel);
}

bool SameRoute(const CMIDIRoutingTable::MIDIConnection& a, const CMIDIRoutingTable::MIDIConnection& b) {
  return a.sourceType == b.sourceType && a.sourceIndex == b.sourceIndex && a.destinationType == b.destinationType &&
         a.destinationIndex == b.destinationIndex;
}

bool FieldMatches(std::int32_t value, std::int32_t pattern) {
  return pattern == -1 || value == pattern;
}

} // namespace

bool CMIDIRoutingTable::MIDIConnection::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteInt("sourceType", sourceType);
  ok = stream->WriteInt("sourceIndex", sourceIndex) && ok;
  ok = stream->WriteInt("destinationType", destinationType) && ok;
  ok = stream->WriteInt("destinationIndex", destinationIndex) && ok;
  ok = stream->WriteInt("channel", channel) && ok;
  return ok;
}

bool CMIDIRoutingTable::MIDIConnection::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  bool ok = stream->ReadInt("sourceType", sourceType);
  ok = stream->ReadInt("sourceIndex", sourceIndex) && ok;
  ok = stream->ReadInt("destinationType", destinationType) && ok;
  ok = stream->ReadInt("destinationIndex", destinationIndex) && ok;
  ok = stream->ReadInt("channel", channel) && ok;
  return ok || stream->IsPartial();
}

bool CMIDIRoutingTable::MIDIConnection::operator==(const MIDIConnection& other) const {
  return Tuple(*this) == Tuple(other);
}

bool CMIDIRoutingTable::MIDIConnection::operator<(const MIDIConnection& other) const {
  return Tuple(*this) < Tuple(other);
}

bool CMIDIRoutingTable::MIDIConnection::Matches(const MIDIConnection& pattern) const {
  return FieldMatches(sourceType, pattern.sourceType) && FieldMatches(sourceIndex, pattern.sourceIndex) &&
         FieldMatches(destinationType, pattern.destinationType) &&
         FieldMatches(destinationIndex, pattern.destinationIndex) &&
         (pattern.channel == 0 || channel == pattern.channel);
}

const void* CMIDIRoutingTable::GetInterface(const char* id) const {
  return const_cast<CMIDIRoutingTable*>(this)->GetInterface(id);
}

void* CMIDIRoutingTable::GetInterface(const char* id) {
  return id != nullptr && std::strcmp(id, GetClassId()) == 0 ? this : nullptr;
}

bool CMIDIRoutingTable::Equals(const IDynamicPropertyValue* other) const {
  const auto* table =
      other != nullptr ? static_cast<const CMIDIRoutingTable*>(other->GetInterface(GetClassId())) : nullptr;
  return table != nullptr && table->mConnections == mConnections;
}

bool CMIDIRoutingTable::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  return stream->WriteObject("connections", PluginHost::TStoredListWriter<MIDIConnection>(mConnections, "c"));
}

bool CMIDIRoutingTable::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  // Read into a copy, so that a refused list leaves the table as it was.
  std::vector<MIDIConnection> stored = mConnections;
  PluginHost::TStoredListReader<MIDIConnection> reader(stored, "c", kMaxStoredConnections, MIDIConnection(),
                                                       PluginHost::EStoredListMode::kReplace);
  const bool ok = stream->ReadObject("connections", reader);
  if (reader.Refused())
    return false;
  mConnections.swap(stored);
  Sort();
  return ok || stream->IsPartial();
}

bool CMIDIRoutingTable::AddConnection(const MIDIConnection& c) {
  if (c.sourceType < 0 || c.sourceIndex < 0 || c.destinationType < 0 || c.destinationIndex < 0 || c.channel < 0)
    return false;
  if (std::find(mConnections.begin(), mConnections.end(), c) != mConnections.end())
    return false;
  if (c.channel != 0) {
    const auto all = std::find_if(mConnections.begin(), mConnections.end(),
                                  [&c](const MIDIConnection& e) { return SameRoute(e, c) && e.channel == 0; });
    if (all != mConnections.end())
      mConnections.erase(all);
  } else {
    RemoveConnections(c);
  }
  mConnections.push_back(c);
  Sort();
  return true;
}

bool CMIDIRoutingTable::RemoveConnections(const MIDIConnection& pattern) {
  const auto kept = std::remove_if(mConnections.begin(), mConnections.end(),
                                   [&pattern](const MIDIConnection& e) { return e.Matches(pattern); });
  const bool removed = kept != mConnections.end();
  mConnections.erase(kept, mConnections.end());
  return removed;
}

void CMIDIRoutingTable::Sort() {
  std::stable_sort(mConnections.begin(), mConnections.end());
}

} // namespace Wicker::Audio::MIDI

namespace {
// Created by type through the registry (class id and the value interface),
// so that a stored skin state brings its routing back.
const bool kRegistered = Wicker::Runtime::TStaticFactory<Wicker::Audio::MIDI::CMIDIRoutingTable,
                                                         Wicker::DataModel::Objects::IDynamicPropertyValue>::Register();
} // namespace

bool Wicker::Audio::MIDI::IsRoutingTableRegistered() {
  return kRegistered;
}
