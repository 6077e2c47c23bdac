#pragma once
// The natural size of an image linear meter or slider: the background's
// size grown so that the thumb fits across the track when centred on the
// background's centre line, and at both ends of the track.
#include <algorithm>

#include "Wicker/Core/C2DSize.h"

namespace Wicker::DataModel::GUIWidgets {

struct SLinearMeterGeometry {
  Core::C2DSize background;
  Core::C2DSize thumb;
  /// Centres in pixels; -1 is the middle, (size - 1) / 2.
  int hCenter = -1;
  int vCenter = -1;
  int thumbHCenter = -1;
  int thumbVCenter = -1;
  /// The track's ends kept free of the thumb's centre, in pixels.
  int marginBefore = 0;
  int marginAfter = 0;
  /// True: the meter runs along x.
  bool alongX = true;
};

inline Core::C2DSize GetLinearMeterNaturalSize(const SLinearMeterGeometry& g) {
  const int W = g.background.GetWidth();
  const int H = g.background.GetHeight();
  const int tw = g.thumb.GetWidth();
  const int th = g.thumb.GetHeight();
  auto centre = [](int given, int size) { return given == -1 ? (size - 1) / 2 : given; };
  const int c = centre(g.hCenter, W);
  const int d = centre(g.vCenter, H);
  const int f = centre(g.thumbHCenter, tw);
  const int gy = centre(g.thumbVCenter, th);
  int width = W;
  int height = H;
  if (g.alongX) {
    height = std::max(H - d, th - gy) + std::max(gy, d);
    if (tw != 0)
      width += std::max(f - g.marginBefore, 0) + std::max(tw - 1 - f - g.marginAfter, 0);
  } else {
    width = std::max(W - c, tw - f) + std::max(f, c);
    if (th != 0)
      height += std::max(gy - g.marginBefore, 0) + std::max(th - 1 - gy - g.marginAfter, 0);
  }
  return {width, height};
}

} // namespace Wicker::DataModel::GUIWidgets
