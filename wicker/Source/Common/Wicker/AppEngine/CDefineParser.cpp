#include "Wicker/AppEngine/CDefineParser.h"

#include <string>

#include "Wicker/AppEngine/CNamedAttributesSerializer.h"
#include "Wicker/Serialization/IDataStream.h"
#include "Wicker/Serialization/TStdContainerSerializer.h"

namespace Wicker::AppEngine {

void CDefineParser::Log(int level, const char* name, const char* text) const {
  if (mLog == nullptr)
    return;
  const std::string message = std::string(name != nullptr ? name : "") + text;
  mLog->Log(level, message.c_str(), 0);
}

void CDefineParser::AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes) {
  auto found = mDefinitions.find(Core::CCharString(name));
  if (found == mDefinitions.end()) {
    Define(name, attributes);
    return;
  }
  mDefinitions.erase(found);
  Define(name, attributes);
  Log(Core::IMessageLog::kWarning, name,
      ": this element has already been defined. The new definition overrides the previous one.");
}

bool CDefineParser::Define(const char* name, const Containers::IConstNamedAttributes& attributes) {
  const char* base = attributes.GetValue("base_type");
  if (base == nullptr) {
    Log(Core::IMessageLog::kError, name, ": invalid definition, the mandatory 'base_type' attribute is not defined");
    return false;
  }
  if (name != nullptr && std::string(base) == name) {
    Log(Core::IMessageLog::kError, name, ": base_type cannot be the same as the defined element name.");
    return false;
  }
  mDefinitions[Core::CCharString(name)] = std::make_unique<Containers::CNamedAttributes>(attributes);
  return true;
}

const Containers::CNamedAttributes* CDefineParser::Find(const char* name) const {
  if (name == nullptr || mDefinitions.empty())
    return nullptr;
  auto found = mDefinitions.find(name, Core::CTextHash(), Core::CTextEqual());
  return found == mDefinitions.end() ? nullptr : found->second.get();
}

const char* CDefineParser::ApplyDefinition(const char* name, Containers::INamedAttributes& attributes) const {
  const Containers::CNamedAttributes* definition = Find(name);
  if (definition == nullptr)
    return nullptr;
  const auto* current = dynamic_cast<const Containers::IConstNamedAttributes*>(&attributes);
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(definition->CreateNameIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> values(definition->CreateValueIterator());
  for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
    if (current == nullptr || current->GetValue(names->GetValue()) == nullptr)
      attributes.SetAttribute(names->GetValue(), values->GetValue());
  return definition->GetValue("base_type");
}

const char* CDefineParser::GetBaseType(const char* name) const {
  const Containers::CNamedAttributes* definition = Find(name);
  return definition == nullptr ? nullptr : definition->GetValue("base_type");
}

void CDefineParser::Undefine(const char* name) {
  if (name != nullptr)
    mDefinitions.erase(Core::CCharString(name));
}

bool CDefineParser::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  if (!stream->WriteInt("itemsCount", static_cast<std::int32_t>(mDefinitions.size())))
    return false;
  std::int64_t index = 0;
  for (const auto& entry : mDefinitions) {
    Serialization::TSerializableNamedAttributes<Containers::CNamedAttributes> value(*entry.second);
    Serialization::TSerializableNamedPointer item(entry.first.CStr(), &value);
    if (!stream->WriteObject(Serialization::ListItemKey("item", index++).c_str(), item))
      return false;
  }
  return true;
}

bool CDefineParser::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  std::int32_t count = 0;
  if (!stream->ReadInt("itemsCount", count))
    return false;
  for (std::int32_t index = 0; index < count; ++index) {
    auto attributes = std::make_unique<Containers::CNamedAttributes>();
    Serialization::TSerializableNamedAttributes<Containers::CNamedAttributes> value(*attributes);
    Serialization::TSerializableNamedPointer item("", &value);
    if (!stream->ReadObject(Serialization::ListItemKey("item", index).c_str(), item))
      return false;
    if (item.name.GetLength() > 0 && Find(item.name.CStr()) == nullptr)
      mDefinitions[item.name] = std::move(attributes);
  }
  return true;
}

} // namespace Wicker::AppEngine
