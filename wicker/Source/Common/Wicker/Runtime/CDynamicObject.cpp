#include "Wicker/Runtime/CDynamicObject.h"

namespace Wicker::Runtime {

CDynamicObject::CDynamicObject() : CDynamicObject(4) {}

CDynamicObject::CDynamicObject(int expectedCount) {
  if (expectedCount > 0)
    mInterfaces.reserve(static_cast<std::size_t>(expectedCount));
}

CDynamicObject::~CDynamicObject() {
  for (SEntry& entry : mInterfaces)
    delete entry.holder;
  mInterfaces.clear();
}

const CDynamicObject::SEntry* CDynamicObject::Find(const char* id, std::uint64_t idHash) const {
  for (const SEntry& entry : mInterfaces)
    if (entry.hash == idHash && entry.id == id)
      return &entry;
  return nullptr;
}

bool CDynamicObject::AddInterface(Core::IVoid* holder, const char* id) {
  const std::uint64_t hash = Core::HashText(id);
  if (id == nullptr || id[0] == 0 || Find(id, hash) != nullptr) {
    delete holder;
    return false;
  }
  mInterfaces.push_back(SEntry{hash, Core::CCharString(id), holder});
  return true;
}

const void* CDynamicObject::GetInterface(const char* id) const {
  return id == nullptr ? nullptr : FindInterface(id, Core::HashText(id));
}

void* CDynamicObject::GetInterface(const char* id) {
  return const_cast<void*>(static_cast<const CDynamicObject*>(this)->GetInterface(id));
}

const void* CDynamicObject::FindInterface(const char* id, std::uint64_t idHash) const {
  if (id == nullptr)
    return nullptr;
  const SEntry* entry = Find(id, idHash);
  return entry == nullptr || entry->holder == nullptr ? nullptr : entry->holder->GetVoid();
}

void* CDynamicObject::FindInterface(const char* id, std::uint64_t idHash) {
  return const_cast<void*>(static_cast<const CDynamicObject*>(this)->FindInterface(id, idHash));
}

} // namespace Wicker::Runtime
