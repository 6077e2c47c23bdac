#pragma once
#include "Wicker/Graphics/NativeHandles.h"

#include <atomic>

namespace Wicker::Graphics {

/// A native handle shared by several objects (bitmaps, images, cursors). The
/// count changes atomically, so a resource cache on another thread may hold
/// the same record; the handle is deleted with the last release when owned.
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

  void AddRef() { mCount.fetch_add(1, std::memory_order_relaxed); }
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

private:
  TSharedHandleRecord(THandle handle, Deleter deleter, bool owns) : mHandle(handle), mDeleter(deleter), mOwns(owns) {}
  ~TSharedHandleRecord() {
    if (mOwns && mHandle != nullptr && mDeleter != nullptr)
      mDeleter(mHandle);
  }

  std::atomic<int> mCount{1};
  THandle mHandle;
  Deleter mDeleter;
  bool mOwns;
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
