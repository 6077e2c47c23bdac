// Our reader of Windows bitmap files (skins' .bmp images), whatever program
// wrote them: any bytes give an image or nothing, never a crash.
#pragma once

#include <cstddef>
#include <string>

#include <platform/gui/PixelBuffer.h>

namespace platform::gui {

/// A decoded bitmap file: 32 bits per pixel, premultiplied ARGB32, rows top
/// down. hasAlpha tells a 32-bit file with an alpha channel in use; every
/// other image is opaque.
struct BmpImage {
  PixelBuffer pixels;
  bool hasAlpha = false;
};

/// Reads BI_RGB at 1, 4, 8, 16 (x1R5G5B5), 24 and 32 bits and BI_BITFIELDS
/// at 16 and 32, info headers of 40 bytes and more (and the 12-byte core
/// header), rows bottom up or top down (negative height). A 32-bit file
/// whose alpha bytes are all 0 is opaque (most writers leave them 0); other
/// 32-bit files are premultiplied, c x a / 255. A palette index past the
/// palette gives black. Empty pixels for anything else: compressed data,
/// sizes that are zero or above PixelBuffer::kMaxBytes, pixel data past the
/// end, a palette that does not fit.
BmpImage decodeBmp(const void* bytes, std::size_t size);
/// decodeBmp of a file's bytes; empty when it cannot be read or is larger
/// than any allowed bitmap file.
BmpImage loadBmpFile(const std::string& path);

} // namespace platform::gui
