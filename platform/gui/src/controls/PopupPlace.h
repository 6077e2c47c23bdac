// Where the controls' popups (menus, dropped lists, tips) go on the screen.
#pragma once

#include <platform/gui/Monitors.h>
#include <platform/gui/Window.h>

namespace platform::gui::controls {

/// A client point of window in screen coordinates: its root's place as the
/// system reports it (an embedded root's inside the host's windows).
inline std::pair<std::int32_t, std::int32_t> toScreen(Window& window, std::int32_t x, std::int32_t y) {
  return window.toScreen(x, y);
}

/// The size placed at (x, y), moved to stay on the work area of the monitor
/// nearest the point; when it does not fit below, above the point at
/// flipY instead (the top of the owner) if that fits better.
inline Rect placeOnScreen(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t flipY) {
  const Rect area = Monitors::nearest(x, y).workArea;
  Rect r = Rect::ofSize(x, y, width, height);
  if (r.bottom > area.bottom && flipY - height >= area.top)
    r = Rect::ofSize(x, flipY - height, width, height);
  if (r.right > area.right)
    r = r.offsetBy(area.right - r.right, 0);
  if (r.left < area.left)
    r = r.offsetBy(area.left - r.left, 0);
  if (r.bottom > area.bottom)
    r = r.offsetBy(0, area.bottom - r.bottom);
  if (r.top < area.top)
    r = r.offsetBy(0, area.top - r.top);
  return r;
}

} // namespace platform::gui::controls
