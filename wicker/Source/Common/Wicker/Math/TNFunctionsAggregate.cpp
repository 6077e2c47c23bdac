/*
 * Keeps the list of functions behind an aggregate: resizes it, replaces entries, and writes and
 * reads it as one nested object. Ownership is all or nothing, carried by mList.owns, and the paths
 * that drop entries test that flag before deleting. A read works on a separate copy of the
 * pointers, which DeSerialize merges into mList on success; on failure it compares that copy with
 * the starting pointers to tell new objects from entries the list still holds.
 */
#include "Wicker/Math/TNFunctionsAggregate.h"

namespace Wicker::Math {

void TNFunctionsAggregate::SetCount(int count) {
  // A negative count acts as 0; cast directly, -1 would become a huge size.
  const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
  if (n == mList.items.size())
    return;
  for (std::size_t i = n; i < mList.items.size(); ++i) {
    if (mList.owns == 1)
      delete mList.items[i];
    mList.items[i] = nullptr;
  }
  mList.items.resize(n, nullptr);
}

void TNFunctionsAggregate::SetFunctionAt(int index, const IFunction* function) {
  if (index < 0 || index >= GetCount())
    return;
  const IFunction*& slot = mList.items[static_cast<std::size_t>(index)];
  // Storing the pointer the slot already holds must not delete it, or the slot would keep a dead
  // object. Only this slot is compared, so an owning aggregate must not hold one function in two
  // slots: it would be deleted twice.
  if (mList.owns == 1 && slot != nullptr && slot != function)
    delete slot;
  slot = function;
}

namespace {

class CItemsWriter : public Serialization::ISerialize {
public:
  explicit CItemsWriter(const std::vector<const IFunction*>& items) : mItems(items) {}
  bool Serialize(Serialization::IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    bool ok = stream->WriteInt("itemCount", static_cast<std::int32_t>(mItems.size()));
    // The write stands before "&& ok", so a failed item does not stop the later ones from being
    // written.
    for (std::size_t i = 0; i < mItems.size(); ++i)
      ok = WriteTypedFunction(*stream, Serialization::ListItemKey("item", static_cast<std::int64_t>(i)).c_str(),
                              mItems[i]) && ok;
    return ok;
  }

private:
  const std::vector<const IFunction*>& mItems;
};

// The stored list, read into slots that start from the current entries (so
// a stored item of the same type is read in place).
class CItemsReader : public Serialization::IDeSerialize {
public:
  explicit CItemsReader(std::vector<IFunction*>& slots) : mSlots(slots) {}
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    if (stream == nullptr)
      return false;
    std::int32_t count = 0;
    const bool hasCount = stream->ReadInt("itemCount", count);
    if (hasCount) {
      // Checked before the resize, so that a damaged count cannot ask for a huge list.
      if (count < 0 || count > kMaxStoredListCount)
        return false;
      // Shrinking only forgets pointers here; the aggregate's own list still has them, and
      // DeSerialize deletes the owned ones.
      mSlots.resize(static_cast<std::size_t>(count), nullptr);
    } else if (!stream->IsPartial()) {
      return false;
    }
    bool ok = true;
    for (std::size_t i = 0; i < mSlots.size(); ++i)
      ok = ReadTypedFunction(*stream, Serialization::ListItemKey("item", static_cast<std::int64_t>(i)).c_str(),
                             mSlots[i]) && ok;
    if (!hasCount)
      return false;
    return ok || stream->IsPartial();
  }

private:
  std::vector<IFunction*>& mSlots;
};

} // namespace

bool TNFunctionsAggregate::Serialize(Serialization::IWriteDataStream* stream) const {
  return stream != nullptr && stream->WriteObject("functions", CItemsWriter(mList.items));
}

bool TNFunctionsAggregate::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool partial = stream->IsPartial();
  if (mList.owns != 1 && partial) {
    // Entries that belong to others are never changed in place.
    for (const IFunction*& f : mList.items)
      if (f != nullptr)
        f = f->Clone();
    mList.owns = 1;
  }
  // Owned entries were made non-const (by Clone, a reader or a builder).
  std::vector<IFunction*> starts(mList.items.size(), nullptr);
  // For an unowned list the starts stay null, so a full read has no foreign object to write into.
  if (mList.owns == 1)
    for (std::size_t i = 0; i < mList.items.size(); ++i)
      starts[i] = const_cast<IFunction*>(mList.items[i]);
  std::vector<IFunction*> results = starts;
  CItemsReader reader(results);
  if (stream->ReadObject("functions", reader)) {
    // With 4 owned entries and a stored count of 2, entries 2 and 3 are deleted here, before the
    // list shrinks.
    const std::size_t count = results.size();
    if (mList.owns == 1)
      for (std::size_t i = count; i < mList.items.size(); ++i)
        delete mList.items[i];
    const std::size_t old = mList.items.size();
    mList.items.resize(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
      IFunction* r = results[i];
      // An equal pointer means the entry was read in place and must stay alive.
      if (r != nullptr && r != mList.items[i]) {
        if (mList.owns == 1)
          delete mList.items[i];
        mList.items[i] = r;
      } else if (r == nullptr && i < old && mList.items[i] != nullptr && mList.owns != 1) {
        // A kept entry that belonged to someone else becomes an owned copy,
        // since the aggregate owns all its entries after the read.
        mList.items[i] = mList.items[i]->Clone();
      }
    }
    // Set only after the loop, whose deletes and clones depend on who owned the old entries.
    mList.owns = 1;
    return true;
  }
  // After a failed read only objects that were not among the starting entries are deleted; the
  // others are still in mList.
  for (std::size_t i = 0; i < results.size(); ++i) {
    const bool current = i < starts.size() && results[i] == starts[i];
    if (results[i] != nullptr && !current)
      delete results[i];
  }
  if (partial)
    return true;
  // A failed full read leaves an empty list, while a failed partial one keeps the entries and
  // counts as success.
  if (mList.owns == 1)
    for (const IFunction* f : mList.items)
      delete f;
  mList.items.clear();
  return false;
}

} // namespace Wicker::Math
