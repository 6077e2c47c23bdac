/*
 * Deletes bitmap handles where PixelBuffer is complete; null does nothing.
 */
#include "Wicker/Graphics/SharedHandleRecord.h"

#include "platform/gui/PixelBuffer.h"

namespace Wicker::Graphics {

void DeleteBitmapHandle(HBITMAP handle) {
  delete handle;
}

} // namespace Wicker::Graphics
