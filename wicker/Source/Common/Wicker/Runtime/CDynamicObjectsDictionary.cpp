/*
 * Maps id texts to objects and announces additions and removals. The table mEntries holds the keys
 * and slots and sets the walking order, while mIndex is a second route to the same nodes that
 * serves the lookups. AddObject, RemoveObject, DetachObject and Clear must keep the two in step,
 * because the index stores bare node addresses. Listeners run in the middle of these operations
 * and may change the table, so removals look the entry up again after notifying.
 */
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Wicker::Runtime {

CDynamicObjectsDictionary::CDynamicObjectsDictionary()
    : mEntries(0, SKeyHash(), SKeyEqual(), CMap::allocator_type(&mPool)) {
  mEntries.max_load_factor(1.0f);
  mEntries.rehash(16);
  // The size must stay a power of two, since slots are chosen with size - 1 as a mask.
  mIndex.assign(32, SIndexSlot{0, nullptr});
}

std::uint64_t CDynamicObjectsDictionary::IndexHash(const char* id, std::size_t length) {
  // Words of eight bytes folded by multiplication, then a full 64-bit mix
  // (the low bits choose the slot).
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
  // The length seeds the hash, so the zero padding of a short tail does not by itself make ids of
  // different lengths equal.
  std::uint64_t hash = length * kMul;
  std::size_t i = 0;
  // A 20-byte id folds two whole words here and leaves 4 bytes for the tail. The memcpy allows ids
  // at any alignment.
  for (; i + 8 <= length; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, id + i, 8);
    hash = (hash ^ word) * kMul;
    hash ^= hash >> 32;
  }
  if (i < length) {
    std::uint64_t word = 0;
    std::memcpy(&word, id + i, length - i);
    hash = (hash ^ word) * kMul;
  }
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDull;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53ull;
  hash ^= hash >> 33;
  return hash;
}

// The id must not be null; callers check. The probe ends because the index is at most half full,
// so a free slot always exists.
const CDynamicObjectsDictionary::CMap::value_type* CDynamicObjectsDictionary::IndexFind(const char* id) const {
  const std::size_t length = std::strlen(id);
  const std::uint64_t hash = IndexHash(id, length);
  const std::size_t mask = mIndex.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const SIndexSlot& slot = mIndex[i];
    if (slot.node == nullptr)
      return nullptr;
    // The cheap hash test comes first, so a node is read only when its hash matches.
    if (slot.hash == hash && slot.node->first.size() == length && std::memcmp(slot.node->first.data(), id, length) == 0)
      return slot.node;
  }
}

// Expects a node that is not indexed yet; duplicates are not looked for. The map's nodes keep
// their address when it rehashes, so the stored pointer holds until the entry is erased.
void CDynamicObjectsDictionary::IndexInsert(const CMap::value_type* node) {
  // With 32 slots the 16th entry still fits (16 * 2 = 32); the 17th doubles the index to 64 first.
  if ((mIndexCount + 1) * 2 > mIndex.size())
    IndexGrow();
  const std::uint64_t hash = IndexHash(node->first.data(), node->first.size());
  const std::size_t mask = mIndex.size() - 1;
  std::size_t i = hash & mask;
  while (mIndex[i].node != nullptr)
    i = (i + 1) & mask;
  mIndex[i] = SIndexSlot{hash, node};
  ++mIndexCount;
}

// Reads the node's key to find its slot, so it must run before the entry is erased from mEntries.
void CDynamicObjectsDictionary::IndexErase(const CMap::value_type* node) {
  const std::size_t mask = mIndex.size() - 1;
  std::size_t i = IndexHash(node->first.data(), node->first.size()) & mask;
  while (mIndex[i].node != node) {
    if (mIndex[i].node == nullptr)
      return; // not indexed (cannot happen while the two agree)
    i = (i + 1) & mask;
  }
  // Backward-shift deletion: move later slots of the run into the hole when
  // their home lies at or before it, so probes never need tombstones.
  std::size_t hole = i;
  for (std::size_t j = (hole + 1) & mask; mIndex[j].node != nullptr; j = (j + 1) & mask) {
    const std::size_t home = mIndex[j].hash & mask;
    // Distances are taken modulo the size, so runs that wrap work too. With 32 slots, hole 31 and
    // j 0, a home of 31 gives 1 >= 1 and moves; a home of 0 gives 0 >= 1 and stays, as moving it
    // would put it before its home.
    if (((j - home) & mask) >= ((j - hole) & mask)) {
      mIndex[hole] = mIndex[j];
      hole = j;
    }
  }
  mIndex[hole] = SIndexSlot{0, nullptr};
  --mIndexCount;
}

void CDynamicObjectsDictionary::IndexGrow() {
  std::vector<SIndexSlot> old(mIndex.size() * 2, SIndexSlot{0, nullptr});
  // After the swap old holds the previous slots and mIndex the doubled, empty array.
  old.swap(mIndex);
  const std::size_t mask = mIndex.size() - 1;
  for (const SIndexSlot& slot : old) {
    if (slot.node == nullptr)
      continue;
    // The stored hash is reused, so growing reads no keys.
    std::size_t i = slot.hash & mask;
    while (mIndex[i].node != nullptr)
      i = (i + 1) & mask;
    mIndex[i] = slot;
  }
}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary() { Clear(); }

IDynamicObject* CDynamicObjectsDictionary::FindObject(const char* id) const {
  if (id == nullptr)
    return nullptr;
  const CMap::value_type* node = IndexFind(id);
  return node == nullptr ? nullptr : node->second.object;
}

// The object is reported even when the interface is not found, so a caller can tell a missing
// object from a missing interface. The cache is written in a const method, so even lookups must
// stay on the dictionary's thread.
void* CDynamicObjectsDictionary::FindObjectInterface(const char* id, const char* faceId, std::uint64_t faceHash,
                                                     IDynamicObject** object) const {
  const CMap::value_type* node = id == nullptr ? nullptr : IndexFind(id);
  if (node == nullptr) {
    *object = nullptr;
    return nullptr;
  }
  const SSlot& slot = node->second;
  *object = slot.object;
  // The address is compared, not the text; the hash guards against a buffer reused at that address
  // for another id. Equal text at another address just takes the slower path.
  if (slot.face != nullptr && slot.faceId == faceId && slot.faceHash == faceHash)
    return slot.face;
  void* face = slot.object->FindInterface(faceId, faceHash);
  // Only answers found are kept: an interface added later must be seen.
  if (face != nullptr) {
    slot.faceId = faceId;
    slot.faceHash = faceHash;
    slot.face = face;
  }
  return face;
}

Containers::IIterator<IDynamicObject>* CDynamicObjectsDictionary::CreateIterator() const {
  return Containers::MakeStdIterator<IDynamicObject*>(
      mEntries, [](const CMap::value_type& entry) { return entry.second.object; });
}

Containers::IConstIterator<IDynamicObject>* CDynamicObjectsDictionary::CreateConstIterator() const {
  return Containers::MakeStdIterator<const IDynamicObject*>(
      mEntries, [](const CMap::value_type& entry) -> const IDynamicObject* { return entry.second.object; });
}

// The texts are the table's own keys, so each pointer is valid only while its entry exists.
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
  // An id that a listener has already removed is simply not found and is not announced again.
  for (const std::string& id : ids)
    RemoveObject(id.c_str());
  // Entries a listener added meanwhile go too, without announcement loops.
  for (auto& entry : mEntries)
    delete entry.second.holder;
  mEntries.clear();
  // The slots still point at the nodes just freed, so they must be emptied; the array keeps its
  // grown size.
  std::fill(mIndex.begin(), mIndex.end(), SIndexSlot{0, nullptr});
  mIndexCount = 0;
}

bool CDynamicObjectsDictionary::AddObject(const char* id, IDynamicObject* object, int ownership) {
  // Holding it from the start means a refused add deletes an object passed with ownership 1, for a
  // null id as well as a duplicate.
  std::unique_ptr<CHolder> holder(new CHolder(object, ownership == 1));
  if (id == nullptr)
    return false;
  const auto result = mEntries.emplace(std::string(id), SSlot{holder.get(), object});
  if (!result.second)
    return false; // the holder deletes an owned object now
  IndexInsert(&*result.first);
  // The slot now keeps the holder; the notification comes last, so listeners can already find the
  // object.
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
  // Announced while the entry is still present, so listeners can look it up and use the object.
  mRemoved.Notify(Entry{it->first.c_str(), it->second.object});
  // A listener may have changed the table: look the id up again.
  const auto again = mEntries.find(std::string(id));
  if (again == mEntries.end())
    return;
  CHolder* holder = again->second.holder;
  // Index first, then table, then holder: the index needs the key, and an owned object's
  // destructor runs once its entry is gone from both.
  IndexErase(&*again);
  mEntries.erase(again);
  delete holder;
}

// The caller's ownership value is left untouched for a null or absent id. It is set before the
// notification, so it may have changed even when a listener removes the entry and the result is
// null.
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
  IndexErase(&*again);
  mEntries.erase(again);
  // Releasing first keeps the holder's deletion from taking the object with it.
  IDynamicObject* object = holder->Release();
  delete holder;
  return object;
}

} // namespace Wicker::Runtime
