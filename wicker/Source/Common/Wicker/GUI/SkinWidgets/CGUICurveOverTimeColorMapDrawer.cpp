/*
 * Keeps a curve's recent past as coloured lines in a circular raster and paints it in time order.
 * Tick first fits the raster to the current size through CheckSize, then UpdateLines turns the
 * elapsed clock time into a number of lines, samples the viewer once and has WriteLine fill the
 * newest line and those skipped before it. mWritePos, the newest line's index, is what Draw uses
 * to cut the raster into its newer and older parts. mHistory holds the last two samplings, and
 * mHistorySlot tells which of them is current.
 */
#include "Wicker/GUI/SkinWidgets/CGUICurveOverTimeColorMapDrawer.h"

#include "Wicker/GUI/SkinWidgets/GraphSampling.h"
#include "Wicker/Graphics/DrawUtilities.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Wicker::DataModel::GUIWidgets {

CGUICurveOverTimeColorMapDrawer::CGUICurveOverTimeColorMapDrawer(Controls::CCurveViewer& viewer, const IClock* clock)
    : mViewer(viewer), mClock(clock != nullptr ? clock : &GetSteadyClock()),
      mRaster(std::make_unique<Graphics::CDIBBitmap>(Core::C2DSize(0, 0), 32)),
      mNotify(this, &CGUICurveOverTimeColorMapDrawer::NotifyExtent) {
  mViewer.GetAxesChangedEvent()->AddListener(&mNotify);
  GetSizeChangedEvent()->AddListener(&mNotify);
  Reset();
}

CGUICurveOverTimeColorMapDrawer::~CGUICurveOverTimeColorMapDrawer() {
  GetSizeChangedEvent()->RemoveListener(&mNotify);
  mViewer.GetAxesChangedEvent()->RemoveListener(&mNotify);
}

void CGUICurveOverTimeColorMapDrawer::SetLowColor(const HSVColorGradient::TRGB& color) {
  if (color == mLow)
    return;
  mLow = color;
  // The raster stores finished colours, so lines already written keep the old gradient and only
  // later ones show the new colour.
  mGradient.SetLowColor(color);
  mSettings.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetHighColor(const HSVColorGradient::TRGB& color) {
  if (color == mHigh)
    return;
  mHigh = color;
  mGradient.SetHighColor(color);
  mSettings.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetAntiAlias(bool on) {
  if (on == mAntiAlias)
    return;
  mAntiAlias = on;
  mSettings.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetDensity(float density) {
  if (density == mDensity)
    return;
  mDensity = density;
  mSettings.Notify();
}

void CGUICurveOverTimeColorMapDrawer::SetOrientation(int orientation) {
  if (orientation == mOrientation)
    return;
  mOrientation = orientation;
  // Stored lines run along the other raster axis after the change, so they can't be carried over.
  Reset();
  Invalidate();
}

void CGUICurveOverTimeColorMapDrawer::SetDurationMs(int duration) {
  if (duration == mDurationMs)
    return;
  mDurationMs = duration;
  Reset();
  Invalidate();
}

void CGUICurveOverTimeColorMapDrawer::SetPaused(bool paused) {
  if (paused) {
    mRunning = false;
    return;
  }
  mRunning = true;
  // The clock kept running during the pause; without a restart, the next tick would take the whole
  // pause for skipped lines.
  Reset();
}

double CGUICurveOverTimeColorMapDrawer::GetXExtraPixels() const {
  return (mViewer.GetXConfig().GetZoom() - 1) * GetSize().GetWidth();
}

double CGUICurveOverTimeColorMapDrawer::GetYExtraPixels() const {
  return (mViewer.GetYConfig().GetZoom() - 1) * GetSize().GetHeight();
}

int CGUICurveOverTimeColorMapDrawer::TimeLength() const {
  return mOrientation == 0 ? mRasterSize.GetWidth() : mRasterSize.GetHeight();
}

int CGUICurveOverTimeColorMapDrawer::CurveLength() const {
  return mOrientation == 0 ? mRasterSize.GetHeight() : mRasterSize.GetWidth();
}

void CGUICurveOverTimeColorMapDrawer::Reset() {
  mStart = mClock->GetTicks();
  mRaster->Clear();
  for (auto& h : mHistory)
    h = {0.0, 0.0};
  mHistorySlot = 0;
  mAccountedMs = 0;
  // While this is -1, Draw paints nothing and CheckSize has no position to rescale.
  mWritePos = -1;
}

void CGUICurveOverTimeColorMapDrawer::CheckSize() {
  const int w = GetSize().GetWidth(), h = GetSize().GetHeight();
  // A width of 200 at density 0.5 wants 100 columns. A viewer with a fixed number of positions
  // overrides this on the curve's axis only.
  double wantW = std::trunc(float(w) * mDensity), wantH = std::trunc(float(h) * mDensity);
  if (const int count = mViewer.GetXConfig().GetPositionsCount(); count != -1)
    (mOrientation == 0 ? wantH : wantW) = count;
  // Lines and samples within the graphs' bound.
  int columns = CapSamples(wantW, w), rows = CapSamples(wantH, h);
  CapRaster(columns, rows);
  const Core::C2DSize wanted(columns, rows);
  if (wanted == mRaster->GetSize() && wanted == mRasterSize)
    return;
  // The old lengths must be read before mRasterSize changes, since both functions derive their
  // result from it.
  const int oldT = TimeLength(), oldP = CurveLength();
  if (!(wanted == mRaster->GetSize())) {
    auto next = std::make_unique<Graphics::CDIBBitmap>(wanted, 32);
    const Core::C2DSize old = mRaster->GetSize();
    if (old.GetWidth() > 0 && old.GetHeight() > 0 && wanted.GetWidth() > 0 && wanted.GetHeight() > 0) {
      // The visible history survives a resize, stretched.
      std::unique_ptr<Graphics::IDrawSurface> s(next->CreateDrawSurface(nullptr));
      if (s != nullptr)
        Graphics::DrawBitmapRect(*s, mRaster.get(), Core::C2DRectangle(0, 0, old.GetWidth(), old.GetHeight()),
                                 Core::C2DRectangle(0, 0, wanted.GetWidth(), wanted.GetHeight()), 4, 1.0);
    }
    mRaster = std::move(next);
  }
  mRasterSize = wanted;
  const int newT = TimeLength(), newP = CurveLength();
  if (oldT > 0 && mWritePos >= 0)
    mWritePos = int(std::int64_t(mWritePos) * newT / oldT);
  if (oldP == 0 || mHistory.empty()) {
    mHistory.assign(std::size_t(std::max(newP, 0)), {0.0, 0.0});
    mHistorySlot = 0;
    return;
  }
  // Only the current slot is resampled. The other may stay 0, because UpdateLines switches to it
  // and overwrites it before it is read.
  std::vector<std::array<double, 2>> resampled(std::size_t(std::max(newP, 0)), {0.0, 0.0});
  for (int i = 0; i < newP; ++i) {
    // Going from 4 samples to 8, i = 3 gives x = 1.5, halfway between old samples 1 and 2. At the
    // far end both neighbours are held to the last old sample.
    const double x = double(i) * oldP / newP;
    const int t = int(x);
    const double a = mHistory[std::size_t(std::min(t, oldP - 1))][std::size_t(mHistorySlot)];
    const double b = mHistory[std::size_t(std::min(t + 1, oldP - 1))][std::size_t(mHistorySlot)];
    resampled[std::size_t(i)][std::size_t(mHistorySlot)] = a + (b - a) * (x - t);
  }
  mHistory = std::move(resampled);
}

void CGUICurveOverTimeColorMapDrawer::WriteLine(int time, int slot, double fraction) {
  const int p = CurveLength();
  std::uint8_t* data = mRaster->GetData();
  const std::ptrdiff_t stride = std::ptrdiff_t(mRaster->GetSize().GetWidth()) * 4;
  for (int i = 0; i < p; ++i) {
    const auto& h = mHistory[std::size_t(i)];
    const double prev = h[std::size_t(1 - slot)], current = h[std::size_t(slot)];
    // Blends from the previous sampling to the current one: 0.2 and 0.6 at a fraction of 0.25 give
    // 0.3. A full fraction takes the current value itself, free of rounding.
    const double v = fraction >= 1 ? current : prev + (current - prev) * fraction;
    const std::uint32_t word = PremultipliedWord(GradientColor(mGradient, v), 255);
    // When time runs horizontally, sample 0 goes to the last row, so the curve's input grows
    // upwards; otherwise it grows from left to right.
    const std::ptrdiff_t at = mOrientation == 0 ? std::ptrdiff_t(p - 1 - i) * stride + std::ptrdiff_t(time) * 4
                                                : std::ptrdiff_t(time) * stride + std::ptrdiff_t(i) * 4;
    std::memcpy(data + at, &word, 4);
  }
}

void CGUICurveOverTimeColorMapDrawer::UpdateLines() {
  mLastLines = 0;
  const int t = TimeLength(), p = CurveLength();
  if (mWritePos < 0)
    mWritePos = 0;
  const std::int64_t ticks = mClock->GetTicks() - mStart;
  const double elapsed = ticks > 0 ? double(ticks) * 1000.0 / double(mClock->GetFrequency()) : 0.0;
  // Rounds to the nearest line and leaves the difference to later ticks. With 200 lines for 5000
  // ms a line is 25 ms: 60 ms gives 2 lines, 50 ms are accounted for and 10 ms carry over.
  const double lines = std::trunc((elapsed - mAccountedMs) / mDurationMs * t + 0.5);
  // Time too short for a line stays unaccounted and adds up until one is due.
  if (!(lines >= 1))
    return;
  // However long the stall, the time is accounted for, but at most one
  // raster's worth of lines is written: older ones would be overwritten.
  const double whole = std::min(lines, 1e15);
  mAccountedMs += double(mDurationMs) * whole / t;
  const int n = whole >= t ? t : int(whole);
  const int end = mWritePos + n;
  // The switch comes before sampling, so the last sampling stays in the other slot as the start of
  // the interpolation.
  mHistorySlot = 1 - mHistorySlot;
  // i / (P - 1) rather than a running sum: the last sample is exactly the
  // end of the input axis.
  const double dx = 1.0 / (p - 1);
  for (int i = 0; i < p; ++i)
    mHistory[std::size_t(i)][std::size_t(mHistorySlot)] = mViewer.GetPositionAt(i * dx, true);
  WriteLine(end % t, mHistorySlot, 1.0);
  for (int j = mWritePos + 1; j < end; ++j)
    WriteLine(j % t, mHistorySlot, double(j - mWritePos) / (end - mWritePos));
  mWritePos = end % t;
  mLastLines = n;
}

void CGUICurveOverTimeColorMapDrawer::Tick() {
  if (!mRunning)
    return;
  CheckSize();
  // UpdateLines divides by the duration, the time length and the curve length less one, so it
  // relies on this test.
  if (mRasterSize.GetWidth() > 1 && mRasterSize.GetHeight() > 1 && mDurationMs > 0) {
    UpdateLines();
    Invalidate();
  }
}

void CGUICurveOverTimeColorMapDrawer::Draw(Graphics::IDrawSurface& surface) {
  CheckSize();
  if (mWritePos < 0)
    return;
  const int w = GetSize().GetWidth(), h = GetSize().GetHeight();
  const int t = TimeLength(), p = CurveLength(), e = mWritePos;
  if (t <= 0 || p <= 0)
    return;
  if (mOrientation == 0) {
    const int d = int(std::trunc(double(w) / t * (e + 1) + 0.5));
    Graphics::DrawBitmapRect(surface, mRaster.get(), Core::C2DRectangle(0, 0, e + 1, p),
                             Core::C2DRectangle(w - d, 0, d, h), 4, mOpacity);
    if (t - e - 1 > 0)
      Graphics::DrawBitmapRect(surface, mRaster.get(), Core::C2DRectangle(e + 1, 0, t - e - 1, p),
                               Core::C2DRectangle(0, 0, w - d, h), 4, mOpacity);
  } else {
    const int d = int(std::trunc(double(h) / t * (e + 1) + 0.5));
    Graphics::DrawBitmapRect(surface, mRaster.get(), Core::C2DRectangle(0, 0, p, e + 1),
                             Core::C2DRectangle(0, h - d, w, d), 4, mOpacity);
    if (t - e - 1 > 0)
      Graphics::DrawBitmapRect(surface, mRaster.get(), Core::C2DRectangle(0, e + 1, p, t - e - 1),
                               Core::C2DRectangle(0, 0, w, h - d), 4, mOpacity);
  }
}

} // namespace Wicker::DataModel::GUIWidgets
