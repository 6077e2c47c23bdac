/*
 * Moves a parameter to the point pressed on a track, then lets the inherited knob handling
 * continue the same press as a drag. The widget ties one parameter control to the graphics, the
 * mouse target and the keyboard target. When the track changes size, its listener recomputes the
 * travel in pixels and hands it to both input targets.
 */
#include "Wicker/GUI/SkinWidgets/CSkinLinearParamSlider.h"

#include <algorithm>

namespace Wicker::DataModel::GUIWidgets {

namespace {

// An event that carries no position yields a default-constructed point.
Core::C2DPoint PointOf(GUI::IEvent& e) {
  auto* p = dynamic_cast<GUI::IPositionEvent*>(&e);
  return p != nullptr ? p->GetPosition() : Core::C2DPoint();
}

} // namespace

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget* delegate, GUI::CLightWidget& widget,
                                                 CPushableWidgetState& state, Controls::CParamControl& control,
                                                 CSkinParamLinearSliderGraphics& graphics)
    : CParamKnobMouseControl(delegate, widget, state, control), mControl(control), mGraphics(graphics) {}

void CParamSliderMouseTarget::OnLeftButtonDown(GUI::IMouseEvent& e) {
  const Core::C2DPoint p = PointOf(e);
  const Core::C2DPoint thumb = mGraphics.GetThumbPosition();
  // The thumb tests points relative to its own corner: a press at x 50 with the thumb at 45 is
  // tested at 5.
  const bool onThumb = mGraphics.GetThumb().HitTest({p.GetX() - thumb.GetX(), p.GetY() - thumb.GetY()});
  if (!onThumb && !e.IsKeyDown(GetResetModifierKey())) {
    const Core::C2DPoint o = mGraphics.GetTrackOrigin();
    const Core::C2DSize track = mGraphics.GetTrack().GetSize();
    const int before = mGraphics.GetTrack().GetMarginBefore();
    const int after = mGraphics.GetTrack().GetMarginAfter();
    double x = 0.0;
    if (mGraphics.IsHorizontal()) {
      // A track 120 wide with margins of 10 at both ends and its origin at 0 has a travel of 100,
      // so a press at 35 gives 0.25. With no travel the division is skipped and x stays 0.
      const int length = track.GetWidth() - after - before;
      if (length >= 1)
        x = double(p.GetX() - before - o.GetX()) / length;
    } else {
      // Pixels grow downwards but the value grows upwards, so the fraction is taken from 1 and the
      // upper margin is the one after: the same numbers give 0.75 here.
      const int length = track.GetHeight() - before - after;
      if (length >= 1)
        x = 1.0 - double(p.GetY() - o.GetY() - after) / length;
    }
    // The jump and the drag that may follow are one gesture, which the
    // release ends.
    BeginDragCapture();
    mControl.SetPosition(x);
  }
  // Must follow the jump, so that the drag starts from the new position; presses on the thumb and
  // reset clicks come straight here.
  CParamKnobMouseControl::OnLeftButtonDown(e);
}

CSkinLinearParamSlider::CSkinLinearParamSlider(ICaptureParam* param)
    : mControl(param), mPushable(this), mGraphics(mControl, GetState()),
      mMouse(nullptr, *this, mPushable, mControl, mGraphics), mKeys(nullptr, *this, mControl),
      mPixelRangeCommand(this, &CSkinLinearParamSlider::UpdatePixelRange) {
  SetMouseEventsTarget(&mMouse);
  SetKeyboardEventsTarget(&mKeys);
  ConnectGraphics();
  mGraphics.GetTrack().GetSizeChangedEvent()->AddListener(&mPixelRangeCommand);
}

// The listener and the targets are detached while the members they point to are still alive.
CSkinLinearParamSlider::~CSkinLinearParamSlider() {
  mGraphics.GetTrack().GetSizeChangedEvent()->RemoveListener(&mPixelRangeCommand);
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

void CSkinLinearParamSlider::SetOrientation(bool horizontal) {
  mGraphics.SetHorizontal(horizontal);
  mMouse.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::SetPixelRange(int pixels) {
  mMouse.SetPixelRange(pixels);
  mKeys.SetStepsCount(pixels);
}

void CSkinLinearParamSlider::UpdatePixelRange() {
  const Core::C2DSize track = mGraphics.GetTrack().GetSize();
  const auto& bar = mGraphics.GetTrack();
  // A bar no longer than its margins would give a negative range, which
  // turns a drag around: 0 stops dragging instead.
  SetPixelRange(std::max(0, (bar.IsHorizontal() ? track.GetWidth() : track.GetHeight()) - bar.GetMarginBefore() -
                                bar.GetMarginAfter()));
}

} // namespace Wicker::DataModel::GUIWidgets
