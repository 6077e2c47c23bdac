#pragma once
// A slot on the clipboard: the plug-in value (its whole state, under its
// class id), the custom name (a zero-terminated text of its own format) and
// the slot's parameter map ("PluginParamsMap": "itemCount" and "item<i>").
// Clipboard content is outside data: every reader refuses what is not
// whole and of the expected kind.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Serialization/ISerializable.h"
#include "Wicker/System/IClipboard.h"

namespace Wicker::Audio::PluginHost {

/// The parameter map as it is written to the clipboard. A read refuses a
/// negative count, a count above kMaxItems, a missing item or a negative
/// index (a truncated or foreign object), leaving the indexes empty.
class CClipboardParamsMap : public virtual Serialization::ISerializable {
public:
  static constexpr std::int32_t kMaxItems = 4096;
  std::vector<std::int32_t> indexes;
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;
};

/// Empties the clipboard and writes the value, the name (when not empty)
/// and the map (when not empty). False when the value could not be written.
bool CopySlotToClipboard(System::IClipboard& clipboard, const DataModel::Objects::IDynamicPropertyValue& value,
                         const char* customName, const std::vector<std::int32_t>& map);
/// The clipboard holds a value whose stored class makes plug-in values.
bool CanPasteSlot(System::IClipboard& clipboard);
bool CanPasteParamsMap(System::IClipboard& clipboard);
/// A new value (owned by the caller) of the stored class, prepared by
/// prepare before its state is read; null for another type, damaged or
/// truncated data, or a state that does not read.
DataModel::Objects::IDynamicPropertyValue*
PasteSlotValue(System::IClipboard& clipboard,
               const std::function<void(DataModel::Objects::IDynamicPropertyValue&)>& prepare);
/// The copied custom name up to its first zero; "" without one.
std::string PasteSlotName(System::IClipboard& clipboard);
/// False (indexes empty) when no whole map is on the clipboard.
bool PasteParamsMap(System::IClipboard& clipboard, std::vector<std::int32_t>& indexes);

} // namespace Wicker::Audio::PluginHost
