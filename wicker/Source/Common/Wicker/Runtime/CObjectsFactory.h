#pragma once

#include <boost/unordered_map.hpp>

#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/CTextHash.h"
#include "Wicker/Runtime/IObjectFactory.h"

namespace Wicker::Runtime {

/// The process-wide registry: factories keyed by class id, "-" and interface
/// id (byte-wise, so case matters). Written only while the library's
/// load-time initialisers run (one thread), read-only afterwards from any
/// thread; no lock. Factories are not owned.
class CObjectsFactory : public IObjectFactory {
public:
  static CObjectsFactory& GetInstance();

  /// True when the pair was new; a present pair keeps its first factory.
  bool RegisterObjectFactory(const char* classId, const char* interfaceId, IObjectFactory* factory);
  bool IsFactoryRegistered(const char* classId, const char* interfaceId) const;
  /// The registered factory's object, or null for an unknown pair.
  void* CreateObject(const char* classId, const char* interfaceId) override;
  int GetCount() const { return static_cast<int>(mFactories.size()); }

  /// The key text of a pair: class id, "-", interface id (null ids add nothing).
  static Core::CCharString MakeKey(const char* classId, const char* interfaceId);

  CObjectsFactory() = default;
  CObjectsFactory(const CObjectsFactory&) = delete;
  CObjectsFactory& operator=(const CObjectsFactory&) = delete;

private:
  boost::unordered_map<Core::CCharString, IObjectFactory*, Core::CTextHash, Core::CTextEqual> mFactories;
};

bool RegisterObjectFactory(const char* classId, const char* interfaceId, IObjectFactory* factory);
bool IsFactoryRegistered(const char* classId, const char* interfaceId);
/// A new object seen as the interface, owned by the caller, or null.
void* CreateObject(const char* classId, const char* interfaceId);

/// Typed creation: I's id as the interface id.
template <class I> I* CreateObjectAs(const char* classId);

} // namespace Wicker::Runtime

#include "Wicker/Runtime/TObjectFactory.h"

template <class I> I* Wicker::Runtime::CreateObjectAs(const char* classId) {
  return static_cast<I*>(CreateObject(classId, GetInterfaceIdOf<I>()));
}
