#pragma once
// A colour bar: the colours of a two-colour HSV gradient over an axis's
// range, one strip pixel per axis position, the strip stretched over the
// area with bilinear filtering. The legend of a colour map.

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/IParamViewerConfig.h"
#include "Wicker/DataModel/GUIWidgets/HSVColorGradient.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CBitmap.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the configuration outlives the graphics.
class CColorScaleGraphics : public Graphics::C2DGraphicsBase {
public:
  explicit CColorScaleGraphics(Controls::IParamViewerConfig& config);
  ~CColorScaleGraphics() override;
  CColorScaleGraphics(const CColorScaleGraphics&) = delete;
  CColorScaleGraphics& operator=(const CColorScaleGraphics&) = delete;

  /// Both repaint, also for the colour already set.
  void SetLowColor(const HSVColorGradient::TRGB& color);
  void SetHighColor(const HSVColorGradient::TRGB& color);
  /// 0 horizontal (values left to right), else vertical (bottom to top).
  void SetOrientation(int orientation);
  int GetOrientation() const { return mOrientation; }
  const HSVColorGradient& GetGradient() const { return mGradient; }
  /// The strip of the last refill (premultiplied words, row 0 or column 0).
  const Graphics::CDIBBitmap& GetStrip() const { return mStrip; }

  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool SetOpacity(double opacity) override {
    mOpacity = opacity;
    return true;
  }
  bool IsTransparent() override { return false; }

private:
  void Refill(int n);
  void InvalidateAll() { Invalidate(); }

  Core::TCommand<CColorScaleGraphics> mInvalidate;
  int mOrientation = 0;
  Controls::IParamViewerConfig& mConfig;
  HSVColorGradient mGradient;
  Graphics::CDIBBitmap mStrip{Core::C2DSize(0, 0), 32};
  double mOpacity = 1.0;
};

} // namespace Wicker::DataModel::GUIWidgets
