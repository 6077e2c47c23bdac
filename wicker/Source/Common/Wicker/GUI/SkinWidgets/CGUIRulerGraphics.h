#pragma once
// The value labels of an axis: one text per axis position, along the width
// (horizontal) or the height (vertical), where the grid draws its lines,
// each the axis parameter's value there formatted as a parameter text.

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CParamTextViewer.h"
#include "Wicker/DataModel/Controls/IParamViewerConfig.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CTextDrawer.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the configuration outlives the graphics. A change
/// of the axis redraws the labels, a change of the parameter's value does
/// not.
class CGUIRulerGraphics : public Graphics::C2DGraphicsBase {
public:
  explicit CGUIRulerGraphics(Controls::IParamViewerConfig& config, int orientation = 0);
  ~CGUIRulerGraphics() override;
  CGUIRulerGraphics(const CGUIRulerGraphics&) = delete;
  CGUIRulerGraphics& operator=(const CGUIRulerGraphics&) = delete;

  /// 0 horizontal, 1 vertical.
  void SetOrientation(int orientation);
  int GetOrientation() const { return mOrientation; }
  /// Pixels kept free at both ends.
  void SetMargin(int margin);
  int GetMargin() const { return mMargin; }
  /// Labels centred on their position (else starting there).
  void SetCentered(bool centered);
  bool GetCentered() const { return mCentered; }
  void SetColor(Graphics::CByteColor color);
  void SetFont(const Graphics::IFont& font);
  /// The height of one label (the text drawer's measure), width unchanged.
  void UpdateSize();

  Controls::CParamTextViewer& GetTextViewer() { return mTextViewer; }
  Graphics::CTextDrawer& GetTextDrawer() { return mTextDrawer; }

  /// Labels at the default position, then upwards, then downwards.
  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool SetOpacity(double opacity) override { return mTextDrawer.SetOpacity(opacity); }
  bool IsTransparent() override { return true; }

private:
  void DrawLabel(Graphics::IDrawSurface& s, double p, double span, bool first, int& firstHeight);
  void InvalidateAll() { Invalidate(); }

  int mOrientation;
  Controls::IParamViewerConfig& mConfig;
  Objects::CCaptureParam mValueHolder;
  int mMargin = 0;
  bool mCentered = true;
  Controls::CParamTextViewer mTextViewer;
  Graphics::CTextDrawer mTextDrawer;
  Core::TCommand<CGUIRulerGraphics> mInvalidate;
};

} // namespace Wicker::DataModel::GUIWidgets
