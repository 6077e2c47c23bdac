#pragma once
// FreeImage bound at run time by file name ("libfreeimage.so.3"): the 24
// functions the program looks up must all be present, else no image is
// decoded (the icons stay empty). GUI thread.
#include "Bitmap32.h"

#include <cstddef>

namespace lanternmix {

/// True while FreeImage is bound and complete.
bool FreeImageLoaded();
/// Binds FreeImage once (the program start does it; later calls do nothing).
void BindFreeImage();
/// Releases the library (program end); FreeImageLoaded() turns false.
void ReleaseFreeImage();

/// Decodes an image held in memory into `Target` (JPEG with accurate
/// decoding). 32-bit images are copied as they are, 24-bit ones get an opaque
/// alpha; FreeImage's bottom row becomes the target's last row. False (the
/// target untouched) without FreeImage, for data that is no image, and for
/// other depths.
bool LoadImageFromMemory(const void* Data, std::size_t Size, TBitmap32& Target);

}  // namespace lanternmix
