#pragma once

#include "Wicker/Containers/IConstValueIterator.h"

namespace Wicker::Containers {

/// Read side of a name -> text map (the attributes of a save or load context).
class IConstNamedAttributes {
public:
  /// The value of name, or null when absent.
  virtual const char* GetValue(const char* name) const = 0;
  /// New iterators over the names and over the values, walking in the same
  /// order; deleted by the caller. Null when the map cannot be walked.
  virtual IConstValueIterator<const char*>* CreateNameIterator() const { return nullptr; }
  virtual IConstValueIterator<const char*>* CreateValueIterator() const { return nullptr; }
  virtual ~IConstNamedAttributes() = default;
};

/// Write side.
class INamedAttributes {
public:
  /// A null or empty name does nothing; a null value is stored as "".
  virtual void SetAttribute(const char* name, const char* value) = 0;
  virtual void Remove(const char* name) = 0;
  virtual void Clear() = 0;
  virtual ~INamedAttributes() = default;
};

} // namespace Wicker::Containers
