#pragma once

#include <cstdint>
#include <vector>

#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::Audio::MIDI {

/// The MIDI routing of a skin that hosts plug-ins in slots: which MIDI source
/// feeds which MIDI destination. A plain value of a custom property: copied,
/// edited and set back whole, compared, cloned and stored. Kept in ascending
/// order of (sourceType, sourceIndex, destinationType, destinationIndex,
/// channel). A route is connected either on all channels (one connection with
/// channel 0) or on single channels (one per channel), never both. Not
/// locked; raises no events.
///
/// Stored form: the object "connections" holding "cCount" and "c0", "c1", ...
/// in list order, each with the int32 values "sourceType", "sourceIndex",
/// "destinationType", "destinationIndex", "channel".
class CMIDIRoutingTable : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
  static const char* GetClassId() { return "{8AEA2701-2745-4DF5-A676-A38410DC2723}"; }
  /// The most connections a stored table may hold; a larger "cCount" is
  /// refused.
  static constexpr std::int32_t kMaxStoredConnections = 16384;

  /// One connection. Types: 0 a MIDI port of the hosting plug-in (an input
  /// port as source, an output port as destination), 1 a hosted plug-in slot.
  /// Indexes: the port's position in its list, or the slot index. Channel 0:
  /// all channels, 1 to 16: that channel. In a removal pattern -1 matches any
  /// type or index and channel 0 any channel.
  struct MIDIConnection : public virtual Serialization::ISerializable {
    std::int32_t sourceType = -1;
    std::int32_t sourceIndex = -1;
    std::int32_t destinationType = -1;
    std::int32_t destinationIndex = -1;
    std::int32_t channel = 0;

    MIDIConnection() = default;
    MIDIConnection(std::int32_t sourceTypeIn, std::int32_t sourceIndexIn, std::int32_t destinationTypeIn,
                   std::int32_t destinationIndexIn, std::int32_t channelIn)
        : sourceType(sourceTypeIn), sourceIndex(sourceIndexIn), destinationType(destinationTypeIn),
          destinationIndex(destinationIndexIn), channel(channelIn) {}
    MIDIConnection(const MIDIConnection&) = default;
    MIDIConnection& operator=(const MIDIConnection&) = default;

    /// The five values; true when all were written.
    bool Serialize(Serialization::IWriteDataStream* stream) const override;
    /// The five values, each kept when missing; true when all were read or
    /// the stream is partial.
    bool DeSerialize(Serialization::IReadDataStream* stream) override;

    /// All five fields equal.
    bool operator==(const MIDIConnection& other) const;
    /// The table's order: the five fields in turn, as signed integers.
    bool operator<(const MIDIConnection& other) const;
    /// True when this connection matches the pattern.
    bool Matches(const MIDIConnection& pattern) const;
  };

  CMIDIRoutingTable() = default;
  CMIDIRoutingTable(const CMIDIRoutingTable&) = default;
  CMIDIRoutingTable& operator=(const CMIDIRoutingTable&) = default;

  /// The table itself for its type id, else null (also for a null id).
  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;
  const char* GetTypeId() const override { return GetClassId(); }
  IDynamicPropertyValue* Clone() const override { return new CMIDIRoutingTable(*this); }
  /// True when other is a routing table with the same connections in the
  /// same order.
  bool Equals(const IDynamicPropertyValue* other) const override;

  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// Replaces the connections by the stored ones (as stored, only put back
  /// into order). A stored connection with a value missing is left out; a
  /// refused count leaves the table as it was. True when everything was read,
  /// or on a partial stream that had nothing refused.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  /// Adds c: false, nothing changed, when a field is negative or c is present.
  /// A single-channel connection replaces the all-channels one of its route;
  /// an all-channels connection replaces every connection of its route.
  bool AddConnection(const MIDIConnection& c);
  /// Removes every connection matching the pattern; true when any was.
  bool RemoveConnections(const MIDIConnection& pattern);

  const std::vector<MIDIConnection>& GetConnections() const { return mConnections; }

private:
  void Sort();

  std::vector<MIDIConnection> mConnections;
};

/// True once the registry creates tables for the class id and the custom
/// property value interface (registered at load).
bool IsRoutingTableRegistered();

} // namespace Wicker::Audio::MIDI

WICKER_DECLARE_TYPE_INFO(Wicker::Audio::MIDI::CMIDIRoutingTable, "CMIDIRoutingTable",
                         "{8AEA2701-2745-4DF5-A676-A38410DC2723}")
