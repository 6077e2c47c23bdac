/*
 * Keeps a small append-only table of interfaces and answers lookups by id. Add fills the table,
 * with the first four entries mirrored in mQuick and the hashes of later ones put in mHashes; Find
 * turns an id and its hash into an index that is valid for both layouts. Entries stay until the
 * destructor deletes their holders, so an index never shifts.
 */
#include "Wicker/Runtime/CDynamicObject.h"

#include "Wicker/Runtime/INamedObjectsFactory.h"

namespace Wicker::Runtime {

CDynamicObject::CDynamicObject() : CDynamicObject(4) {}

CDynamicObject::CDynamicObject(int expectedCount) {
  if (expectedCount > 0) {
    // Only entries past the quick ones need a hash here: expecting 6 reserves 2 hashes and 6
    // entries.
    if (static_cast<std::size_t>(expectedCount) > kQuickCount)
      mHashes.reserve(static_cast<std::size_t>(expectedCount) - kQuickCount);
    mInterfaces.reserve(static_cast<std::size_t>(expectedCount));
  }
}

CDynamicObject::~CDynamicObject() {
  for (SEntry& entry : mInterfaces)
    delete entry.holder;
  mInterfaces.clear();
  mHashes.clear();
}

int CDynamicObject::Find(const char* id, std::uint64_t idHash) const {
  const std::size_t count = mInterfaces.size();
  const std::size_t quick = count < kQuickCount ? count : kQuickCount;
  // The hash filters first, then the record's address, and the text is compared last, so a typed
  // lookup with the same literal does not reach mInterfaces.
  for (std::size_t i = 0; i < quick; ++i)
    if (mQuick[i].hash == idHash && (mQuick[i].recordId == id || mInterfaces[i].id == id))
      return static_cast<int>(i);
  for (std::size_t i = quick; i < count; ++i)
    if (mHashes[i - quick] == idHash && (mInterfaces[i].recordId == id || mInterfaces[i].id == id))
      return static_cast<int>(i);
  return -1;
}

// Takes ownership of the holder in every case; after a false result the caller must not touch it.
bool CDynamicObject::Add(Core::IVoid* holder, const char* id, bool recordId) {
  const std::uint64_t hash = Core::HashText(id);
  if (id == nullptr || id[0] == 0 || Find(id, hash) >= 0) {
    delete holder;
    return false;
  }
  // A null holder is accepted with a null target: the id then counts as taken, yet lookups return
  // null as if it were absent.
  mInterfaces.push_back(
      SEntry{recordId ? id : nullptr, holder != nullptr ? holder->GetVoid() : nullptr, Core::CCharString(id), holder});
  const SEntry& added = mInterfaces.back();
  // The size already includes the new entry: the fourth goes to mQuick[3], the fifth puts its hash
  // in mHashes[0]. Find relies on this offset.
  if (mInterfaces.size() <= kQuickCount)
    mQuick[mInterfaces.size() - 1] = SQuick{hash, added.recordId, added.target};
  else
    mHashes.push_back(hash);
  return true;
}

const void* CDynamicObject::GetInterface(const char* id) const {
  return id == nullptr ? nullptr : FindInterface(id, Core::HashText(id));
}

void* CDynamicObject::GetInterface(const char* id) {
  // Goes through the virtual const overload, so a subclass's override of that one is honoured here
  // too.
  return const_cast<void*>(static_cast<const CDynamicObject*>(this)->GetInterface(id));
}

bool CDynamicObject::AddNamedObjectsFactoryInterface(INamedObjectsFactory* factory, bool owned) {
  // A refused holder is destroyed at once: an owned factory goes with it.
  return AddInterface(new Core::TOwnership<INamedObjectsFactory>(factory, owned), kNamedObjectsFactoryId);
}

// The hash must be Core::HashText of the same id; any other value makes a present interface look
// absent.
const void* CDynamicObject::FindInterface(const char* id, std::uint64_t idHash) const {
  if (id == nullptr)
    return nullptr;
  const int index = Find(id, idHash);
  if (index < 0)
    return nullptr;
  const auto at = static_cast<std::size_t>(index);
  return at < kQuickCount ? mQuick[at].target : mInterfaces[at].target;
}

void* CDynamicObject::FindInterface(const char* id, std::uint64_t idHash) {
  return const_cast<void*>(static_cast<const CDynamicObject*>(this)->FindInterface(id, idHash));
}

} // namespace Wicker::Runtime
