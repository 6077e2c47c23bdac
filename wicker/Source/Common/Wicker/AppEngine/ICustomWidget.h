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
  virtual GUI::IMouseTarget* GetMouseTarget() = 0;
  /// Likewise for keyboard events.
  virtual GUI::IKeyboardTarget* GetKeyboardTarget() = 0;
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
