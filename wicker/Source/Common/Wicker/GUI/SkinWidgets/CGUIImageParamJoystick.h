#pragma once
// An image joystick: a handle image that moves inside the widget's
// rectangle, its place across showing one parameter (x) and its height
// another (y, up is more), while the wheel turns a third (z). Drags and keys
// are the scratch pad's; the drag ranges follow the widget's size less its
// margins, so the handle stays under the pointer. Only the handle is drawn
// and hit.

#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Wicker/GUI/SkinWidgets/CParamScratchPad.h"
#include "Wicker/Graphics/CImageCatalog.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the state and the controls outlive it.
class CImageJoystickGraphics : public Graphics::C2DGraphicsBase {
public:
  CImageJoystickGraphics(Core::TIConstValue<int>& state, Controls::CParamControl& x, Controls::CParamControl& y);
  ~CImageJoystickGraphics() override;
  CImageJoystickGraphics(const CImageJoystickGraphics&) = delete;
  CImageJoystickGraphics& operator=(const CImageJoystickGraphics&) = delete;

  /// Distance between the edges and the handle's hot spot at the ends of
  /// travel; a change moves the handle, repaints everything and fires
  /// the margins event.
  void SetHMargin(int margin);
  void SetVMargin(int margin);
  int GetHMargin() const { return mHMargin; }
  int GetVMargin() const { return mVMargin; }
  Core::IEventProvider* GetMarginsChangedEvent() { return &mMarginsChanged; }

  /// The handle of a pushable state (0 disabled ... 4 pushed). The normal
  /// one sets the hot spot: the handle is placed again.
  void SetHandleImage(int state, Graphics::ISharedBitmap* bitmap, Graphics::ISharedBitmap* mask);
  void SetHandleAlphaImage(int state, Graphics::ISharedBitmap* bitmap, Graphics::ISharedBitmap* mask,
                           std::uint8_t alpha);
  /// The handle's top left for the controls' positions: the hot spot (the
  /// normal handle's centre) at hMargin .. width - hMargin across, and from
  /// the bottom up between the vertical margins.
  Core::C2DPoint ComputeHandlePosition() const;
  /// Where the handle was last placed.
  Core::C2DPoint GetHandlePosition() const { return mHandlePosition; }

  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool SetOpacity(double opacity) override {
    mOpacity = opacity;
    return true;
  }
  bool IsTransparent() override { return true; }

private:
  /// Repaints the old and the new place of the handle.
  void UpdateHandle();
  void OnState() { Invalidate(); }
  Core::C2DSize HandleSize() const { return mImages.GetImageSize(PushableWidget::kNormal); }

  Core::C2DPoint mHandlePosition;
  Graphics::CDynamicImageCatalog mImages{5};
  Core::TIConstValue<int>& mState;
  Controls::CParamControl& mX;
  Controls::CParamControl& mY;
  int mHMargin = 0;
  int mVMargin = 0;
  Core::TCommand<CImageJoystickGraphics> mUpdateHandle;
  Core::TCommand<CImageJoystickGraphics> mInvalidateAll;
  Core::CEventProvider mMarginsChanged;
  double mOpacity = 1.0;
};

class CGUIImageParamJoystick : public GUI::CLightWidget {
public:
  CGUIImageParamJoystick(ICaptureParam* x = nullptr, ICaptureParam* y = nullptr, ICaptureParam* z = nullptr);
  ~CGUIImageParamJoystick() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CParamControl& GetXControl() { return mX; }
  Controls::CParamControl& GetYControl() { return mY; }
  Controls::CParamControl& GetZControl() { return mZ; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CImageJoystickGraphics& GetJoystickGraphics() { return mGraphics; }
  CScratchPadMouseControl& GetMouseControl() { return mMouse; }
  CScratchPadKeyboardControl& GetKeyboardControl() { return mKeys; }
  /// Off when there is no z parameter: no dialog opens.
  void SetFineEditEnabled(bool on);
  void SetResetModifier(int modifier) { mMouse.SetResetModifier(modifier); }

private:
  /// A full drag of the travel moves a parameter over its full range.
  void UpdatePixelRanges();

  Controls::CParamControl mX;
  Controls::CParamControl mY;
  Controls::CParamControl mZ;
  CPushableWidgetState mState;
  CImageJoystickGraphics mGraphics;
  CScratchPadMouseControl mMouse;
  CScratchPadKeyboardControl mKeys;
  Core::TCommand<CGUIImageParamJoystick> mRanges;
};

} // namespace Wicker::DataModel::GUIWidgets
