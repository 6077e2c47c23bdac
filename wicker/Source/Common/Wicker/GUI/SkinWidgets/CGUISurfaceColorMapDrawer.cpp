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
  // The surface's value at (u, v) is the viewer's GetPositionAt: the value
  // of each axis position, the function there, the z position of the
  // result. The axis values are the same along a column or a row, so they
  // are mapped once per column and once per row, not once per sample.
  // Positions are index x step rather than running sums: the last column
  // and the top row are exactly the ends of the axes.
  const DataModel::IConstCaptureSurface* source = mViewer.GetSurface();
  const bool swapped = mOrientation != 0;
  mColumnValues.resize(std::size_t(mColumns));
  mRowValues.resize(std::size_t(mRows));
  const Controls::CParamViewerConfig& columnAxis = mViewer.GetAxis(swapped ? 1 : 0);
  const Controls::CParamViewerConfig& rowAxis = mViewer.GetAxis(swapped ? 0 : 1);
  for (int i = 0; i < mColumns; ++i)
    mColumnValues[std::size_t(i)] = columnAxis.PositionToValue(i * du);
  for (int k = 0; k < mRows; ++k)
    mRowValues[std::size_t(k)] = rowAxis.PositionToValue(k * dv);
  const Controls::CParamViewerConfig& zAxis = mViewer.GetAxis(2);
  const Math::IBinaryFunction* f = source != nullptr ? &source->GetValue() : nullptr;
  // Row by row, so that the pixels are written in memory order.
  for (int k = 0; k < mRows; ++k) {
    const double b = mRowValues[std::size_t(k)];
    auto* pixel = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(mRows - 1 - k) * stride);
    for (int i = 0; i < mColumns; ++i) {
      const double a = mColumnValues[std::size_t(i)];
      // Without a surface the viewer answers 0.
      const double z =
          f == nullptr ? 0.0 : zAxis.ValueToPosition(swapped ? f->Evaluate(b, a) : f->Evaluate(a, b), true);
      pixel[i] = PremultipliedWord(GradientColor(mGradient, z), alpha);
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
  const bool cappedTotal = CapRaster(mColumns, mRows);
  mCapped = cappedC || cappedR || cappedTotal;
  // The raster holds the samples, bounded above, not the widget's pixels:
  // a skin's 16384-pixel widget would otherwise ask for a gigabyte.
  const Core::C2DSize have = mRaster.GetSize();
  const int wantW = mColumns, wantH = mRows;
  if ((have.GetWidth() < wantW || have.GetHeight() < wantH) && wantW > 0 && wantH > 0)
    mRaster.Resize(Core::C2DSize(std::max(wantW, have.GetWidth()), std::max(wantH, have.GetHeight())));
  if (mColumns > 1 && mRows > 1)
    Fill();
  Graphics::DrawBitmapRect(surface, &mRaster, Core::C2DRectangle(0, 0, mColumns, mRows), Core::C2DRectangle(0, 0, w, h),
                           4, 1.0);
}

} // namespace Wicker::DataModel::GUIWidgets
