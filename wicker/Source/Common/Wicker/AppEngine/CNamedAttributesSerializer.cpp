#include "Wicker/AppEngine/CNamedAttributesSerializer.h"

#include <list>
#include <memory>

#include "Wicker/Serialization/TSerializableNamedValue.h"
#include "Wicker/Serialization/TStdContainerSerializer.h"

namespace Wicker::Serialization {

namespace {
using CNamedValue = TSerializableNamedValue<Core::CCharString>;
using CNamedValueList = std::list<CNamedValue>;

void CollectPairs(const Containers::IConstNamedAttributes& attributes, CNamedValueList& list) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.CreateNameIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.CreateValueIterator());
  if (!names || !values)
    return;
  for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
    list.emplace_back(names->GetValue(), Core::CCharString(values->GetValue()));
}
} // namespace

bool CNamedAttributesSerializer::Serialize(IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  CNamedValueList list;
  CollectPairs(mAttributes, list);
  return stream->WriteObject("namedValues", TStdContainerSerializer<CNamedValueList>(list, "item"));
}

bool CNamedAttributesDeSerializer::DeSerialize(IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool partial = stream->IsPartial();
  CNamedValueList list;
  if (partial)
    CollectPairs(mCurrent, list);
  // Read into a list of its own: the list reader re-reads existing items in
  // place, and the current pairs must stay in front of the read ones.
  CNamedValueList read;
  TStdContainerDeSerializer<CNamedValue, CNamedValueList> reader(read, "item");
  const bool ok = stream->ReadObject("namedValues", reader);
  list.splice(list.end(), read);
  mAttributes.Clear();
  if (ok || partial)
    for (const CNamedValue& pair : list)
      mAttributes.SetAttribute(pair.name.CStr(), pair.value.CStr());
  return ok || partial;
}

bool TSerializableNamedPointer::Serialize(IWriteDataStream* stream) const {
  if (stream == nullptr || value == nullptr)
    return false;
  const bool nameOk = stream->WriteString("name", name.CStr());
  return stream->WriteObject("value", *value) && nameOk;
}

bool TSerializableNamedPointer::DeSerialize(IReadDataStream* stream) {
  if (stream == nullptr || value == nullptr)
    return false;
  char* text = nullptr;
  if (!stream->ReadString("name", text))
    return stream->IsPartial();
  if (text != nullptr)
    name.Attach(text);
  else
    name = "";
  if (!stream->ReadObject("value", *value))
    return stream->IsPartial();
  return true;
}

} // namespace Wicker::Serialization
