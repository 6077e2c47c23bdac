#include "Wicker/Runtime/CObjectsFactory.h"

namespace Wicker::Runtime {

CObjectsFactory& CObjectsFactory::GetInstance() {
  static CObjectsFactory instance;
  return instance;
}

Core::CCharString CObjectsFactory::MakeKey(const char* classId, const char* interfaceId) {
  Core::CCharString key;
  Core::CString& text = key.GetString();
  text.Assign(classId == nullptr ? "" : classId);
  text.Append("-");
  text.Append(interfaceId);
  return key;
}

bool CObjectsFactory::RegisterObjectFactory(const char* classId, const char* interfaceId,
                                            IObjectFactory* factory) {
  return mFactories.emplace(MakeKey(classId, interfaceId), factory).second;
}

bool CObjectsFactory::IsFactoryRegistered(const char* classId, const char* interfaceId) const {
  return mFactories.find(MakeKey(classId, interfaceId)) != mFactories.end();
}

void* CObjectsFactory::CreateObject(const char* classId, const char* interfaceId) {
  const auto it = mFactories.find(MakeKey(classId, interfaceId));
  if (it == mFactories.end() || it->second == nullptr)
    return nullptr;
  return it->second->CreateObject(classId, interfaceId);
}

bool RegisterObjectFactory(const char* classId, const char* interfaceId, IObjectFactory* factory) {
  return CObjectsFactory::GetInstance().RegisterObjectFactory(classId, interfaceId, factory);
}

bool IsFactoryRegistered(const char* classId, const char* interfaceId) {
  return CObjectsFactory::GetInstance().IsFactoryRegistered(classId, interfaceId);
}

void* CreateObject(const char* classId, const char* interfaceId) {
  return CObjectsFactory::GetInstance().CreateObject(classId, interfaceId);
}

} // namespace Wicker::Runtime
