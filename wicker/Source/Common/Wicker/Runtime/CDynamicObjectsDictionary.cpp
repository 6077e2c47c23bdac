#include "Wicker/Runtime/CDynamicObjectsDictionary.h"

#include <memory>
#include <string>
#include <vector>

namespace Wicker::Runtime {

CDynamicObjectsDictionary::CDynamicObjectsDictionary()
    : mEntries(0, SKeyHash(), SKeyEqual(), CMap::allocator_type(&mPool)) {
  mEntries.max_load_factor(1.0f);
  mEntries.rehash(16);
}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary() { Clear(); }

IDynamicObject* CDynamicObjectsDictionary::FindObject(const char* id) const {
  if (id == nullptr)
    return nullptr;
  const auto it = mEntries.find(id, SKeyHash(), SKeyEqual());
  return it == mEntries.end() ? nullptr : it->second.object;
}

Containers::IIterator<IDynamicObject>* CDynamicObjectsDictionary::CreateIterator() const {
  return Containers::MakeStdIterator<IDynamicObject*>(
      mEntries, [](const CMap::value_type& entry) { return entry.second.object; });
}

Containers::IConstIterator<IDynamicObject>* CDynamicObjectsDictionary::CreateConstIterator() const {
  return Containers::MakeStdIterator<const IDynamicObject*>(
      mEntries, [](const CMap::value_type& entry) -> const IDynamicObject* { return entry.second.object; });
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::CreateIdIterator() const {
  return Containers::MakeStdIterator<const char*>(mEntries,
                                                  [](const CMap::value_type& entry) { return entry.first.c_str(); });
}

void CDynamicObjectsDictionary::Clear() {
  // Remove entry by entry, in the table's order, each announced while it is
  // still present; ids are taken first so a listener that changes the table
  // cannot invalidate the walk.
  std::vector<std::string> ids;
  ids.reserve(mEntries.size());
  for (const auto& entry : mEntries)
    ids.push_back(entry.first);
  for (const std::string& id : ids)
    RemoveObject(id.c_str());
  // Entries a listener added meanwhile go too, without announcement loops.
  for (auto& entry : mEntries)
    delete entry.second.holder;
  mEntries.clear();
}

bool CDynamicObjectsDictionary::AddObject(const char* id, IDynamicObject* object, int ownership) {
  std::unique_ptr<CHolder> holder(new CHolder(object, ownership == 1));
  if (id == nullptr)
    return false;
  const auto result = mEntries.emplace(std::string(id), SSlot{holder.get(), object});
  if (!result.second)
    return false; // the holder deletes an owned object now
  CHolder* kept = holder.release();
  mAdded.Notify(Entry{result.first->first.c_str(), kept->Get()});
  return true;
}

void CDynamicObjectsDictionary::RemoveObject(const char* id) {
  if (id == nullptr)
    return;
  const auto it = mEntries.find(std::string(id));
  if (it == mEntries.end())
    return;
  mRemoved.Notify(Entry{it->first.c_str(), it->second.object});
  // A listener may have changed the table: look the id up again.
  const auto again = mEntries.find(std::string(id));
  if (again == mEntries.end())
    return;
  CHolder* holder = again->second.holder;
  mEntries.erase(again);
  delete holder;
}

IDynamicObject* CDynamicObjectsDictionary::DetachObject(const char* id, int& ownership) {
  if (id == nullptr)
    return nullptr;
  const auto it = mEntries.find(std::string(id));
  if (it == mEntries.end())
    return nullptr;
  ownership = it->second.holder->IsOwned() ? 1 : 0;
  mRemoved.Notify(Entry{it->first.c_str(), it->second.object});
  const auto again = mEntries.find(std::string(id));
  if (again == mEntries.end())
    return nullptr;
  CHolder* holder = again->second.holder;
  mEntries.erase(again);
  IDynamicObject* object = holder->Release();
  delete holder;
  return object;
}

} // namespace Wicker::Runtime
