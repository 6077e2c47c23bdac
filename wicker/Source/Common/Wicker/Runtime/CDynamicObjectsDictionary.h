#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>
#include <vector>

#include <boost/unordered_map.hpp>

#include "Wicker/Core/CTextHash.h"
#include "Wicker/Core/TOwnership.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"

namespace Wicker::Runtime {

/// The plain dictionary. Belongs to one thread (its model's); listeners run
/// on the thread that adds or removes. Adding allocates.
class CDynamicObjectsDictionary : public virtual IDynamicObjectsDictionary {
public:
  CDynamicObjectsDictionary();
  CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
  CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;
  /// Clear first, so listeners hear every removal.
  ~CDynamicObjectsDictionary() override;

  IDynamicObject* FindObject(const char* id) const override;
  /// Keeps the last interface found per entry (by the id text's address and
  /// hash), so a repeated typed lookup reads the entry and not the object.
  void* FindObjectInterface(const char* id, const char* faceId, std::uint64_t faceHash,
                            IDynamicObject** object) const override;
  Containers::IIterator<IDynamicObject>* CreateIterator() const override;
  Containers::IConstIterator<IDynamicObject>* CreateConstIterator() const override;
  Containers::IConstValueIterator<const char*>* CreateIdIterator() const override;
  Core::TIArgEventProvider<Entry>& GetObjectAddedEvent() override { return mAdded; }
  Core::TIArgEventProvider<Entry>& GetObjectRemovedEvent() override { return mRemoved; }

  void Clear() override;
  bool AddObject(const char* id, IDynamicObject* object, int ownership) override;
  void RemoveObject(const char* id) override;
  /// Takes the object out without deleting it; ownership receives its owned
  /// flag (the caller now owns it if it was 1). Null for a null or absent id.
  virtual IDynamicObject* DetachObject(const char* id, int& ownership);

  int GetCount() const { return static_cast<int>(mEntries.size()); }

private:
  using CHolder = Core::TOwnership<IDynamicObject>;
  /// The holder owns; the object is its target, kept beside it so a lookup
  /// reads it from the table's own node.
  struct SSlot {
    CHolder* holder;
    IDynamicObject* object;
    // The last interface a typed lookup found (null: none yet).
    mutable const char* faceId = nullptr;
    mutable std::uint64_t faceHash = 0;
    mutable void* face = nullptr;
  };
  // A lookup over a large model is mostly waiting for memory: the keys are
  // held in the node (ids up to 15 bytes need no block of their own) and
  // the nodes come from the dictionary's own pool, side by side, instead of
  // lying among the objects' many blocks. Hash and comparison are the
  // framework's (Core::HashText, bytes), C texts looked up as they are.
  struct SKeyHash {
    std::size_t operator()(const std::string& key) const {
      return static_cast<std::size_t>(Core::HashText(key.c_str()));
    }
    std::size_t operator()(const char* text) const { return static_cast<std::size_t>(Core::HashText(text)); }
  };
  struct SKeyEqual {
    bool operator()(const std::string& a, const std::string& b) const { return a == b; }
    bool operator()(const char* a, const std::string& b) const { return b == (a != nullptr ? a : ""); }
    bool operator()(const std::string& a, const char* b) const { return a == (b != nullptr ? b : ""); }
  };
  using CMap = boost::unordered_map<std::string, SSlot, SKeyHash, SKeyEqual,
                                    std::pmr::polymorphic_allocator<std::pair<const std::string, SSlot>>>;

  // The lookup index beside the table: open addressing with linear probing
  // over (hash, node) pairs in one array, at most half full, so a lookup
  // reads one slot of it and the one node whose hash matches, instead of a
  // bucket, the node before the chain and the chain (two dependent reads
  // before the first key). Its hash reads the id eight bytes at a time (the
  // table's own stays the framework's, so the walking order is unchanged).
  struct SIndexSlot {
    std::uint64_t hash;
    const CMap::value_type* node; ///< null: free
  };
  static std::uint64_t IndexHash(const char* id, std::size_t length);
  const CMap::value_type* IndexFind(const char* id) const;
  void IndexInsert(const CMap::value_type* node);
  void IndexErase(const CMap::value_type* node);
  void IndexGrow();

  std::pmr::unsynchronized_pool_resource mPool;
  CMap mEntries;
  std::vector<SIndexSlot> mIndex; ///< power-of-two size
  std::size_t mIndexCount = 0;
  CEntryEvent mAdded;
  CEntryEvent mRemoved;
};

} // namespace Wicker::Runtime
