#pragma once
// A zoom selector over graphs: a band dragged with the left button becomes
// the new view on release, written as x and y zoom and offset into four
// parameters the skin links to the graphs beneath; the pointer's place is
// reported into two more, as the mouse coordinates pad does. A right click,
// or a click with the reset modifier, resets the view.

#include "Wicker/GUI/SkinWidgets/C2DRectangleGraphics.h"
#include "Wicker/GUI/ICancelModeTarget.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamMouseCoordinates.h"

namespace Wicker::DataModel::GUIWidgets {

/// The band: a rectangle outline drawn at the selection's origin.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase {
public:
  CGUIXYZoomSelectorGraphics();
  ~CGUIXYZoomSelectorGraphics() override;
  CGUIXYZoomSelectorGraphics(const CGUIXYZoomSelectorGraphics&) = delete;
  CGUIXYZoomSelectorGraphics& operator=(const CGUIXYZoomSelectorGraphics&) = delete;

  /// Repaints the old and the new band when either moved or changed size.
  void SetSelection(const Core::C2DRectangle& selection);
  Core::C2DRectangle GetSelection() { return Core::C2DRectangle(mOrigin, mBand.GetSize()); }
  Graphics::C2DRectangleGraphics& GetBand() { return mBand; }

  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint&) override { return true; }
  bool SetOpacity(double opacity) override { return mBand.SetOpacity(opacity); }
  bool IsTransparent() override { return true; }

private:
  void Relay(const Core::C2DRectangle& area);

  Graphics::C2DRectangleGraphics mBand;
  Core::C2DPoint mOrigin;
  Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> mRelay;
};

class CGUIXYZoomSelector;

/// Window's thread only; the selector outlives it.
class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl, public GUI::ICancelModeTarget {
public:
  explicit CGUIXYZoomSelectorMouseControl(CGUIXYZoomSelector& selector);

  /// The modifier of the reset click: 0 Alt (the default), 3 Ctrl.
  void SetResetModifier(int modifier) { mResetModifier = modifier; }
  bool IsDragging() const { return mDragging; }

  void OnLeftButtonDown(GUI::IMouseEvent& e) override;
  bool OnMouseDrag(GUI::IMouseEvent& e) override;
  void OnLeftButtonUp(GUI::IMouseEvent& e) override;
  void OnRightButtonDown(GUI::IMouseEvent& e) override;
  void OnRightButtonUp(GUI::IMouseEvent& e) override;
  /// A band being dragged goes unapplied, a right button's reset
  /// unwritten; the views' gesture ends.
  void OnCancelMode() override;

  /// The rectangle spanned by two points, with a non-negative size.
  static Core::C2DRectangle Span(Core::C2DPoint a, Core::C2DPoint b);

private:
  template <class F> void ForEachView(F f);
  /// Zooms into the band from the drag's start to p.
  void Apply(Core::C2DPoint p);

  CGUIXYZoomSelector& mSelector;
  Core::C2DPoint mDragStart;
  bool mDragging = false;
  int mResetModifier = 0;
};

class CGUIXYZoomSelector : public GUI::CLightWidget {
public:
  CGUIXYZoomSelector(ICaptureParam* x = nullptr, ICaptureParam* y = nullptr, ICaptureParam* xZoom = nullptr,
                     ICaptureParam* yZoom = nullptr, ICaptureParam* xOffset = nullptr,
                     ICaptureParam* yOffset = nullptr);
  ~CGUIXYZoomSelector() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  CGUIXYZoomSelectorGraphics& GetSelectorGraphics() { return mGraphics; }
  CGUIXYZoomSelectorMouseControl& GetMouseControl() { return mMouse; }
  Controls::CParamControl& GetXControl() { return mX; }
  Controls::CParamControl& GetYControl() { return mY; }
  Controls::CParamControl& GetXZoomControl() { return mXZoom; }
  Controls::CParamControl& GetYZoomControl() { return mYZoom; }
  Controls::CParamControl& GetXOffsetControl() { return mXOffset; }
  Controls::CParamControl& GetYOffsetControl() { return mYOffset; }

private:
  Controls::CParamControl mX;
  Controls::CParamControl mY;
  Controls::CParamControl mXZoom;
  Controls::CParamControl mYZoom;
  Controls::CParamControl mXOffset;
  Controls::CParamControl mYOffset;
  CGUIXYZoomSelectorGraphics mGraphics;
  CGUIXYZoomSelectorMouseControl mMouse;
};

} // namespace Wicker::DataModel::GUIWidgets
