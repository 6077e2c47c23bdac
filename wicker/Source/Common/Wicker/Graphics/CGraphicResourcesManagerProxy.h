#pragma once
// A skin widget's own cache in front of the process-wide one: what one
// editor no longer uses can be dropped without touching what another still
// shows. The proxy's lock is always taken before the parent's.
#include "Wicker/Graphics/CGraphicResourcesManager.h"

#include <utility>

namespace Wicker::Graphics {

/// A handle on one of the parent's handles, counted by the proxy alone (a
/// plain count: one thread uses a proxy's handles).
class CSharedBitmapProxy final : public ISharedBitmap {
public:
  /// Takes wrapped over (one handle from the parent).
  explicit CSharedBitmapProxy(ISharedBitmap* wrapped);
  CSharedBitmapProxy(const CSharedBitmapProxy&) = delete;
  CSharedBitmapProxy& operator=(const CSharedBitmapProxy&) = delete;
  ~CSharedBitmapProxy() override;

  HBITMAP GetHandle() const override { return mRecord->wrapped->GetHandle(); }
  Core::C2DSize GetSize() const override { return mRecord->wrapped->GetSize(); }
  int GetBitsPerPixel() const override { return mRecord->wrapped->GetBitsPerPixel(); }
  const std::uint8_t* GetData() const override { return std::as_const(*mRecord->wrapped).GetData(); }
  std::uint8_t* GetData() override { return mRecord->wrapped->GetData(); }
  IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* r) const override {
    return std::as_const(*mRecord->wrapped).CreateDrawSurface(r);
  }
  IDrawSurface* CreateDrawSurface(Runtime::IDynamicObject* r) override {
    return mRecord->wrapped->CreateDrawSurface(r);
  }
  void Clear() override { mRecord->wrapped->Clear(); }
  ISharedImage* CreateSharedImage() override { return mRecord->wrapped->CreateSharedImage(); }
  IRGBPixelAccess* CreatePixelAccess() const override { return std::as_const(*mRecord->wrapped).CreatePixelAccess(); }
  IRGBPixelAccess* CreatePixelAccess() override { return mRecord->wrapped->CreatePixelAccess(); }

  ISharedBitmap* Share() override { return new CSharedBitmapProxy(mRecord); }
  ISharedBitmap* Share() const override { return new CSharedBitmapProxy(mRecord); }
  int GetShareCount() const override { return mRecord->count; }

private:
  struct Record {
    ISharedBitmap* wrapped;
    int count;
  };
  explicit CSharedBitmapProxy(Record* record) : mRecord(record) { ++mRecord->count; }
  Record* mRecord;
};

class CGraphicResourcesManagerProxy : public CGraphicResourcesManagerBase {
public:
  /// parent must outlive the proxy.
  explicit CGraphicResourcesManagerProxy(IGraphicResourcesManager& parent) : mParent(parent) {}
  /// Its own entries all go, then the parent's unused ones.
  ~CGraphicResourcesManagerProxy() override;

  void PurgeCache(bool all) override;
  void TrimCache() override;

protected:
  ISharedBitmap* LoadMonochromeBitmap(const ResourceKey& key) override;
  ISharedBitmap* LoadAlphaMask(const ResourceKey& key) override;
  ISharedBitmap* LoadImage(const ResourceKey& key, bool& hasAlpha) override;
  ISharedBitmap* LoadMaskedImage(const char* name, const char* maskName, bool& maskFailed, double scale,
                                 bool& hasAlpha) override;

private:
  IGraphicResourcesManager& mParent;
};

} // namespace Wicker::Graphics
