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
  // A map of this class is walked directly (the order its iterators give),
  // without the two iterators.
  if (const auto* same = dynamic_cast<const CNamedAttributes*>(&other)) {
    for (const auto& entry : same->mMap)
      SetAttribute(entry.first.c_str(), entry.second.c_str());
    return;
  }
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
  auto it = mMap.find(name, SKeyHash(), SKeyEqual());
  return it != mMap.end() ? it->second.c_str() : nullptr;
}

IConstValueIterator<const char*>* CNamedAttributes::CreateNameIterator() const {
  return MakeStdIterator<const char*>(mMap, [](const auto& entry) { return entry.first.c_str(); });
}

IConstValueIterator<const char*>* CNamedAttributes::CreateValueIterator() const {
  return MakeStdIterator<const char*>(mMap, [](const auto& entry) { return entry.second.c_str(); });
}

void CNamedAttributes::SetAttribute(const char* name, const char* value) {
  if (name == nullptr || *name == 0)
    return;
  const char* text = value != nullptr ? value : "";
  // A present name takes the value into its own buffer; only a new name
  // makes a key.
  auto it = mMap.find(name, SKeyHash(), SKeyEqual());
  if (it != mMap.end())
    it->second = text;
  else
    mMap.emplace(std::string(name), std::string(text));
}

void CNamedAttributes::Remove(const char* name) {
  if (name == nullptr)
    return;
  auto it = mMap.find(name, SKeyHash(), SKeyEqual());
  if (it != mMap.end())
    mMap.erase(it);
}

void CNamedAttributes::Clear() { mMap.clear(); }

} // namespace Wicker::Containers
