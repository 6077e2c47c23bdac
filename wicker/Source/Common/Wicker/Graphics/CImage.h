#pragma once
// Read-only, counted views of a native bitmap that bitmaps hand out.
#include "Wicker/Core/C2DSize.h"
#include "Wicker/Graphics/SharedHandleRecord.h"

namespace Wicker::Graphics {

class IImage {
public:
  virtual HBITMAP GetHandle() = 0;
  virtual HBITMAP GetHandle() const = 0;
  /// (0, 0) when the handle cannot be read.
  virtual Core::C2DSize GetSize() const = 0;
  virtual int GetBitsPerPixel() const = 0;
  virtual ~IImage() = default;
};

class ISharedImage : public virtual IImage {
public:
  virtual ISharedImage* Share() = 0;
  virtual ISharedImage* Share() const = 0;
  virtual int GetShareCount() const = 0;
};

class CImage : public virtual IImage {
public:
  /// Shares record (count plus one).
  explicit CImage(BitmapHandleRecord* record);
  /// A new record owning handle.
  explicit CImage(HBITMAP handle);
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;
  ~CImage() override;

  HBITMAP GetHandle() override { return mRecord->GetHandle(); }
  HBITMAP GetHandle() const override { return mRecord->GetHandle(); }
  Core::C2DSize GetSize() const override;
  int GetBitsPerPixel() const override;

protected:
  BitmapHandleRecord* GetRecord() const { return mRecord; }

private:
  BitmapHandleRecord* mRecord;
};

class CSharedImage final : public CImage, public ISharedImage {
public:
  using CImage::CImage;
  ISharedImage* Share() override { return new CSharedImage(GetRecord()); }
  ISharedImage* Share() const override { return new CSharedImage(GetRecord()); }
  int GetShareCount() const override { return GetRecord()->GetCount(); }
};

} // namespace Wicker::Graphics
