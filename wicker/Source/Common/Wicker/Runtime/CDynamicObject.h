#pragma once

#include <boost/unordered_map.hpp>

#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/CTextHash.h"
#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/Core/TOwnership.h"
#include "Wicker/Runtime/IDynamicObject.h"

namespace Wicker::Runtime {

class INamedObjectsFactory;

/// The interface id dynamic objects serve their named-objects factory under.
inline constexpr const char* kNamedObjectsFactoryId = "{DAAB4E88-C323-49DE-A272-A0BB8AD91134}";

/// An object assembled from separately implemented interfaces, each held by
/// a holder (normally a TOwnership<I>) under its interface id text. The table
/// owns the holders; a holder that owns its target deletes it. Not
/// thread-safe; AddInterface allocates.
class CDynamicObject : public virtual IDynamicObject {
public:
  CDynamicObject();
  /// Pre-sized for expectedCount interfaces (at least 4 buckets).
  explicit CDynamicObject(int expectedCount);
  CDynamicObject(const CDynamicObject&) = delete;
  CDynamicObject& operator=(const CDynamicObject&) = delete;
  ~CDynamicObject() override;

  /// Takes the holder. A null or empty id, or one already present: the
  /// holder is destroyed at once and the result is false.
  bool AddInterface(Core::IVoid* holder, const char* id);
  /// Wraps object in a TOwnership under I's id.
  template <class I> bool AddInterfaceOf(I* object, bool owned) {
    return AddInterface(new Core::TOwnership<I>(object, owned), TTypeInfo<I>::GetId());
  }

  /// Attaches a named-objects factory under kNamedObjectsFactoryId; false
  /// (the factory deleted at once when owned) when one is attached already.
  bool AddNamedObjectsFactoryInterface(INamedObjectsFactory* factory, bool owned);

  /// Attaches a model object's refresh time under IRefreshTime's id.
  bool AddRefreshTimeInterface(Core::IRefreshTime* refreshTime, bool owned) {
    return AddInterfaceOf<Core::IRefreshTime>(refreshTime, owned);
  }

  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;
  int GetInterfaceCount() const { return static_cast<int>(mInterfaces.size()); }

private:
  boost::unordered_map<Core::CCharString, Core::IVoid*, Core::CTextHash, Core::CTextEqual> mInterfaces;
};

} // namespace Wicker::Runtime
