#pragma once

#include <cstdint>
#include <vector>

#include "Wicker/Containers/IConstCount.h"
#include "Wicker/Math/FunctionStorage.h"
#include "Wicker/Math/IFunctionsAggregate.h"

namespace Wicker::Math {

/// A one-variable function over an ordered list of one-variable functions
/// (entries may be null). ownsFunctions 1: the aggregate deletes its entries
/// when they are replaced, dropped or when it is destroyed; 0: they belong to
/// someone else. Copies are deep and own their clones; after a read the
/// aggregate owns its entries (the flag never returns to 0). Stored as
/// "functions" with elements "item" (itemCount, item0, ...), each a typed
/// pointer. No lock: a change must not run while another thread evaluates.
/// The entries of an aggregate with their ownership flag; a copy owns
/// clones of the present entries.
struct CFunctionList {
  CFunctionList(int count, bool owns)
      : items(count > 0 ? static_cast<std::size_t>(count) : 0, nullptr), owns(owns ? 1 : 0) {}
  CFunctionList(const CFunctionList& other) : items(other.items.size(), nullptr), owns(1) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (other.items[i] != nullptr)
        items[i] = other.items[i]->Clone();
  }
  CFunctionList& operator=(const CFunctionList&) = delete;
  ~CFunctionList() {
    if (owns == 1)
      for (const IFunction* f : items)
        delete f;
  }
  std::vector<const IFunction*> items;
  std::int32_t owns;
};

class TNFunctionsAggregate : public IFunction, public virtual IFunctionsAggregate, public virtual Containers::IConstCount {
public:
  TNFunctionsAggregate(int count, bool owns) : mList(count, owns) {}

  int GetCount() const override { return static_cast<int>(mList.items.size()); }
  /// Drops (deleting when owned) the entries from n on; new entries are null.
  void SetCount(int count) override;
  /// Nothing for an index at or beyond the count; else an owned old entry is
  /// deleted and the new one stored (owned when the aggregate owns).
  void SetFunctionAt(int index, const IFunction* function);
  void SetItem(int index, const IFunction* function) override { SetFunctionAt(index, function); }
  const IFunction* GetFunctionAt(int index) const {
    return index >= 0 && index < GetCount() ? mList.items[static_cast<std::size_t>(index)] : nullptr;
  }
  bool OwnsFunctions() const { return mList.owns == 1; }

  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

protected:
  CFunctionList mList;
};

} // namespace Wicker::Math
