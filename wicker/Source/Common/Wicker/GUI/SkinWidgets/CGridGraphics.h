#pragma once
// A grid whose lines follow the positions of two axis configurations: one
// main line per position, subdivision lines inside each cell and an origin
// line at each axis's default value, each kind in its own colour and
// width. Lines are pixel aligned, so one-pixel lines cover whole pixels.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/IParamViewerConfig.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/DrawUtilities.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the configurations outlive the graphics.
class CGridGraphics : public Graphics::C2DGraphicsBase {
public:
  /// One kind of line.
  struct SPen {
    Graphics::CByteColor color{0, 0, 0};
    int style = 0; ///< stored; lines are drawn solid
    double width = 1.0;
  };

  CGridGraphics(Controls::IParamViewerConfig& x, Controls::IParamViewerConfig& y);
  ~CGridGraphics() override;
  CGridGraphics(const CGridGraphics&) = delete;
  CGridGraphics& operator=(const CGridGraphics&) = delete;

  // Each setter repaints the whole area when the value changed (widths
  // compared so that NaN is never stored).
  void SetColor(Graphics::CByteColor c) { SetPenColor(mMain, c); }
  void SetOriginColor(Graphics::CByteColor c) { SetPenColor(mOrigin, c); }
  void SetSubdivColor(Graphics::CByteColor c) { SetPenColor(mSubdiv, c); }
  void SetPenStyle(int s) { SetValue(mMain.style, s); }
  void SetOriginPenStyle(int s) { SetValue(mOrigin.style, s); }
  void SetSubdivPenStyle(int s) { SetValue(mSubdiv.style, s); }
  void SetLineWidth(double w) { SetWidth(mMain, w); }
  void SetOriginLineWidth(double w) { SetWidth(mOrigin, w); }
  void SetSubdivLineWidth(double w) { SetWidth(mSubdiv, w); }
  /// Negative counts draw no subdivisions.
  void SetXSubdivCount(int n) { SetValue(mXSubdivs, n); }
  void SetYSubdivCount(int n) { SetValue(mYSubdivs, n); }
  int GetXSubdivCount() const { return mXSubdivs; }
  int GetYSubdivCount() const { return mYSubdivs; }
  void SetXLinesVisible(bool on) { SetValue(mXLines, on); }
  void SetYLinesVisible(bool on) { SetValue(mYLines, on); }
  bool GetXLinesVisible() const { return mXLines; }
  bool GetYLinesVisible() const { return mYLines; }
  const SPen& GetMainPen() const { return mMain; }
  const SPen& GetOriginPen() const { return mOrigin; }
  const SPen& GetSubdivPen() const { return mSubdiv; }

  double GetXExtraPixels() const;
  double GetYExtraPixels() const;
  /// A zoom or size change.
  Core::IEventProvider* GetValuesChangedEvent() { return &mValuesChanged; }

  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool SetOpacity(double opacity) override {
    mOpacity = opacity;
    return true;
  }
  bool IsTransparent() override { return true; }

private:
  template <class T> void SetValue(T& field, T value) {
    if (field == value)
      return;
    field = value;
    Invalidate();
  }
  void SetPenColor(SPen& pen, Graphics::CByteColor c);
  void SetWidth(SPen& pen, double w);
  void Use(Graphics::IDrawSurface& s, const SPen& pen) const;
  void DrawColumns(Graphics::IDrawSurface& s, int w, int h);
  void DrawRows(Graphics::IDrawSurface& s, int w, int h);
  void NotifyValues() { mValuesChanged.Notify(); }
  void InvalidateAll() { Invalidate(); }

  Controls::IParamViewerConfig& mX;
  Controls::IParamViewerConfig& mY;
  bool mXLines = true;
  bool mYLines = true;
  SPen mMain, mOrigin, mSubdiv;
  Core::CEventProvider mValuesChanged;
  int mXSubdivs = 0;
  int mYSubdivs = 0;
  Core::TCommand<CGridGraphics> mNotify;
  Core::TCommand<CGridGraphics> mInvalidate;
  double mOpacity = 1.0;
};

} // namespace Wicker::DataModel::GUIWidgets
