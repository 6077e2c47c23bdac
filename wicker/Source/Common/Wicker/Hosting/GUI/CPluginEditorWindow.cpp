#include "Wicker/Hosting/GUI/CPluginEditorWindow.h"

#include "Wicker/GUI/CWin32NativeEvent.h"
#include "Wicker/GUI/IObject.h"
#include "Wicker/GUI/WindowFunctions.h"

#include <platform/gui/Placement.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include <cstdint>

namespace Wicker::Audio::PluginHost {

CPluginEditorWindow::CPluginEditorWindow(GUI::IWidget* owner)
    : mOwner(owner), mEvents(*this, CGenericWindow::GetEventsTarget()),
      mKeys(owner, CGenericWindow::GetKeyboardTarget()) {
  SetFlags(kEditorFlags);
}

CPluginEditorWindow::~CPluginEditorWindow() {
  if (mEditor != nullptr) {
    mEditor->GetSizeChangedEvent()->RemoveListener(&mResize);
    mEditor->Close();
  }
  mEvents.StopIdle();
  // The base destroys the native window later; its destroy event must not
  // reach an editor that may be gone by then.
  mEditor = nullptr;
}

bool CPluginEditorWindow::SetEditor(Plugin::IPluginEditor* editor, const char* productName, GUI::IWidget* ownerWidget) {
  Detach();
  GUI::HWND parent = GUI::kNoWindow;
  if (ownerWidget != nullptr) {
    auto* object = dynamic_cast<GUI::IObject*>(ownerWidget);
    GUI::IWindow* owner = object != nullptr ? object->GetOwnerWindow() : nullptr;
    // A widget of an editor's root inside a host has no toolkit window above
    // it; its own window then stands for the owner (the window is owned by
    // the root that holds it). A widget without a native window has neither.
    if (owner != nullptr)
      parent = owner->GetHandle();
    else if (ownerWidget->HasHandle())
      parent = ownerWidget->GetHandle();
    else
      return false;
  }
  return AttachEditor(editor, productName, parent);
}

void CPluginEditorWindow::Detach() {
  if (mEditor == nullptr)
    return;
  mEditor->GetSizeChangedEvent()->RemoveListener(&mResize);
  mEditor->Close();
  DestroyWindow();
  mEditor = nullptr;
}

bool CPluginEditorWindow::AttachEditor(Plugin::IPluginEditor* editor, const char* productName, GUI::HWND parent) {
  Detach();
  mEditor = editor;
  if (editor == nullptr)
    return false;
  // Made hidden, so that the window manager first maps it at its final size
  // and title; shown again afterwards when it was meant to be.
  const bool shown = GetVisible();
  SetVisible(false);
  editor->GetSizeChangedEvent()->AddListener(&mResize);
  SetTitle(kLoadingTitle);
  const bool made = Create(parent);
  mPluginName = productName != nullptr ? productName : kDefaultName;
  ApplyTitle();
  if (shown)
    SetVisible(true);
  return made;
}

void CPluginEditorWindow::SetTitlePrefix(const char* prefix) {
  const std::string text = prefix != nullptr ? prefix : "";
  if (text == mTitlePrefix)
    return;
  mTitlePrefix = text;
  ApplyTitle();
}

void CPluginEditorWindow::ApplyTitle() {
  SetTitle((mTitlePrefix + mPluginName).c_str());
}

void CPluginEditorWindow::ResizeToEditor() {
  System::IThreadInvoker* invoker = GetThreadInvoker();
  if (LiveWindow() != nullptr && invoker->IsInvokerThread()) {
    ResizeNow();
    return;
  }
  // Not the window's thread: the window's tree may only be touched there.
  // One post in flight carries every size announced meanwhile, since it
  // reads the editor's size when it runs.
  if (mResizePending.exchange(true))
    return;
  auto* post = new Core::TCommand<CPluginEditorWindow>(this, &CPluginEditorWindow::ResizeNow);
  if (!invoker->AsyncExecute(post, true))
    mResizePending = false;
}

void CPluginEditorWindow::ResizeNow() {
  mResizePending = false;
  platform::gui::Window* window = LiveWindow();
  if (window == nullptr || mEditor == nullptr)
    return;
  const Core::C2DSize size = mEditor->GetSize();
  if (size.GetWidth() <= 0 || size.GetHeight() <= 0)
    return;
  // A root's bounds are its client area; the window manager adds the frame.
  const platform::gui::Rect b = window->bounds();
  if (b.width() != size.GetWidth() || b.height() != size.GetHeight())
    window->setBounds(platform::gui::Rect::ofSize(b.left, b.top, size.GetWidth(), size.GetHeight()));
}

void* CPluginEditorWindow::EditorParentHandle() {
  platform::gui::Window* window = LiveWindow();
  if (window == nullptr)
    return nullptr;
  if (auto* x11 = dynamic_cast<platform::gui::X11Backend*>(&window->thread().backend()))
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(x11->nativeWindow(window->handle())));
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window->handle()));
}

void CPluginEditorWindow::DestroyWindow() {
  if (mEditor != nullptr)
    mEditor->Close();
  CGenericWindow::DestroyWindow();
}

bool CPluginEditorWindow::FollowOwner() {
  auto* object = dynamic_cast<GUI::IObject*>(mOwner);
  GUI::IWindow* owner = object != nullptr ? object->GetOwnerWindow() : nullptr;
  if (owner == nullptr)
    return false;
  SetOwner(owner->GetHandle());
  return true;
}

void CPluginEditorWindow::CenterOverOwner() {
  GUI::CenterWindow(*this, mOwner);
  // Centred over an editor near the screen's edge, it may stand beyond it.
  const Core::C2DPoint centred = GetPosition();
  const Core::C2DPoint kept = ClampToVirtualScreen(centred);
  if (kept != centred)
    SetPosition(kept);
}

Core::C2DPoint CPluginEditorWindow::ClampToVirtualScreen(Core::C2DPoint position) {
  const Core::C2DSize size = CGenericWindow::GetSize();
  platform::gui::Window* window = LiveWindow();
  platform::gui::UiThread* thread = window != nullptr ? &window->thread() : platform::gui::UiThread::current();
  if (thread == nullptr)
    return GUI::ClampToVirtualScreen(Core::C2DRectangle(position, size));
  // On the work area of its monitor, with the window manager's frame.
  const platform::gui::Rect kept =
      platform::gui::placement::keepFramedOnScreen(*thread, window != nullptr ? window->handle() : 0, position.GetX(),
                                                   position.GetY(), size.GetWidth(), size.GetHeight());
  return Core::C2DPoint(kept.left, kept.top);
}

void CPluginEditorWindowFactory::ShowInfoMessage(const char* text, const char* caption) {
  GUI::ShowInfoMessage(mWidget != nullptr ? mWidget->GetHandle() : GUI::kNoWindow, text, caption);
}

void CPluginEditorWindowFactory::ShowWarningMessage(const char* text, const char* caption) {
  GUI::ShowWarningMessage(mWidget != nullptr ? mWidget->GetHandle() : GUI::kNoWindow, text, caption);
}

void CPluginEditorWindow::Idle() {
  if (mEditor != nullptr)
    mEditor->Idle();
}

bool CPluginEditorWindow::CWindowEvents::OnCreate(GUI::IWindowCreateEvent& event) {
  (void)event;
  bool opened = false;
  if (Plugin::IPluginEditor* editor = mWindow.mEditor) {
    opened = editor->Open(mWindow.EditorParentHandle());
    if (opened)
      mWindow.ResizeNow();
  }
  StopIdle();
  mIdle = new Core::TCommand<CPluginEditorWindow>(&mWindow, &CPluginEditorWindow::Idle);
  if (!mWindow.GetTimerProvider()->StartTimer(kIdlePeriodMs, mIdle)) {
    delete mIdle;
    mIdle = nullptr;
  }
  return opened;
}

void CPluginEditorWindow::CWindowEvents::OnDestroy(GUI::IEvent& event) {
  if (mWindow.mEditor != nullptr)
    mWindow.mEditor->Close();
  StopIdle();
  mBase->OnDestroy(event);
}

void CPluginEditorWindow::CWindowEvents::StopIdle() {
  if (mIdle == nullptr)
    return;
  mWindow.GetTimerProvider()->StopTimer(mIdle, true);
  mIdle = nullptr;
}

void CPluginEditorWindow::CWindowKeyEvents::Forward(GUI::IKeyEvent& event, bool down) {
  if (mOwner == nullptr) {
    if (down)
      CKeyboardTarget::OnKeyDown(event);
    else
      CKeyboardTarget::OnKeyUp(event);
    return;
  }
  GUI::INativeEvent* native = event.GetNativeEvent();
  // A message the owner sends back is passed on at most twice.
  if (native == nullptr || mDepth >= 2)
    return;
  ++mDepth;
  GUI::CWin32NativeEvent message(mOwner->GetHandle(), native->GetMessageId(), native->GetWParam(), native->GetLParam());
  mOwner->SendNativeMessage(message);
  --mDepth;
}

} // namespace Wicker::Audio::PluginHost
