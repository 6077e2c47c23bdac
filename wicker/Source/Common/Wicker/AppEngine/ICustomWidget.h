#pragma once
// A widget element of the application made of an object of its own (the
// skin's GUI handler wraps it into a light widget, CCustomWidgetWrapper):
// the object draws into the widget's surface, says its preferred size and
// connects to the model through a GUI connection that also names its
// widget.
#include "Wicker/AppEngine/ICustomAppModel.h"
#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/Core/IMessageLog.h"
#include "Wicker/GUI/IInputTargets.h"
#include "Wicker/Graphics/IDrawSurface.h"

namespace Wicker::AppEngine {

/// What the object tells its widget (the wrapper).
class IAppGuiNotifier {
public:
  /// That rectangle is drawn again with the next paint.
  virtual void InvalidateRect(int x, int y, int width, int height) = 0;
  /// The object's preferred size changed: the widget takes it (a negative
  /// side keeps the widget's).
  virtual void SizeChanged() = 0;

protected:
  ~IAppGuiNotifier() = default;
};

/// The model as a custom widget object sees it while it connects, and its
/// own widget. Lives for one call.
class IAppGuiConnect : public IAppModelConnect {
public:
  virtual IAppGuiNotifier* GetWidget() = 0;
};

/// The object's drawing side. Sides in pixels; negative: no preference.
class ICustomWidgetGraphics {
public:
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual void SetWidth(int width) = 0;
  virtual void SetHeight(int height) = 0;
  /// Draws in the widget's coordinates; the surface's state is saved and
  /// put back around the call.
  virtual void Draw(Graphics::IDrawSurface& surface) = 0;
  virtual bool IsTransparent() = 0;
  virtual bool HitTest(int x, int y) = 0;

protected:
  ~ICustomWidgetGraphics() = default;
};

/// The object's keyboard side; true: handled, the widget's own target is
/// not asked (focus changes always reach it as well).
class ICustomWidgetKeyboardTarget {
public:
  virtual bool AcceptsKey(GUI::IKeyEvent& event) = 0;
  virtual bool OnKeyDown(GUI::IKeyEvent& event) = 0;
  virtual bool OnKeyUp(GUI::IKeyEvent& event) = 0;
  virtual void OnSetFocus(GUI::IEvent& event) = 0;
  virtual void OnKillFocus(GUI::IEvent& event) = 0;

protected:
  ~ICustomWidgetKeyboardTarget() = default;
};

/// The object's mouse side, in the order of GUI::IMouseTarget; true: the
/// event is consumed, else the widget's own target handles it.
class ICustomWidgetMouseTarget {
public:
  virtual bool OnLeftButtonDown(GUI::IMouseEvent& event) = 0;
  virtual bool OnLeftButtonUp(GUI::IMouseEvent& event) = 0;
  virtual bool OnLeftClick(GUI::IMouseEvent& event) = 0;
  virtual bool OnLeftButtonDoubleClick(GUI::IMouseEvent& event) = 0;
  virtual bool OnRightButtonDown(GUI::IMouseEvent& event) = 0;
  virtual bool OnRightButtonUp(GUI::IMouseEvent& event) = 0;
  virtual bool OnRightClick(GUI::IMouseEvent& event) = 0;
  virtual bool OnRightButtonDoubleClick(GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseEnter(GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseMove(GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseHover(GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseLeave(GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseDrag(GUI::IMouseEvent& event) = 0;
  virtual bool OnMouseWheel(GUI::IMouseWheelEvent& event) = 0;

protected:
  ~ICustomWidgetMouseTarget() = default;
};

/// The object behind one element, owned by its wrapper.
class ICustomWidget {
public:
  /// Answers the previous log (null allowed).
  virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
  /// Finds what it needs through connection; true on success. In the
  /// pre-parse every id it asks for is recorded as needed (and answered
  /// null).
  virtual bool Connect(IAppGuiConnect& connection) = 0;
  virtual void Disconnect() = 0;
  /// Asked afresh at every use; null: the widget draws nothing, is never
  /// hit and counts as transparent.
  virtual ICustomWidgetGraphics* GetGraphics() = 0;
  /// Where the widget's mouse events go, asked afresh at every event; null:
  /// the light widget's own events target (the element is mouse sensitive
  /// by default when the object has one).
  virtual ICustomWidgetMouseTarget* GetMouseTarget() = 0;
  /// Likewise for keyboard events.
  virtual ICustomWidgetKeyboardTarget* GetKeyboardTarget() = 0;
  virtual ~ICustomWidget() = default;
};

/// Makes the objects of one element type.
class ICustomWidgetObjectFactory {
public:
  /// A new object (owned by the caller) or null.
  virtual ICustomWidget* CreateWidget(const Containers::IConstNamedAttributes& attributes) = 0;
  virtual ~ICustomWidgetObjectFactory() = default;
};

} // namespace Wicker::AppEngine
