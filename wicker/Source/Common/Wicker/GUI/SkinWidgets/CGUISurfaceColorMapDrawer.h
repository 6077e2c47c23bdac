#pragma once
// A surface (a function of two variables) as a flat colour plot: sampled on
// a raster that follows the widget's size or the axes' positions counts,
// each value coloured on a two-colour HSV gradient, the raster stretched
// over the area with bilinear filtering.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CSurfaceViewer.h"
#include "Wicker/DataModel/GUIWidgets/HSVColorGradient.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CBitmap.h"

#include <vector>

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the viewer outlives the drawer. A change of the
/// surface's value repaints; the raster is recomputed at every drawing.
class CGUISurfaceColorMapDrawer : public Graphics::C2DGraphicsBase {
public:
  explicit CGUISurfaceColorMapDrawer(Controls::CSurfaceViewer& viewer);
  ~CGUISurfaceColorMapDrawer() override;
  CGUISurfaceColorMapDrawer(const CGUISurfaceColorMapDrawer&) = delete;
  CGUISurfaceColorMapDrawer& operator=(const CGUISurfaceColorMapDrawer&) = delete;

  // Colour, anti-alias and density changes show at the next repaint.
  void SetLowColor(const HSVColorGradient::TRGB& color);
  void SetHighColor(const HSVColorGradient::TRGB& color);
  /// Stored only.
  void SetAntiAlias(bool on);
  bool GetAntiAlias() const { return mAntiAlias; }
  /// 0: surface x along the width; 1: along the height. Repaints.
  void SetOrientation(int orientation);
  /// Raster samples per pixel on an axis without a positions count.
  void SetDensity(float density);
  float GetDensity() const { return mDensity; }
  Core::IEventProvider* GetSettingsEvent() { return &mSettings; }
  /// The viewer's axes or the drawer's size changed.
  Core::IEventProvider* GetExtentEvent() { return &mExtent; }
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;

  /// Columns and rows of the last drawing's raster, and whether the bound
  /// of GraphSampling.h held either back.
  int GetColumns() const { return mColumns; }
  int GetRows() const { return mRows; }
  bool WasLastCountCapped() const { return mCapped; }
  const Graphics::CDIBBitmap& GetRaster() const { return mRaster; }

  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool SetOpacity(double opacity) override {
    mOpacity = opacity;
    return true;
  }
  bool IsTransparent() override { return true; }

private:
  void Fill();
  void NotifyExtent() { mExtent.Notify(); }
  void InvalidateAll() { Invalidate(); }

  Controls::CSurfaceViewer& mViewer;
  HSVColorGradient::TRGB mLow{0, 0, 0};
  HSVColorGradient::TRGB mHigh{255, 255, 255};
  Core::CEventProvider mSettings;
  Core::CEventProvider mExtent;
  float mDensity = 1.0f;
  bool mAntiAlias = false;
  Graphics::CDIBBitmap mRaster{Core::C2DSize(0, 0), 32};
  HSVColorGradient mGradient;
  int mOrientation = 0;
  double mOpacity = 1.0;
  int mColumns = 0;
  int mRows = 0;
  bool mCapped = false;
  /// The axis values of the raster's columns and rows (reused).
  std::vector<double> mColumnValues;
  std::vector<double> mRowValues;
  Core::TCommand<CGUISurfaceColorMapDrawer> mInvalidate;
  Core::TCommand<CGUISurfaceColorMapDrawer> mNotify;
};

} // namespace Wicker::DataModel::GUIWidgets
