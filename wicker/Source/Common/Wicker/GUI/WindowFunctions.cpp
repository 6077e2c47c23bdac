/*
 * Places windows and dialogs, reads the mouse pointer and puts up message boxes through the System
 * functions. CenteredPosition is plain rectangle arithmetic that takes its screens as arguments;
 * CenterWindow uses it only without a current UI thread and otherwise asks the platform's
 * placement, which knows the window manager's frame. Every box call turns its window handle into
 * the owner pointer the System functions take. A custom box also encodes its style and labels on
 * the way in and decodes the answer into a button index on the way out.
 */
#include "Wicker/GUI/WindowFunctions.h"

#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/System/CScriptedMessageBoxService.h"

#include <platform/gui/Monitors.h>
#include <platform/gui/Placement.h>
#include <platform/gui/UiThread.h>

#include <algorithm>

namespace Wicker::GUI {

namespace {
// Keeps the built-in button texts and the toolkit look (MB_TOPMOST's bit in
// the framework's boxes).
constexpr std::uint32_t kBuiltInTexts = 0x20000000u;

// HWND is an integer here, so it is widened to pointer size before it is reinterpreted.
void* OwnerArgument(HWND owner) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(owner));
}

// An extent larger than the screen counts as the screen's own, which makes last equal screenAt. On
// a screen from 0 to 1920 a window 400 wide has last 1520, so a start at 1700 moves to 1520; one
// 2500 wide starts at 0.
int ClampAxis(int at, int extent, int screenAt, int screenExtent) {
  const int last = screenAt + screenExtent - std::min(screenExtent, extent);
  if (at > last)
    at = last;
  if (at < screenAt)
    at = screenAt;
  return at;
}
} // namespace

Core::C2DPoint ClampToVirtualScreen(const Core::C2DRectangle& rect, const Core::C2DRectangle& screen) {
  return Core::C2DPoint(ClampAxis(rect.GetX(), rect.GetWidth(), screen.GetX(), screen.GetWidth()),
                        ClampAxis(rect.GetY(), rect.GetHeight(), screen.GetY(), screen.GetHeight()));
}

Core::C2DPoint ClampToVirtualScreen(const Core::C2DRectangle& rect) {
  return ClampToVirtualScreen(rect, Win32::GetVirtualScreen());
}

Core::C2DPoint CenteredPosition(Core::C2DSize size, const std::optional<Core::C2DRectangle>& owner,
                                Core::C2DSize screenSize, const Core::C2DRectangle& virtualScreen) {
  const int w = size.GetWidth();
  const int h = size.GetHeight();
  // A window wider than its owner gets a negative offset and overhangs both sides alike: owner at
  // 100 and 300 wide, window 500 wide, gives 100 + (300 - 500) / 2 = 0.
  Core::C2DPoint at =
      owner ? Core::C2DPoint(owner->GetX() + (owner->GetWidth() - w) / 2, owner->GetY() + (owner->GetHeight() - h) / 2)
            : Core::C2DPoint((screenSize.GetWidth() - w) / 2, (screenSize.GetHeight() - h) / 2);
  return ClampToVirtualScreen(Core::C2DRectangle(at, size), virtualScreen);
}

void CenterWindow(IObject& window, IWidget* owner) {
  std::optional<Core::C2DRectangle> ownerRect;
  if (owner != nullptr) {
    // A window of ours is where the system shows it; another program's
    // (an adapter's) reports its own place.
    Core::C2DPoint corner(0, 0);
    if (!Win32::ClientToScreen(owner->GetHandle(), corner))
      corner = owner->GetScreenPosition();
    ownerRect = Core::C2DRectangle(corner, owner->GetSize());
  }
  const Core::C2DSize size = window.GetSize();
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (thread == nullptr) {
    window.SetPosition(CenteredPosition(size, ownerRect, Win32::GetScreenSize(), Win32::GetVirtualScreen()));
    return;
  }
  // On the work area with the frame the window manager draws: that of the
  // owner's root (an embedded editor's host window), framed as this window
  // will be. The whole screen without the frame let a dialog over an
  // editor at the screen's bottom stand its title bar's height below it.
  platform::gui::WindowHandle framed = 0;
  // framed stays 0 without an owner, or when FindWindow finds nothing for the owner's handle.
  if (owner != nullptr)
    if (platform::gui::Window* live = FindWindow(owner->GetHandle()))
      framed = live->root().handle();
  // Without an owner the window is centred in the work area, not in the primary monitor's full
  // bounds.
  const platform::gui::Rect over =
      ownerRect ? platform::gui::Rect::ofSize(ownerRect->GetX(), ownerRect->GetY(), ownerRect->GetWidth(),
                                              ownerRect->GetHeight())
                : platform::gui::placement::workAreaFor(*thread, platform::gui::Monitors::primary().bounds);
  const platform::gui::Rect kept = platform::gui::placement::keepFramedOnScreen(
      *thread, framed, over.left + (over.width() - size.GetWidth()) / 2,
      over.top + (over.height() - size.GetHeight()) / 2, size.GetWidth(), size.GetHeight());
  window.SetPosition(Core::C2DPoint(kept.left, kept.top));
}

Core::C2DPoint GetMousePosition() {
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (thread == nullptr)
    return Core::C2DPoint();
  const auto [x, y] = thread->tree().pointerOnScreen();
  return Core::C2DPoint(x, y);
}

int ShowErrorMessage(HWND owner, const char* text, const char* caption) {
  return System::ShowErrorMessage(OwnerArgument(owner), text, caption);
}

// Only the owner's handle is captured. The thread is looked up when the post is called, not when
// it is made, so the call itself has to come from the UI thread. False tells the deferral that
// nothing was queued.
System::CMessageBoxDeferral::TPost PostBoxesToUiThread(HWND owner) {
  return [owner](System::CMessageBoxDeferral::TShow show) {
    platform::gui::UiThread* thread = platform::gui::UiThread::current();
    return thread != nullptr && thread->post([show = std::move(show), owner] { show(OwnerArgument(owner)); });
  };
}

int ShowWarningMessage(HWND owner, const char* text, const char* caption) {
  return System::ShowWarningMessage(OwnerArgument(owner), text, caption);
}

int ShowInfoMessage(HWND owner, const char* text, const char* caption) {
  return System::ShowInfoMessage(OwnerArgument(owner), text, caption);
}

std::uint32_t CMessageBox::TypeOfStyle(int style) {
  std::uint32_t icon = 0;
  switch (style) {
  case kInformation:
    icon = 0x40;
    break;
  case kError:
    icon = 0x10;
    break;
  case kWarning:
    icon = 0x30;
    break;
  default:
    break;
  }
  // The icon and the flag share no bits, so kWarning gives 0x20000030 and an unknown style the
  // flag alone.
  return icon | kBuiltInTexts;
}

std::string CMessageBox::JoinLabels(const char* const* labels, int count) {
  std::string joined;
  const int shown = std::clamp(count, 0, kMaxButtons);
  for (int i = 0; i < shown; ++i) {
    if (i > 0)
      joined += '\n';
    // A null label still takes its place as an empty one, so the labels after it keep their index.
    std::string label = labels[i] != nullptr ? labels[i] : "";
    // The line break separates labels in the joined text; one left inside a label would split it
    // in two and shift the buttons after it.
    std::replace(label.begin(), label.end(), '\n', ' ');
    joined += label;
  }
  // The limit applies to the whole text with its separators, so the last labels are the ones
  // shortened or lost.
  if (joined.size() > kMaxLabels)
    joined.resize(kMaxLabels);
  return joined;
}

int CMessageBox::IndexOfAnswer(int answer) {
  switch (answer) {
  case 1:
  case 23:
    return 0;
  case 24:
    return 1;
  case 25:
    return 2;
  case 26:
    return 3;
  default:
    return -1;
  }
}

int CMessageBox::Show() const {
  System::SMessageBoxParams params;
  params.customButtons = JoinLabels(labels, buttonCount);
  // A timeout of zero or less leaves the default of the params in place.
  if (timeoutSeconds > 0)
    params.autoCloseSeconds = timeoutSeconds;
  const int answer = System::ShowCustomMessageBox(OwnerArgument(owner), message != nullptr ? message : "",
                                                  title != nullptr ? title : "", TypeOfStyle(style), params);
  return IndexOfAnswer(answer);
}

} // namespace Wicker::GUI
