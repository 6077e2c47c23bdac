#include "Wicker/GUI/CWindowBase.h"

#include "Wicker/GUI/CWidgetBase.h"
#include "Wicker/GUI/CWin32NativeEvent.h"
#include "Wicker/GUI/CWin32TypedEvents.h"
#include "Wicker/GUI/NativeWindow.h"

#include <platform/gui/UiThread.h>

namespace Wicker::GUI {

namespace msg = platform::gui::msg;
using platform::gui::Rect;
using platform::gui::Window;

namespace {
// The slot key binding a window to its object (what the window property
// "_CWindowBase::Ptr_" is on Windows): an address in this module.
const char kWindowSlot = 0;
} // namespace

/// The posted half of SetVisible/SetEnabled: brings the window to the flag
/// stored last, when the window still exists.
class CWindowBase::CStateCommand : public Core::ICommand {
public:
  CStateCommand(CWindowBase* window, void (CWindowBase::*apply)()) : mWindow(window), mApply(apply) {}
  void Execute() override { (mWindow->*mApply)(); }

private:
  CWindowBase* mWindow;
  void (CWindowBase::*mApply)();
};

CWindowBase::CWindowBase() : mTimerProvider(this) {}

CWindowBase::~CWindowBase() {
  mModalRunning = false;
  SetOwnerDisabled(false);
  Window* window = LiveWindow();
  Detach();
  if (window != nullptr)
    window->destroy();
  mWindow.store(kNoWindow);
  mContent.Set(nullptr, false);
}

CWindowBase* CWindowBase::WindowOf(HWND handle) {
  Window* window = FindWindow(handle);
  return window != nullptr ? static_cast<CWindowBase*>(window->slot(&kWindowSlot)) : nullptr;
}

std::int64_t CWindowBase::WindowProc(Window& window, const platform::gui::Msg& message) {
  auto* object = static_cast<CWindowBase*>(window.slot(&kWindowSlot));
  if (object == nullptr)
    return window.defaultProc(message);
  TrackModifiers(message.id, message.wParam);
  CWin32NativeEvent event(window.handle(), message);
  object->DispatchNativeMessage(event);
  return event.GetResult();
}

void CWindowBase::Attach(Window& window) {
  window.setProc(&CWindowBase::WindowProc);
  window.setSlot(&kWindowSlot, this);
  mWindow.store(window.handle());
  mInvoker.SetWindow(window.handle());
}

void CWindowBase::DisconnectContent() {
  IWidget* content = mContent.Get();
  if (content == nullptr)
    return;
  if (mContentConnected) {
    content->GetSizeChangedEvent()->RemoveListener(&mFitCommand);
    mContentConnected = false;
  }
}

void CWindowBase::Detach() {
  DisconnectContent();
  if (Window* window = LiveWindow()) {
    if (window->slot(&kWindowSlot) == this)
      window->setSlot(&kWindowSlot, nullptr);
  }
  mWindow.store(kNoWindow);
  mInvoker.SetWindow(kNoWindow);
  mInvoker.CancelAll();
}

void CWindowBase::HandleWindowMessage(INativeEvent& event) {
  Window* window = LiveWindow();
  if (window == nullptr || event.GetWindowHandle() != window->handle()) {
    event.SetResult(0);
    return;
  }
  event.SetResult(window->defaultProc({event.GetMessageId(), event.GetWParam(), event.GetLParam(), event.GetTime()}));
}

void CWindowBase::HandleNativeMessage(INativeEvent& event) {
  if (event.GetMessageId() == msg::kNcDestroy) {
    Window* window = LiveWindow();
    Detach();
    event.SetResult(window != nullptr ? window->defaultProc({msg::kNcDestroy, event.GetWParam(), event.GetLParam()})
                                      : 0);
    return;
  }
  HandleWindowMessage(event);
}

void CWindowBase::DispatchNativeMessage(INativeEvent& event) {
  Core::CEventProvider* named = nullptr;
  if (PreProcess(event, named))
    HandleNativeMessage(event);
  PostProcess(event, named);
}

bool CWindowBase::PreProcess(INativeEvent& event, Core::CEventProvider*& named) {
  switch (event.GetMessageId()) {
  case msg::kDestroy:
    mInvoker.OnWindowDestroyed();
    break;
  case msg::kMove:
  case msg::kSize:
    GetSize();
    GetPosition();
    if (IWidget* content = mContent.Get()) {
      if (Window* window = LiveWindow()) {
        const Rect c = window->clientRect();
        content->SetSize(Core::C2DSize(c.width(), c.height()));
      }
    }
    break;
  case msg::kEnable: {
    const bool enabled = event.GetWParam() == 1;
    if (!mApplyingEnabled && enabled != mEnabled.load()) {
      mEnabled.store(enabled);
      named = &mEnableChangedEvent;
    }
    break;
  }
  case msg::kClose:
    if (mHideOnClose) {
      EndModal();
      SetOwnerDisabled(false);
      SetVisible(false);
      event.SetResult(1);
      return false;
    }
    break;
  case msg::kNcDestroy:
    SetOwnerDisabled(false);
    DisconnectContent();
    break;
  case msg::kKeyDown: {
    CWin32KeyEvent key(event);
    if (key.GetKey() == kKeyReturn && mDefaultButtons.GetDefaultButton() != nullptr) {
      mDefaultButtons.GetDefaultButton()->Click();
      return false;
    }
    if (key.GetKey() == kKeyEscape && mCloseOnEscape) {
      mUserClose = true;
      DestroyWindow();
      return false;
    }
    break;
  }
  case msg::kSysCommand:
    mUserClose = (event.GetWParam() & 0xFFF0) == kCloseCommand;
    break;
  case msg::kTimer:
    mTimerProvider.OnTimer(event.GetWParam());
    break;
  case CWin32ThreadInvokerBase::kInvokeMessage:
    if (GetThreadInvoker() == &mInvoker && mInvoker.HandleMessage(event.GetWParam(), event.GetLParam())) {
      event.SetResult(0);
      return false;
    }
    break;
  default:
    break;
  }
  return true;
}

void CWindowBase::PostProcess(INativeEvent& event, Core::CEventProvider* named) {
  if (named != nullptr)
    named->Notify();
  switch (event.GetMessageId()) {
  case msg::kCreate:
    mTimerProvider.OnWindowCreated();
    mCreatedEvent.Notify();
    break;
  case msg::kMove:
    mPositionChangedEvent.Notify();
    break;
  case msg::kSize:
    mSizeChangedEvent.Notify();
    break;
  case msg::kSetFocus:
  case msg::kKillFocus:
    mFocusChangedEvent.Notify();
    break;
  case msg::kClose:
    // A close that destroyed the window has raised the destroyed event in
    // its WM_DESTROY already: it is raised once (only a hidden window's
    // close announces itself here).
    if (event.GetResult() == 0) {
      mUserClose = false;
      break;
    }
    [[fallthrough]];
  case msg::kDestroy:
    if (mUserClose)
      mWindowEvents.Notify();
    mDestroyedEvent.Notify();
    mUserClose = false;
    break;
  default:
    break;
  }
  mNativeEvent.Notify(event);
}

void CWindowBase::SetContentWidget(IWidget* widget, bool owned) {
  if (widget == nullptr)
    return;
  DisconnectContent();
  mContent.Set(widget, owned);
  if (LiveWindow() != nullptr)
    FitToContent();
  widget->GetSizeChangedEvent()->AddListener(&mFitCommand);
  mContentConnected = true;
}

IWindow* CWindowBase::GetOwnerWindow() {
  return WindowOf(mOwner);
}

void CWindowBase::RunModal(bool disableOwner) {
  Window* window = LiveWindow();
  if (window == nullptr)
    return;
  Window* owner = FindWindow(mOwner);
  bool ownerWasEnabled = true;
  const bool disabled = owner != nullptr && disableOwner;
  if (disabled) {
    ownerWasEnabled = owner->isEnabled();
    owner->enable(false);
  }
  mModalRunning = true;
  // Every window of the thread keeps working; the loop ends with EndModal,
  // with the window, or when every nested loop must end (a depth-0 call
  // such as the host closing the editor is waiting).
  platform::gui::UiThread& thread = window->thread();
  const HWND self = mWindow.load();
  thread.runNested([this, self] { return !mModalRunning || mWindow.load() != self || FindWindow(self) == nullptr; });
  mModalRunning = false;
  if (disabled) {
    if (Window* stillOwner = FindWindow(mOwner)) {
      stillOwner->enable(ownerWasEnabled);
      stillOwner->setFocus();
    }
  }
}

void CWindowBase::SetOwnerDisabled(bool disabled) {
  if (disabled == mOwnerDisabled)
    return;
  mOwnerDisabled = disabled;
  if (Window* owner = FindWindow(mOwner))
    owner->enable(!disabled);
}

void CWindowBase::ApplyVisible() {
  if (Window* window = LiveWindow())
    window->show(mShown.load());
}

void CWindowBase::ApplyEnabled() {
  if (Window* window = LiveWindow()) {
    // As for a widget: the enable message this sends back is ours, and the
    // flag a foreign thread stored meanwhile stays.
    const bool applying = mApplyingEnabled;
    mApplyingEnabled = true;
    window->enable(mEnabled.load());
    mApplyingEnabled = applying;
  }
}

void CWindowBase::SetVisible(bool visible) {
  if (mShown.exchange(visible) == visible)
    return;
  if (HasHandle())
    mInvoker.AsyncExecute(new CStateCommand(this, &CWindowBase::ApplyVisible), true);
  mVisibleChangedEvent.Notify();
}

void CWindowBase::SetEnabled(bool enabled) {
  if (mEnabled.exchange(enabled) == enabled)
    return;
  if (HasHandle())
    mInvoker.AsyncExecute(new CStateCommand(this, &CWindowBase::ApplyEnabled), true);
  mEnableChangedEvent.Notify();
}

} // namespace Wicker::GUI
