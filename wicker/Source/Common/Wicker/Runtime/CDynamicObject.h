#pragma once

#include <cstdint>
#include <vector>

#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/CTextHash.h"
#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/Core/TOwnership.h"
#include "Wicker/Runtime/IDynamicObject.h"

namespace Wicker::Runtime {

class INamedObjectsFactory;

/// The interface id dynamic objects serve their named-objects factory under.
inline constexpr const char* kNamedObjectsFactoryId = "{DAAB4E88-C323-49DE-A272-A0BB8AD91134}";

/// An object assembled from separately implemented interfaces, each held by
/// a holder (normally a TOwnership<I>) under its interface id text. The table
/// owns the holders; a holder that owns its target deletes it. Not
/// thread-safe; AddInterface allocates, lookups never do.
///
/// An object offers a handful of interfaces, so they sit in one reserved
/// array, each with its id's hash, the first few also inside the object: a
/// lookup compares hashes and the text only of the one that matches, instead
/// of walking a hashed table's buckets and nodes (a typed lookup over a large
/// skin model is mostly waiting for memory).
class CDynamicObject : public virtual IDynamicObject {
public:
  CDynamicObject();
  /// Places for expectedCount interfaces reserved (more may be added).
  explicit CDynamicObject(int expectedCount);
  CDynamicObject(const CDynamicObject&) = delete;
  CDynamicObject& operator=(const CDynamicObject&) = delete;
  ~CDynamicObject() override;

  /// Takes the holder; its target is read once, now. A null or empty id,
  /// or one already present: the holder is destroyed at once and the
  /// result is false.
  bool AddInterface(Core::IVoid* holder, const char* id) { return Add(holder, id, false); }
  /// Wraps object in a TOwnership under I's id.
  template <class I> bool AddInterfaceOf(I* object, bool owned) {
    return Add(new Core::TOwnership<I>(object, owned), TTypeInfo<I>::GetId(), true);
  }

  /// Attaches a named-objects factory under kNamedObjectsFactoryId; false
  /// (the factory deleted at once when owned) when one is attached already.
  bool AddNamedObjectsFactoryInterface(INamedObjectsFactory* factory, bool owned);

  /// Attaches a model object's refresh time under IRefreshTime's id.
  bool AddRefreshTimeInterface(Core::IRefreshTime* refreshTime, bool owned) {
    return AddInterfaceOf<Core::IRefreshTime>(refreshTime, owned);
  }

  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;
  /// The same table without hashing id again (a subclass that answers more
  /// in GetInterface answers them here too).
  const void* FindInterface(const char* id, std::uint64_t idHash) const override;
  void* FindInterface(const char* id, std::uint64_t idHash) override;
  int GetInterfaceCount() const { return static_cast<int>(mInterfaces.size()); }

private:
  struct SEntry {
    /// The type record's own id text when added through it (a literal that
    /// lives as long as the process), else null: a typed lookup passing the
    /// same text is recognised without comparing it.
    const char* recordId;
    void* target; ///< the holder's target
    Core::CCharString id;
    Core::IVoid* holder;
  };
  bool Add(Core::IVoid* holder, const char* id, bool recordId);
  /// The index of id's entry, or -1.
  int Find(const char* id, std::uint64_t idHash) const;

  /// What a lookup needs of an entry, kept inside the object for the first
  /// few: a typed lookup reads the object and nothing else (the entries'
  /// own block is one more wait for memory).
  struct SQuick {
    std::uint64_t hash; ///< Core::HashText of the id
    const char* recordId;
    void* target;
  };
  static constexpr std::size_t kQuickCount = 4;

  SQuick mQuick[kQuickCount] = {};
  // The hashes of the entries past the quick ones, in the same order: a
  // lookup scans a few packed words and reads one entry.
  std::vector<std::uint64_t> mHashes;
  std::vector<SEntry> mInterfaces;
};

} // namespace Wicker::Runtime
