/*
 * Implements bitmaps as views on a counted record that holds the native handle, so size and pixels
 * are asked of the current handle at each call. Sharing puts another bitmap on the same record,
 * while Attach moves only this bitmap to a new one. Drawing goes through a cairo surface made for
 * the bitmap, and pixel access through the raw bits where the depth allows it.
 */
#include "Wicker/Graphics/CBitmap.h"

#include "Wicker/Graphics/CSysBitmapPixelAccess.h"
#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/CairoDrawSurface.h"
#include "Wicker/Graphics/CImage.h"
#include "Wicker/Graphics/DIBPixelAccess.h"

#include "platform/gui/PixelBuffer.h"

#include <cstring>

namespace Wicker::Graphics {

CBitmap::CBitmap(HBITMAP handle) : mRecord(SharedHandleRecord::Create(handle)) {}

CBitmap::CBitmap(BitmapHandleRecord* record) : mRecord(record) {
  // Balances the Release in the destructor.
  mRecord->AddRef();
}

CBitmap::~CBitmap() {
  mRecord->Release();
}

void CBitmap::Attach(HBITMAP handle) {
  mRecord->Release();
  mRecord = SharedHandleRecord::Create(handle);
}

HBITMAP CBitmap::GetHandle() const {
  return mRecord->GetHandle();
}

Core::C2DSize CBitmap::GetSize() const {
  return GetBitmapSize(GetHandle());
}

int CBitmap::GetBitsPerPixel() const {
  return GetBitmapBitsPerPixel(GetHandle());
}

const std::uint8_t* CBitmap::GetData() const {
  return GetBitmapBits(GetHandle());
}

std::uint8_t* CBitmap::GetData() {
  return GetBitmapBits(GetHandle());
}

IDrawSurface* CBitmap::CreateDrawSurface(Runtime::IDynamicObject* reference) const {
  return const_cast<CBitmap*>(this)->CreateDrawSurface(reference);
}

IDrawSurface* CBitmap::CreateDrawSurface(Runtime::IDynamicObject*) {
  cairo_surface_t* surface = CreateCairoSurfaceForBitmap(*this);
  if (surface == nullptr)
    return nullptr;
  cairo_t* cr = cairo_create(surface);
  // The context holds its own reference to the surface, so this one can go at once.
  cairo_surface_destroy(surface);
  IDrawSurface* result = nullptr;
  // cairo_create reports failure through the context's status, not by a null pointer, and even a
  // failed context has to be destroyed.
  if (cairo_status(cr) == CAIRO_STATUS_SUCCESS)
    result = new CairoDrawSurface(cr);
  cairo_destroy(cr);
  return result;
}

void CBitmap::Clear() {
  std::uint8_t* pixels = GetData();
  if (pixels == nullptr)
    return;
  const Core::C2DSize size = GetSize();
  const int rowBytes = ClearRowBytes(size.GetWidth(), GetBitsPerPixel());
  // Multiplied as size_t, so that a large bitmap does not overflow int.
  std::memset(pixels, 0, std::size_t(rowBytes) * std::size_t(size.GetHeight()));
}

ISharedImage* CBitmap::CreateSharedImage() {
  // Hands over the record, not a copy of the pixels.
  return new CSharedImage(mRecord);
}

IRGBPixelAccess* CBitmap::CreatePixelAccess() const {
  return const_cast<CBitmap*>(this)->CreatePixelAccess();
}

IRGBPixelAccess* CBitmap::CreatePixelAccess() {
  std::uint8_t* pixels = GetData();
  if (pixels == nullptr)
    return nullptr; // no pixels of its own to address
  const Core::C2DSize size = GetSize();
  if (IRGBPixelAccess* raw = CreateDIBPixelAccess(pixels, size.GetWidth(), size.GetHeight(), GetBitsPerPixel()))
    return raw;
  // Masks (1 bit) go pixel by pixel through the native bitmap. The platform
  // makes no 4-bit bitmaps, so that depth never has pixels to reach here.
  return GetHandle() != nullptr ? new CSysBitmapPixelAccess(GetHandle()) : nullptr;
}

ISharedBitmap* CSharedBitmap::Share() {
  return new CSharedBitmap(GetRecord());
}

ISharedBitmap* CSharedBitmap::Share() const {
  return new CSharedBitmap(GetRecord());
}

int CSharedBitmap::GetShareCount() const {
  return GetRecord()->GetCount();
}

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel) : mBitsPerPixel(bitsPerPixel) {
  Attach(CreateDIBSectionBitmap(size, bitsPerPixel));
}

int CDIBBitmap::GetBitsPerPixel() const {
  // The depth is remembered while there is a handle, so that it can still be answered once the
  // handle is gone.
  if (GetHandle() != nullptr)
    mBitsPerPixel = GetBitmapBitsPerPixel(GetHandle());
  return mBitsPerPixel;
}

void CDIBBitmap::Resize(const Core::C2DSize& size) {
  // The old pixels are not carried over. Asking a 10 x 10 bitmap for 10 x 10 again empties it, so
  // callers should compare sizes first if they want to keep the contents.
  if (size != GetSize() && size.GetWidth() > 0 && size.GetHeight() > 0)
    Attach(CreateDIBSectionBitmap(size, mBitsPerPixel));
  else
    Attach(nullptr);
}

HBITMAP CBitmapAdapter::Detach() {
  // Changes the record itself, unlike Attach, so whatever else shares the record loses the handle
  // too.
  return GetRecord()->Detach();
}

void CBitmapAdapter::DisownHandle() {
  GetRecord()->Disown();
}

} // namespace Wicker::Graphics
