#pragma once
// Draws the curve a curve viewer follows across its area: a polyline, one
// bar per sample from the base line, or the filled area between the base
// line and the curve. Only the samples inside the clip, and one on each
// side, are evaluated.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CCurveViewer.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/DrawUtilities.h"

namespace Wicker::DataModel::GUIWidgets {

enum ECurveGraphStyle : int { kCurveLine = 0, kCurveBargraph = 1, kCurveFilled = 2 };
enum ECurvePenStyle : int { kPenSolid = 0, kPenDash = 1, kPenDot = 2, kPenDashDot = 3, kPenDashDotDot = 4 };

/// Window's thread only; the viewer outlives the graphics. Every change of
/// the curve, its axes or the orientation repaints the whole area.
class CCurveGraphics : public Graphics::C2DGraphicsBase {
public:
  explicit CCurveGraphics(Controls::CCurveViewer& viewer);
  ~CCurveGraphics() override;
  CCurveGraphics(const CCurveGraphics&) = delete;
  CCurveGraphics& operator=(const CCurveGraphics&) = delete;

  // Each setter repaints the whole area when the value changed.
  void SetColor(Graphics::CByteColor color);
  Graphics::CByteColor GetColor() const { return mColor; }
  /// Stored; the curve is always stroked solid.
  void SetPenStyle(int style);
  int GetPenStyle() const { return mPenStyle; }
  /// ECurveGraphStyle; any other value draws nothing.
  void SetGraphStyle(int style);
  int GetGraphStyle() const { return mGraphStyle; }
  void SetAntiAlias(bool on);
  bool GetAntiAlias() const { return mAntiAlias; }
  /// Cairo's antialias mode while antialiasing is on; 0 is stored without
  /// a repaint.
  void SetAntiAliasMode(int mode);
  int GetAntiAliasMode() const { return mAntiAliasMode; }
  /// Samples per pixel on a continuous x axis; NaN is never stored.
  void SetSampleRate(float rate);
  float GetSampleRate() const { return mSampleRate; }
  /// NaN is never stored.
  void SetLineWidth(double width);
  double GetLineWidth() const { return mLineWidth; }

  /// How far the zoomed curve overhangs the area: (zoom - 1) x width, or
  /// (zoom - 1) x height for the y axis.
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  /// A zoom or size change (the extra pixels may have moved).
  Core::IEventProvider* GetValuesChangedEvent() { return &mValuesChanged; }

  /// The samples the last drawing evaluated and whether it held a count
  /// back to the bound of GraphSampling.h.
  int GetLastEvaluations() const { return mEvaluations; }
  bool WasLastCountCapped() const { return mCapped; }

  void Draw(Graphics::IDrawSurface& surface) override;
  /// A band of 4 rows around a line curve, else the rows between the base
  /// line and the curve; always in the horizontal geometry.
  bool HitTest(const Core::C2DPoint& point) override;
  bool SetOpacity(double opacity) override {
    mOpacity = opacity;
    return true;
  }
  bool IsTransparent() override { return true; }

private:
  struct SAxes {
    int length;  ///< pixels along the curve's x axis
    int span;    ///< pixels along the value axis
    double step; ///< pixels between samples
    int count;   ///< samples over the length
  };
  double Ordinate(double x, const SAxes& a);
  double BaseLine(const SAxes& a) const;
  void DrawLine(Graphics::IDrawSurface& s, const SAxes& a);
  void DrawBars(Graphics::IDrawSurface& s, const SAxes& a);
  void DrawFilled(Graphics::IDrawSurface& s, const SAxes& a);
  /// First visible sample index and the end of the visible range.
  void VisibleRange(Graphics::IDrawSurface& s, const SAxes& a, int& first, double& end) const;
  void NotifyValues() { mValuesChanged.Notify(); }
  void InvalidateAll() { Invalidate(); }

  Controls::CCurveViewer& mViewer;
  Graphics::CByteColor mColor{0, 0, 0};
  int mPenStyle = kPenSolid;
  int mGraphStyle = kCurveLine;
  Core::CEventProvider mValuesChanged;
  float mSampleRate = 1.0f;
  double mOpacity = 1.0;
  bool mAntiAlias = false;
  int mAntiAliasMode = 6;
  double mLineWidth = 1.0;
  int mEvaluations = 0;
  bool mCapped = false;
  Core::TCommand<CCurveGraphics> mNotify;
  Core::TCommand<CCurveGraphics> mInvalidate;
};

} // namespace Wicker::DataModel::GUIWidgets
