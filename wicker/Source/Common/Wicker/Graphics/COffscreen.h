#pragma once
#include "Wicker/Core/C2DSize.h"
#include "Wicker/Graphics/SharedHandleRecord.h"
#include "Wicker/Runtime/IDynamicObject.h"

namespace Wicker::Graphics {

class IDrawSurface;

/// A back buffer for double-buffered native painting.
class IOffscreen {
public:
  virtual HBITMAP GetHandle() const = 0;
  virtual HBITMAP GetHandle() = 0;
  virtual Core::C2DSize GetSize() const = 0;
  virtual IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* reference) const = 0;
  /// Owned by the caller; null without a bitmap. The reference is not consulted.
  virtual IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* reference) = 0;
  virtual ~IOffscreen() = default;
};

class COffscreen : public IOffscreen {
public:
  COffscreen() : mRecord(SharedHandleRecord::Create(nullptr)) {}
  COffscreen(const COffscreen&) = delete;
  COffscreen& operator=(const COffscreen&) = delete;
  ~COffscreen() override { mRecord->Release(); }

  /// Releases the current record and owns handle in a new one.
  void Attach(HBITMAP handle);

  HBITMAP GetHandle() const override { return mRecord->GetHandle(); }
  HBITMAP GetHandle() override { return mRecord->GetHandle(); }
  Core::C2DSize GetSize() const override;
  IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* reference) const override;
  IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* reference) override;

private:
  BitmapHandleRecord* mRecord;
};

/// "Compatible with the screen": every target of this platform is
/// premultiplied ARGB32, so the offscreen is a 32-bit buffer. No bitmap when
/// a dimension is 0 (or the size is too large).
class CDDBOffscreen final : public COffscreen {
public:
  CDDBOffscreen(const Core::C2DSize& size, Runtime::IDynamicObject* reference);
};

} // namespace Wicker::Graphics
