/*
 * Answers from its own cache and, for what that lacks, asks the parent through the loaders below.
 * Monochrome, plain and masked images come back wrapped in a handle that counts its sharers
 * itself, so the parent sees one handle in use however many the proxy gives out. Purging and
 * trimming drop the proxy's entries before the parent's, since a handle still held here keeps the
 * parent's entry in use.
 */
#include "Wicker/Graphics/CGraphicResourcesManagerProxy.h"

#include <mutex>

namespace Wicker::Graphics {

namespace {

ISharedBitmap* Wrap(ISharedBitmap* fromParent) {
  return fromParent != nullptr ? new CSharedBitmapProxy(fromParent) : nullptr;
}

/// ILock as a BasicLockable, for the ordered two-lock sections.
struct Locked {
  explicit Locked(Core::ILock& lock) : mLock(lock) { mLock.Lock(); }
  ~Locked() { mLock.Unlock(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  Core::ILock& mLock;
};

} // namespace

CSharedBitmapProxy::CSharedBitmapProxy(ISharedBitmap* wrapped) : mRecord(new Record{wrapped, 1}) {}

CSharedBitmapProxy::~CSharedBitmapProxy() {
  // The parent's handle is released only with the last sharer; until then the parent cannot count
  // its entry as unused.
  if (--mRecord->count == 0) {
    delete mRecord->wrapped;
    delete mRecord;
  }
}

CGraphicResourcesManagerProxy::~CGraphicResourcesManagerProxy() {
  Locked own(*this);
  CGraphicResourcesManagerBase::PurgeCache(true);
  mParent.PurgeCache(false);
}

void CGraphicResourcesManagerProxy::PurgeCache(bool all) {
  Locked own(*this); // the proxy's lock first, then the parent's
  CGraphicResourcesManagerBase::PurgeCache(all);
  mParent.PurgeCache(false);
}

void CGraphicResourcesManagerProxy::TrimCache() {
  Locked own(*this);
  CGraphicResourcesManagerBase::TrimCache();
  // Purged, not trimmed: the parent's unused entries go whatever its budget.
  mParent.PurgeCache(false);
}

ISharedBitmap* CGraphicResourcesManagerProxy::LoadMonochromeBitmap(const ResourceKey& key) {
  return Wrap(mParent.GetMonochromeBitmap(key.name.c_str(), key.scale));
}

ISharedBitmap* CGraphicResourcesManagerProxy::LoadAlphaMask(const ResourceKey& key) {
  return mParent.GetAlphaMask(key.name.c_str(), key.scale);
}

ISharedBitmap* CGraphicResourcesManagerProxy::LoadImage(const ResourceKey& key, bool& hasAlpha) {
  return Wrap(mParent.GetImage(key.name.c_str(), key.scale, &hasAlpha));
}

ISharedBitmap* CGraphicResourcesManagerProxy::LoadMaskedImage(const char* name, const char* maskName, bool& maskFailed,
                                                              double scale, bool& hasAlpha) {
  maskFailed = false; // the parent keeps no image whose mask failed; the proxy keeps what it got
  return Wrap(mParent.GetMaskedImage(name, maskName, scale, &hasAlpha));
}

} // namespace Wicker::Graphics
