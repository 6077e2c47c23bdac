// The memory behind one parsed image: the image is the head of a store that
// owns its shapes, paths, points, gradients and stops, freed in one delete.
#pragma once

#include "platform/svg/SvgImage.h"

#include <deque>
#include <vector>

namespace platform::svg {

struct ImageStore : NSVGimage {
  std::deque<NSVGshape> shapeStore;
  std::deque<NSVGpath> pathStore;
  std::deque<std::vector<float>> pointStore;
  std::deque<NSVGgradient> gradientStore;
  std::deque<std::vector<NSVGgradientStop>> stopStore;

  ImageStore() : NSVGimage{0, 0, nullptr} {}
};

} // namespace platform::svg
