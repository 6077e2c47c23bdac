#pragma once
// A parametric plot of two curves sampled at the same input positions: the
// first curve's value gives each point's x, the second's its y (an x/y
// scope). Drawn as dots or as a polyline.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CCurveViewer.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/DrawUtilities.h"

#include <vector>

namespace Wicker::DataModel::GUIWidgets {

enum EXYGraphStyle : int { kXYDots = 0, kXYCurve = 1 };

/// Window's thread only; both viewers outlive the graphics.
class CXYCurvesGraphics : public Graphics::C2DGraphicsBase {
public:
  CXYCurvesGraphics(Controls::CCurveViewer& x, Controls::CCurveViewer& y);
  ~CXYCurvesGraphics() override;
  CXYCurvesGraphics(const CXYCurvesGraphics&) = delete;
  CXYCurvesGraphics& operator=(const CXYCurvesGraphics&) = delete;

  // Each setter repaints when the value changed.
  void SetColor(Graphics::CByteColor color);
  /// Stored; the drawing ignores it.
  void SetPenStyle(int style);
  /// EXYGraphStyle: 1 curve, anything else dots.
  void SetGraphStyle(int style);
  int GetGraphStyle() const { return mGraphStyle; }
  void SetAntiAlias(bool on);
  bool GetAntiAlias() const { return mAntiAlias; }
  /// 0 is stored without a repaint.
  void SetAntiAliasMode(int mode);
  int GetAntiAliasMode() const { return mAntiAliasMode; }
  void SetLineWidth(double width);
  /// Points asked for; a drawing takes at most the graphs' bound of them
  /// (GraphSampling.h, over the larger side).
  void SetPositionsCount(int count);
  int GetPositionsCount() const { return mPositionsCount; }
  Core::IEventProvider* GetExtentEvent() { return &mExtent; }
  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  /// Points of the last drawing.
  int GetLastPoints() const { return mLastPoints; }

  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool SetOpacity(double opacity) override {
    mOpacity = opacity;
    return true;
  }
  bool IsTransparent() override { return true; }

private:
  void InvalidateAll() { Invalidate(); }
  void NotifyExtent() { mExtent.Notify(); }

  Controls::CCurveViewer& mX;
  Controls::CCurveViewer& mY;
  Graphics::CByteColor mColor{0, 0, 0};
  int mPenStyle = 0;
  int mGraphStyle = kXYDots;
  Core::CEventProvider mExtent;
  bool mAntiAlias = false;
  int mAntiAliasMode = 6;
  int mPositionsCount = 1024;
  double mOpacity = 1.0;
  double mLineWidth = 1.0;
  int mLastPoints = 0;
  /// Reused between drawings; grows to the bound at most.
  std::vector<Graphics::DrawPoint> mPoints;
  Core::TCommand<CXYCurvesGraphics> mInvalidate;
  Core::TCommand<CXYCurvesGraphics> mNotify;
};

} // namespace Wicker::DataModel::GUIWidgets
