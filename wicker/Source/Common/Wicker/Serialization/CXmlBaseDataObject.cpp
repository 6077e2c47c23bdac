/*
 * Stores named values as attributes or child elements of one XML element and reads them back.
 * Plain reads fetch the raw text through FindText and convert it in the classic locale; plain
 * writes format their value and end in WriteText, which removes the old entry before adding the
 * new one. Child lookups share a lazily built index of first children, so code here that adds or
 * deletes a child must keep that index in step. Nested objects recurse through a temporary stream
 * on the child element, which takes over mode, context, partial flag, log and depth.
 */
#include "Wicker/Serialization/CXmlBaseDataObject.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Wicker/Core/CClassicLocale.h"
#include "Wicker/Serialization/XmlTextEncoding.h"

namespace Wicker::Serialization {

namespace {

const char* TypedElementName(const char* typeName) { return typeName; }

/// Parses the leading number of text as stream extraction would (white space
/// skipped, trailing text ignored, no number gives 0), in the classic locale.
/// False when no number was found there.
bool ParseInteger(const char* text, long long& value) {
  // strtoll_l leaves end at text when it consumed nothing, which tells "abc" apart from a real "0"
  // although both give the value 0.
  char* end = nullptr;
  errno = 0;
  value = strtoll_l(text, &end, 10, Core::GetClassicLocale());
  return end != text;
}

bool ParseReal(const char* text, double& value) {
  char* end = nullptr;
  value = strtod_l(text, &end, Core::GetClassicLocale());
  return end != text;
}

// Saturates instead of wrapping: for std::int32_t the text "3000000000" becomes 2147483647. For
// std::int64_t neither test can hit, since strtoll_l has already limited the value to that range.
template <class T> T Clamp(long long v) {
  if (v < static_cast<long long>(std::numeric_limits<T>::min()))
    return std::numeric_limits<T>::min();
  if (v > static_cast<long long>(std::numeric_limits<T>::max()))
    return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

void FormatReal(char* out, std::size_t size, double value, int digits) {
  // "%g" of NaN prints "nan" or "-nan"; one spelling reads back everywhere.
  if (std::isnan(value)) {
    std::snprintf(out, size, "nan");
    return;
  }
  // snprintf takes its decimal point from the current locale. Under a comma locale 0.5 would be
  // written as "0,5", which ParseReal would read back as 0.
  Core::CClassicLocaleScope classic;
  std::snprintf(out, size, "%.*g", digits, value);
}

} // namespace

CXmlBaseDataObject::CXmlBaseDataObject(tinyxml2::XMLElement* element, std::int32_t mode,
                                       const Containers::IConstNamedAttributes* context, bool partial)
    : mElement(element), mMode(mode), mContext(context), mPartial(partial) {}

void CXmlBaseDataObject::Log(int severity, const char* what, const char* name) const {
  if (mLog == nullptr)
    return;
  std::string text = what;
  if (name != nullptr) {
    text += " '";
    text += name;
    text += "'";
  }
  mLog->Log(severity, text.c_str(), 1);
}

tinyxml2::XMLElement* CXmlBaseDataObject::FindChild(const char* name) const {
  if (mElement == nullptr || name == nullptr)
    return nullptr;
  if (!mIndexed) {
    mIndex.clear();
    for (tinyxml2::XMLElement* child = mElement->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
      // In mode 2 the tag holds only the type, so a child without a "name" attribute gets no index
      // entry and cannot be found.
      const char* key = mMode == 2 ? child->Attribute("name") : child->Name();
      if (key != nullptr)
        mIndex.emplace(key, child); // keeps the first of a name
    }
    mIndexed = true;
  }
  auto found = mIndex.find(name);
  return found != mIndex.end() ? found->second : nullptr;
}

// With the index not built there is nothing to do, because the next FindChild scans the element
// and meets the new child there. That is the case after a write replaced an existing child, as
// Remove has then dropped the index.
void CXmlBaseDataObject::Indexed(const char* name, tinyxml2::XMLElement* child) {
  // The new child is the first of its name only when none was left.
  if (mIndexed)
    mIndex.emplace(name, child);
}

const char* CXmlBaseDataObject::FindText(const char* name) const {
  if (mElement == nullptr || name == nullptr)
    return nullptr;
  if (mMode == 0)
    return mElement->Attribute(name);
  // An empty child element gives null here, while an empty attribute gives "". ReadNumber
  // therefore answers false for the first, but true with 0 and a warning for the second.
  tinyxml2::XMLElement* child = FindChild(name);
  return child != nullptr ? child->GetText() : nullptr;
}

bool CXmlBaseDataObject::Contains(const char* name) const {
  if (mElement == nullptr || name == nullptr)
    return false;
  // Presence is tested apart from the text, so that ReadString and ReadData can tell an empty
  // child from a missing one. In mode 0 a name held only by a child element, such as a nested
  // object, counts too.
  if (mMode == 0 && mElement->FindAttribute(name) != nullptr)
    return true;
  return FindChild(name) != nullptr;
}

bool CXmlBaseDataObject::Remove(const char* name) {
  if (mElement == nullptr)
    return false;
  if (name == nullptr)
    return true;
  if (mMode == 0)
    mElement->DeleteAttribute(name);
  if (tinyxml2::XMLElement* child = FindChild(name)) {
    // DeleteChild destroys the element, so the index holds a dangling pointer until the cleared
    // flag makes FindChild rebuild it. Removing a name without a child keeps the index, so adding
    // n new names does not rescan the children each time.
    mElement->DeleteChild(child);
    mIndexed = false; // a later child of the same name may now be the first
  }
  return true;
}

void CXmlBaseDataObject::Clear() {
  if (mElement == nullptr)
    return;
  // Each deletion brings the next attribute to the front, so the loop ends when none is left. In
  // the other modes attributes stay: in mode 2 a nested element's own "name" attribute is what its
  // parent finds it by.
  if (mMode == 0)
    while (const tinyxml2::XMLAttribute* attribute = mElement->FirstAttribute())
      mElement->DeleteAttribute(attribute->Name());
  mElement->DeleteChildren();
  mIndexed = false;
}

template <class T> bool CXmlBaseDataObject::ReadNumber(const char* name, T& value) const {
  const char* text = FindText(name);
  if (text == nullptr)
    return false;
  bool parsed = false;
  if constexpr (std::is_floating_point_v<T>) {
    double v = 0;
    parsed = ParseReal(text, v);
    value = parsed ? static_cast<T>(v) : T(0);
  } else if constexpr (std::is_same_v<T, bool>) {
    long long v = 0;
    parsed = ParseInteger(text, v);
    // Only the number 1 is true: "2" reads as false, and so does "true", which has no digits and
    // also causes the warning below.
    value = parsed && v == 1;
  } else {
    long long v = 0;
    parsed = ParseInteger(text, v);
    value = parsed ? Clamp<T>(v) : T(0);
  }
  // Kept as a success for the documents already out there; noted so that a
  // damaged preset does not load as zeros silently.
  if (!parsed)
    Log(Core::IMessageLog::kWarning, "Not a number in the value", name);
  return true;
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const { return ReadNumber(name, value); }
bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const { return ReadNumber(name, value); }
bool CXmlBaseDataObject::ReadInt64(const char* name, std::int64_t& value) const { return ReadNumber(name, value); }
bool CXmlBaseDataObject::ReadInt(const char* name, std::int32_t& value) const { return ReadNumber(name, value); }
bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const { return ReadNumber(name, value); }

bool CXmlBaseDataObject::ReadString(const char* name, char*& text) const {
  if (!Contains(name))
    return false;
  const char* found = FindText(name);
  // A present but empty value still yields a one-byte array holding the terminator, so after a
  // true answer text is never null.
  const std::size_t length = found != nullptr ? std::strlen(found) : 0;
  text = new char[length + 1];
  if (length > 0)
    std::memcpy(text, found, length);
  text[length] = 0;
  return true;
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& data, std::uint64_t& size) const {
  if (!Contains(name))
    return false;
  const char* text = FindText(name);
  std::size_t decoded = 0;
  std::uint8_t* block = text != nullptr ? DecodeBase64(text, std::strlen(text), decoded) : nullptr;
  // Undecodable text still counts as read, with null data and this warning. The test of the first
  // character keeps an empty value from being logged as damage.
  if (text != nullptr && block == nullptr && *text != 0)
    Log(Core::IMessageLog::kWarning, "Invalid base64 data in the value", name);
  data = block;
  if (block != nullptr)
    size = decoded;
  return true;
}

bool CXmlBaseDataObject::ReadData(const char* name, void*& data, std::int32_t& size) const {
  // Starts at 0 because the wide overload sets its size only along with a block; an empty value
  // thus gives null and 0.
  std::uint64_t wide = 0;
  if (!ReadData(name, data, wide))
    return false;
  // A block above 2147483647 bytes does not fit the narrow size. It is freed here, since the
  // caller will not see its pointer, and the answer stays true with null and 0.
  if (wide > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    delete[] static_cast<std::uint8_t*>(data);
    data = nullptr;
    wide = 0;
    Log(Core::IMessageLog::kError, "Data too large for the value", name);
  }
  size = static_cast<std::int32_t>(wide);
  return true;
}

bool CXmlBaseDataObject::ReadDataInto(const char* name, void* buffer, std::uint64_t& size) const {
  if (!Contains(name))
    return false;
  const char* text = FindText(name);
  if (text == nullptr)
    return true;
  const std::size_t length = std::strlen(text);
  const std::uint64_t needed = DecodedBase64Length(text, length);
  if (buffer == nullptr) {
    size = needed;
    return true;
  }
  // If 12 bytes are needed and 8 offered, size becomes 12 and the buffer stays untouched, so the
  // caller can retry with enough memory.
  if (size < needed) {
    size = needed;
    return false;
  }
  const long produced = needed > 0 ? DecodeBase64Into(text, length, buffer, static_cast<std::size_t>(size)) : 0;
  size = produced > 0 ? static_cast<std::uint64_t>(produced) : 0;
  return true;
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const {
  tinyxml2::XMLElement* child = FindChild(name);
  if (child == nullptr)
    return false;
  // The outermost stream has depth 0, so objects at depths 1 to 64 are read and one at 65 is
  // refused. This bounds the recursion that a document can cause.
  if (mDepth + 1 > kMaxDepth) {
    Log(Core::IMessageLog::kError, "Objects nested too deeply at", name);
    return false;
  }
  // The nested stream lives on the stack for this one call, so object must not keep the pointer it
  // receives.
  CXmlBaseDataObject nested(child, mMode, mContext, mPartial);
  nested.mDepth = mDepth + 1;
  nested.mLog = mLog;
  return object.DeSerialize(&nested);
}

bool CXmlBaseDataObject::WriteText(const char* name, const char* text, const char* typeName) {
  if (mElement == nullptr || name == nullptr)
    return false;
  // Runs in mode 0 as well, where it also deletes a child element of that name, so a plain value
  // replaces a nested object.
  Remove(name);
  if (text == nullptr)
    text = "";
  if (mMode == 0) {
    mElement->SetAttribute(name, text);
    return true;
  }
  // In mode 1 the name becomes the tag and has to be a legal XML name; in mode 2 it is attribute
  // text, which allows spaces, for example.
  tinyxml2::XMLElement* child = mElement->InsertNewChildElement(mMode == 2 ? TypedElementName(typeName) : name);
  if (mMode == 2)
    child->SetAttribute("name", name);
  child->SetText(text);
  Indexed(name, child);
  return true;
}

bool CXmlBaseDataObject::WriteInt(const char* name, const std::int32_t& value) {
  char text[16];
  std::snprintf(text, sizeof text, "%" PRId32, value);
  return WriteText(name, text, "INTEGER");
}

bool CXmlBaseDataObject::WriteInt64(const char* name, const std::int64_t& value) {
  char text[24];
  std::snprintf(text, sizeof text, "%" PRId64, value);
  return WriteText(name, text, "INTEGER64");
}

bool CXmlBaseDataObject::WriteFloat(const char* name, const float& value) {
  char text[40];
  // Nine significant digits are enough to restore a 32-bit float exactly, so 11 lose nothing: 0.1f
  // is written as 0.10000000149.
  FormatReal(text, sizeof text, value, 11);
  return WriteText(name, text, "FLOAT");
}

bool CXmlBaseDataObject::WriteDouble(const char* name, const double& value) {
  char text[48];
  // A 64-bit double needs 17 digits to come back exactly, which 20 covers.
  FormatReal(text, sizeof text, value, 20);
  return WriteText(name, text, "DOUBLE");
}

bool CXmlBaseDataObject::WriteBool(const char* name, const bool& value) {
  return WriteText(name, value ? "1" : "0", "BOOL");
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text) { return WriteText(name, text, "STRING"); }

bool CXmlBaseDataObject::WriteData(const char* name, const void* data, std::uint64_t size) {
  // Null data counts as zero bytes whatever size says. The encoded text is a temporary copy, freed
  // once WriteText has stored it.
  char* text = EncodeBase64(data, data != nullptr ? static_cast<std::size_t>(size) : 0);
  const bool ok = WriteText(name, text, "DATA");
  delete[] text;
  return ok;
}

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object) {
  if (mElement == nullptr || name == nullptr)
    return false;
  Remove(name);
  tinyxml2::XMLElement* child = mElement->InsertNewChildElement(mMode == 2 ? "OBJECT" : name);
  if (mMode == 2)
    child->SetAttribute("name", name);
  Indexed(name, child);
  CXmlBaseDataObject nested(child, mMode, mContext, mPartial);
  nested.mDepth = mDepth + 1;
  nested.mLog = mLog;
  return object.Serialize(&nested);
}

} // namespace Wicker::Serialization
