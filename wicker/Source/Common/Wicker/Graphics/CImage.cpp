/*
 * Views a native bitmap by joining an existing counted record or starting a new one; size and
 * depth are read from the handle at each call.
 */
#include "Wicker/Graphics/CImage.h"

#include "Wicker/Graphics/CairoBridge.h"

namespace Wicker::Graphics {

CImage::CImage(BitmapHandleRecord* record) : mRecord(record) {
  mRecord->AddRef();
}

CImage::CImage(HBITMAP handle) : mRecord(SharedHandleRecord::Create(handle)) {}

CImage::~CImage() {
  mRecord->Release();
}

Core::C2DSize CImage::GetSize() const {
  return GetBitmapSize(GetHandle());
}

int CImage::GetBitsPerPixel() const {
  return GetBitmapBitsPerPixel(GetHandle());
}

} // namespace Wicker::Graphics
