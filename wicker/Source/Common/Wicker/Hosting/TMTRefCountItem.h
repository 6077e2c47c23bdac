#pragma once

#include <atomic>
#include <memory>

namespace Wicker::Audio::Plugin {

/// A thread-safe reference-counted holder of one owned object of interface I
/// (a hosted plug-in). It starts with one reference; the last Release deletes
/// the object and the holder. Copies of a slot's value share one holder.
template <class I> class TMTRefCountItem {
public:
  /// Takes ownership of item (not null).
  static TMTRefCountItem* Create(std::unique_ptr<I> item) { return new TMTRefCountItem(std::move(item)); }
  TMTRefCountItem(const TMTRefCountItem&) = delete;
  TMTRefCountItem& operator=(const TMTRefCountItem&) = delete;

  void AddRef() { mCount.fetch_add(1, std::memory_order_relaxed); }
  /// Deletes the holder (and the item) when this was the last reference.
  void Release() {
    // acq_rel: the deleting thread sees every write made before the other releases.
    if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete this;
  }
  int GetRefCount() const { return mCount.load(std::memory_order_acquire); }
  I& Get() const { return *mItem; }

private:
  explicit TMTRefCountItem(std::unique_ptr<I> item) : mItem(std::move(item)) {}
  ~TMTRefCountItem() = default;

  std::atomic<int> mCount{1};
  std::unique_ptr<I> mItem;
};

} // namespace Wicker::Audio::Plugin
