#pragma once

#include <cstdint>
#include <vector>

#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::Audio::PluginHost {

/// Which hosted parameter drives each mapping control of a skin: entry i is
/// the mapping of control i. A plain value of a custom property: copied,
/// compared, cloned and stored.
///
/// Stored form: the object "map" holding "mCount" and "m0", "m1", ..., each
/// an object with the int32 values "pluginPropIndex" and "paramIndex".
class CParamsMappingTable : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
  static const char* GetClassId() { return "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}"; }
  /// The most entries a stored table may hold; a larger "mCount" is refused.
  static constexpr std::int32_t kMaxStoredEntries = 4096;

  /// One entry: the slot index of the action whose plug-in is mapped and the
  /// index of the parameter in that plug-in's list; -1 and -1 when free.
  struct PluginParamIndex : public virtual Serialization::ISerializable {
    std::int32_t pluginPropIndex = -1;
    std::int32_t paramIndex = -1;

    PluginParamIndex() = default;
    PluginParamIndex(std::int32_t pluginPropIndexIn, std::int32_t paramIndexIn)
        : pluginPropIndex(pluginPropIndexIn), paramIndex(paramIndexIn) {}
    PluginParamIndex(const PluginParamIndex&) = default;
    PluginParamIndex& operator=(const PluginParamIndex&) = default;

    /// Both values; true when both writes were.
    bool Serialize(Serialization::IWriteDataStream* stream) const override;
    /// Both values, each kept when missing; true when both were read or the
    /// stream is partial.
    bool DeSerialize(Serialization::IReadDataStream* stream) override;
    bool operator==(const PluginParamIndex& other) const {
      return pluginPropIndex == other.pluginPropIndex && paramIndex == other.paramIndex;
    }
  };

  /// count free entries (none for a count below 1).
  explicit CParamsMappingTable(std::int32_t count = 0);
  CParamsMappingTable(const CParamsMappingTable&) = default;
  CParamsMappingTable& operator=(const CParamsMappingTable&) = default;

  /// The table itself for its type id, else null (also for a null id).
  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;
  const char* GetTypeId() const override { return GetClassId(); }
  IDynamicPropertyValue* Clone() const override { return new CParamsMappingTable(*this); }
  /// True when other is a mapping table with the same entries in order.
  bool Equals(const IDynamicPropertyValue* other) const override;

  /// True when every nested write was.
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// The table takes the stored count; entries are read in place, and those
  /// missing keep their values (new ones free). True when all was read, or
  /// on a partial stream; a refused count (below 0 or above the limit) leaves
  /// the table as it was and answers false.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  std::vector<PluginParamIndex>& GetTable() { return mTable; }
  const std::vector<PluginParamIndex>& GetTable() const { return mTable; }

private:
  std::vector<PluginParamIndex> mTable;
};

/// True once the registry creates tables for the class id and the custom
/// property value interface (registered at load).
bool IsParamsMappingTableRegistered();

} // namespace Wicker::Audio::PluginHost

WICKER_DECLARE_TYPE_INFO(Wicker::Audio::PluginHost::CParamsMappingTable, "CParamsMappingTable",
                         "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}")
