#include "Wicker/GUI/SkinWidgets/CGUISurfaceColorMapDrawer.h"

#include "Wicker/GUI/SkinWidgets/GraphSampling.h"
#include "Wicker/Graphics/DrawUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Wicker::DataModel::GUIWidgets {

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(Controls::CSurfaceViewer& viewer)
    : mViewer(viewer), mInvalidate(this, &CGUISurfaceColorMapDrawer::InvalidateAll),
      mNotify(this, &CGUISurfaceColorMapDrawer::NotifyExtent) {
  mViewer.GetChangedEvent()->AddListener(&mInvalidate);
  mViewer.GetAxesChangedEvent()->AddListener(&mNotify);
  GetSizeChangedEvent()->AddListener(&mNotify);
}

CGUISurfaceColorMapDrawer::~CGUISurfaceColorMapDrawer() {
  GetSizeChangedEvent()->RemoveListener(&mNotify);
  mViewer.GetAxesChangedEvent()->RemoveListener(&mNotify);
  mViewer.GetChangedEvent()->RemoveListener(&mInvalidate);
}

void CGUISurfaceColorMapDrawer::SetLowColor(const HSVColorGradient::TRGB& color) {
  if (color == mLow)
    return;
  mLow = color;
  mGradient.SetLowColor(color);
  mSettings.Notify();
}

void CGUISurfaceColorMapDrawer::SetHighColor(const HSVColorGradient::TRGB& color) {
  if (color == mHigh)
    return;
  mHigh = color;
  mGradient.SetHighColor(color);
  mSettings.Notify();
}

void CGUISurfaceColorMapDrawer::SetAntiAlias(bool on) {
  if (on == mAntiAlias)
    return;
  mAntiAlias = on;
  mSettings.Notify();
}

void CGUISurfaceColorMapDrawer::SetOrientation(int orientation) {
  if (orientation == mOrientation)
    return;
  mOrientation = orientation;
  Invalidate();
}

void CGUISurfaceColorMapDrawer::SetDensity(float density) {
  if (density == mDensity)
    return;
  mDensity = density;
  mSettings.Notify();
}

double CGUISurfaceColorMapDrawer::GetXExtraPixels() const {
  return (mViewer.GetAxis(0).GetZoom() - 1) * GetSize().GetWidth();
}

double CGUISurfaceColorMapDrawer::GetYExtraPixels() const {
  return (mViewer.GetAxis(1).GetZoom() - 1) * GetSize().GetHeight();
}

void CGUISurfaceColorMapDrawer::Fill() {
  const unsigned alpha = OpacityAlpha(mOpacity);
  std::uint8_t* data = mRaster.GetData();
  if (data == nullptr)
    return;
  const std::ptrdiff_t stride = std::ptrdiff_t(mRaster.GetSize().GetWidth()) * 4;
  const double du = 1.0 / (mColumns - 1), dv = 1.0 / (mRows - 1);
  const bool swapped = mOrientation != 0;
  // Positions as index x step rather than running sums: the last column
  // and the top row are exactly the ends of the axes.
  for (int i = 0; i < mColumns; ++i) {
    const double u = i * du;
    std::uint8_t* pixel = data + std::ptrdiff_t(i) * 4 + std::ptrdiff_t(mRows - 1) * stride;
    for (int row = mRows - 1, k = 0; row >= 0; --row, ++k, pixel -= stride) {
      const double v = k * dv;
      const double z = swapped ? mViewer.GetPositionAt(v, u, true) : mViewer.GetPositionAt(u, v, true);
      const std::uint32_t word = PremultipliedWord(GradientColor(mGradient, z), alpha);
      std::memcpy(pixel, &word, 4);
    }
  }
  // The bilinear stretch reads one column and one row past the raster's
  // part: edge copies there keep stale pixels out of the blend.
  const Core::C2DSize size = mRaster.GetSize();
  if (mColumns < size.GetWidth())
    for (int row = 0; row < mRows; ++row)
      std::memcpy(data + row * stride + std::ptrdiff_t(mColumns) * 4, data + row * stride + (mColumns - 1) * 4, 4);
  if (mRows < size.GetHeight())
    std::memcpy(data + mRows * stride, data + (mRows - 1) * stride,
                std::size_t(std::min(mColumns + 1, size.GetWidth())) * 4);
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface) {
  const int w = GetSize().GetWidth(), h = GetSize().GetHeight();
  double c = std::trunc(float(w) * mDensity), r = std::trunc(float(h) * mDensity);
  if (const int count = mViewer.GetAxis(0).GetPositionsCount(); count != -1)
    c = count;
  if (const int count = mViewer.GetAxis(1).GetPositionsCount(); count != -1)
    r = count;
  if (mOrientation == 1)
    std::swap(c, r);
  // Samples per axis within the graphs' bound, whatever the skin asked for.
  bool cappedC = false, cappedR = false;
  mColumns = CapSamples(c, w, &cappedC);
  mRows = CapSamples(r, h, &cappedR);
  mCapped = cappedC || cappedR;
  const Core::C2DSize have = mRaster.GetSize();
  const int wantW = std::max(mColumns, w), wantH = std::max(mRows, h);
  if ((have.GetWidth() < wantW || have.GetHeight() < wantH) && wantW > 0 && wantH > 0)
    mRaster.Resize(Core::C2DSize(std::max(wantW, have.GetWidth()), std::max(wantH, have.GetHeight())));
  if (mColumns > 1 && mRows > 1)
    Fill();
  Graphics::DrawBitmapRect(surface, &mRaster, Core::C2DRectangle(0, 0, mColumns, mRows), Core::C2DRectangle(0, 0, w, h),
                           4, 1.0);
}

} // namespace Wicker::DataModel::GUIWidgets
