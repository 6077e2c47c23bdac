#pragma once

#include <boost/unordered_map.hpp>
#include <cstdint>

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/CTextHash.h"

namespace Wicker::Containers {

/// Attribute name -> text. Names are compared byte for byte (case matters),
/// never null or empty; values are never null. Iteration order is the map's
/// own, the same for names and values, stable while unchanged. One thread at
/// a time; no lock.
class CNamedAttributes : public virtual INamedAttributes, public virtual IConstNamedAttributes {
public:
  CNamedAttributes();
  CNamedAttributes(const CNamedAttributes& other);
  /// Copies the pairs any walkable map lists (none when it cannot be walked).
  explicit CNamedAttributes(const IConstNamedAttributes& other);
  CNamedAttributes& operator=(const CNamedAttributes& other);
  CNamedAttributes& operator=(const IConstNamedAttributes& other);
  ~CNamedAttributes() override = default;

  /// The text, valid until the entry changes; null for a null or absent name.
  const char* GetValue(const char* name) const override;
  IConstValueIterator<const char*>* CreateNameIterator() const override;
  IConstValueIterator<const char*>* CreateValueIterator() const override;

  void SetAttribute(const char* name, const char* value) override;
  void Remove(const char* name) override;
  void Clear() override;
  virtual std::uint32_t GetCount() const { return static_cast<std::uint32_t>(mMap.size()); }

private:
  void CopyFrom(const IConstNamedAttributes& other);
  boost::unordered_map<Core::CCharString, Core::CCharString, Core::CTextHash, Core::CTextEqual> mMap;
};

} // namespace Wicker::Containers
