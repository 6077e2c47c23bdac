#pragma once

#include <cstdint>

#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/IDataStream.h"
#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3Processor.h"

namespace Wicker::Audio::VST3Host {

/// The state of a hosted VST3 plug-in as named values:
///   "version" int32 1, "bypassed" bool, "chunk" data (the component's
///   getState), "controllerChunk" data (the controller's getState, only
///   with a controller whose getState succeeds).
inline constexpr const char* kVST3StateVersion = "version";
inline constexpr const char* kVST3StateBypassed = "bypassed";
inline constexpr const char* kVST3StateChunk = "chunk";
inline constexpr const char* kVST3StateControllerChunk = "controllerChunk";

/// The largest state blob read back; a larger size is refused as damaged
/// (a memory stream does not grow beyond it).
inline constexpr std::uint64_t kMaxVST3StateBytes = std::uint64_t{1} << 31;

/// Writes the state. False, without "chunk", when the component's getState
/// fails; a controller whose getState fails only leaves "controllerChunk"
/// out.
bool WriteVST3PluginState(Serialization::IWriteDataStream& stream, bool bypassed, platform::vst3::IComponent* component,
                          platform::vst3::IEditController* controller);

/// What ReadVST3PluginState found besides the blobs it handed over.
struct CVST3StateRead {
  bool hasBypassed = false;
  bool bypassed = false;
};

/// Reads the state: a "chunk" that is present, not empty and of a sane size
/// goes to the component's setState and then (after a seek to its start) to
/// the controller's setComponentState; "controllerChunk" to the controller's
/// setState. A missing blob leaves that side as it is. True when "version",
/// "bypassed" and "chunk" were read, or when the stream is partial.
bool ReadVST3PluginState(const Serialization::IReadDataStream& stream, platform::vst3::IComponent* component,
                         platform::vst3::IEditController* controller, CVST3StateRead& read);

/// The state of a plug-in that is not loaded, kept as read so that it
/// survives a save and is applied when the plug-in loads again. Serialize
/// writes every stored value; DeSerialize stores the four values by name
/// (a value missing from a complete stream removes the stored one). Copies
/// copy the values.
class CVST3StateData : public virtual Serialization::ISerializable {
public:
  CVST3StateData() = default;
  CVST3StateData(const CVST3StateData& other) : ISerialize(), IDeSerialize(), ISerializable(), mData(other.mData) {}
  CVST3StateData& operator=(const CVST3StateData&) = delete;

  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// True when "version", "bypassed" and "chunk" were read (of the right
  /// kinds and, for the blobs, a sane size), or when the stream is partial.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  const Serialization::CMemDataObject& GetData() const { return mData; }

private:
  Serialization::CMemDataObject mData;
};

} // namespace Wicker::Audio::VST3Host
