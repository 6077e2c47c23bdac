/*
 * Places a handle image by two parameters' positions and gives the input controls ranges that
 * match its travel. Position, size and image changes lead to UpdateHandle, which stores the new
 * place; Draw and HitTest both read that stored place, so what is seen and what is hit agree. Size
 * and margin changes also reach the widget, which passes new pixel ranges to the mouse and
 * keyboard controls. What a constructor registers, its destructor takes back.
 */
#include "Wicker/GUI/SkinWidgets/CGUIImageParamJoystick.h"

#include <cmath>

namespace Wicker::DataModel::GUIWidgets {

CImageJoystickGraphics::CImageJoystickGraphics(Core::TIConstValue<int>& state, Controls::CParamControl& x,
                                               Controls::CParamControl& y)
    : mState(state), mX(x), mY(y), mUpdateHandle(this, &CImageJoystickGraphics::UpdateHandle),
      mInvalidateAll(this, &CImageJoystickGraphics::OnState) {
  mX.GetPositionChangedEvent()->AddListener(&mUpdateHandle);
  mY.GetPositionChangedEvent()->AddListener(&mUpdateHandle);
  GetSizeChangedEvent()->AddListener(&mUpdateHandle);
  // The image drawn depends on the state, so a state change repaints the whole area, while a
  // position change repaints just the handle's old and new places.
  mState.GetValueChangedEvent()->AddListener(&mInvalidateAll);
  mHandlePosition = ComputeHandlePosition();
}

// The state and the controls outlive this object, so a listener left behind would point at a
// destroyed command.
CImageJoystickGraphics::~CImageJoystickGraphics() {
  mState.GetValueChangedEvent()->RemoveListener(&mInvalidateAll);
  GetSizeChangedEvent()->RemoveListener(&mUpdateHandle);
  mY.GetPositionChangedEvent()->RemoveListener(&mUpdateHandle);
  mX.GetPositionChangedEvent()->RemoveListener(&mUpdateHandle);
}

void CImageJoystickGraphics::SetHandleImage(int state, Graphics::ISharedBitmap* bitmap, Graphics::ISharedBitmap* mask) {
  mImages.SetImage(state, bitmap, mask);
  UpdateHandle(); // a place computed without the image has no hot spot
}

void CImageJoystickGraphics::SetHandleAlphaImage(int state, Graphics::ISharedBitmap* bitmap,
                                                 Graphics::ISharedBitmap* mask, std::uint8_t alpha) {
  mImages.SetAlphaImage(state, bitmap, mask, alpha);
  UpdateHandle();
}

void CImageJoystickGraphics::SetHMargin(int margin) {
  if (margin == mHMargin)
    return;
  mHMargin = margin;
  // The travel changed: the handle moves at once, not with the next value.
  mHandlePosition = ComputeHandlePosition();
  // Listeners read the margin back, so it is stored before they are told; setting an equal margin
  // tells nobody.
  mMarginsChanged.Notify();
  Invalidate();
}

void CImageJoystickGraphics::SetVMargin(int margin) {
  if (margin == mVMargin)
    return;
  mVMargin = margin;
  // The travel changed: the handle moves at once, not with the next value.
  mHandlePosition = ComputeHandlePosition();
  mMarginsChanged.Notify();
  Invalidate();
}

Core::C2DPoint CImageJoystickGraphics::ComputeHandlePosition() const {
  const Core::C2DSize size = const_cast<CImageJoystickGraphics*>(this)->GetSize();
  const Core::C2DSize handle = HandleSize();
  const int cx = handle.GetWidth() / 2, cy = handle.GetHeight() / 2;
  const double px = mX.GetPosition(), py = mY.GetPosition();
  // The margins come off both ends of the travel, and cx turns the hot spot into a left edge. With
  // width 100, margin 10, a handle 20 wide and px 0.5, 80 * 0.5 + 0.5 truncates to 40, and + 10 -
  // 10 leaves 40: the hot spot is at 50.
  const int x = int(std::trunc(px * (size.GetWidth() - 2 * mHMargin) + 0.5)) + mHMargin - cx;
  // Pixels count downwards, hence 1 - py: at py 1 the hot spot lies on the top margin.
  const int y = int(std::trunc((size.GetHeight() - 2 * mVMargin) * (1 - py) + 0.5)) + mVMargin - cy;
  return {x, y};
}

void CImageJoystickGraphics::UpdateHandle() {
  const Core::C2DPoint next = ComputeHandlePosition();
  const Core::C2DSize handle = HandleSize();
  Invalidate(Core::C2DRectangle(mHandlePosition, handle));
  Invalidate(Core::C2DRectangle(next, handle));
  mHandlePosition = next;
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface) {
  const Core::C2DSize handle = HandleSize();
  const Core::C2DPoint at = mHandlePosition;
  mImages.Draw(mState.GetValue(), surface,
               Graphics::DrawRect{0, 0, double(handle.GetWidth()), double(handle.GetHeight())},
               Graphics::DrawPoint{double(at.GetX()), double(at.GetY())}, mOpacity);
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point) {
  return mImages.HitTest(mState.GetValue(), point, 0.2f, mHandlePosition);
}

CGUIImageParamJoystick::CGUIImageParamJoystick(ICaptureParam* x, ICaptureParam* y, ICaptureParam* z)
    : mX(x), mY(y), mZ(z), mState(this), mGraphics(mState.GetStateValue(), mX, mY), mMouse(nullptr, *this, mX, mY, mZ),
      mKeys(nullptr, *this, mX, mY, mZ), mRanges(this, &CGUIImageParamJoystick::UpdatePixelRanges) {
  SetMouseEventsTarget(&mMouse);
  SetKeyboardEventsTarget(&mKeys);
  ConnectGraphics();
  mGraphics.GetSizeChangedEvent()->AddListener(&mRanges);
  mGraphics.GetMarginsChangedEvent()->AddListener(&mRanges);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick() {
  mGraphics.GetMarginsChangedEvent()->RemoveListener(&mRanges);
  mGraphics.GetSizeChangedEvent()->RemoveListener(&mRanges);
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

void CGUIImageParamJoystick::SetFineEditEnabled(bool on) {
  mMouse.SetFineEditEnabled(on);
  mKeys.SetFineEditEnabled(on);
}

// The range is the travel ComputeHandlePosition uses: 100 pixels with margins of 10 give 80.
void CGUIImageParamJoystick::UpdatePixelRanges() {
  const Core::C2DSize size = mGraphics.GetSize();
  const int xRange = size.GetWidth() - 2 * mGraphics.GetHMargin();
  const int yRange = size.GetHeight() - 2 * mGraphics.GetVMargin();
  mMouse.SetXPixelRange(xRange);
  mMouse.SetYPixelRange(yRange);
  mKeys.SetXPixelRange(xRange);
  mKeys.SetYPixelRange(yRange);
}

} // namespace Wicker::DataModel::GUIWidgets
