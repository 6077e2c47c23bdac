#pragma once
#include "Wicker/Graphics/NativeHandles.h"

#include <atomic>

namespace Wicker::Graphics {

/// A native bitmap shared by several bitmap and image objects. The count
/// changes atomically, so a resource cache on another thread may hold the
/// same record; the handle is deleted with the last release when owned.
class SharedHandleRecord {
public:
  /// A record with count 1 holding handle (null allowed).
  static SharedHandleRecord* Create(HBITMAP handle, bool owns = true);

  HBITMAP GetHandle() const { return mHandle; }
  int GetCount() const { return mCount.load(std::memory_order_acquire); }
  bool OwnsHandle() const { return mOwns; }

  void AddRef() { mCount.fetch_add(1, std::memory_order_relaxed); }
  /// Deletes the record (and an owned handle) when the count reaches 0.
  void Release();
  /// Takes the handle out; the record then holds null and the caller owns it.
  HBITMAP Detach();
  /// The handle is never deleted by this record.
  void Disown() { mOwns = false; }

private:
  SharedHandleRecord(HBITMAP handle, bool owns) : mHandle(handle), mOwns(owns) {}
  ~SharedHandleRecord();

  std::atomic<int> mCount{1};
  HBITMAP mHandle;
  bool mOwns;
};

/// Deletes a bitmap handle made by CreateDIBSectionBitmap or LoadBitmapFile.
void DeleteBitmapHandle(HBITMAP handle);

} // namespace Wicker::Graphics
