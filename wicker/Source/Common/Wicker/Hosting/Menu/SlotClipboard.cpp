/*
 * Carries a slot to and from the clipboard under up to three formats, each read back on its own,
 * so a value can be pasted without its name or map. Value and map travel as XML documents that
 * both pass through one bounded loader; the name is plain bytes. Pasting a value first settles
 * which class the document names, then creates it, and only then reads its state from that same
 * parsed document. Nothing is kept between calls: the clipboard passed in holds all the state.
 */
#include "Wicker/Hosting/Menu/SlotClipboard.h"

#include <cstring>
#include <memory>

#include "Wicker/Core/IConstBuffer.h"
#include "Wicker/Hosting/Menu/CSlotOperations.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Serialization/CObjectClipboard.h"
#include "Wicker/Serialization/CXmlDataObject.h"

namespace Wicker::Audio::PluginHost {

using DataModel::Objects::IDynamicPropertyValue;

namespace {

std::string FormatOf(const char* type) {
  std::string name;
  Serialization::CObjectClipboard::GetFormatName(type, nullptr, name);
  return name;
}

/// The stored document of a format, parsed with its own length.
bool LoadDocument(System::IClipboard& clipboard, const std::string& format, Serialization::CXmlDataObject& xml) {
  std::unique_ptr<Core::IConstBuffer> data(clipboard.GetData(format.c_str()));
  if (!data || data->GetData() == nullptr || data->GetSize() == 0)
    return false;
  std::uint64_t size = data->GetSize();
  const char* text = static_cast<const char*>(data->GetData());
  // Only one closing zero is dropped: five bytes ending in zero parse as four, and a lone zero
  // byte leaves size 0, refused below.
  if (text[size - 1] == 0)
    --size;
  // The upper bound is checked before the size is narrowed to long for the parser.
  if (size == 0 || size > Serialization::CXmlDataObject::kMaxDocumentBytes)
    return false;
  return xml.Parse(text, static_cast<long>(size));
}

/// The stored class id when it makes plug-in values.
bool StoredValueClass(System::IClipboard& clipboard, Serialization::CXmlDataObject& xml, std::string& classId) {
  if (!LoadDocument(clipboard, FormatOf(CSlotOperations::kValueType), xml))
    return false;
  char* stored = nullptr;
  const bool read = xml.ReadString("DataType", stored) && stored != nullptr;
  if (read)
    classId = stored;
  // The text is ours to free whether or not the read succeeded; classId already holds its own
  // copy.
  delete[] stored;
  // The id comes from the clipboard, so it must be registered for the value interface before
  // anything is created from it.
  return read && Runtime::IsFactoryRegistered(classId.c_str(), CSlotOperations::kValueType);
}

} // namespace

bool CClipboardParamsMap::Serialize(Serialization::IWriteDataStream* stream) const {
  const auto count = static_cast<std::int32_t>(indexes.size());
  bool written = stream->WriteInt("itemCount", count);
  // Stops at the first failed write. Indexes {7, 3} give itemCount 2, item0 7 and item1 3.
  for (std::int32_t i = 0; written && i < count; ++i)
    written = stream->WriteInt(("item" + std::to_string(i)).c_str(), indexes[static_cast<std::size_t>(i)]);
  return written;
}

bool CClipboardParamsMap::DeSerialize(Serialization::IReadDataStream* stream) {
  indexes.clear();
  std::int32_t count = 0;
  // Checked before the reserve below, so a damaged count cannot size the allocation: 4096 passes,
  // 4097 is refused.
  if (!stream->ReadInt("itemCount", count) || count < 0 || count > kMaxItems)
    return false;
  // Collected aside, so a failure at a later item leaves indexes empty rather than half filled.
  std::vector<std::int32_t> read;
  read.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t index = -1;
    if (!stream->ReadInt(("item" + std::to_string(i)).c_str(), index) || index < 0)
      return false;
    read.push_back(index);
  }
  indexes = std::move(read);
  return true;
}

bool CopySlotToClipboard(System::IClipboard& clipboard, const IDynamicPropertyValue& value, const char* customName,
                         const std::vector<std::int32_t>& map) {
  // Emptying first keeps a name or map from an earlier copy from being paired with this value; a
  // failed copy therefore still loses the old content.
  clipboard.Empty();
  Serialization::CObjectClipboard objects(clipboard);
  if (!objects.CopyTypedObject(value, CSlotOperations::kValueType, nullptr))
    return false;
  if (customName != nullptr && *customName != 0)
    clipboard.SetData(customName, static_cast<std::int32_t>(std::strlen(customName) + 1), CSlotOperations::kNameFormat);
  if (!map.empty()) {
    CClipboardParamsMap stored;
    stored.indexes = map;
    objects.CopyObject(stored, CSlotOperations::kParamsMapType, nullptr);
  }
  return true;
}

// Checks the class but not the state, so PasteSlotValue can still return null after a true here.
bool CanPasteSlot(System::IClipboard& clipboard) {
  Serialization::CXmlDataObject xml("Root");
  std::string classId;
  return StoredValueClass(clipboard, xml, classId);
}

bool CanPasteParamsMap(System::IClipboard& clipboard) {
  return clipboard.IsFormatAvailable(FormatOf(CSlotOperations::kParamsMapType).c_str());
}

IDynamicPropertyValue* PasteSlotValue(System::IClipboard& clipboard,
                                      const std::function<void(IDynamicPropertyValue&)>& prepare) {
  Serialization::CXmlDataObject xml("Root");
  std::string classId;
  if (!StoredValueClass(clipboard, xml, classId))
    return nullptr;
  std::unique_ptr<IDynamicPropertyValue> value(Runtime::CreateObjectAs<IDynamicPropertyValue>(classId.c_str()));
  if (!value)
    return nullptr;
  // Must run before ReadObject, which may need what prepare sets up on the value.
  if (prepare)
    prepare(*value);
  if (!xml.ReadObject("Data", *value))
    return nullptr;
  return value.release();
}

std::string PasteSlotName(System::IClipboard& clipboard) {
  std::unique_ptr<Core::IConstBuffer> data(clipboard.GetData(CSlotOperations::kNameFormat));
  if (!data || data->GetData() == nullptr)
    return "";
  const char* text = static_cast<const char*>(data->GetData());
  // Up to the first zero, and never beyond the stored bytes.
  return std::string(text, strnlen(text, static_cast<std::size_t>(data->GetSize())));
}

bool PasteParamsMap(System::IClipboard& clipboard, std::vector<std::int32_t>& indexes) {
  indexes.clear();
  Serialization::CXmlDataObject xml("Root");
  if (!LoadDocument(clipboard, FormatOf(CSlotOperations::kParamsMapType), xml))
    return false;
  CClipboardParamsMap map;
  if (!xml.ReadObject("Data", map))
    return false;
  indexes = std::move(map.indexes);
  return true;
}

} // namespace Wicker::Audio::PluginHost
