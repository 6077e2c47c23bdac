/*
 * Turns a dragged band into a new zoom and offset for two axes. The press opens a gesture on the
 * four view parameters and fixes the band's start, each drag event resizes the band, and the
 * release lets Apply compute and write the view before the gesture is closed. Cancelling closes
 * the gesture without writing. The band lives in the selector's graphics, which the mouse control
 * reaches through the selector.
 */
#include "Wicker/GUI/SkinWidgets/CGUIXYZoomSelector.h"

#include "Wicker/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Wicker::DataModel::GUIWidgets {

namespace {

// An event that carries no position counts as the default point.
Core::C2DPoint PointOf(GUI::IEvent& e) {
  auto* p = dynamic_cast<GUI::IPositionEvent*>(&e);
  return p != nullptr ? p->GetPosition() : Core::C2DPoint();
}

// Drops the fraction toward zero: -49.5 gives -49, where floor would give -50.
int Trunc(double v) {
  return int(std::trunc(v));
}

/// Writes a value straight into the control's parameter and reads back what
/// the parameter kept (its range limits it); false without a parameter.
bool WriteValue(Controls::CParamControl& control, double& value) {
  ICaptureParam* param = control.GetTargetParam();
  if (param == nullptr)
    return false;
  param->SetValue(value);
  value = param->GetValue();
  return true;
}

} // namespace

CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics() : mRelay(this, &CGUIXYZoomSelectorGraphics::Relay) {
  mBand.GetEventProvider()->AddListener(&mRelay);
}

CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics() {
  mBand.GetEventProvider()->RemoveListener(&mRelay);
}

void CGUIXYZoomSelectorGraphics::Relay(const Core::C2DRectangle& area) {
  // The band's own area, where this graphics draws it.
  Invalidate(Core::C2DRectangle(area.GetX() + mOrigin.GetX(), area.GetY() + mOrigin.GetY(), area.GetWidth(),
                                area.GetHeight()));
}

void CGUIXYZoomSelectorGraphics::SetSelection(const Core::C2DRectangle& selection) {
  // Taken before anything changes, since GetSelection reads the origin and the band's size
  // directly.
  const Core::C2DRectangle before = GetSelection();
  const Core::C2DPoint origin(selection.GetX(), selection.GetY());
  const Core::C2DSize size(selection.GetWidth(), selection.GetHeight());
  const bool moved = !(origin == mOrigin);
  const bool resized = !(size == mBand.GetSize());
  if (!moved && !resized)
    return;
  // The origin is set before the band's size, so that an area the band reports while resizing is
  // shifted by the new origin.
  mOrigin = origin;
  if (resized)
    mBand.SetSize(size);
  Invalidate(before);
  Invalidate(GetSelection());
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface) {
  surface.SaveState();
  surface.GetTransform()->Translate(mOrigin.GetX(), mOrigin.GetY());
  mBand.Draw(surface);
  surface.RestoreState();
}

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(CGUIXYZoomSelector& selector)
    : CMouseCoordinatesMouseControl(nullptr, selector.GetSelectorGraphics(), selector.GetXControl(),
                                    selector.GetYControl()),
      mSelector(selector) {}

// Visits the two zooms, then the two offsets. The pointer's x and y controls are left out, as they
// are no part of the view's gesture.
template <class F> void CGUIXYZoomSelectorMouseControl::ForEachView(F f) {
  f(mSelector.GetXZoomControl());
  f(mSelector.GetYZoomControl());
  f(mSelector.GetXOffsetControl());
  f(mSelector.GetYOffsetControl());
}

// The points may come in either order: (30, 40) and (10, 70) give origin (10, 40) and size 20 x
// 30.
Core::C2DRectangle CGUIXYZoomSelectorMouseControl::Span(Core::C2DPoint a, Core::C2DPoint b) {
  return Core::C2DRectangle(std::min(a.GetX(), b.GetX()), std::min(a.GetY(), b.GetY()), std::abs(b.GetX() - a.GetX()),
                            std::abs(b.GetY() - a.GetY()));
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(GUI::IMouseEvent& e) {
  if (e.IsKeyDown(mResetModifier)) {
    // Separate passes, so that all four gestures are open before the first value changes and none
    // closes before the last. mDragging stays false, so the release that follows applies nothing.
    ForEachView([](Controls::CParamControl& c) { c.BeginCapture(); });
    ForEachView([](Controls::CParamControl& c) { c.ResetToDefault(); });
    ForEachView([](Controls::CParamControl& c) { c.EndCapture(); });
  } else {
    mDragging = true;
    mDragStart = PointOf(e);
    mSelector.GetSelectorGraphics().SetSelection(Core::C2DRectangle(mDragStart, Core::C2DSize()));
    ForEachView([](Controls::CParamControl& c) { c.BeginCapture(); });
  }
  CMouseTarget::OnLeftButtonDown(e);
}

bool CGUIXYZoomSelectorMouseControl::OnMouseDrag(GUI::IMouseEvent& e) {
  if (mDragging)
    mSelector.GetSelectorGraphics().SetSelection(Span(mDragStart, PointOf(e)));
  // The move handler runs during a drag as well, so the pointer's place is still reported.
  OnMouseMove(e);
  return true;
}

// With zoom z and offset o, the fraction s of the widget shows the content at (s + (z - 1) * o) /
// z; the clamps, the centre and the new offset all follow from this. Needs a width and height
// above 1, which OnLeftButtonUp checks, because W - 1 and H - 1 are divisors.
void CGUIXYZoomSelectorMouseControl::Apply(Core::C2DPoint p) {
  const Core::C2DSize size = mSize.GetSize();
  const int W = size.GetWidth(), H = size.GetHeight();
  Controls::IParamViewerConfig& xView = mX.GetViewerConfig();
  Controls::IParamViewerConfig& yView = mY.GetViewerConfig();
  // The old view is read before any write, since the band's centre is worked out from it.
  const double zx = xView.GetZoom(), ox = xView.GetOffset();
  const double zy = yView.GetZoom(), oy = yView.GetOffset();
  // The release point inside the content shown (the lower bound first).
  int px = std::max(p.GetX(), Trunc(0.5 - (W - 1) * (zx - 1) * ox));
  // The bounds are the content's ends in widget pixels, which can lie outside the widget: W = 101,
  // zoom 2 and offset 0.5 allow -49 to 150, while zoom 1 allows 0 to 100.
  px = std::min(px, Trunc((zx - (zx - 1) * ox) * (W - 1) + 0.5));
  int py = std::max(p.GetY(), Trunc(0.5 - (H - 1) * (zy - 1) * (1 - oy)));
  py = std::min(py, Trunc((zy - (zy - 1) * (1 - oy)) * (H - 1) + 0.5));
  const Core::C2DRectangle r = Span(mDragStart, Core::C2DPoint(px, py));
  mSelector.GetSelectorGraphics().SetSelection(r);
  // The band's centre in content coordinates; y counts upward.
  const double cx = ((2.0 * r.GetX() + r.GetWidth()) / 2 / (W - 1) + (zx - 1) * ox) / zx;
  const double cy = (1 - (2.0 * r.GetY() + r.GetHeight()) / 2 / (H - 1) + (zy - 1) * oy) / zy;
  // A band at most one pixel wide keeps the zoom and avoids a division by zero. A plain click in a
  // zoomed view thus only recentres it: W = 101, zoom 2, offset 0 and a click at 80 give cx = 0.4
  // and an offset of 0.3.
  const double fx = r.GetWidth() > 1 ? double(W) / r.GetWidth() : 1.0;
  const double fy = r.GetHeight() > 1 ? double(H) / r.GetHeight() : 1.0;
  double nx = zx * fx, ny = zy * fy;
  // nx and ny come back as the parameters kept them, so the offsets below fit the zoom really in
  // force. This is why the zooms are written first.
  WriteValue(mSelector.GetXZoomControl(), nx);
  WriteValue(mSelector.GetYZoomControl(), ny);
  // The offset that centres the new view on the band's centre.
  if (nx != 1) {
    // At zoom 1 the divisor would be 0 and the offset moves nothing, so it is left alone. Example:
    // W = 101, zoom 1 and a band from 20 to 40 give cx = 0.3, nx = 5.05 and an offset of about
    // 0.25.
    double offset = (nx * cx - 0.5) / (nx - 1);
    WriteValue(mSelector.GetXOffsetControl(), offset);
  }
  if (ny != 1) {
    double offset = (ny * cy - 0.5) / (ny - 1);
    WriteValue(mSelector.GetYOffsetControl(), offset);
  }
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(GUI::IMouseEvent& e) {
  if (mDragging) {
    mDragging = false;
    const Core::C2DSize size = mSize.GetSize();
    const Core::C2DPoint p = PointOf(e);
    // Too small a widget skips the zoom, but the gesture below is still closed.
    if (size.GetWidth() > 1 && size.GetHeight() > 1)
      Apply(p);
    ForEachView([](Controls::CParamControl& c) { c.EndCapture(); });
    mSelector.GetSelectorGraphics().SetSelection(Core::C2DRectangle(p, Core::C2DSize()));
  }
  CMouseTarget::OnLeftButtonUp(e);
}

void CGUIXYZoomSelectorMouseControl::OnCancelMode() {
  if (mDragging) {
    mDragging = false;
    mSelector.GetSelectorGraphics().SetSelection(Core::C2DRectangle(mDragStart, Core::C2DSize()));
  }
  // Outside the test on purpose: a right press opens the gesture without setting mDragging.
  ForEachView([](Controls::CParamControl& c) { c.EndCapture(); });
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(GUI::IMouseEvent&) {
  ForEachView([](Controls::CParamControl& c) { c.BeginCapture(); });
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(GUI::IMouseEvent&) {
  ForEachView([](Controls::CParamControl& c) { c.ResetToDefault(); });
  ForEachView([](Controls::CParamControl& c) { c.EndCapture(); });
}

// mMouse is declared last because its constructor fetches the graphics and the x and y controls
// from this selector, which must exist by then.
CGUIXYZoomSelector::CGUIXYZoomSelector(ICaptureParam* x, ICaptureParam* y, ICaptureParam* xZoom, ICaptureParam* yZoom,
                                       ICaptureParam* xOffset, ICaptureParam* yOffset)
    : mX(x), mY(y), mXZoom(xZoom), mYZoom(yZoom), mXOffset(xOffset), mYOffset(yOffset), mMouse(*this) {
  SetMouseEventsTarget(&mMouse);
  ConnectGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector() {
  // Graphics and mouse target are detached while the members they refer to are still alive.
  DisconnectGraphics();
  SetMouseEventsTarget(nullptr);
}

} // namespace Wicker::DataModel::GUIWidgets
