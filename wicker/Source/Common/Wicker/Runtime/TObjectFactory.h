#pragma once

#include <cstring>
#include <type_traits>

#include "Wicker/Runtime/IObjectFactory.h"
#include "Wicker/Runtime/TClassId.h"
#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::Runtime {

/// The interface id a factory registers under: TTypeInfo's id, or the plain
/// type's own id for char, float and double.
template <class I> const char* GetInterfaceIdOf() {
  if constexpr (std::is_arithmetic_v<I>)
    return TClassId<I>::Get();
  else
    return TTypeInfo<I>::GetId();
}

/// Factory of class C seen as interface I: a function-local singleton.
/// Never throws for a mismatch, never logs.
template <class C, class I> class TObjectFactory : public virtual IObjectFactory {
public:
  static IObjectFactory* GetFactory() {
    static TObjectFactory instance;
    return &instance;
  }

  void* CreateObject(const char* classId, const char* interfaceId) override {
    if (classId == nullptr || interfaceId == nullptr ||
        std::strcmp(classId, TClassId<C>::Get()) != 0 ||
        std::strcmp(interfaceId, GetInterfaceIdOf<I>()) != 0)
      return nullptr;
    if constexpr (std::is_arithmetic_v<C>)
      return new C(0); // one zero-initialised value
    else
      return static_cast<I*>(new C());
  }

  /// Deletes object (an I pointer, may be null) when interfaceId is I's id.
  virtual bool DestroyObject(const char* interfaceId, void* object) {
    if (interfaceId == nullptr || std::strcmp(interfaceId, GetInterfaceIdOf<I>()) != 0)
      return false;
    delete static_cast<I*>(object);
    return true;
  }

private:
  TObjectFactory() = default;
};

} // namespace Wicker::Runtime
