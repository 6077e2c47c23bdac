/*
 * Routes the host window's mouse, wheel and key events to single widgets of the light tree. Three
 * unowned pointers steer this: mFocused takes the keys, mCaptured takes the mouse from press to
 * release, and mOver is the widget that was last sent an enter. Mouse events go to the captor or
 * to the widget found under the pointer, mostly through Send, which translates them into widget
 * coordinates. Handlers may change or destroy widgets, so Forget must be called for a widget that
 * leaves the tree, and several methods check the pointers again after a call. The manager also
 * keeps the tree's one drag source and one drop target registered with the host while they are
 * needed.
 */
#include "Wicker/GUI/CLightWidgetInputManager.h"

#include "Wicker/GUI/CLightWidgetAdapterDragSource.h"
#include "Wicker/GUI/CLightWidgetAdapterDropTarget.h"
#include "Wicker/GUI/CTranslatedMouseEvent.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/NativeWindow.h"

namespace Wicker::GUI {

namespace {

using Private::CTranslatedMouseEvent;

Core::C2DPoint PositionOf(IMouseEvent& e) {
  return CTranslatedMouseEvent::PositionOf(e);
}

Core::C2DPoint OffsetOf(CLightWidget* widget) {
  Core::C2DPoint p = widget->GetPositionInWindow();
  return {-p.GetX(), -p.GetY()};
}

} // namespace

namespace {

// A focus change without a native message.
class CDummyEvent : public IEvent {
public:
  // Null here means that handlers of a focus change must not count on a native message.
  INativeEvent* GetNativeEvent() override { return nullptr; }
};

} // namespace

void CLightWidgetInputManager::SetFocusedWidget(CLightWidget* widget) {
  CLightWidget* previous = mFocused;
  // Stored before the old widget is told, so its handler sees the new focus and may override it.
  // Passing the widget that already has the focus skips OnKillFocus but still leads on to
  // OnSetFocus.
  mFocused = widget;
  CDummyEvent event;
  if (previous != nullptr && previous != widget)
    previous->GetKeyboardTarget()->OnKillFocus(event);
  // The handler above may have moved the focus again or destroyed the widget.
  if (mFocused != widget)
    return;
  // The host's window takes the focus for a widget and gives it up without
  // one; the widget then hears of it through the window's focus message.
  auto* host = dynamic_cast<IWidget*>(mHost);
  // True only when the window's focus has to change. Moving from one widget to another inside a
  // focused host skips this block, and the new widget is told directly below.
  if (host != nullptr && host->GetHandle() != kNoWindow && host->HasFocus() != (widget != nullptr)) {
    host->SetFocus(widget != nullptr);
    // If the host did not reach the wanted state, no focus message can be relied on, and the
    // widget is told directly instead.
    if (host->HasFocus() == (widget != nullptr))
      return;
  }
  if (widget != nullptr)
    widget->GetKeyboardTarget()->OnSetFocus(event);
}

void CLightWidgetInputManager::OnKeyDown(IKeyEvent& e) {
  if (mFocused != nullptr)
    mFocused->GetKeyboardTarget()->OnKeyDown(e);
}

void CLightWidgetInputManager::OnKeyUp(IKeyEvent& e) {
  if (mFocused != nullptr)
    mFocused->GetKeyboardTarget()->OnKeyUp(e);
}

void CLightWidgetInputManager::OnHotKey(IHotKeyEvent& e) {
  if (mFocused != nullptr)
    mFocused->GetKeyboardTarget()->OnHotKey(e);
}

bool CLightWidgetInputManager::AcceptsKey(IKeyEvent& e) {
  return mFocused != nullptr && mFocused->GetKeyboardTarget()->AcceptsKey(e);
}

void CLightWidgetInputManager::OnSetFocus(IEvent& e) {
  // Also reached through SetFocusedWidget, when the host's window takes the focus for a widget;
  // mFocused is set by then.
  if (mFocused != nullptr)
    mFocused->GetKeyboardTarget()->OnSetFocus(e);
}

void CLightWidgetInputManager::OnKillFocus(IEvent&) {
  // The focused widget is forgotten, not remembered for later: when the window regains the focus,
  // OnSetFocus finds no widget until one is set again.
  SetFocusedWidget(nullptr);
  SetCapturedWidget(nullptr);
}

CLightWidgetInputManager::CLightWidgetInputManager(CLightWidget* root, IWidgetBase* host) : mRoot(root), mHost(host) {}

CLightWidgetInputManager::~CLightWidgetInputManager() {
  // The host is given raw pointers, so both registrations are withdrawn before the objects behind
  // them are destroyed with the members.
  if (mHost != nullptr) {
    if (mDragSource)
      mHost->RemoveDragSource(mDragSource.get());
    if (mDropTarget)
      mHost->RemoveDropTarget(mDropTarget.get());
  }
}

void CLightWidgetInputManager::EnableDragSources(bool on) {
  if (on) {
    // Counted: only the step from 0 to 1 registers and only the step back to 0 withdraws. After
    // on, on, off the count is 1 and the source stays registered; a surplus off is ignored.
    if (++mDragDetectionCount == 1) {
      mDragSource = std::make_unique<CLightWidgetAdapterDragSource>(mRoot);
      if (mHost != nullptr)
        mHost->AddDragSource(mDragSource.get());
    }
    return;
  }
  if (mDragDetectionCount == 0)
    return;
  if (--mDragDetectionCount == 0 && mDragSource) {
    if (mHost != nullptr)
      mHost->RemoveDragSource(mDragSource.get());
    mDragSource.reset();
  }
}

void CLightWidgetInputManager::DropFormat(const char* format, bool add) {
  if (format == nullptr)
    return;
  if (add) {
    // Counts registrations of all formats together, while the drop target counts them by name.
    // Adding A, A and B makes 3 here; withdrawing one A leaves 2, and A is still accepted.
    ++mDropFormatCount;
    if (!mDropTarget)
      mDropTarget = std::make_unique<CLightWidgetAdapterDropTarget>(mRoot);
    else if (mHost != nullptr)
      mHost->RemoveDropTarget(mDropTarget.get());
    // The format list changes only while the target is off the host; adding it again afterwards
    // registers it with the new list.
    mDropTarget->AddFormat(format);
    if (mHost != nullptr)
      mHost->AddDropTarget(mDropTarget.get());
    return;
  }
  if (mDropFormatCount == 0 || !mDropTarget)
    return;
  --mDropFormatCount;
  if (mHost != nullptr)
    mHost->RemoveDropTarget(mDropTarget.get());
  if (mDropFormatCount == 0) {
    // No format needs withdrawing when the whole target goes. Its destructor sends DragLeave to a
    // widget's target that a drag is still over.
    mDropTarget.reset();
    return;
  }
  mDropTarget->WithdrawFormat(format);
  if (mHost != nullptr)
    mHost->AddDropTarget(mDropTarget.get());
}

void CLightWidgetInputManager::LeaveDrag() {
  if (mDropTarget)
    mDropTarget->DragLeave();
}

void CLightWidgetInputManager::DragSourceRemoved(IDragDropSource* source) {
  if (mDragSource)
    mDragSource->Forget(source);
}

void CLightWidgetInputManager::DropTargetRemoved(IDragDropTarget* target) {
  if (mDropTarget)
    mDropTarget->Forget(target);
}

void CLightWidgetInputManager::Forget(CLightWidget* widget) {
  // The widget gets no event from here: pointers into its subtree are just dropped, so it may
  // already be on its way out.
  if (mDragSource)
    mDragSource->Forget(widget);
  if (mDropTarget)
    mDropTarget->Forget(widget);
  // A widget leaves with its whole subtree.
  if (mFocused != nullptr && mFocused->IsWithin(widget))
    mFocused = nullptr;
  if (mCaptured != nullptr && mCaptured->IsWithin(widget))
    mCaptured = nullptr;
  if (mOver != nullptr && mOver->IsWithin(widget))
    mOver = nullptr;
  if (mRoot == widget) {
    // Without a root the searches find nothing, so later mouse events reach no widget.
    mRoot = nullptr;
    if (mDragSource)
      mDragSource->ForgetRoot();
    if (mDropTarget)
      mDropTarget->ForgetRoot();
  }
}

CLightWidget* CLightWidgetInputManager::SetCapturedWidget(CLightWidget* widget) {
  // Neither widget is notified; the previous captor is handed back for the caller to deal with.
  CLightWidget* previous = mCaptured;
  mCaptured = widget;
  return previous;
}

CLightWidget* CLightWidgetInputManager::FoundAt(IMouseEvent& e) {
  if (mRoot == nullptr)
    return nullptr;
  Core::C2DPoint p = PositionOf(e);
  Core::C2DPoint r = mRoot->GetPosition();
  return mRoot->FindMouseWidgetAt({p.GetX() - r.GetX(), p.GetY() - r.GetY()});
}

void CLightWidgetInputManager::Send(CLightWidget* widget, TOperation operation, IMouseEvent& e) {
  if (widget == nullptr)
    return;
  // The offset is worked out anew for each send, so a widget that has moved since the last event
  // still gets correct coordinates.
  CTranslatedMouseEvent te(e, OffsetOf(widget));
  (widget->GetMouseTarget()->*operation)(te);
}

// Tells whether the pointer lies outside the widget by its own hit test, which matters for a
// captor, as it gets events from anywhere. The widget must not be null.
bool CLightWidgetInputManager::Rejects(CLightWidget* widget, IMouseEvent& e) {
  CTranslatedMouseEvent te(e, OffsetOf(widget));
  return !widget->HitTest(te.GetPosition());
}

void CLightWidgetInputManager::Press(IMouseEvent& e, TOperation down) {
  CLightWidget* target = FoundAt(e);
  // Captured before the handler runs, so a handler that releases or moves the capture has the last
  // word. A press on no widget clears the capture.
  SetCapturedWidget(target);
  Send(target, down, e);
}

void CLightWidgetInputManager::Release(IMouseEvent& e, TOperation up, TOperation click) {
  CLightWidget* target = mCaptured != nullptr ? mCaptured : FoundAt(e);
  // Kept to compare after the up handler: a click needs a widget that held the capture before the
  // release and still holds it. A widget merely found under the pointer gets the up without a
  // click.
  CLightWidget* captor = mCaptured;
  Send(target, up, e);
  // A handler may have destroyed the widget: the manager forgot it then.
  if (target != nullptr && captor == target && mCaptured == target)
    Send(target, click, e);
  // With two buttons held, letting go of the first keeps the capture; it ends with the last one.
  if (!e.IsAnyButtonDown())
    SetCapturedWidget(nullptr);
}

void CLightWidgetInputManager::OnLeftButtonDoubleClick(IMouseEvent& e) {
  Send(FoundAt(e), &IMouseTarget::OnLeftButtonDoubleClick, e);
}

void CLightWidgetInputManager::OnRightButtonDoubleClick(IMouseEvent& e) {
  Send(mCaptured != nullptr ? mCaptured : FoundAt(e), &IMouseTarget::OnRightButtonDoubleClick, e);
}

void CLightWidgetInputManager::OnMouseEnter(IMouseEvent& e) {
  mOver = nullptr;
  CLightWidget* target = FoundAt(e);
  if (target != nullptr) {
    Send(target, &IMouseTarget::OnMouseEnter, e);
    mOver = target;
  }
}

void CLightWidgetInputManager::OnMouseMove(IMouseEvent& e) {
  CLightWidget* target = mCaptured != nullptr ? mCaptured : FoundAt(e);
  // A captor that the pointer has left gets its leave here and then, further down, the move
  // itself, so a drag can go on outside its bounds.
  if (target != nullptr && target == mCaptured && target->IsMouseOver() && Rejects(target, e)) {
    Send(target, &IMouseTarget::OnMouseLeave, e);
    mOver = nullptr;
  }
  if (mOver != nullptr && mOver != target) {
    CLightWidget* left = mOver;
    // Cleared before the call, so the handler does not find the widget still recorded as under the
    // pointer.
    mOver = nullptr;
    Send(left, &IMouseTarget::OnMouseLeave, e);
  }
  if (mOver == nullptr) {
    if (target == nullptr)
      return;
    // A captor with the pointer outside it gets moves but no enter, and mOver stays null until the
    // pointer is back inside.
    if (target == mCaptured && Rejects(target, e)) {
      Send(target, &IMouseTarget::OnMouseMove, e);
      return;
    }
    // The enter takes the place of the move: going from widget A to widget B sends A a leave and B
    // an enter, and B's first move comes with the next event.
    mOver = target;
    Send(target, &IMouseTarget::OnMouseEnter, e);
    return;
  }
  Send(mOver, &IMouseTarget::OnMouseMove, e);
}

void CLightWidgetInputManager::OnMouseHover(IMouseEvent& e) {
  Send(FoundAt(e), &IMouseTarget::OnMouseHover, e);
}

void CLightWidgetInputManager::OnMouseLeave(IMouseEvent& e) {
  CLightWidget* left = mOver;
  mOver = nullptr;
  if (left != nullptr)
    left->GetMouseTarget()->OnMouseLeave(e);
}

bool CLightWidgetInputManager::OnMouseDrag(IMouseEvent& e) {
  CLightWidget* captor = mCaptured;
  if (captor == nullptr)
    return false;
  // The pointer has come back into the captor during the drag, so it is entered before it hears of
  // the drag.
  if (mOver == nullptr && !Rejects(captor, e)) {
    mOver = captor;
    Send(captor, &IMouseTarget::OnMouseEnter, e);
  }
  // The enter handler may have released the capture or destroyed the captor; the pointer is
  // compared before it is used again.
  if (mCaptured != captor)
    return false;
  CTranslatedMouseEvent te(e, OffsetOf(captor));
  bool handled = captor->GetMouseTarget()->OnMouseDrag(te);
  // The capture is compared first for the same reason: the drag handler may have destroyed the
  // captor, and Forget would then have cleared mCaptured.
  if (mCaptured == captor && mOver != nullptr && captor->IsMouseOver() && Rejects(captor, e)) {
    mOver = nullptr;
    Send(captor, &IMouseTarget::OnMouseLeave, e);
  }
  return handled;
}

CLightWidget* CLightWidgetInputManager::UnderWheel(IMouseWheelEvent& e) {
  if (mRoot == nullptr)
    return nullptr;
  // A native wheel message carries the pointer in screen points; an event
  // of our own may carry a host point.
  Core::C2DPoint p;
  auto* host = dynamic_cast<IWidget*>(mHost);
  INativeEvent* native = e.GetNativeEvent();
  if (native != nullptr && host != nullptr && host->GetHandle() != kNoWindow) {
    // Screen point (500, 300) with the window's origin at (420, 250) becomes host point (80, 50).
    const Core::C2DPoint origin = host->GetScreenPosition();
    p = Core::C2DPoint(platform::gui::lParamX(native->GetLParam()) - origin.GetX(),
                       platform::gui::lParamY(native->GetLParam()) - origin.GetY());
  } else if (auto* positioned = dynamic_cast<IPositionEvent*>(&e)) {
    p = positioned->GetPosition();
  } else {
    // With no known position the answer is no widget, and OnMouseWheel falls back to the focused
    // one.
    return nullptr;
  }
  const Core::C2DPoint r = mRoot->GetPosition();
  return mRoot->FindMouseWidgetAt({p.GetX() - r.GetX(), p.GetY() - r.GetY()});
}

void CLightWidgetInputManager::OnMouseWheel(IMouseWheelEvent& e) {
  // The wheel turns what is under the pointer whatever holds the keyboard
  // focus (a host keeps it on its own window); away from every widget the
  // focused one takes it.
  CLightWidget* target = UnderWheel(e);
  if (target == nullptr)
    target = mFocused;
  if (target != nullptr)
    target->GetMouseTarget()->OnMouseWheel(e);
}

} // namespace Wicker::GUI
