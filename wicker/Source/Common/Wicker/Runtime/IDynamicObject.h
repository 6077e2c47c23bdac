#pragma once

#include <cstdint>
#include <type_traits>

#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::Runtime {

/// An object that answers further interfaces by id text. The pointer
/// returned is the interface whose id was asked (the caller knows its type
/// from the id), or null when the object does not offer it.
class IDynamicObject {
public:
  virtual const void* GetInterface(const char* id) const = 0;
  virtual void* GetInterface(const char* id) = 0;
  /// As GetInterface, given also Core::HashText(id): objects that compare
  /// their ids by hash skip hashing id again (typed lookups pass the hash
  /// their type record computed at compile time).
  virtual const void* FindInterface(const char* id, std::uint64_t) const { return GetInterface(id); }
  virtual void* FindInterface(const char* id, std::uint64_t) { return GetInterface(id); }
  virtual ~IDynamicObject() = default;
};

} // namespace Wicker::Runtime

WICKER_DECLARE_TYPE_INFO(Wicker::Runtime::IDynamicObject, "Runtime::IDynamicObject",
                         "{D8677D56-C42F-4831-BB39-F0F1036244A9}")

namespace Wicker::Runtime {

/// Typed lookup: the object itself for the id of IDynamicObject, else what
/// the object answers for I's id (null when absent or when object is null).
template <class I> I* GetInterface(IDynamicObject* object) {
  if (object == nullptr)
    return nullptr;
  if constexpr (std::is_same_v<I, IDynamicObject>)
    return object;
  else
    return static_cast<I*>(object->FindInterface(TTypeInfo<I>::GetId(), TTypeInfo<I>::GetIdHash()));
}
template <class I> const I* GetInterface(const IDynamicObject* object) {
  if (object == nullptr)
    return nullptr;
  if constexpr (std::is_same_v<I, IDynamicObject>)
    return object;
  else
    return static_cast<const I*>(object->FindInterface(TTypeInfo<I>::GetId(), TTypeInfo<I>::GetIdHash()));
}

} // namespace Wicker::Runtime
