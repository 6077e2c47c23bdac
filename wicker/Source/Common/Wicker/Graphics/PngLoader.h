#pragma once
// PNG files to premultiplied 32-bit bitmaps. The only place libpng is used.
#include "Wicker/Graphics/NativeHandles.h"

#include <cstddef>

namespace Wicker::Graphics {

/// The largest picture accepted: 16384 pixels a side and 256 MiB of pixels,
/// checked from the header before anything is allocated.
inline constexpr int kMaxPngSide = 16384;

/// Every colour type, bit depth and interlace arrives as 32-bit BGRA words
/// premultiplied as (c x A + 127) / 255, rows top down. hasTransparency (when
/// given, meaningful only with a result) tells whether any pixel's alpha is
/// below 255. Null for a missing file, a corrupt or truncated one, a wrong
/// CRC, a chunk before the pixels' end claiming more bytes than the file
/// holds (refused before any is allocated) or a picture above the limits. The caller owns the result
/// (DeleteBitmapHandle).
HBITMAP LoadPngFile(const char* path, bool* hasTransparency);
/// The same from bytes in memory.
HBITMAP DecodePng(const void* bytes, std::size_t size, bool* hasTransparency);

} // namespace Wicker::Graphics
