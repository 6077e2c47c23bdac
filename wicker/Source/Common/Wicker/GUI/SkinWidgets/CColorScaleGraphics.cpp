/*
 * Renders a colour bar by computing one gradient colour per axis position into a one-pixel-thick
 * strip, then stretching that strip over the area. Draw settles the number of positions and has
 * Refill recompute the strip, so nothing is cached between paints but the bitmap's memory. Changes
 * of the configuration, colours or orientation therefore only need to invalidate.
 */
#include "Wicker/GUI/SkinWidgets/CColorScaleGraphics.h"

#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/GUI/SkinWidgets/GraphSampling.h"
#include "Wicker/Graphics/DrawUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Wicker::DataModel::GUIWidgets {

CColorScaleGraphics::CColorScaleGraphics(Controls::IParamViewerConfig& config)
    : mInvalidate(this, &CColorScaleGraphics::InvalidateAll), mConfig(config) {
  mConfig.GetConfigChangedEvent()->AddListener(&mInvalidate);
}

CColorScaleGraphics::~CColorScaleGraphics() {
  // The configuration outlives this object, so its event must not keep a pointer to the member
  // command.
  mConfig.GetConfigChangedEvent()->RemoveListener(&mInvalidate);
}

void CColorScaleGraphics::SetLowColor(const HSVColorGradient::TRGB& color) {
  mGradient.SetLowColor(color);
  Invalidate();
}

void CColorScaleGraphics::SetHighColor(const HSVColorGradient::TRGB& color) {
  mGradient.SetHighColor(color);
  Invalidate();
}

void CColorScaleGraphics::SetOrientation(int orientation) {
  if (orientation == mOrientation)
    return;
  mOrientation = orientation;
  Invalidate();
}

void CColorScaleGraphics::Refill(int n) {
  const Objects::IConstParamInfo* info = mConfig.GetParamInfo();
  const unsigned alpha = OpacityAlpha(mOpacity);
  const double min = info->GetMin(), max = info->GetMax();
  // Needs n of at least 2, which Draw ensures; n = 1 would divide by zero.
  const double s = 1.0 / (n - 1);
  const bool horizontal = mOrientation == 0;
  const int w = GetSize().GetWidth(), h = GetSize().GetHeight();
  const Core::C2DSize have = mStrip.GetSize();
  // The strip grows but does not shrink along its length: one 200 pixels long also serves n = 50
  // at the same orientation.
  if (horizontal && (have.GetWidth() < std::max(n, w) || have.GetHeight() != 1))
    mStrip.Resize(Core::C2DSize(std::max(n, w), 1));
  if (!horizontal && (have.GetHeight() < std::max(n, h) || have.GetWidth() != 1))
    mStrip.Resize(Core::C2DSize(1, std::max(n, h)));
  std::uint8_t* data = mStrip.GetData();
  if (data == nullptr)
    return;
  const std::ptrdiff_t stride = std::ptrdiff_t(mStrip.GetSize().GetWidth()) * 4;
  // With n = 5, s is 0.25: a horizontal strip takes positions 0 to 1, a vertical one 1 down to 0,
  // since row 0 is the top.
  for (int i = 0; i < n; ++i) {
    // i x s rather than a running sum, so that the last pixel is exactly
    // the high end.
    const double p = horizontal ? i * s : 1.0 - i * s;
    const double v = mConfig.PositionToValue(p);
    // The gradient takes a fraction of the range: 45 in 20 to 120 gives 0.25. An empty range skips
    // the division.
    const double x = max != min ? (v - min) / (max - min) : v - min;
    const std::uint32_t word = PremultipliedWord(GradientColor(mGradient, x), alpha);
    std::memcpy(data + (horizontal ? std::ptrdiff_t(i) * 4 : i * stride), &word, 4);
  }
  // The bilinear stretch reads one pixel past the strip's end: the end
  // colour there keeps stale pixels of a longer strip out of the blend.
  const int length = horizontal ? mStrip.GetSize().GetWidth() : mStrip.GetSize().GetHeight();
  if (n < length) {
    const std::ptrdiff_t step = horizontal ? 4 : stride;
    std::memcpy(data + n * step, data + (n - 1) * step, 4);
  }
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface) {
  if (mConfig.GetParamInfo() == nullptr)
    return;
  const int w = GetSize().GetWidth(), h = GetSize().GetHeight();
  const bool horizontal = mOrientation == 0;
  int n = horizontal ? w : h;
  if (const int count = mConfig.GetPositionsCount(); count != -1)
    n = count;
  // One strip pixel per position, within the graphs' bound.
  n = CapSamples(n, horizontal ? w : h);
  if (n > 1)
    Refill(n);
  if (n <= 0)
    return;
  const Core::C2DRectangle source = horizontal ? Core::C2DRectangle(0, 0, n, 1) : Core::C2DRectangle(0, 0, 1, n);
  // Only the first n pixels are the source, as the strip may be longer. Opacity is already in its
  // premultiplied words.
  Graphics::DrawBitmapRect(surface, &mStrip, source, Core::C2DRectangle(0, 0, w, h), 4, 1.0);
}

} // namespace Wicker::DataModel::GUIWidgets
