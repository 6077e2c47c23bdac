#pragma once
// The light widget of a custom widget object: its graphics ask the object
// (CCustomWidgetGraphics), and the object reaches back through
// IAppGuiNotifier; disconnecting the wrapper disconnects the object.
#include <memory>

#include "Wicker/AppEngine/ICustomWidget.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/Graphics/C2DGraphicsBase.h"

namespace Wicker::AppEngine {

class CCustomWidgetGraphics : public Graphics::C2DGraphicsBase {
public:
  /// widget: not owned, may be null.
  explicit CCustomWidgetGraphics(ICustomWidget* widget) : mWidget(widget) {}
  /// Nothing without the object's graphics; else their Draw between a
  /// saved and a restored surface state.
  void Draw(Graphics::IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool SetOpacity(double) override { return false; }
  bool IsTransparent() override;
  /// The object's graphics get each side (0 for one not positive); the
  /// stored size, non-positive sides as 0, notifies only when it changed.
  void SetSize(Core::C2DSize size) override;

private:
  ICustomWidget* mWidget;
};

/// The object's mouse target first; what it leaves (or every event, while
/// it has none) goes to the fallback, the light widget's own target.
class CCustomWidgetMouseHandler : public GUI::IMouseTarget {
public:
  /// widget: not owned, may be null.
  explicit CCustomWidgetMouseHandler(ICustomWidget* widget) : mWidget(widget) {}
  void SetFallback(GUI::IMouseTarget* fallback) { mFallback = fallback; }

  void OnLeftButtonDown(GUI::IMouseEvent& event) override;
  void OnLeftButtonUp(GUI::IMouseEvent& event) override;
  void OnLeftClick(GUI::IMouseEvent& event) override;
  void OnLeftButtonDoubleClick(GUI::IMouseEvent& event) override;
  void OnRightButtonDown(GUI::IMouseEvent& event) override;
  void OnRightButtonUp(GUI::IMouseEvent& event) override;
  void OnRightClick(GUI::IMouseEvent& event) override;
  void OnRightButtonDoubleClick(GUI::IMouseEvent& event) override;
  void OnMouseEnter(GUI::IMouseEvent& event) override;
  void OnMouseMove(GUI::IMouseEvent& event) override;
  void OnMouseHover(GUI::IMouseEvent& event) override;
  void OnMouseLeave(GUI::IMouseEvent& event) override;
  /// True when the object took the drag, else the fallback's answer.
  bool OnMouseDrag(GUI::IMouseEvent& event) override;
  void OnMouseWheel(GUI::IMouseWheelEvent& event) override;

private:
  ICustomWidgetMouseTarget* Target() const { return mWidget != nullptr ? mWidget->GetMouseTarget() : nullptr; }

  ICustomWidget* mWidget;
  GUI::IMouseTarget* mFallback = nullptr;
};

/// The object's keyboard target first, then the fallback: key down and up
/// unless the object handled them, hot keys always, focus changes always;
/// whether a key is taken is the object's answer alone.
class CCustomWidgetKeyboardHandler : public GUI::IKeyboardTarget {
public:
  /// widget: not owned, may be null.
  explicit CCustomWidgetKeyboardHandler(ICustomWidget* widget) : mWidget(widget) {}
  void SetFallback(GUI::IKeyboardTarget* fallback) { mFallback = fallback; }

  void OnKeyDown(GUI::IKeyEvent& event) override;
  void OnKeyUp(GUI::IKeyEvent& event) override;
  void OnHotKey(GUI::IHotKeyEvent& event) override;
  bool AcceptsKey(GUI::IKeyEvent& event) override;
  void OnSetFocus(GUI::IEvent& event) override;
  void OnKillFocus(GUI::IEvent& event) override;

private:
  ICustomWidgetKeyboardTarget* Target() const { return mWidget != nullptr ? mWidget->GetKeyboardTarget() : nullptr; }

  ICustomWidget* mWidget;
  GUI::IKeyboardTarget* mFallback = nullptr;
};

class CCustomWidgetWrapper : public GUI::CLightWidget, public IAppGuiNotifier, public Core::IDisconnect {
public:
  /// Owns widget.
  explicit CCustomWidgetWrapper(ICustomWidget* widget);
  ~CCustomWidgetWrapper() override;
  CCustomWidgetWrapper(const CCustomWidgetWrapper&) = delete;
  CCustomWidgetWrapper& operator=(const CCustomWidgetWrapper&) = delete;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  /// While the object has a target: the handler that asks it first and
  /// falls back to the light widget's own; else the light widget's own.
  GUI::IMouseTarget* GetMouseEventsTarget() override;
  GUI::IKeyboardTarget* GetKeyboardEventsTarget() override;
  ICustomWidget* GetCustomWidget() const { return mWidget.get(); }
  /// Names this wrapper until it is destroyed (null from then on): what the
  /// model's disconnect list and the link command hold.
  const std::shared_ptr<CCustomWidgetWrapper*>& GetLink() const { return mLink; }

  void InvalidateRect(int x, int y, int width, int height) override;
  /// The object's preferred size; a negative side keeps the current one.
  void SizeChanged() override;
  void Disconnect() override;

private:
  std::unique_ptr<ICustomWidget> mWidget;
  CCustomWidgetGraphics mGraphics;
  CCustomWidgetMouseHandler mMouse;
  CCustomWidgetKeyboardHandler mKeyboard;
  std::shared_ptr<CCustomWidgetWrapper*> mLink;
};

} // namespace Wicker::AppEngine
