#pragma once

#include <boost/unordered_map.hpp>
#include <cstdint>
#include <string>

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
  /// Calls visit(name, value) for every pair in the iterators' order,
  /// without making iterators. The texts stay valid while the map does not
  /// change (the names also while only values change); visit must not
  /// change the map.
  template <class TVisit> void ForEach(TVisit visit) const {
    for (const auto& entry : mMap)
      visit(entry.first.c_str(), entry.second.c_str());
  }
  /// The same walk with the texts as strings, for callers that need their
  /// lengths (no strlen per text).
  template <class TVisit> void ForEachString(TVisit visit) const {
    for (const auto& entry : mMap)
      visit(entry.first, entry.second);
  }

private:
  // Names and values sit in the map's nodes (texts up to 15 bytes need no
  // block of their own: an element's attributes are made and dropped by
  // the thousand while a skin is read). Hash and comparison are the
  // framework's (Core::HashText, bytes), C texts looked up as they are.
  struct SKeyHash {
    std::size_t operator()(const std::string& key) const {
      return static_cast<std::size_t>(Core::HashText(key.c_str()));
    }
    std::size_t operator()(const char* text) const { return static_cast<std::size_t>(Core::HashText(text)); }
  };
  struct SKeyEqual {
    bool operator()(const std::string& a, const std::string& b) const { return a == b; }
    bool operator()(const char* a, const std::string& b) const { return b == a; }
    bool operator()(const std::string& a, const char* b) const { return a == b; }
  };
  void CopyFrom(const IConstNamedAttributes& other);
  boost::unordered_map<std::string, std::string, SKeyHash, SKeyEqual> mMap;
};

} // namespace Wicker::Containers
