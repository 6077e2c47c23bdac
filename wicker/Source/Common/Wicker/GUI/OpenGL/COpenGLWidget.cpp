/*
 * Turns mouse gestures into a view of a 3-D scene. The handlers change stored translations and
 * angles, each change asks for a repaint, and RenderGL rebuilds the view matrix from those values
 * around DrawScene. The projection is set in ResizeGL alone; DragStep reads it back from GL to
 * relate window points to the scene, so drags depend on what the last resize set.
 */
#include "Wicker/GUI/OpenGL/COpenGLWidget.h"

#include "Wicker/GUI/ITypedEvents.h"

#include <platform/gui/GlApi.h>

#include <algorithm>
#include <cmath>

#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif

namespace Wicker::GUI::OpenGL {

namespace {

// Stands in for the modelview matrix, so the GLU calls work in eye space, where the translation is
// measured.
constexpr GLdouble kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Core::C2DPoint PositionOf(IMouseEvent& event) {
  auto* position = dynamic_cast<IPositionEvent*>(&event);
  return position != nullptr ? position->GetPosition() : Core::C2DPoint();
}

struct CPlanePoint {
  float x = 0.0f;
  float y = 0.0f;
};

/// The point under window point (x, y) (y as given, not flipped) in the plane
/// z = planeZ of the eye space; (0, 0) when the two depths coincide.
CPlanePoint UnprojectToPlane(float x, float y, float planeZ, const GLint* viewport, const GLdouble* projection) {
  GLdouble x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
  // Depths 0 and 1 give the points on the near and far planes, the two ends of the line seen under
  // the pixel.
  gluUnProject(x, y, 0.0, kIdentity, projection, viewport, &x0, &y0, &z0);
  gluUnProject(x, y, 1.0, kIdentity, projection, viewport, &x1, &y1, &z1);
  CPlanePoint p;
  // If the projection cannot be inverted, gluUnProject writes nothing; both depths stay 0 and this
  // test also covers that case.
  if (z0 != z1) {
    // The share of the way from near to far at which the line meets the plane. With z0 = -0.1, z1
    // = -100 and planeZ = -5, t = 4.9 / 99.9, about 0.049.
    const float t = static_cast<float>((z0 - planeZ) / (z0 - z1));
    p.x = static_cast<float>(x0 + (x1 - x0) * t);
    p.y = static_cast<float>(y0 + (y1 - y0) * t);
  }
  return p;
}

} // namespace

COpenGLWidget::COpenGLWidget() : COpenGLWidgetBase(true), mTrackball(*this) {}

COpenGLWidget::~COpenGLWidget() = default;

void COpenGLWidget::SetValue(float& stored, float value, Core::CEventProvider& changed) {
  if (value == stored)
    return;
  // Stored before the event, so listeners read the new value. A listener that sets the same value
  // again stops at the test above, which lets two linked views settle.
  stored = value;
  InvalidateAll();
  changed.Notify();
}

void COpenGLWidget::SetRatio(float& stored, float value) {
  if (value == stored)
    return;
  stored = value;
  InvalidateAll();
}

void COpenGLWidget::ResetView() {
  // All six values are in place before the first event, so no listener sees a mix of old and new.
  mTranslationX = mDefaultTranslationX;
  mTranslationY = mDefaultTranslationY;
  mTranslationZ = mDefaultTranslationZ;
  mRotationX = mDefaultRotationX;
  mRotationY = mDefaultRotationY;
  mRotationZ = mDefaultRotationZ;
  InvalidateAll();
  mTranslationXChanged.Notify();
  mTranslationYChanged.Notify();
  mTranslationZChanged.Notify();
  mRotationXChanged.Notify();
  mRotationYChanged.Notify();
  mRotationZChanged.Notify();
}

void COpenGLWidget::ResizeGL() {
  const Core::C2DSize size = GetSize();
  const int w = size.GetWidth();
  const int h = size.GetHeight();
  glViewport(0, 0, w, h);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // A zero height would make the aspect infinite: one pixel stands in.
  const float aspect = static_cast<float>(std::max(w, 1)) / static_cast<float>(std::max(h, 1));
  // The 45 degrees are vertical: a wider window shows more at the sides, while a taller one
  // enlarges the scene.
  gluPerspective(45.0, aspect, static_cast<double>(0.1f), 100.0);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a later fragment at the same depth replace an earlier one, and one exactly
  // at the cleared depth 1.0 still pass.
  glDepthFunc(GL_LEQUAL);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_POINT_SMOOTH);
  glEnable(GL_POLYGON_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_MULTISAMPLE);
}

void COpenGLWidget::RenderGL() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // GL applies the last call first: a vertex is scaled, then rotated, then moved. The scene
  // therefore turns about its own origin, and the ratios stretch it along its own axes.
  glTranslatef(mTranslationX, mTranslationY, mTranslationZ);
  const CMatrix16 rotation = GetRotationMatrix();
  glMultMatrixf(rotation.data());
  glScalef(mXRatio, mYRatio, mZRatio);
  DrawScene();
  glPopMatrix();
}

void COpenGLWidget::Wheel(int notches, bool fine) {
  mCapture.BeginCapture();
  const float step = fine ? kFineWheelStep : kWheelStep;
  // Positive notches move the scene away: from -5, two notches give -5.6, or -5.06 with fine
  // steps.
  float z = mTranslationZ - static_cast<float>(notches) * step;
  // From -9.9 one coarse notch would reach -10.2 and is held at -10; a further notch changes
  // nothing, so SetValue fires no event. A value set outside the range by other means is pulled in
  // here.
  z = std::min(std::max(z, kFarthestZ), kNearestZ);
  SetValue(mTranslationZ, z, mTranslationZChanged);
  mCapture.EndCapture();
}

void COpenGLWidget::DragStep(Core::C2DPoint last, Core::C2DPoint now, bool pan) {
  const Core::C2DSize size = GetSize();
  const int w = size.GetWidth();
  const int h = size.GetHeight();
  // MakeCurrent comes last, so a return for a tiny window leaves no context to release.
  if (w <= 1 || h <= 1 || !MakeCurrent())
    return;
  GLint viewport[4] = {0, 0, 0, 0};
  GLdouble projection[16] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  // Released before the pan branch, whose setters call listeners; the rotation branch makes the
  // context current again for its own work.
  DoneCurrent();
  if (pan) {
    // The unflipped y is enough because only the difference of the two points is used, and
    // flipping y changes just its sign.
    const CPlanePoint q0 = UnprojectToPlane(static_cast<float>(last.GetX()), static_cast<float>(last.GetY()),
                                            mTranslationZ, viewport, projection);
    const CPlanePoint q1 = UnprojectToPlane(static_cast<float>(now.GetX()), static_cast<float>(now.GetY()),
                                            mTranslationZ, viewport, projection);
    SetTranslationX(mTranslationX + (q1.x - q0.x));
    // Window y grows downwards, the scene's upwards.
    SetTranslationY(mTranslationY - (q1.y - q0.y));
    return;
  }
  GLdouble wx = 0, wy = 0, wz = 0;
  // The trackball is centred where the scene's origin appears in the window, so the centre follows
  // a pan.
  gluProject(mTranslationX, mTranslationY, mTranslationZ, kIdentity, projection, viewport, &wx, &wy, &wz);
  const float cx = static_cast<float>(wx);
  // gluProject counts y from the bottom, the mouse from the top: with h = 600, wy = 450 becomes cy
  // = 150.
  const float cy = static_cast<float>(h - wy);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const CVector3 s = TrackballVector(static_cast<float>(last.GetX()), static_cast<float>(last.GetY()), cx, cy, fw, fh);
  const CVector3 e = TrackballVector(static_cast<float>(now.GetX()), static_cast<float>(now.GetY()), cx, cy, fw, fh);
  // Rounding can push the product just past 1, where acos would return NaN.
  const float dot = std::clamp(s.x * e.x + s.y * e.y + s.z * e.z, -1.0f, 1.0f);
  // Radians to degrees, as glRotatef expects; the last factor is 1/pi. A dot of 0.5 gives 60.
  const float angle = std::acos(dot) * 180.0f * 0.3183098861837907f;
  // The cross product is the axis that turns s towards e. From s = (0, 0, 1) to e = (1, 0, 0) it
  // is (0, 1, 0), a turn about the y axis.
  CVector3 axis{s.y * e.z - s.z * e.y, s.z * e.x - s.x * e.z, s.x * e.y - s.y * e.x};
  const float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  // Parallel vectors define no axis, and normalising would divide by zero. Written as a negated
  // "greater than", the test rejects NaN too.
  if (!(length > kTrackballEpsilon) || !MakeCurrent())
    return;
  axis = {axis.x / length, axis.y / length, axis.z / length};
  // The step on top of the current rotation, in GL's matrix order; the
  // stored angles are the decomposition of the product.
  glMatrixMode(GL_MODELVIEW);
  // GL serves here only to multiply two matrices; push and pop leave the modelview matrix as it
  // was.
  glPushMatrix();
  glLoadIdentity();
  glRotatef(angle, axis.x, axis.y, axis.z);
  const CMatrix16 current = GetRotationMatrix();
  glMultMatrixf(current.data());
  CMatrix16 combined{};
  glGetFloatv(GL_MODELVIEW_MATRIX, combined.data());
  glPopMatrix();
  DoneCurrent();
  const CTrackballAngles angles = DecomposeRotation(combined);
  // Assigned directly instead of through SetValue, so the three angles change together before any
  // listener runs; all three events fire even if one angle stayed the same.
  mRotationX = angles.x;
  mRotationY = angles.y;
  mRotationZ = angles.z;
  InvalidateAll();
  mRotationXChanged.Notify();
  mRotationYChanged.Notify();
  mRotationZChanged.Notify();
}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(IMouseEvent& event) {
  mOwner.mCapture.BeginCapture();
  mLastPoint = PositionOf(event);
  mDragging = true;
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(IMouseEvent& event) {
  (void)event;
  mDragging = false;
  // Closes the capture opened by OnLeftButtonDown. mDragging is not tested first, so presses and
  // releases must come in pairs.
  mOwner.mCapture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(IMouseEvent& event) {
  (void)event;
  mOwner.mCapture.BeginCapture();
  // The drag flag stays as it is: with the left button already down, the drag goes on from the
  // restored view and, with both buttons held, pans.
  mOwner.ResetView();
  mOwner.mCapture.EndCapture();
}

bool COpenGLWidget::CMouseTarget::OnMouseDrag(IMouseEvent& event) {
  // Ignores drags that did not start with a left press on this target.
  if (!mDragging)
    return true;
  const Core::C2DPoint now = PositionOf(event);
  // Decided anew for each event, so pressing or releasing Ctrl during a drag switches between
  // panning and rotating.
  const bool pan =
      event.IsKeyDown(kModifierControl) || (event.IsButtonDown(kButtonLeft) && event.IsButtonDown(kButtonRight));
  mOwner.DragStep(mLastPoint, now, pan);
  // Moves on even when DragStep changed nothing, so a skipped step does not cause a jump at the
  // next one.
  mLastPoint = now;
  return true;
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(IMouseWheelEvent& event) {
  mOwner.Wheel(event.GetWheelSteps(), event.IsKeyDown(kModifierShift));
}

} // namespace Wicker::GUI::OpenGL
