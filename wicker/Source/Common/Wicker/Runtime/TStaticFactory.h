#pragma once

#include "Wicker/Runtime/CObjectsFactory.h"

namespace Wicker::Runtime {

/// The registration unit of a pair (class C, interface I): `registered` is set
/// at load time to the result of registering TObjectFactory<C, I>. Each
/// registration is an explicit specialisation of the flag, defined in the
/// module's registration file, so the flags initialise in file order and are
/// exported under their mangled names.
template <class C, class I> struct TStaticFactory {
  static const bool registered;

  /// Registers the pair now; what a flag's initialiser calls.
  static bool Register() {
    return RegisterObjectFactory(TClassId<C>::Get(), GetInterfaceIdOf<I>(), TObjectFactory<C, I>::GetFactory());
  }
};

} // namespace Wicker::Runtime

/// Exported default visibility for the flags in a module built hidden.
#define WICKER_EXPORT_FLAG __attribute__((visibility("default")))
