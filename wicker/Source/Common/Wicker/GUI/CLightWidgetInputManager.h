#pragma once

#include "Wicker/GUI/CLightWidget.h"

#include <memory>

namespace Wicker::GUI {

class CLightWidgetAdapterDragSource;
class CLightWidgetAdapterDropTarget;
class IWidgetBase;

/// The input half of a light-widget host: keeps the focused, captured and
/// mouse-over widgets of one tree and routes the host's mouse events to them
/// as its own IMouseTarget, with positions translated into the receiving
/// widget's coordinates. Presses capture the widget under the pointer; a
/// release goes to the captor, which alone gets the click; the wheel goes to
/// the focused widget; moves send enter and leave as the pointer crosses
/// widgets, and a captor keeps its moves while the pointer is outside it.
/// Focus changes reach the widgets' keyboard targets: the old one loses it
/// when another takes it, the new one is told even when it had it already.
/// Drag and drop: while any widget of the tree has a drag source, one
/// adapter source that forwards to the widget under the pointer is
/// registered on the host; while any drop format is registered, one adapter
/// target with the counted formats is (re-added on each change so the host
/// sees the new format list).
/// The root and the host are not owned; attach the root with
/// `AttachToHost(host, this)`.
class CLightWidgetInputManager : public ILightInputManager, public IMouseTarget, public IKeyboardTarget {
public:
  explicit CLightWidgetInputManager(CLightWidget* root, IWidgetBase* host = nullptr);
  ~CLightWidgetInputManager() override;

  void SetFocusedWidget(CLightWidget* widget) override;
  CLightWidget* GetFocusedWidget() override { return mFocused; }
  void Forget(CLightWidget* widget) override;
  void EnableDragSources(bool on) override;
  void DropFormat(const char* format, bool add) override;
  void DragSourceRemoved(IDragDropSource* source) override;
  void DropTargetRemoved(IDragDropTarget* target) override;
  /// The host's window went: a drag over the tree has left it.
  void LeaveDrag();
  /// The adapters while they exist (null otherwise).
  CLightWidgetAdapterDragSource* GetDragSource() const { return mDragSource.get(); }
  CLightWidgetAdapterDropTarget* GetDropTarget() const { return mDropTarget.get(); }
  CLightWidget* SetCapturedWidget(CLightWidget* widget);
  CLightWidget* GetCapturedWidget() const { return mCaptured; }
  CLightWidget* GetMouseOverWidget() const { return mOver; }
  /// Forgets the widget under the pointer without telling it.
  void ClearMouseOver() { mOver = nullptr; }

  void OnLeftButtonDown(IMouseEvent& e) override { Press(e, &IMouseTarget::OnLeftButtonDown); }
  void OnLeftButtonUp(IMouseEvent& e) override {
    Release(e, &IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick);
  }
  void OnLeftClick(IMouseEvent&) override {}
  void OnLeftButtonDoubleClick(IMouseEvent& e) override;
  void OnRightButtonDown(IMouseEvent& e) override { Press(e, &IMouseTarget::OnRightButtonDown); }
  void OnRightButtonUp(IMouseEvent& e) override {
    Release(e, &IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick);
  }
  void OnRightClick(IMouseEvent&) override {}
  void OnRightButtonDoubleClick(IMouseEvent& e) override;
  void OnMouseEnter(IMouseEvent& e) override;
  void OnMouseMove(IMouseEvent& e) override;
  void OnMouseHover(IMouseEvent& e) override;
  void OnMouseLeave(IMouseEvent& e) override;
  bool OnMouseDrag(IMouseEvent& e) override;
  void OnMouseWheel(IMouseWheelEvent& e) override;

  /// Keys go to the focused widget; without one nothing accepts them.
  void OnKeyDown(IKeyEvent& e) override;
  void OnKeyUp(IKeyEvent& e) override;
  void OnHotKey(IHotKeyEvent& e) override;
  bool AcceptsKey(IKeyEvent& e) override;
  /// The host gained focus: the focused widget is told again.
  void OnSetFocus(IEvent& e) override;
  /// The host lost focus: no focused and no captured widget.
  void OnKillFocus(IEvent& e) override;

private:
  using TOperation = void (IMouseTarget::*)(IMouseEvent&);
  CLightWidget* FoundAt(IMouseEvent& e);
  /// The widget under the pointer of a wheel event; null when none is.
  CLightWidget* UnderWheel(IMouseWheelEvent& e);
  void Press(IMouseEvent& e, TOperation down);
  void Release(IMouseEvent& e, TOperation up, TOperation click);
  void Send(CLightWidget* widget, TOperation operation, IMouseEvent& e);
  bool Rejects(CLightWidget* widget, IMouseEvent& e);

  CLightWidget* mRoot;
  CLightWidget* mFocused = nullptr;
  CLightWidget* mCaptured = nullptr;
  CLightWidget* mOver = nullptr;
  IWidgetBase* mHost;
  int mDragDetectionCount = 0;
  int mDropFormatCount = 0;
  std::unique_ptr<CLightWidgetAdapterDragSource> mDragSource;
  std::unique_ptr<CLightWidgetAdapterDropTarget> mDropTarget;
};

} // namespace Wicker::GUI
