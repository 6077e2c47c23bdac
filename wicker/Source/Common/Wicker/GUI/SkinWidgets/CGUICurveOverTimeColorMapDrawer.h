#pragma once
// A scrolling history of a curve (a spectrum, say): each tick samples the
// curve across its input axis, colours the samples on a two-colour HSV
// gradient and writes them as the newest line of a circular raster; the
// lines the clock says were skipped since the last tick are interpolated.
// Drawing unrolls the raster with the newest line at the right (or bottom)
// edge.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CCurveViewer.h"
#include "Wicker/DataModel/GUIWidgets/HSVColorGradient.h"
#include "Wicker/DataModel/ITimerProvider.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CBitmap.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only (ticks come from its timers); the viewer and the
/// clock outlive the drawer. A tick allocates nothing; only a size change
/// reallocates the raster and the history.
class CGUICurveOverTimeColorMapDrawer : public Graphics::C2DGraphicsBase {
public:
  /// clock: the time base (the steady clock when null).
  explicit CGUICurveOverTimeColorMapDrawer(Controls::CCurveViewer& viewer, const IClock* clock = nullptr);
  ~CGUICurveOverTimeColorMapDrawer() override;
  CGUICurveOverTimeColorMapDrawer(const CGUICurveOverTimeColorMapDrawer&) = delete;
  CGUICurveOverTimeColorMapDrawer& operator=(const CGUICurveOverTimeColorMapDrawer&) = delete;

  void SetLowColor(const HSVColorGradient::TRGB& color);
  void SetHighColor(const HSVColorGradient::TRGB& color);
  /// Stored only.
  void SetAntiAlias(bool on);
  bool GetAntiAlias() const { return mAntiAlias; }
  void SetDensity(float density);
  float GetDensity() const { return mDensity; }
  /// 0: time runs horizontally, 1: vertically. A change resets.
  void SetOrientation(int orientation);
  /// The time the whole time axis shows. A change resets.
  void SetDurationMs(int duration);
  int GetDurationMs() const { return mDurationMs; }
  /// Pausing freezes the picture; resuming starts an empty map.
  void SetPaused(bool paused);
  bool IsPaused() const { return !mRunning; }
  Core::IEventProvider* GetSettingsEvent() { return &mSettings; }
  Core::IEventProvider* GetExtentEvent() { return &mExtent; }
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;

  /// Restarts the clock and clears the raster and the history.
  void Reset();
  /// One timer period: the size check, then, with a raster of two lines or
  /// more each way and a positive duration, the new lines and a repaint.
  void Tick();

  /// Index of the newest line on the time axis (-1 before the first).
  int GetWritePosition() const { return mWritePos; }
  /// Lines the last tick wrote (the sampled one included).
  int GetLastLinesWritten() const { return mLastLines; }
  /// Raster size: time-axis by curve-axis length as width by height
  /// (orientation 0) or height by width (1).
  Core::C2DSize GetRasterSize() const { return mRasterSize; }
  const Graphics::CDIBBitmap& GetRaster() const { return *mRaster; }

  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool SetOpacity(double opacity) override {
    mOpacity = opacity;
    return true;
  }
  bool IsTransparent() override { return true; }

private:
  int TimeLength() const;
  int CurveLength() const;
  void CheckSize();
  void UpdateLines();
  void WriteLine(int time, int slot, double fraction);
  void NotifyExtent() { mExtent.Notify(); }

  Controls::CCurveViewer& mViewer;
  HSVColorGradient::TRGB mLow{0, 0, 0};
  HSVColorGradient::TRGB mHigh{255, 255, 255};
  Core::CEventProvider mSettings;
  Core::CEventProvider mExtent;
  float mDensity = 1.0f;
  bool mAntiAlias = false;
  HSVColorGradient mGradient;
  double mOpacity = 1.0;
  int mOrientation = 0;
  int mDurationMs = 5000;
  bool mRunning = true;
  const IClock* mClock;
  std::int64_t mStart = 0;
  double mAccountedMs = 0;
  int mWritePos = -1;
  int mLastLines = 0;
  std::unique_ptr<Graphics::CDIBBitmap> mRaster;
  Core::C2DSize mRasterSize;
  int mHistorySlot = 0;
  std::vector<std::array<double, 2>> mHistory;
  Core::TCommand<CGUICurveOverTimeColorMapDrawer> mNotify;
};

} // namespace Wicker::DataModel::GUIWidgets
