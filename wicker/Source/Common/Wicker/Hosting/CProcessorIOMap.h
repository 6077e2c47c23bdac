#pragma once

#include <cstdint>
#include <vector>

#include "Wicker/Runtime/TTypeInfo.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::Audio::DSP {

/// How a hosted plug-in's audio channels are wired to its slot's channels:
/// how many inputs and outputs the plug-in is given (-1: automatic, no map),
/// which slot channel feeds each input, which slot channel each output goes
/// to (-1: none), and whether slot outputs that receive nothing are
/// silenced. Channels count from 0. The reverse maps (slot channel h -> the
/// last hosted channel mapped to h, or -1) are derived from the maps. A plain
/// value, replaced whole by its owner; no lock.
///
/// Channel counts and channel numbers stay below kMaxChannels: a larger
/// count or channel given to a setter is ignored, and a stored one is
/// refused by DeSerialize (so no stored value sizes a map or a reverse map
/// beyond it).
///
/// Stored form, in this order: "inputsCount", "outputsCount" (int32, -1
/// automatic), "inputsMap" and "outputsMap" (only for a count of 0 or more;
/// objects holding "inCount", "in0", ... and "outCount", "out0", ..., int32),
/// "muteUnusedChannels" (bool).
class CProcessorIOMap : public virtual Serialization::ISerializable {
public:
  static constexpr std::int32_t kMaxChannels = 1024;

  CProcessorIOMap() = default;
  CProcessorIOMap(const CProcessorIOMap&) = default;
  CProcessorIOMap& operator=(const CProcessorIOMap&) = default;

  /// -1 when the inputs are automatic or index is outside the map.
  std::int32_t GetInputMapping(std::int32_t index) const;
  std::int32_t GetOutputMapping(std::int32_t index) const;
  /// False only when both counts are automatic.
  bool HasMap() const { return mInputs.count != -1 || mOutputs.count != -1; }
  bool GetMuteUnusedChannels() const { return mMuteUnusedChannels; }
  void SetMuteUnusedChannels(bool mute) { mMuteUnusedChannels = mute; }

  std::int32_t GetInputsCount() const { return mInputs.count; }
  std::int32_t GetOutputsCount() const { return mOutputs.count; }
  /// n inputs (-1: automatic): the map takes n entries (new ones -1). Leaving
  /// automatic sets the map and its reverse to the identity; otherwise the
  /// reverse map is rebuilt at its size.
  void SetInputsCount(std::int32_t n);
  void SetOutputsCount(std::int32_t n);
  /// Input index fed by slot channel (-1: none); ignored for an index outside
  /// the map. The reverse map grows to cover channel.
  void SetInputMapping(std::int32_t index, std::int32_t channel);
  void SetOutputMapping(std::int32_t index, std::int32_t channel);

  const std::vector<std::int32_t>& GetInputsMap() const { return mInputs.map; }
  const std::vector<std::int32_t>& GetOutputsMap() const { return mOutputs.map; }
  const std::vector<std::int32_t>& GetReverseInputsMap() const { return mInputs.reverse; }
  const std::vector<std::int32_t>& GetReverseOutputsMap() const { return mOutputs.reverse; }

  /// The counts, both maps and the flag; the reverse maps take no part.
  bool operator==(const CProcessorIOMap& other) const;
  bool operator!=(const CProcessorIOMap& other) const { return !(*this == other); }

  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// Reads the stored form; afterwards a map whose count is automatic is
  /// empty, any other map has its count's entries (missing ones -1), and both
  /// reverse maps cover every value of their maps. A missing "inputsCount" is
  /// no failure. A count or a channel outside the limits is refused: the
  /// count keeps its value, the channel reads as -1, and the result is false
  /// even on a partial stream.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

private:
  /// One direction: its count, its map and the map's reverse.
  struct SSide {
    std::int32_t count = -1;
    std::vector<std::int32_t> map;
    std::vector<std::int32_t> reverse;

    bool operator==(const SSide& other) const { return count == other.count && map == other.map; }
    std::int32_t GetMapping(std::int32_t index) const;
    void SetCount(std::int32_t n);
    void SetMapping(std::int32_t index, std::int32_t channel);
    /// All -1, then entry v = i for each mapped i whose v fits the size.
    void RebuildReverse();
    /// Sized to the largest value + 1, then rebuilt.
    void FitReverse();
    /// The stored count and map under countName and mapName with the item
    /// prefix; false for a missing or refused part (a refusal also sets
    /// refused).
    bool ReadCount(const Serialization::IReadDataStream& stream, const char* countName, bool& refused);
    bool ReadMap(const Serialization::IReadDataStream& stream, const char* mapName, const char* prefix, bool& refused);
  };

  SSide mInputs;
  SSide mOutputs;
  bool mMuteUnusedChannels = false;
};

} // namespace Wicker::Audio::DSP

/// The interface id under which a hosted plug-in's property value hands out
/// its I/O map.
WICKER_DECLARE_TYPE_INFO(Wicker::Audio::DSP::CProcessorIOMap, "CProcessorIOMap",
                         "{9CBE95AB-0FFA-4D53-BDC3-E36467C9CCC0}")
