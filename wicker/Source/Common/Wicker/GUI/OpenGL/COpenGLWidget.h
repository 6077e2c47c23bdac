#pragma once
// The OpenGL view with a mouse trackball: a perspective projection (45
// degrees, near 0.1, far 100) and fixed state set on every resize, and on
// every paint the view transform (translation, rotation from three angles,
// scale ratios) applied around the derived class's scene. A left drag
// rotates, Ctrl or both buttons pan in the plane of the z translation, the
// wheel moves along the view axis within [-10, 0], a right press restores
// the defaults. Each gesture is one capture.
//
// Window's thread only.
#include "Wicker/Core/CCapture.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/GUI/IInputTargets.h"
#include "Wicker/GUI/OpenGL/COpenGLWidgetBase.h"
#include "Wicker/GUI/OpenGL/TrackballMath.h"

namespace Wicker::GUI::OpenGL {

class COpenGLWidget : public COpenGLWidgetBase {
public:
  /// The widget's mouse target: the trackball. Events it does not take go to
  /// the delegate (the widget's native target).
  class CMouseTarget : public virtual IMouseTarget {
  public:
    explicit CMouseTarget(COpenGLWidget& owner) : mOwner(owner) {}

    void OnLeftButtonDown(IMouseEvent& event) override;
    void OnLeftButtonUp(IMouseEvent& event) override;
    void OnLeftClick(IMouseEvent& event) override { Delegate()->OnLeftClick(event); }
    void OnLeftButtonDoubleClick(IMouseEvent& event) override { Delegate()->OnLeftButtonDoubleClick(event); }
    void OnRightButtonDown(IMouseEvent& event) override;
    void OnRightButtonUp(IMouseEvent& event) override { Delegate()->OnRightButtonUp(event); }
    void OnRightClick(IMouseEvent& event) override { Delegate()->OnRightClick(event); }
    void OnRightButtonDoubleClick(IMouseEvent& event) override { Delegate()->OnRightButtonDoubleClick(event); }
    void OnMouseEnter(IMouseEvent& event) override { Delegate()->OnMouseEnter(event); }
    void OnMouseMove(IMouseEvent& event) override { Delegate()->OnMouseMove(event); }
    void OnMouseHover(IMouseEvent& event) override { Delegate()->OnMouseHover(event); }
    void OnMouseLeave(IMouseEvent& event) override { Delegate()->OnMouseLeave(event); }
    bool OnMouseDrag(IMouseEvent& event) override;
    void OnMouseWheel(IMouseWheelEvent& event) override;

    bool IsDragging() const { return mDragging; }

  private:
    IMouseTarget* Delegate() { return mOwner.CWidget::GetMouseTarget(); }

    COpenGLWidget& mOwner;
    bool mDragging = false;
    Core::C2DPoint mLastPoint;
  };

  COpenGLWidget();
  ~COpenGLWidget() override;

  float GetTranslationX() const { return mTranslationX; }
  float GetTranslationY() const { return mTranslationY; }
  float GetTranslationZ() const { return mTranslationZ; }
  /// Store, redraw and fire the value's event, each only on a change.
  void SetTranslationX(float value) { SetValue(mTranslationX, value, mTranslationXChanged); }
  void SetTranslationY(float value) { SetValue(mTranslationY, value, mTranslationYChanged); }
  void SetTranslationZ(float value) { SetValue(mTranslationZ, value, mTranslationZChanged); }
  void SetDefaultTranslationX(float value) { mDefaultTranslationX = value; }
  void SetDefaultTranslationY(float value) { mDefaultTranslationY = value; }
  void SetDefaultTranslationZ(float value) { mDefaultTranslationZ = value; }

  /// Angles in degrees (stored as float radians).
  float GetRotationX() const { return Degrees(mRotationX); }
  float GetRotationY() const { return Degrees(mRotationY); }
  float GetRotationZ() const { return Degrees(mRotationZ); }
  void SetRotationX(float degrees) { SetValue(mRotationX, Radians(degrees), mRotationXChanged); }
  void SetRotationY(float degrees) { SetValue(mRotationY, Radians(degrees), mRotationYChanged); }
  void SetRotationZ(float degrees) { SetValue(mRotationZ, Radians(degrees), mRotationZChanged); }
  void SetDefaultRotationX(float degrees) { mDefaultRotationX = Radians(degrees); }
  void SetDefaultRotationY(float degrees) { mDefaultRotationY = Radians(degrees); }
  void SetDefaultRotationZ(float degrees) { mDefaultRotationZ = Radians(degrees); }

  float GetXRatio() const { return mXRatio; }
  float GetYRatio() const { return mYRatio; }
  float GetZRatio() const { return mZRatio; }
  /// Store and redraw on a change; the ratios have no events.
  void SetXRatio(float value) { SetRatio(mXRatio, value); }
  void SetYRatio(float value) { SetRatio(mYRatio, value); }
  void SetZRatio(float value) { SetRatio(mZRatio, value); }

  /// The defaults back, a redraw, then all six events (translation x, y,
  /// z, rotation x, y, z), changed or not.
  void ResetView();

  Core::IEventProvider* GetTranslationXChanged() { return &mTranslationXChanged; }
  Core::IEventProvider* GetTranslationYChanged() { return &mTranslationYChanged; }
  Core::IEventProvider* GetTranslationZChanged() { return &mTranslationZChanged; }
  Core::IEventProvider* GetRotationXChanged() { return &mRotationXChanged; }
  Core::IEventProvider* GetRotationYChanged() { return &mRotationYChanged; }
  Core::IEventProvider* GetRotationZChanged() { return &mRotationZChanged; }
  Core::ICapture* GetCapture() { return &mCapture; }

  IMouseTarget* GetMouseTarget() override { return &mTrackball; }
  CMouseTarget& GetTrackball() { return mTrackball; }

  /// The rotation as ComposeRotation writes it from the stored angles.
  CMatrix16 GetRotationMatrix() const { return ComposeRotation({mRotationX, mRotationY, mRotationZ}); }

  static constexpr float kWheelStep = 0.3f;
  static constexpr float kFineWheelStep = 0.03f;
  static constexpr float kNearestZ = 0.0f;
  static constexpr float kFarthestZ = -10.0f;

protected:
  void ResizeGL() override;
  void RenderGL() override;
  /// Draws the scene with the view transform applied (context current).
  virtual void DrawScene() = 0;

private:
  friend class CMouseTarget;

  static float Degrees(float radians) { return radians * 180.0f * 0.3183098861837907f; }
  static float Radians(float degrees) { return static_cast<float>(degrees * 0.017453292519943295); }
  void SetValue(float& stored, float value, Core::CEventProvider& changed);
  void SetRatio(float& stored, float value);
  /// One wheel gesture of notches (Shift: fine steps).
  void Wheel(int notches, bool fine);
  /// One drag step from last to now; pan or rotate.
  void DragStep(Core::C2DPoint last, Core::C2DPoint now, bool pan);

  float mTranslationX = 0.0f, mTranslationY = 0.0f, mTranslationZ = 0.0f;
  float mDefaultTranslationX = 0.0f, mDefaultTranslationY = 0.0f, mDefaultTranslationZ = 0.0f;
  float mXRatio = 1.0f, mYRatio = 1.0f, mZRatio = 1.0f;
  float mRotationX = 0.0f, mRotationY = 0.0f, mRotationZ = 0.0f;
  float mDefaultRotationX = 0.0f, mDefaultRotationY = 0.0f, mDefaultRotationZ = 0.0f;
  CMouseTarget mTrackball;
  Core::CEventProvider mTranslationXChanged;
  Core::CEventProvider mTranslationYChanged;
  Core::CEventProvider mTranslationZChanged;
  Core::CEventProvider mRotationXChanged;
  Core::CEventProvider mRotationYChanged;
  Core::CEventProvider mRotationZChanged;
  Core::CCapture mCapture;
};

} // namespace Wicker::GUI::OpenGL
