#include "Wicker/Runtime/CDynamicObject.h"

#include "Wicker/Runtime/INamedObjectsFactory.h"

namespace Wicker::Runtime {

CDynamicObject::CDynamicObject() : CDynamicObject(4) {}

CDynamicObject::CDynamicObject(int expectedCount) {
  std::size_t buckets = 4;
  while (buckets < static_cast<std::size_t>(expectedCount > 0 ? expectedCount : 0))
    buckets *= 2;
  mInterfaces.max_load_factor(1.0f);
  mInterfaces.rehash(buckets);
}

CDynamicObject::~CDynamicObject() {
  for (auto& entry : mInterfaces)
    delete entry.second;
  mInterfaces.clear();
}

bool CDynamicObject::AddInterface(Core::IVoid* holder, const char* id) {
  if (id == nullptr || id[0] == 0 || mInterfaces.find(Core::CCharString(id)) != mInterfaces.end()) {
    delete holder;
    return false;
  }
  mInterfaces.emplace(Core::CCharString(id), holder);
  return true;
}

const void* CDynamicObject::GetInterface(const char* id) const {
  if (id == nullptr)
    return nullptr;
  const auto it = mInterfaces.find(Core::CCharString(id));
  return it == mInterfaces.end() || it->second == nullptr ? nullptr : it->second->GetVoid();
}

void* CDynamicObject::GetInterface(const char* id) {
  return const_cast<void*>(static_cast<const CDynamicObject*>(this)->GetInterface(id));
}

bool CDynamicObject::AddNamedObjectsFactoryInterface(INamedObjectsFactory* factory, bool owned) {
  // A refused holder is destroyed at once: an owned factory goes with it.
  return AddInterface(new Core::TOwnership<INamedObjectsFactory>(factory, owned), kNamedObjectsFactoryId);
}

} // namespace Wicker::Runtime
