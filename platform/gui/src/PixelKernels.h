// The pixel buffers' hot conversion in its generic and AVX2 forms, chosen at
// run time through platform::os::levelTable.
#pragma once

#include <cstdint>

namespace platform::gui {

struct PixelKernels {
  /// One row of 24-bit pixels (blue, green, red bytes) as opaque ARGB32 words.
  void (*rgb24ToArgb32)(const std::uint8_t* in, std::uint32_t* out, std::int32_t width);
};

namespace generic {
extern const PixelKernels kPixelKernels;
} // namespace generic

namespace avx2 {
extern const PixelKernels kPixelKernels;
} // namespace avx2

/// The table of the form that runs now.
const PixelKernels& pixelKernels();

} // namespace platform::gui
