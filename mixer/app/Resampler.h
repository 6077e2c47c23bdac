#pragma once
// Resizing a 32-bit bitmap with the Lanczos-3 kernel (a windowed sinc of
// width 3), each of the four channels on its own, as the icon loader does
// when it fits an icon to an image list. Any thread.
#include "Bitmap32.h"

namespace lanternmix {

/// sinc(x) * sinc(x / 3) for |x| < 3, else 0 (sinc(0) = 1).
double LanczosKernel(double X);

/// Resizes `Source` to W x H into `Target`. NeverEnlarge: a source no larger
/// than W x H both ways is copied as it is. A source of the size is copied.
/// KeepAspectRatio: W and H shrink to trunc(s * size) with s the smaller of
/// the two ratios. When reducing, the kernel is stretched by the ratio (every
/// source pixel counts). False for an empty source or a non-positive size.
bool ResampleBitmap(const TBitmap32& Source, int W, int H, TBitmap32& Target, bool KeepAspectRatio = false,
                    bool NeverEnlarge = false);

}  // namespace lanternmix
