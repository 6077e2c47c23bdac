#pragma once
// An invisible pad that reports where the pointer hovers: its place across
// and up, each 0..1, written into two parameters while it moves over the
// pad. No button, no gesture; leaving keeps the last values. Its mouse
// control is also the zoom selector's.

#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CMouseTarget.h"
#include "Wicker/Graphics/C2DEmptyGraphics.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the size source and the controls outlive it.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget {
public:
  CMouseCoordinatesMouseControl(GUI::IMouseTarget* delegate, Graphics::IConst2DSize& size, Controls::CParamControl& x,
                                Controls::CParamControl& y);

  /// x / (w - 1) across and (h - 1 - y) / (h - 1) up, for a point inside;
  /// an axis of one pixel is not written.
  void OnMouseMove(GUI::IMouseEvent& e) override;

protected:
  Graphics::IConst2DSize& mSize;
  Controls::CParamControl& mX;
  Controls::CParamControl& mY;
};

class CGUIParamMouseCoordinates : public GUI::CLightWidget {
public:
  CGUIParamMouseCoordinates(ICaptureParam* x = nullptr, ICaptureParam* y = nullptr);
  ~CGUIParamMouseCoordinates() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CParamControl& GetXControl() { return mX; }
  Controls::CParamControl& GetYControl() { return mY; }

private:
  Controls::CParamControl mX;
  Controls::CParamControl mY;
  Graphics::C2DEmptyGraphics mGraphics{true, true};
  CMouseCoordinatesMouseControl mMouse;
};

} // namespace Wicker::DataModel::GUIWidgets
