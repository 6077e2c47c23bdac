#include "Wicker/GUI/CWindow.h"

#include "Wicker/GUI/CWin32NativeEvent.h"
#include "Wicker/GUI/CWin32TypedEvents.h"
#include "Wicker/GUI/CWin32WindowClassManager.h"
#include "Wicker/GUI/IInputTargets.h"
#include "Wicker/GUI/Win32WindowFunctions.h"

#include <platform/gui/UiThread.h>

#include <algorithm>
#include <cstdio>

namespace Wicker::GUI {

namespace msg = platform::gui::msg;
using platform::gui::Rect;
using platform::gui::Window;

namespace {

// An address inside this module: what its instance handle is on Windows.
const char kModuleAnchor = 0;
// CW_USEDEFAULT, and the extent a root gets for it.
constexpr int kUseDefault = static_cast<int>(0x80000000u);
constexpr int kDefaultWidth = 400;
constexpr int kDefaultHeight = 300;
// The system colours of the class backgrounds (COLOR_BTNFACE, COLOR_WINDOW).
constexpr std::uint32_t kButtonFace = 0xFFF0F0F0u;
constexpr std::uint32_t kWindowColour = 0xFFFFFFFFu;
constexpr std::uint32_t kTabStop = 0x00010000u;

char CharacterOfKey(std::uint64_t virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z')
    return static_cast<char>(IsModifierDown(kModifierShift) ? virtualKey : virtualKey - 'A' + 'a');
  if ((virtualKey >= '0' && virtualKey <= '9') || virtualKey == ' ')
    return static_cast<char>(virtualKey);
  return 0;
}

/// GetWindow's sibling steps over the tree's bottom-to-top lists: "previous"
/// is the one above, "last" the bottom one.
Window* Sibling(Window* w, bool up) {
  if (w == nullptr || w->parent() == nullptr)
    return nullptr;
  const auto& siblings = w->parent()->children();
  auto it = std::find(siblings.begin(), siblings.end(), w);
  if (it == siblings.end())
    return nullptr;
  if (up)
    return it + 1 != siblings.end() ? *(it + 1) : nullptr;
  return it != siblings.begin() ? *(it - 1) : nullptr;
}

Window* Wrap(Window* w, bool up) {
  if (w == nullptr || w->parent() == nullptr || w->parent()->children().empty())
    return nullptr;
  const auto& siblings = w->parent()->children();
  return up ? siblings.front() : siblings.back();
}

bool Qualifies(const Window* w) {
  return w != nullptr && w->isAlive() && w->isEnabled() && (w->style() & kTabStop) != 0;
}

} // namespace

CWindow::CWindow() : mEventsHandler(this), mKeyboardTarget(this) {}

CWindow::~CWindow() = default;

std::string CWindow::ClassName(const char* suffix) {
  char name[128];
  std::snprintf(name, sizeof name, "%p%s", static_cast<const void*>(&kModuleAnchor), suffix);
  return name;
}

bool CWindow::CreateInParentObject(ILightWidget* parent) {
  IWidget* host = parent != nullptr ? parent->GetHostWidget() : nullptr;
  return host != nullptr && CreateNativeWindow(host);
}

bool CWindow::CreateInNativeParent(IWindow* parent) {
  return Create(parent != nullptr ? parent->GetHandle() : kNoWindow);
}

bool CWindow::CreateNativeWindow(IWidget* parent) {
  // The widget's top-level window owns the new one.
  return Create(parent != nullptr ? Win32::GetTopLevelWindow(parent->GetHandle()) : kNoWindow);
}

bool CWindow::CreateDialogClassWindow(HWND parent, std::uint32_t extraStyle) {
  return CreateInClass(parent, ClassName("::_Wicker_GUI_DialogWindowClass64_"), 0, kButtonFace,
                       extraStyle | wstyle::kOverlappedWindow | wstyle::kClipChildren, wstyle::kExToolWindow);
}

bool CWindow::CreateFrameClassWindow(HWND parent, std::uint32_t extraStyle, std::uint32_t exStyle) {
  return CreateInClass(parent, ClassName("::_Wicker_GUI_FrameWindowClass_"), 0, kWindowColour,
                       extraStyle | wstyle::kOverlappedWindow | wstyle::kClipChildren, exStyle);
}

bool CWindow::CreateToolFrameWindow(HWND parent) {
  return CreateInClass(parent, ClassName("::_Wicker_GUI_FrameWindowClass_"), 0, kWindowColour,
                       wstyle::kOverlappedWindow | wstyle::kClipChildren, wstyle::kExToolWindow);
}

bool CWindow::CreateGenericClassWindow(HWND parent, std::uint32_t flags) {
  const bool closes = (flags & CGenericWindow::kFlagClose) != 0;
  return CreateInClass(parent, CGenericWindow::ClassNameOfFlags(flags), closes ? 0u : wstyle::kClassNoClose,
                       kButtonFace, CGenericWindow::StyleOfFlags(flags),
                       (flags & CGenericWindow::kFlagFloating) != 0 ? wstyle::kExToolWindow : 0u);
}

bool CWindow::CreateInClass(HWND parent, const std::string& className, std::uint32_t classStyle,
                            std::uint32_t background, std::uint32_t style, std::uint32_t exStyle) {
  mUserClose = false;
  if (Window* old = LiveWindow())
    old->destroy();
  // The editor's placeholder window stands for no window: nothing is made under it.
  if (parent != kNoWindow && Win32::IsNullWindow(parent))
    return false;
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (thread == nullptr)
    return false;
  // No class icons: the system's default one is shown.
  CWin32WindowClassManager::GetInstance().RegisterClass({className, classStyle, background});
  platform::gui::CreateParams p;
  p.className = className;
  p.style =
      style | (GetVisible() ? platform::gui::ws::kVisible : 0u) | (IsEnabled() ? 0u : platform::gui::ws::kDisabled);
  // A caption comes with every overlapped window, as the system adds it.
  if ((p.style & wstyle::kPopup) == 0)
    p.style |= wstyle::kCaption;
  p.exStyle = exStyle;
  const int width = mSize.GetWidth() == kUseDefault ? kDefaultWidth : std::max(0, mSize.GetWidth());
  const int height = mSize.GetHeight() == kUseDefault ? kDefaultHeight : std::max(0, mSize.GetHeight());
  p.bounds = Rect::ofSize(mPosition.GetX(), mPosition.GetY(), width, height);
  // Top-level windows are roots of the tree: owned tool windows (the owner's
  // host window stands for the owner on the screen), popups when captionless.
  Window* ownerWindow = FindWindow(parent);
  Window* ownerRoot = ownerWindow != nullptr ? &ownerWindow->root() : nullptr;
  mOwner = ownerRoot != nullptr ? ownerRoot->handle() : kNoWindow;
  p.rootKind = (style & wstyle::kPopup) != 0 ? platform::gui::RootKind::Popup : platform::gui::RootKind::ToolWindow;
  p.nativeParent = ownerRoot != nullptr ? ownerRoot->nativeParent() : 0;
  // A window of ours without a caption is typed into (a value box): it
  // takes the keyboard focus as a window manager would give it.
  p.takesFocus = p.rootKind == platform::gui::RootKind::Popup;
  p.proc = [](Window& window, const platform::gui::Msg& message) -> std::int64_t {
    if (message.id == msg::kCreate && message.lParam != 0 && CWindowBase::WindowOf(window.handle()) == nullptr) {
      auto* object = reinterpret_cast<CWindowBase*>(static_cast<std::uintptr_t>(message.lParam));
      object->Attach(window);
    }
    return CWindowBase::WindowProc(window, message);
  };
  p.createParam = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(static_cast<CWindowBase*>(this)));
  // Shown only once the title and frame are set: window managers read the
  // frame when they first map a window.
  const bool visible = (p.style & platform::gui::ws::kVisible) != 0;
  p.style &= ~platform::gui::ws::kVisible;
  Window* made = Window::create(*thread, p);
  if (made == nullptr)
    return false;
  made->setTitle(mTitle);
  made->setFrame(FrameOfStyles(p.style, classStyle));
  if (visible) {
    const HWND handle = made->handle();
    made->show(true);
    if (FindWindow(handle) == nullptr)
      return false; // destroyed by a handler while it was shown
  }
  const float opacity = mOpacity;
  mOpacity = -1.0f; // applied as SetOpacity applies it
  SetOpacity(opacity);
  return true;
}

void CWindow::HandleNativeMessage(INativeEvent& event) {
  switch (event.GetMessageId()) {
  case msg::kCreate: {
    CWin32OpenEvent open(event);
    if (GetEventsTarget()->OnCreate(open)) {
      event.SetResult(0);
      if (IButton* button = mDefaultButtons.GetDefaultButton())
        mDefaultButtons.SetDefaultButton(button);
    } else {
      event.SetResult(-1);
    }
    return;
  }
  case msg::kDestroy: {
    CWin32TypedEventBase destroyed(event);
    GetEventsTarget()->OnDestroy(destroyed);
    return;
  }
  case msg::kMove: {
    GetPosition();
    CWin32PositionEvent position(event);
    GetEventsTarget()->OnMove(position);
    return;
  }
  case msg::kSize: {
    GetSize();
    CWin32SizeEvent size(event);
    GetEventsTarget()->OnSize(size);
    return;
  }
  case msg::kEnable: {
    CWin32EnableEvent enable(event);
    GetEventsTarget()->OnEnable(enable);
    return;
  }
  case msg::kSetFocus: {
    CWin32TypedEventBase focus(event);
    GetKeyboardTarget()->OnSetFocus(focus);
    return;
  }
  case msg::kKillFocus: {
    CWin32TypedEventBase focus(event);
    GetKeyboardTarget()->OnKillFocus(focus);
    return;
  }
  case CNativeKeyboardTarget::kGetDlgCode:
    if (GetKeyboardTarget() == &mKeyboardTarget)
      CWindowBase::HandleNativeMessage(event);
    else
      event.SetResult(CNativeKeyboardTarget::kWantAllKeys);
    return;
  case msg::kKeyDown:
  case msg::kChar:
    OnKey(event);
    return;
  case msg::kKeyUp: {
    CWin32KeyEvent key(event);
    if (GetKeyboardTarget()->AcceptsKey(key))
      GetKeyboardTarget()->OnKeyUp(key);
    else if (Window* owner = FindWindow(mOwner))
      owner->post(event.GetMessageId(), event.GetWParam(), event.GetLParam());
    else
      CWindowBase::HandleNativeMessage(event);
    return;
  }
  default:
    if (LiveWindow() != nullptr || event.GetMessageId() == msg::kNcDestroy)
      CWindowBase::HandleNativeMessage(event);
    return;
  }
}

void CWindow::OnKey(INativeEvent& event) {
  CWin32KeyEvent key(event);
  if (key.GetKey() == kKeyTab && event.GetMessageId() == msg::kKeyDown) {
    CycleFocus();
    return;
  }
  IKeyboardTarget* target = GetKeyboardTarget();
  if (target->AcceptsKey(key)) {
    target->OnKeyDown(key);
    return;
  }
  Window* owner = FindWindow(mOwner);
  if (owner == nullptr || event.GetMessageId() == msg::kChar) {
    CWindowBase::HandleNativeMessage(event);
    return;
  }
  if (const char c = CharacterOfKey(event.GetWParam())) {
    CWin32NativeEvent asChar(event.GetWindowHandle(), msg::kChar, static_cast<unsigned char>(c), event.GetLParam());
    CWin32KeyEvent charKey(asChar);
    if (target->AcceptsKey(charKey))
      return; // the character that follows reaches the target
  }
  owner->post(event.GetMessageId(), event.GetWParam(), event.GetLParam());
}

void CWindow::CycleFocus() {
  Window* window = LiveWindow();
  if (window == nullptr)
    return;
  // Tab walks up the z-order and wraps to the bottom; Shift+Tab the reverse.
  const bool up = !IsModifierDown(kModifierShift);
  Window* focus = window->thread().tree().focus();
  Window* start = nullptr;
  if (focus == nullptr || focus == window) {
    start = window->children().empty() ? nullptr : window->children().back();
  } else if (&focus->root() == window) {
    start = Sibling(focus, up);
    if (start == nullptr)
      start = Wrap(focus, up);
  }
  Window* w = start;
  while (w != nullptr && !Qualifies(w)) {
    Window* next = Sibling(w, up);
    w = next != nullptr ? next : Wrap(w, up);
    if (w == start)
      break;
  }
  // With no window that qualifies the focus stays where it is.
  if (Qualifies(w))
    w->setFocus();
}

platform::gui::RootFrame CWindow::FrameOfStyles(std::uint32_t style, std::uint32_t classStyle) {
  platform::gui::RootFrame frame;
  frame.title = (style & wstyle::kCaption) == wstyle::kCaption;
  frame.border = (style & (wstyle::kBorder | wstyle::kThickFrame)) != 0;
  frame.resizable = (style & wstyle::kThickFrame) != 0;
  // The system menu and its boxes live in the title bar.
  frame.systemMenu = frame.title && (style & wstyle::kSysMenu) != 0;
  frame.closable = frame.systemMenu && (classStyle & wstyle::kClassNoClose) == 0;
  frame.minimizable = frame.systemMenu && (style & wstyle::kMinimizeBox) != 0;
  frame.maximizable = frame.systemMenu && (style & wstyle::kMaximizeBox) != 0;
  return frame;
}

std::uint32_t CGenericWindow::StyleOfFlags(std::uint32_t flags) {
  std::uint32_t style = wstyle::kClipChildren;
  if ((flags & kFlagMaximize) != 0)
    style |= wstyle::kSysMenu | wstyle::kMaximizeBox;
  if ((flags & kFlagMinimize) != 0)
    style |= wstyle::kSysMenu | wstyle::kMinimizeBox;
  if ((flags & kFlagBorderless) == 0)
    style |= wstyle::kBorder;
  if ((flags & kFlagSystemMenu) != 0)
    style |= wstyle::kSysMenu;
  if ((flags & kFlagTitleBar) == 0)
    style |= wstyle::kPopup;
  if ((flags & kFlagResizable) != 0)
    style |= wstyle::kThickFrame;
  return style;
}

std::string CGenericWindow::ClassNameOfFlags(std::uint32_t flags) {
  return ClassName((flags & kFlagClose) != 0 ? "::_Wicker_GUI_GenericWindowClass_"
                                             : "::_Wicker_GUI_GenericWindowClass_NoClose");
}

} // namespace Wicker::GUI
