/*
 * Keeps a top-level window's title, geometry and opacity usable with or without a native window.
 * SetTitle, SetSize, SetPosition and SetOpacity record the value and pass it on only when
 * LiveWindow finds a window. GetSize and GetPosition copy the native bounds back into the stored
 * fields, which therefore keep the last values read once the window is gone. SetOpacity raises its
 * change event directly; size and position setters raise none themselves.
 */
#include "Wicker/GUI/CWindowRoot.h"

#include "Wicker/GUI/NativeWindow.h"

#include <platform/gui/UiThread.h>

#include <algorithm>

namespace Wicker::GUI {

using platform::gui::Rect;
using platform::gui::Window;

namespace {
// CW_USEDEFAULT.
constexpr int kUseDefault = static_cast<int>(0x80000000u);

// A size component never set holds the smallest int, -2147483648, and is reported as 0. The stored
// field keeps the marker.
int Reported(int component) {
  return component == kUseDefault ? 0 : component;
}
} // namespace

CWindowRoot::CWindowRoot() : mSize(kUseDefault, kUseDefault), mFitCommand(this, &CWindowRoot::FitToContent) {}

// Runs while the members are still alive, so listeners of the auxiliary event can still query this
// object; the handle is cleared only after they have run. The native window is not destroyed here.
CWindowRoot::~CWindowRoot() {
  mDefaultButtons.RemoveAllButtons();
  mAuxiliaryEvent.Notify();
  mWindow.store(kNoWindow);
}

// Looks the handle up on every call; no window pointer is kept between calls, so callers must test
// each result for nullptr.
Window* CWindowRoot::LiveWindow() const {
  return FindWindow(mWindow.load());
}

void CWindowRoot::MakeTopMost() {
  if (Window* window = LiveWindow())
    window->raise();
}

void CWindowRoot::BringToFront() {
  if (Window* window = LiveWindow())
    window->raise();
}

void CWindowRoot::SetTitle(const char* title) {
  mTitle = title != nullptr ? title : "";
  if (Window* window = LiveWindow())
    window->setTitle(mTitle);
}

std::string CWindowRoot::GetTitle() {
  return mTitle;
}

Core::C2DSize CWindowRoot::GetSize() {
  if (Window* window = LiveWindow()) {
    const Rect b = window->bounds();
    mSize = Core::C2DSize(b.width(), b.height());
    return mSize;
  }
  return Core::C2DSize(Reported(mSize.GetWidth()), Reported(mSize.GetHeight()));
}

// GetSize must run before the store: with a live window it overwrites mSize with the native size
// and would lose the request. Negative components are stored as given but reach the window as 0.
void CWindowRoot::SetSize(Core::C2DSize size) {
  const Core::C2DSize current = GetSize();
  mSize = size;
  Window* window = LiveWindow();
  if (window != nullptr && current != size) {
    const Rect b = window->bounds();
    window->setBounds(Rect::ofSize(b.left, b.top, std::max(0, size.GetWidth()), std::max(0, size.GetHeight())));
  }
}

IWindow* CWindowRoot::GetOwnerWindow() {
  // The owner, not a top-level ancestor: top-level windows have no parent.
  return nullptr;
}

// Asks the native window, so it is false before creation, whereas GetVisible returns the stored
// flag, which starts as true.
bool CWindowRoot::IsVisible() {
  Window* window = LiveWindow();
  return window != nullptr && window->isShown();
}

void CWindowRoot::SetPosition(Core::C2DPoint position) {
  const Core::C2DPoint current = GetPosition();
  mPosition = position;
  Window* window = LiveWindow();
  if (window != nullptr && (current.GetX() != position.GetX() || current.GetY() != position.GetY())) {
    const Rect b = window->bounds();
    window->setBounds(Rect::ofSize(position.GetX(), position.GetY(), b.width(), b.height()));
  }
}

// With a window only the native bounds move; mPosition catches up at the next GetPosition. Without
// one the offset is added to the stored position.
void CWindowRoot::MoveBy(Core::C2DVector delta) {
  if (Window* window = LiveWindow()) {
    if (delta.GetX() == 0 && delta.GetY() == 0)
      return;
    window->setBounds(window->bounds().offsetBy(delta.GetX(), delta.GetY()));
    return;
  }
  mPosition = Core::C2DPoint(mPosition.GetX() + delta.GetX(), mPosition.GetY() + delta.GetY());
}

Core::C2DPoint CWindowRoot::GetPosition() {
  if (Window* window = LiveWindow()) {
    const Rect b = window->bounds();
    mPosition = Core::C2DPoint(b.left, b.top);
  }
  return mPosition;
}

void CWindowRoot::SetFocus(bool focus) {
  Window* window = LiveWindow();
  if (window == nullptr)
    return;
  // Giving up focus acts only when this very window holds it, so a focus held elsewhere is not
  // disturbed; it then passes to the root of the focused window.
  if (focus)
    window->setFocus();
  else if (window->thread().tree().focus() == window)
    window->thread().tree().focus()->root().setFocus();
}

bool CWindowRoot::HasFocus() {
  Window* window = LiveWindow();
  return window != nullptr && window->thread().tree().focus() == window;
}

void CWindowRoot::SetOpacity(float opacity) {
  const float clamped = std::clamp(opacity, 0.0f, 1.0f);
  // Compared after clamping: setting 1.5 on an opaque window becomes 1.0, equals the stored value
  // and raises no event. An opacity of 0.5 gives 127.5, stored as alpha 127.
  if (clamped == mOpacity)
    return;
  mOpacity = clamped;
  // The alpha the system composes the window with (_NET_WM_WINDOW_OPACITY
  // where a compositor runs); a window made later gets it at creation.
  mAlpha = static_cast<std::uint8_t>(static_cast<int>(clamped * 255.0f));
  if (Window* window = LiveWindow())
    window->setOpacity(mAlpha);
  mOpacityChangedEvent.Notify();
}

Core::C2DSize CWindowRoot::GetClientSize() {
  if (Window* window = LiveWindow()) {
    const Rect c = window->clientRect();
    return Core::C2DSize(c.width(), c.height());
  }
  return GetSize();
}

Core::C2DRectangle CWindowRoot::GetClientAreaRect() {
  if (Window* window = LiveWindow()) {
    // Roots are all client: the frame belongs to the window manager.
    const Rect c = window->clientRect();
    return Core::C2DRectangle(0, 0, c.width(), c.height());
  }
  return Core::C2DRectangle(0, 0, 0, 0);
}

// Without a window the event's result is left as it was.
void CWindowRoot::SendNativeMessage(INativeEvent& event) {
  if (Window* window = LiveWindow())
    event.SetResult(window->send(event.GetMessageId(), event.GetWParam(), event.GetLParam()));
}

void CWindowRoot::DestroyWindow() {
  if (Window* window = LiveWindow())
    window->destroy();
}

// Resizes the window to the content's size with its top left corner fixed; also reachable through
// mFitCommand. The comparison skips setBounds when the size already matches.
void CWindowRoot::FitToContent() {
  IWidget* content = mContent.Get();
  Window* window = LiveWindow();
  if (content == nullptr || window == nullptr)
    return;
  const Core::C2DSize size = content->GetSize();
  const Rect b = window->bounds();
  if (b.width() != size.GetWidth() || b.height() != size.GetHeight())
    window->setBounds(Rect::ofSize(b.left, b.top, std::max(0, size.GetWidth()), std::max(0, size.GetHeight())));
}

} // namespace Wicker::GUI
