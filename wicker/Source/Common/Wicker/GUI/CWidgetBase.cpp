#include "Wicker/GUI/CWidgetBase.h"

#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWidgetDrawer.h"
#include "Wicker/GUI/CWidgetIterator.h"
#include "Wicker/GUI/CWin32TypedEvents.h"
#include "Wicker/GUI/Win32WindowFunctions.h"

#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <platform/gui/UiThread.h>

#include <algorithm>
#include <memory>

namespace Wicker::GUI {

namespace msg = platform::gui::msg;
using platform::gui::Rect;
using platform::gui::Window;

namespace {
// CW_USEDEFAULT: the size of a window made without one.
constexpr int kUseDefault = static_cast<int>(0x80000000u);

int Reported(int component) {
  return component == kUseDefault ? 0 : component;
}
} // namespace

/// The posted half of SetVisible/SetEnabled, run on the window's thread (or
/// dropped unrun with its record). It brings the window to the flag stored
/// last: a foreign thread may have changed it again since the post, and the
/// window must end where the flag is.
class CWidgetBase::CStateCommand : public Core::ICommand {
public:
  using TApply = void (CWidgetBase::*)(bool);
  CStateCommand(CWidgetBase* widget, TApply apply, bool raise) : mWidget(widget), mApply(apply), mRaise(raise) {}
  void Execute() override { (mWidget->*mApply)(mRaise); }

private:
  CWidgetBase* mWidget;
  TApply mApply;
  bool mRaise;
};

CWidgetBase::CWidgetBase()
    : mWidgetDrawer(std::make_unique<CWidgetDrawer>(*this)),
      mRecursiveDrawer(std::make_unique<CRecursiveWidgetDrawer>(*this)), mTimerProvider(this),
      mUpdateCommand(this, &CWidgetBase::Update) {
  mSize = Core::C2DSize(kUseDefault, kUseDefault);
}

Graphics::I2DDrawer* CWidgetBase::GetDrawer() {
  return mRecursiveDrawer.get();
}

void CWidgetBase::PrintTo(Graphics::HDC dc) {
  if (Window* window = LiveWindow(); window != nullptr && dc != nullptr)
    window->send(msg::kPrint, reinterpret_cast<std::uintptr_t>(dc), kPrintFlags);
}

void CWidgetBase::DrawInto(Graphics::IDrawSurface& surface) {
  auto* dc = static_cast<Graphics::HDC>(surface.GetInterface(Graphics::kDeviceContextInterfaceId));
  if (dc == nullptr)
    return;
  surface.Flush();
  dc->save();
  if (auto* cr = static_cast<cairo_t*>(surface.GetInterface(Graphics::kCairoContextInterfaceId))) {
    Graphics::ApplyCairoOriginToDC(cr, dc);
    Graphics::ApplyCairoClipToDC(cr, dc);
  }
  mWidgetDrawer->Draw(dc);
  dc->restore();
  surface.MarkDirty();
}

CWidgetBase::~CWidgetBase() {
  Window* window = LiveWindow();
  Unbind();
  if (window != nullptr)
    window->destroy();
}

std::int64_t CWidgetBase::WidgetProc(Window& window, const platform::gui::Msg& message) {
  if (message.id == msg::kNcCreate && message.lParam != 0 && WidgetOf(window) == nullptr) {
    // The creator passes the widget as the creation parameter (lpCreateParams).
    auto* widget = reinterpret_cast<CWidgetBase*>(static_cast<std::uintptr_t>(message.lParam));
    widget->Attach(window);
  }
  CWidgetRoot* bound = WidgetOf(window);
  CWidgetBase* widget = bound != nullptr ? bound->AsWidgetBase() : nullptr;
  if (widget == nullptr || widget->mWindow.load() != window.handle())
    return window.defaultProc(message);
  TrackModifiers(message.id, message.wParam);
  CWin32NativeEvent event(window.handle(), message);
  widget->DispatchNativeMessage(event);
  return event.GetResult();
}

void CWidgetBase::Attach(Window& window) {
  window.setProc(&CWidgetBase::WidgetProc);
  BindWidget(window, this);
  SetWindowObject(&window);
  mOwnerWindow = GetOwnerWindowHandle();
  mParentWindow = window.parent() != nullptr ? window.parent()->handle() : kNoWindow;
  mInvoker.SetWindow(window.handle());
}

void CWidgetBase::AttachSubclass(Window& window) {
  auto previous = std::make_shared<platform::gui::WindowProc>(window.proc());
  // Once unbound the window goes back to the handler it had.
  window.setProc([previous](Window& w, const platform::gui::Msg& m) -> std::int64_t {
    if (WidgetOf(w) != nullptr)
      return WidgetProc(w, m);
    return *previous ? (*previous)(w, m) : w.defaultProc(m);
  });
  BindWidget(window, this);
  SetWindowObject(&window);
  mPreviousProc = std::move(previous);
  mOwnerWindow = GetOwnerWindowHandle();
  mParentWindow = window.parent() != nullptr ? window.parent()->handle() : kNoWindow;
  mInvoker.SetWindow(window.handle());
}

void CWidgetBase::Detach() {
  Unbind();
}

void CWidgetBase::Unbind() {
  // The widget procedure stays installed: without the binding it gives every
  // message to the default handling, which is what the window had before.
  if (Window* window = LiveWindow()) {
    if (WidgetOf(*window) == this)
      BindWidget(*window, nullptr);
  }
  mPreviousProc.reset();
  mDragDrop.SetWindow(kNoWindow);
  SetWindowObject(nullptr);
  mInvoker.SetWindow(kNoWindow);
  mInvoker.CancelAll();
}

void CWidgetBase::HandleWindowMessage(INativeEvent& event) {
  Window* window = LiveWindow();
  if (window == nullptr || event.GetWindowHandle() != window->handle()) {
    event.SetResult(0);
    return;
  }
  const platform::gui::Msg message{event.GetMessageId(), event.GetWParam(), event.GetLParam(), event.GetTime()};
  if (mPreviousProc && *mPreviousProc) {
    // The shared handler stays alive while it runs even if the widget unbinds meanwhile.
    const std::shared_ptr<platform::gui::WindowProc> previous = mPreviousProc;
    event.SetResult((*previous)(*window, message));
    return;
  }
  event.SetResult(window->defaultProc(message));
}

void CWidgetBase::DispatchNativeMessage(INativeEvent& event) {
  Core::CEventProvider* named = nullptr;
  if (PreProcess(event, named))
    HandleNativeMessage(event);
  PostProcess(event, named);
}

bool CWidgetBase::PreProcess(INativeEvent& event, Core::CEventProvider*& named) {
  const HWND owner = GetOwnerWindowHandle();
  if (owner != mOwnerWindow) {
    mOwnerWindow = owner;
    mOwnerWindowChangedEvent.Notify();
  }
  Window* window = LiveWindow();
  switch (event.GetMessageId()) {
  case msg::kDestroy:
    mInvoker.OnWindowDestroyed();
    mUpdatePending.store(false);
    break;
  case msg::kMove:
    GetPosition();
    break;
  case msg::kSize:
    GetSize();
    break;
  case msg::kEnable: {
    const bool enabled = event.GetWParam() == 1;
    if (!mApplyingEnabled && enabled != mEnabled.load()) {
      mEnabled.store(enabled);
      named = &mEnableChangedEvent;
    }
    break;
  }
  case msg::kSetCursor:
    // The widget's own cursor wins over its parents' (they are asked only
    // through the default handling).
    if (const ICursor* cursor = GetCursor()) {
      ShowCursorOver(mWindow.load(), cursor->GetHandle());
      event.SetResult(1);
      return false;
    }
    break;
  case msg::kNotify: {
    // The block comes from a sender in this process (notifications are sent,
    // never posted), like NMHDR on Windows.
    const auto* header = reinterpret_cast<const CNotifyHeader*>(static_cast<std::uintptr_t>(event.GetLParam()));
    if (header != nullptr && header->hwndFrom != kNoWindow) {
      if (Window* from = FindWindow(header->hwndFrom))
        event.SetResult(from->send(kReflectBase + msg::kNotify, event.GetWParam(), event.GetLParam()));
    }
    break;
  }
  case msg::kCommand:
    if (event.GetLParam() != 0) {
      if (Window* control = FindWindow(static_cast<HWND>(event.GetLParam())))
        event.SetResult(control->send(kReflectBase + msg::kCommand, event.GetWParam(), event.GetLParam()));
    }
    break;
  case msg::kTimer:
    mTimerProvider.OnTimer(event.GetWParam());
    break;
  case msg::kCtlColorEdit:
  case msg::kCtlColorStatic: {
    const auto other = static_cast<HWND>(event.GetLParam());
    Window* control = other != mWindow.load() && WidgetOf(other) != nullptr ? FindWindow(other) : nullptr;
    if (control != nullptr) {
      event.SetResult(control->send(kReflectBase + event.GetMessageId(), event.GetWParam(), event.GetLParam()));
      return false;
    }
    break;
  }
  case msg::kMouseMove:
    if (window != nullptr) {
      if (mAutoFocus) {
        Window* active = window->thread().tree().activeRoot();
        if (!IsChildWindow(window) || active == &window->root())
          CWidgetRoot::SetFocus(true);
      }
      window->trackMouse(platform::gui::tme::kHover | platform::gui::tme::kLeave,
                         mHoverTime == kHoverDefault ? 0 : mHoverTime);
    }
    break;
  case CWin32ThreadInvokerBase::kInvokeMessage:
    if (mInvoker.HandleMessage(event.GetWParam(), event.GetLParam())) {
      event.SetResult(0);
      return false;
    }
    break;
  default:
    break;
  }
  return true;
}

void CWidgetBase::PostProcess(INativeEvent& event, Core::CEventProvider* named) {
  if (named != nullptr)
    named->Notify();
  switch (event.GetMessageId()) {
  case msg::kCreate:
    mDragDrop.SetWindow(mWindow.load());
    mTimerProvider.OnWindowCreated();
    if (mRequestedAlpha.load() != 255)
      ApplyOpacity(false); // asked before the window was made
    mCreatedEvent.Notify();
    break;
  case msg::kDestroy:
    mDragDrop.SetWindow(kNoWindow);
    SetPlacementOrigin(static_cast<IWidgetBase*>(nullptr));
    mDestroyedEvent.Notify();
    break;
  case msg::kMove:
    GetPosition();
    break;
  case msg::kSize:
    mSizeChangedEvent.Notify();
    break;
  case msg::kSetCursor: {
    // The class cursor: where no widget from here down chose one, a root
    // shows the arrow over its client area. Our classes have the arrow; a
    // window of another class under the pointer (a drawn control, an
    // adapted one) shows its own class cursor after its parents said none.
    static const NativeCursor kArrow{static_cast<int>(platform::gui::CursorKind::Arrow), {}};
    Window* window = LiveWindow();
    CWidgetRoot* under = WidgetOf(static_cast<HWND>(event.GetWParam()));
    const bool ourClass = under != nullptr && dynamic_cast<CWidgetAdapter*>(under) == nullptr;
    if (event.GetResult() == 0 && window != nullptr && !IsChildWindow(window) && ourClass &&
        (event.GetLParam() & 0xFFFF) == platform::gui::ht::kClient) {
      ShowCursorOver(window->handle(), &kArrow);
      event.SetResult(1);
    }
    break;
  }
  case msg::kSetFocus:
  case msg::kKillFocus:
    mFocusChangedEvent.Notify();
    break;
  case msg::kMouseMove:
    if (!mMouseOver) {
      mMouseOver = true;
      mMouseOverChangedEvent.Notify();
    }
    // May run a whole drag (the loop nests here).
    mDragDrop.OnMouseMove(
        Core::C2DPoint(platform::gui::lParamX(event.GetLParam()), platform::gui::lParamY(event.GetLParam())),
        static_cast<std::uint32_t>(event.GetWParam() & 0x7F));
    break;
  case msg::kLButtonDown:
    mDragDrop.OnButtonDown(
        Core::C2DPoint(platform::gui::lParamX(event.GetLParam()), platform::gui::lParamY(event.GetLParam())),
        static_cast<std::uint32_t>(event.GetWParam() & 0x7F));
    break;
  case msg::kLButtonUp:
    mDragDrop.OnButtonUp();
    break;
  case msg::kMouseLeave:
    if (mMouseOver) {
      mMouseOver = false;
      mMouseOverChangedEvent.Notify();
    }
    break;
  case msg::kMouseHover: {
    const Core::C2DPoint point(platform::gui::lParamX(event.GetLParam()), platform::gui::lParamY(event.GetLParam()));
    mMouseHoverEvent.Notify(point);
    break;
  }
  default:
    break;
  }
  mNativeEvent.Notify(event);
  if (event.GetMessageId() == msg::kNcDestroy && event.GetWindowHandle() == mWindow.load()) {
    Unbind();
    mOwnerWindow = kNoWindow;
    mParentWindow = kNoWindow;
  }
}

void CWidgetBase::Update() {
  if (Window* window = LiveWindow())
    window->update();
  mUpdatePending.store(false);
}

void CWidgetBase::ApplyEnabled(bool raise) {
  const bool enabled = mEnabled.load();
  if (Window* window = LiveWindow()) {
    // A foreign thread may store the flag anew while the window takes this
    // value; the enable message it sends back must not overwrite that (the
    // newer value's own post then applies it).
    const bool applying = mApplyingEnabled;
    mApplyingEnabled = true;
    window->enable(enabled);
    mApplyingEnabled = applying;
    InvalidateAll();
  }
  if (raise)
    mEnableChangedEvent.Notify();
}

void CWidgetBase::ApplyVisible(bool raise) {
  const bool visible = mShown.load();
  if (Window* window = LiveWindow()) {
    if (!visible)
      InvalidateAll();
    window->show(visible);
    if (visible)
      InvalidateAll();
  }
  if (raise)
    mVisibleChangedEvent.Notify();
}

void CWidgetBase::SetEnabled(bool enabled) {
  if (mEnabled.exchange(enabled) == enabled)
    return;
  if (!HasHandle()) {
    mEnableChangedEvent.Notify();
    return;
  }
  if (mInvoker.IsInvokerThread()) {
    ApplyEnabled(true);
    return;
  }
  // A foreign thread touches nothing of the window: the work and the event
  // go to the window's thread together; a refused post is destroyed unrun.
  mInvoker.AsyncExecute(new CStateCommand(this, &CWidgetBase::ApplyEnabled, true), true);
}

void CWidgetBase::SetVisible(bool visible) {
  if (mShown.exchange(visible) == visible)
    return;
  if (!HasHandle()) {
    mVisibleChangedEvent.Notify();
    return;
  }
  if (mInvoker.IsInvokerThread()) {
    // The window work is posted, the event raised now.
    mInvoker.AsyncExecute(new CStateCommand(this, &CWidgetBase::ApplyVisible, false), true);
    mVisibleChangedEvent.Notify();
    return;
  }
  mInvoker.AsyncExecute(new CStateCommand(this, &CWidgetBase::ApplyVisible, true), true);
}

void CWidgetBase::SetOpacity(float opacity) {
  const float clamped = std::clamp(opacity, 0.0f, 1.0f);
  mRequestedAlpha = Win32::AlphaOfOpacity(clamped);
  if (mInvoker.IsInvokerThread())
    ApplyOpacity(false);
  else if (HasHandle())
    // The window is touched on its own thread only.
    mInvoker.AsyncExecute(new CStateCommand(this, &CWidgetBase::ApplyOpacity, false), true);
  CWidgetRoot::SetOpacity(clamped);
}

void CWidgetBase::ApplyOpacity(bool) {
  // A root shows the alpha through the system's composition; a child is
  // composed by its owner with its opacity.
  Window* window = LiveWindow();
  if (window == nullptr || IsChildWindow(window))
    return;
  mWindowAlpha = mRequestedAlpha.load();
  window->setOpacity(mWindowAlpha);
}

Core::C2DSize CWidgetBase::GetSize() {
  const Core::C2DSize size = CWidgetRoot::GetSize();
  return Core::C2DSize(Reported(size.GetWidth()), Reported(size.GetHeight()));
}

Core::C2DSize CWidgetBase::GetClientSize() {
  const Core::C2DSize size = CWidgetRoot::GetClientSize();
  return Core::C2DSize(Reported(size.GetWidth()), Reported(size.GetHeight()));
}

bool CWidgetBase::IsTabStop() const {
  Window* window = LiveWindow();
  return window != nullptr && (window->style() & kTabStopStyle) != 0;
}

void CWidgetBase::SetTabStop(bool tabStop) {
  if (Window* window = LiveWindow())
    window->setStyle(tabStop ? window->style() | kTabStopStyle : window->style() & ~kTabStopStyle);
}

void CWidgetBase::AddDragSource(IDragDropSource* source) {
  mDragDrop.AddDragSource(source);
}

void CWidgetBase::RemoveDragSource(IDragDropSource* source) {
  mDragDrop.RemoveDragSource(source);
}

void CWidgetBase::AddDropTarget(IDragDropTarget* target) {
  mDragDrop.AddDropTarget(target);
}

void CWidgetBase::RemoveDropTarget(IDragDropTarget* target) {
  mDragDrop.RemoveDropTarget(target);
}

void CWidgetBase::InvalidateRect(Core::C2DRectangle rect, bool children) {
  Window* window = LiveWindow();
  if (window == nullptr)
    return;
  const Rect area = Rect::ofSize(rect.GetX(), rect.GetY(), rect.GetWidth(), rect.GetHeight());
  window->invalidate(&area);
  if (mAutoUpdate && !mUpdatePending.load())
    mUpdatePending.store(mInvoker.AsyncExecute(&mUpdateCommand, false));
  // The child widgets in the iterator's order, walked without its list (an
  // invalidation changes no window of the tree).
  for (Window* childWindow : window->children()) {
    IWidget* child = childWindow->isAlive() ? WidgetOf(*childWindow) : nullptr;
    if (child == nullptr)
      continue;
    // The overlap first: it is cheaper to ask than the child's transparency.
    const Core::C2DPoint at = child->GetPositionInWindow();
    const Core::C2DRectangle part = Core::C2DRectangle::Intersection(rect, Core::C2DRectangle(at, child->GetSize()));
    if (part.GetWidth() <= 0 || part.GetHeight() <= 0 || !(children || child->IsTransparent()) || !child->GetVisible())
      continue;
    child->InvalidateRect(
        Core::C2DRectangle(part.GetX() - at.GetX(), part.GetY() - at.GetY(), part.GetWidth(), part.GetHeight()),
        children);
  }
}

void CWidgetBase::InvalidateRect(Core::C2DRectangle rect) {
  if (LiveWindow() == nullptr)
    return;
  InvalidateRect(rect, false);
  if (!GetVisible())
    return;
  InvalidateTransparentAbove(rect);
}

void CWidgetBase::InvalidateTransparentAbove(Core::C2DRectangle rect) {
  // What transparent widgets stacked above show changes with us: walk up
  // through framework parents and invalidate the overlapping part of each
  // visible transparent sibling above.
  const Core::C2DPoint self = GetScreenPosition();
  Window* s = LiveWindow();
  while (s != nullptr && IsChildWindow(s) && s->parent() != nullptr) {
    Window* sWindow = s;
    const Core::C2DPoint sScreen = Win32::GetScreenPosition(sWindow->handle());
    // rect in s's parent coordinates
    const Rect sb = sWindow->bounds();
    const Core::C2DRectangle inParent(rect.GetX() + self.GetX() - sScreen.GetX() + sb.left,
                                      rect.GetY() + self.GetY() - sScreen.GetY() + sb.top, rect.GetWidth(),
                                      rect.GetHeight());
    const auto& siblings = sWindow->parent()->children();
    auto it = std::find(siblings.begin(), siblings.end(), sWindow);
    for (it = it == siblings.end() ? it : it + 1; it != siblings.end(); ++it) {
      CWidgetRoot* sibling = (*it)->isAlive() ? WidgetOf(**it) : nullptr;
      if (sibling == nullptr || !sibling->IsTransparent() || !(*it)->isVisible())
        continue;
      const Rect ob = (*it)->bounds();
      const Core::C2DRectangle part =
          Core::C2DRectangle::Intersection(inParent, Core::C2DRectangle(ob.left, ob.top, ob.width(), ob.height()));
      if (part.GetWidth() > 0 && part.GetHeight() > 0)
        sibling->InvalidateRect(
            Core::C2DRectangle(part.GetX() - ob.left, part.GetY() - ob.top, part.GetWidth(), part.GetHeight()), false);
    }
    if (WidgetOf(*sWindow->parent()) == nullptr)
      break;
    s = sWindow->parent();
  }
}

} // namespace Wicker::GUI
