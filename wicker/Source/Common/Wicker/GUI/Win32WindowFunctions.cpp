/*
 * Answers questions about native windows by handle, and about the screen and system settings by
 * value. The window queries resolve the handle with FindWindow on every call and keep no pointer,
 * so a handle with no live window gives a neutral answer: false, kNoWindow, a default point or
 * size, or no action. Widget binding and the null-window mark are stored on the window itself, so
 * this code holds no table of windows.
 */
#include "Wicker/GUI/Win32WindowFunctions.h"

#include "Wicker/GUI/CWin32TypedEvents.h"

#include <platform/gui/Keys.h>
#include <platform/gui/Monitors.h>
#include <platform/gui/UiThread.h>

#include <algorithm>

namespace Wicker::GUI::Win32 {

using platform::gui::Window;

namespace {
// The address of this constant is the slot's key; its value is never read.
const char kNullWindowSlot = 0;
// The mark's value: any fixed non-null address.
char gNullWindowMarker = 1;
} // namespace

// Asks the window itself by a hit-test message: any answer but transparent counts as a hit.
bool HitTest(HWND window, Core::C2DPoint point) {
  Window* live = FindWindow(window);
  if (live == nullptr)
    return false;
  return live->send(platform::gui::msg::kNcHitTest, 0, platform::gui::makeLParam(point.GetX(), point.GetY())) !=
         platform::gui::ht::kTransparent;
}

bool IsChild(HWND window) {
  return IsChildWindow(FindWindow(window));
}

bool IsTabStop(HWND window) {
  Window* live = FindWindow(window);
  return live != nullptr && (live->style() & 0x00010000u) != 0;
}

// Climbs until a window is no child, so a top-level window returns itself. A child chain that ends
// without a parent gives kNoWindow.
HWND GetTopLevelWindow(HWND window) {
  Window* live = FindWindow(window);
  while (live != nullptr && IsChildWindow(live))
    live = live->parent();
  return live != nullptr ? live->handle() : kNoWindow;
}

HWND GetParentIfChild(HWND window) {
  Window* live = FindWindow(window);
  return IsChildWindow(live) && live->parent() != nullptr ? live->parent()->handle() : kNoWindow;
}

Core::C2DPoint GetScreenPosition(HWND window) {
  Window* live = FindWindow(window);
  if (live == nullptr)
    return Core::C2DPoint();
  // Inside a pointer event a top-level root is where the event found it
  // (a window manager may have placed it elsewhere than asked).
  std::int32_t left = 0, top = 0;
  // Both offsets start at zero and are filled in by reference. With the root at (100, 50) and the
  // window at (8, 30) inside it, the result is (108, 80).
  live->thread().tree().eventOrigin(live->root(), left, top);
  return Core::C2DPoint(left + live->rootX(), top + live->rootY());
}

bool ClientToScreen(HWND window, Core::C2DPoint& point) {
  Window* live = FindWindow(window);
  if (live == nullptr)
    return false;
  // The point is both input and output; when the window is gone it keeps its old value.
  const auto [x, y] = live->toScreen(static_cast<std::int32_t>(point.GetX()), static_cast<std::int32_t>(point.GetY()));
  point = Core::C2DPoint(x, y);
  return true;
}

Core::C2DSize GetSize(HWND window) {
  Window* live = FindWindow(window);
  return live != nullptr ? Core::C2DSize(live->bounds().width(), live->bounds().height()) : Core::C2DSize();
}

void SendNativeMessage(HWND window, INativeEvent& message) {
  // The result is written back into the message; without a live window the message keeps the
  // result it had.
  if (Window* live = FindWindow(window))
    message.SetResult(live->send(message.GetMessageId(), message.GetWParam(), message.GetLParam()));
}

std::uint8_t AlphaOfOpacity(float opacity) {
  // The cast cuts the fraction, so 0.5 gives 127; out-of-range opacities are clamped first, so 1.5
  // gives 255.
  const int alpha = static_cast<int>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
  return static_cast<std::uint8_t>(alpha > 254 ? 255 : alpha);
}

CColor GetSystemColor(int kind) {
  // The toolkit's light scheme: black text on a white window.
  switch (kind) {
  case 0:
    return {0, 0, 0};
  case 1:
  case 2:
  case 3:
    return {255, 255, 255};
  default:
    return {0, 0, 0};
  }
}

int VirtualKeyToKey(std::uint64_t virtualKey) {
  return KeyCodeOfVirtualKey(virtualKey);
}

std::uint32_t ModifierToVirtualKey(int kind) {
  switch (kind) {
  case 1:
    return platform::gui::vk::kShift;
  case 3:
    return platform::gui::vk::kControl;
  default:
    return platform::gui::vk::kMenu;
  }
}

CWidgetRoot* GetWidgetOfWindow(HWND window) {
  return WidgetOf(window);
}

void SetWidgetOfWindow(HWND window, CWidgetRoot* widget) {
  if (Window* live = FindWindow(window))
    BindWidget(*live, widget);
}

// The mark is the slot's non-null pointer; SetNullWindow clears it by storing null.
bool IsNullWindow(HWND window) {
  Window* live = FindWindow(window);
  return live != nullptr && live->slot(&kNullWindowSlot) != nullptr;
}

void SetNullWindow(HWND window, bool mark) {
  if (Window* live = FindWindow(window))
    live->setSlot(&kNullWindowSlot, mark ? &gNullWindowMarker : nullptr);
}

Core::C2DRectangle GetVirtualScreen() {
  const auto monitors = platform::gui::Monitors::list();
  // Starts from the first monitor, so the list must not be empty; starting from a zero rectangle
  // would pull the origin into the result. Monitors spanning -1280 to 0 and 0 to 1920 give left
  // -1280 and width 3200.
  platform::gui::Rect all = monitors.front().bounds;
  for (const auto& monitor : monitors) {
    all.left = std::min(all.left, monitor.bounds.left);
    all.top = std::min(all.top, monitor.bounds.top);
    all.right = std::max(all.right, monitor.bounds.right);
    all.bottom = std::max(all.bottom, monitor.bounds.bottom);
  }
  return Core::C2DRectangle(all.left, all.top, all.width(), all.height());
}

Core::C2DSize GetScreenSize() {
  const platform::gui::Rect primary = platform::gui::Monitors::primary().bounds;
  return Core::C2DSize(primary.width(), primary.height());
}

} // namespace Wicker::GUI::Win32
