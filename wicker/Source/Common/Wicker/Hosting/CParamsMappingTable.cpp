#include "Wicker/Hosting/CParamsMappingTable.h"

#include <cstring>

#include "Wicker/Hosting/StoredLists.h"
#include "Wicker/Runtime/TStaticFactory.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Audio::PluginHost {

bool CParamsMappingTable::PluginParamIndex::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  const bool plugin = stream->WriteInt("pluginPropIndex", pluginPropIndex);
  return stream->WriteInt("paramIndex", paramIndex) && plugin;
}

bool CParamsMappingTable::PluginParamIndex::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool plugin = stream->ReadInt("pluginPropIndex", pluginPropIndex);
  const bool param = stream->ReadInt("paramIndex", paramIndex);
  return (plugin && param) || stream->IsPartial();
}

CParamsMappingTable::CParamsMappingTable(std::int32_t count)
    : mTable(count > 0 ? static_cast<std::size_t>(count) : 0) {}

const void* CParamsMappingTable::GetInterface(const char* id) const {
  return const_cast<CParamsMappingTable*>(this)->GetInterface(id);
}

void* CParamsMappingTable::GetInterface(const char* id) {
  return id != nullptr && std::strcmp(id, GetClassId()) == 0 ? this : nullptr;
}

bool CParamsMappingTable::Equals(const IDynamicPropertyValue* other) const {
  const auto* table =
      other != nullptr ? static_cast<const CParamsMappingTable*>(other->GetInterface(GetClassId())) : nullptr;
  return table != nullptr && table->mTable == mTable;
}

bool CParamsMappingTable::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  // The nested writes' result: a table that could not be written is not
  // reported as stored.
  return stream->WriteObject("map", TStoredListWriter<PluginParamIndex>(mTable, "m"));
}

bool CParamsMappingTable::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  TStoredListReader<PluginParamIndex> reader(mTable, "m", kMaxStoredEntries);
  const bool ok = stream->ReadObject("map", reader);
  if (reader.Refused())
    return false;
  return ok || stream->IsPartial();
}

} // namespace Wicker::Audio::PluginHost

namespace {
// Created by type through the registry (class id and the value interface),
// so that a stored skin state brings its parameter mapping back.
const bool kRegistered = Wicker::Runtime::TStaticFactory<Wicker::Audio::PluginHost::CParamsMappingTable,
                                                         Wicker::DataModel::Objects::IDynamicPropertyValue>::Register();
} // namespace

bool Wicker::Audio::PluginHost::IsParamsMappingTableRegistered() {
  return kRegistered;
}
