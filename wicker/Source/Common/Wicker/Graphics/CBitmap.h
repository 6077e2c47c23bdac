#pragma once
#include "Wicker/Graphics/IBitmap.h"
#include "Wicker/Graphics/SharedHandleRecord.h"

namespace Wicker::Graphics {

/// A bitmap over a native handle held in a shared record.
class CBitmap : public virtual IBitmap {
public:
  /// A new owning record for handle (null allowed), count 1.
  explicit CBitmap(HBITMAP handle = nullptr);
  CBitmap(const CBitmap&) = delete;
  CBitmap& operator=(const CBitmap&) = delete;
  ~CBitmap() override;

  /// Releases the current record and holds handle in a new owning one;
  /// other sharers keep the old handle.
  virtual void Attach(HBITMAP handle);

  HBITMAP GetHandle() const override;
  Core::C2DSize GetSize() const override;
  int GetBitsPerPixel() const override;
  const std::uint8_t* GetData() const override;
  std::uint8_t* GetData() override;
  IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* reference) const override;
  IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* reference) override;
  void Clear() override;
  ISharedImage* CreateSharedImage() override;
  IRGBPixelAccess* CreatePixelAccess() const override;
  IRGBPixelAccess* CreatePixelAccess() override;

protected:
  /// Shares record (its count is raised).
  explicit CBitmap(BitmapHandleRecord* record);
  BitmapHandleRecord* GetRecord() const { return mRecord; }

private:
  BitmapHandleRecord* mRecord;
};

class CSharedBitmap : public CBitmap, public ISharedBitmap {
public:
  explicit CSharedBitmap(HBITMAP handle = nullptr) : CBitmap(handle) {}
  /// Another sharer of record; the count is raised atomically.
  explicit CSharedBitmap(BitmapHandleRecord* record) : CBitmap(record) {}

  ISharedBitmap* Share() override;
  ISharedBitmap* Share() const override;
  int GetShareCount() const override;
};

/// A bitmap with pixels of its own at a requested depth (1, 8, 16, 24, 32).
class CDIBBitmap : public CSharedBitmap {
public:
  /// No pixels for a non-positive size or an unsupported depth.
  CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel);
  int GetBitsPerPixel() const override;
  /// New pixels at the current depth for a different positive size; empty otherwise.
  void Resize(const Core::C2DSize& size);

private:
  mutable int mBitsPerPixel;
};

/// A bitmap that can give its handle up, or view one it never deletes.
class CBitmapAdapter : public CBitmap {
public:
  explicit CBitmapAdapter(HBITMAP handle = nullptr) : CBitmap(handle) {}
  /// The handle leaves the record (which then holds null); the caller owns it.
  virtual HBITMAP Detach();
  /// The handle is never deleted by this bitmap.
  void DisownHandle();
};

} // namespace Wicker::Graphics
