/*
 * Passes objects through a clipboard as XML text, using the format name to carry category and
 * type. Copying wraps the object in an envelope, turns it into text and stores it in one step.
 * Pasting walks the clipboard's formats, takes the first whose name fits, and only then loads and
 * parses the data. Finding a class id and pasting use the same search, so with an unchanged
 * clipboard both work on the same format.
 */
#include "Wicker/Serialization/CObjectClipboard.h"

#include <cstring>
#include <memory>

#include "Wicker/Serialization/CXmlDataObject.h"

namespace Wicker::Serialization {

namespace {

using CFormats = std::unique_ptr<Containers::IConstValueIterator<const char*>>;

/// Loads a clipboard format's bytes as a document, with their own length.
bool Load(System::IClipboard& clipboard, const std::string& format, CXmlDataObject& xml) {
  std::unique_ptr<Core::IConstBuffer> data(clipboard.GetData(format.c_str()));
  if (!data || data->GetData() == nullptr || data->GetSize() == 0)
    return false;
  std::uint64_t size = data->GetSize();
  const char* text = static_cast<const char*>(data->GetData());
  // Size is at least 1 here. For "<a/>" stored with its zero, 5 bytes become 4; without the zero
  // all bytes count.
  if (text[size - 1] == 0) // the stored terminator is not part of the text
    --size;
  if (size > CXmlDataObject::kMaxDocumentBytes)
    return false;
  return xml.Parse(text, static_cast<long>(size));
}

/// Writes "DataType" (when given) and the object under "Data".
class CEnvelope : public virtual ISerialize {
public:
  // A null dataType leaves "DataType" out, so the copy can be pasted into an existing object but
  // names no class to create.
  CEnvelope(const ISerialize& object, const char* dataType) : mObject(object), mDataType(dataType) {}
  bool Serialize(IWriteDataStream* stream) const override {
    if (mDataType != nullptr && !stream->WriteString("DataType", mDataType))
      return false;
    return stream->WriteObject("Data", mObject);
  }

private:
  const ISerialize& mObject;
  const char* mDataType;
};

} // namespace

// Appends, so callers start with an empty string. Category "C" and type "T" give kPrefix followed
// by "C]-T".
void CObjectClipboard::GetFormatName(const char* type, const char* category, std::string& name) {
  name += kPrefix;
  name += category != nullptr ? category : "";
  name += "]-";
  if (type != nullptr)
    name += type;
}

bool CObjectClipboard::Qualifies(const char* format, const char* category, std::string& type) {
  const std::size_t prefix = std::strlen(kPrefix);
  if (format == nullptr || std::strncmp(format, kPrefix, prefix) != 0)
    return false;
  // The first "]-" after the prefix ends the category: "Mix]-Foo" splits into "Mix" and "Foo". An
  // empty category matches only formats with nothing before that mark, unlike a null one.
  const char* end = std::strstr(format + prefix, "]-");
  if (end == nullptr)
    return false;
  if (category != nullptr && std::string(format + prefix, end) != category)
    return false;
  type = end + 2;
  return true;
}

// A format also serves when its type is a class with a registered factory for the wanted type.
bool CObjectClipboard::Serves(const std::string& formatType, const char* wanted) {
  return wanted == nullptr || formatType == wanted || Runtime::IsFactoryRegistered(formatType.c_str(), wanted);
}

bool CObjectClipboard::Store(const ISerialize& object, const char* dataType, const char* type,
                             const char* category) {
  std::string format;
  GetFormatName(type, category, format);
  CXmlDataObject xml("ClipboardData");
  xml.SetContext(mContext);
  if (!CEnvelope(object, dataType).Serialize(&xml))
    return false;
  char* text = nullptr;
  if (!xml.ToText(text))
    return false;
  // The terminating zero is stored too. The limit in the next line is the largest 32-bit signed
  // value, as SetData takes the size in that type.
  const std::size_t size = std::strlen(text) + 1;
  const bool stored = size <= 0x7FFFFFFF && mClipboard.SetData(text, static_cast<std::int32_t>(size), format.c_str());
  delete[] text;
  return stored;
}

bool CObjectClipboard::CopyObject(const ISerialize& object, const char* type, const char* category) {
  return Store(object, nullptr, type, category);
}

bool CObjectClipboard::CopyTypedObject(const ITypeSerializable& object, const char* type, const char* category) {
  const char* dataType = object.GetTypeId();
  return Store(object, dataType, type != nullptr ? type : dataType, category);
}

bool CObjectClipboard::FindFormat(const char* type, const char* category, std::string& format,
                                  std::string& formatType) {
  CFormats formats(mClipboard.CreateFormatsIterator());
  if (!formats)
    return false;
  // Qualifies must run first, because it fills the formatType that Serves tests. After a false
  // answer, formatType may still hold the type of a rejected format.
  for (formats->First(); !formats->IsEnd(); formats->Next())
    if (Qualifies(formats->GetValue(), category, formatType) && Serves(formatType, type)) {
      format = formats->GetValue();
      return true;
    }
  return false;
}

// Judges by format names alone; the data is not loaded, so a paste can still fail on damaged
// content.
bool CObjectClipboard::CanPaste(const char* type, const char* category) {
  std::string format, formatType;
  return FindFormat(type, category, format, formatType);
}

bool CObjectClipboard::CanCreateObject(const char* type, const char* category) {
  if (type == nullptr)
    return false;
  CFormats formats(mClipboard.CreateFormatsIterator());
  if (!formats)
    return false;
  std::string formatType;
  for (formats->First(); !formats->IsEnd(); formats->Next()) {
    if (!Qualifies(formats->GetValue(), category, formatType))
      continue;
    // Here the format name itself is a class that can be created, so the data need not be parsed.
    if (formatType != type && Runtime::IsFactoryRegistered(formatType.c_str(), type))
      return true;
    // The name gives only the wanted type, so the class must come from "DataType". This format
    // settles the answer; later ones are not tried.
    if (formatType == type) {
      CXmlDataObject xml("Root");
      char* classId = nullptr;
      bool creatable = false;
      if (Load(mClipboard, formats->GetValue(), xml) && xml.ReadString("DataType", classId))
        creatable = Runtime::IsFactoryRegistered(classId, type);
      delete[] classId;
      return creatable;
    }
  }
  return false;
}

bool CObjectClipboard::PasteObject(IDeSerialize& object, const char* type, const char* category) {
  std::string format, formatType;
  if (!FindFormat(type, category, format, formatType))
    return false;
  CXmlDataObject xml("Root");
  xml.SetContext(mContext);
  if (!Load(mClipboard, format, xml))
    return false;
  return xml.ReadObject("Data", object);
}

bool CObjectClipboard::FindDataType(const char* wanted, const char* category, std::string& classId) {
  std::string format, formatType;
  if (!FindFormat(wanted, category, format, formatType))
    return false;
  CXmlDataObject xml("Root");
  char* text = nullptr;
  const bool found = Load(mClipboard, format, xml) && xml.ReadString("DataType", text) && text != nullptr;
  // classId changes only on success, and the text is freed either way.
  if (found)
    classId = text;
  delete[] text;
  return found;
}

} // namespace Wicker::Serialization
