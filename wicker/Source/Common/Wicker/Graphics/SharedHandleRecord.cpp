#include "Wicker/Graphics/SharedHandleRecord.h"

#include "platform/gui/PixelBuffer.h"

namespace Wicker::Graphics {

SharedHandleRecord* SharedHandleRecord::Create(HBITMAP handle, bool owns) {
  return new SharedHandleRecord(handle, owns);
}

SharedHandleRecord::~SharedHandleRecord() {
  if (mOwns)
    DeleteBitmapHandle(mHandle);
}

void SharedHandleRecord::Release() {
  // acq_rel: the last releaser must see every write other sharers made.
  if (mCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    delete this;
}

HBITMAP SharedHandleRecord::Detach() {
  HBITMAP handle = mHandle;
  mHandle = nullptr;
  return handle;
}

void DeleteBitmapHandle(HBITMAP handle) {
  delete handle;
}

} // namespace Wicker::Graphics
