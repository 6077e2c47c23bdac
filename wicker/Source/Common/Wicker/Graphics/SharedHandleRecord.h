#pragma once
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Graphics/NativeHandles.h"

#include <atomic>
#include <mutex>

namespace Wicker::Graphics {

/// A native handle shared by several objects (bitmaps, images, cursors). The
/// count changes atomically, so a resource cache on another thread may hold
/// the same record; the handle is deleted with the last release when owned.
/// Every reference taken fires the record's change event (after the count
/// went up), on the thread that took it.
template <class THandle> class TSharedHandleRecord {
public:
  using Deleter = void (*)(THandle);

  /// A record with count 1 holding handle (null allowed).
  static TSharedHandleRecord* Create(THandle handle, Deleter deleter, bool owns = true) {
    return new TSharedHandleRecord(handle, deleter, owns);
  }

  THandle GetHandle() const { return mHandle; }
  int GetCount() const { return mCount.load(std::memory_order_acquire); }
  bool OwnsHandle() const { return mOwns; }

  void AddRef() {
    mCount.fetch_add(1, std::memory_order_relaxed);
    NotifyChanged();
  }
  /// Deletes the record (and an owned handle) when the count reaches 0.
  void Release() {
    // acq_rel: the last releaser must see every write other sharers made.
    if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete this;
  }
  /// Takes the handle out; the record then holds null and the caller owns it.
  THandle Detach() {
    THandle handle = mHandle;
    mHandle = nullptr;
    return handle;
  }
  /// The handle is never deleted by this record.
  void Disown() { mOwns = false; }

  /// Listens to the change event (not owned; removed before it goes). Any
  /// thread: the event is made on first use and runs under the record's
  /// own lock, so listeners of one record never run at once. A listener may
  /// take references to the record itself (the nested notification ends
  /// the walk, as the event does).
  void AddChangeListener(Core::ICommand* listener) {
    SChanged& changed = Changed();
    std::lock_guard lock(changed.lock);
    changed.event.AddListener(listener);
  }
  void RemoveChangeListener(Core::ICommand* listener) {
    if (SChanged* changed = mChanged.load(std::memory_order_acquire)) {
      std::lock_guard lock(changed->lock);
      changed->event.RemoveListener(listener);
    }
  }

private:
  TSharedHandleRecord(THandle handle, Deleter deleter, bool owns) : mHandle(handle), mDeleter(deleter), mOwns(owns) {}
  ~TSharedHandleRecord() {
    if (mOwns && mHandle != nullptr && mDeleter != nullptr)
      mDeleter(mHandle);
    delete mChanged.load(std::memory_order_acquire);
  }

  // Made only when someone listens: most records are never watched, and
  // taking a reference then costs one atomic load.
  struct SChanged {
    std::recursive_mutex lock;
    Core::CEventProvider event;
  };
  SChanged& Changed() {
    SChanged* changed = mChanged.load(std::memory_order_acquire);
    if (changed != nullptr)
      return *changed;
    auto* made = new SChanged;
    if (mChanged.compare_exchange_strong(changed, made, std::memory_order_acq_rel))
      return *made;
    delete made; // another thread made it first
    return *changed;
  }
  void NotifyChanged() {
    if (SChanged* changed = mChanged.load(std::memory_order_acquire)) {
      std::lock_guard lock(changed->lock);
      changed->event.Notify();
    }
  }

  std::atomic<int> mCount{1};
  THandle mHandle;
  Deleter mDeleter;
  bool mOwns;
  std::atomic<SChanged*> mChanged{nullptr};
};

/// Deletes a bitmap handle made by CreateDIBSectionBitmap, LoadBitmapFile or
/// the PNG loader.
void DeleteBitmapHandle(HBITMAP handle);

/// The record of bitmap handles.
class SharedHandleRecord {
public:
  static TSharedHandleRecord<HBITMAP>* Create(HBITMAP handle, bool owns = true) {
    return TSharedHandleRecord<HBITMAP>::Create(handle, &DeleteBitmapHandle, owns);
  }
};
using BitmapHandleRecord = TSharedHandleRecord<HBITMAP>;

} // namespace Wicker::Graphics
