#include "Wicker/Containers/CNamedAttributes.h"

#include <memory>

namespace Wicker::Containers {

CNamedAttributes::CNamedAttributes() : mMap(16) { mMap.max_load_factor(1.0f); }

CNamedAttributes::CNamedAttributes(const CNamedAttributes& other) : CNamedAttributes() { CopyFrom(other); }

CNamedAttributes::CNamedAttributes(const IConstNamedAttributes& other) : CNamedAttributes() { CopyFrom(other); }

CNamedAttributes& CNamedAttributes::operator=(const CNamedAttributes& other) {
  if (&other != this) {
    Clear();
    CopyFrom(other);
  }
  return *this;
}

CNamedAttributes& CNamedAttributes::operator=(const IConstNamedAttributes& other) {
  if (static_cast<const IConstNamedAttributes*>(this) != &other) {
    Clear();
    CopyFrom(other);
  }
  return *this;
}

void CNamedAttributes::CopyFrom(const IConstNamedAttributes& other) {
  std::unique_ptr<IConstValueIterator<const char*>> names(other.CreateNameIterator());
  std::unique_ptr<IConstValueIterator<const char*>> values(other.CreateValueIterator());
  if (!names || !values)
    return;
  for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
    SetAttribute(names->GetValue(), values->GetValue());
}

const char* CNamedAttributes::GetValue(const char* name) const {
  if (name == nullptr)
    return nullptr;
  // The name as it is, no key built: readers ask for many attributes per element.
  auto it = mMap.find(name, Core::CTextHash(), Core::CTextEqual());
  return it != mMap.end() ? it->second.CStr() : nullptr;
}

IConstValueIterator<const char*>* CNamedAttributes::CreateNameIterator() const {
  return MakeStdIterator<const char*>(mMap, [](const auto& entry) { return entry.first.CStr(); });
}

IConstValueIterator<const char*>* CNamedAttributes::CreateValueIterator() const {
  return MakeStdIterator<const char*>(mMap, [](const auto& entry) { return entry.second.CStr(); });
}

void CNamedAttributes::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || *name == 0)
    return;
  const char* text = value != nullptr ? value : "";
  // A present name takes the value into its own buffer; only a new name
  // makes a key.
  auto it = mMap.find(name, Core::CTextHash(), Core::CTextEqual());
  if (it != mMap.end())
    it->second = text;
  else
    mMap.emplace(Core::CCharString(name), Core::CCharString(text));
}

void CNamedAttributes::Remove(const char* name) {
  if (name == nullptr)
    return;
  auto it = mMap.find(name, Core::CTextHash(), Core::CTextEqual());
  if (it != mMap.end())
    mMap.erase(it);
}

void CNamedAttributes::Clear() { mMap.clear(); }

} // namespace Wicker::Containers
