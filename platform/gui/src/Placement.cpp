#include "platform/gui/Placement.h"

#include "platform/gui/Monitors.h"
#include "platform/gui/UiThread.h"

#include <algorithm>

namespace platform::gui::placement {

Rect workAreaFor(UiThread& thread, const Rect& rect) {
  // A module that never asked has only the list's stand-in of one
  // 1920 x 1080 monitor: the screens as they are now.
  thread.backend().reportMonitors();
  return Monitors::forRect(rect).workArea;
}

Rect keepOn(const Rect& rect, const Rect& area) {
  Rect r = rect;
  if (r.right > area.right)
    r = r.offsetBy(area.right - r.right, 0);
  if (r.bottom > area.bottom)
    r = r.offsetBy(0, area.bottom - r.bottom);
  if (r.left < area.left)
    r = r.offsetBy(area.left - r.left, 0);
  if (r.top < area.top)
    r = r.offsetBy(0, area.top - r.top);
  return r;
}

Rect keepFramedOnScreen(UiThread& thread, WindowHandle root, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height) {
  Rect frame{0, 0, 0, 0};
  if (!thread.backend().frameExtents(root, frame))
    frame = Rect{0, 0, 0, 0};
  const Rect outer = Rect::ofSize(x, y, width + frame.left + frame.right, height + frame.top + frame.bottom);
  const Rect kept = keepOn(outer, workAreaFor(thread, outer));
  return Rect::ofSize(kept.left, kept.top, width, height);
}

bool rootOnScreen(UiThread& thread, WindowHandle root, Rect& out) {
  Window* window = thread.tree().find(root);
  if (window == nullptr || !window->isAlive())
    return false;
  Window& r = window->root();
  // A stand-in window never shown (an editor's hidden one) has no place.
  if (!r.isShown() || r.rootKind() == RootKind::HiddenTopLevel)
    return false;
  const Rect b = r.bounds();
  if (r.rootKind() != RootKind::Embedded) {
    out = b;
    return true;
  }
  // An embedded root's bounds are in its host window's coordinates.
  std::int32_t left = 0, top = 0;
  if (!thread.backend().rootScreenOrigin(r.handle(), left, top))
    return false;
  out = Rect::ofSize(left, top, b.width(), b.height());
  return true;
}

Rect overOwner(UiThread& thread, WindowHandle owner, std::int32_t width, std::int32_t height) {
  Rect over;
  // The frame is that of the owner's root (an embedded one's: its host's
  // top-level), framed as the box will be; without one on the screen, the
  // last the window manager drew for us. A box placed without it stood
  // its title bar's height below the bottom edge of the screen.
  WindowHandle framed = 0;
  if (rootOnScreen(thread, owner, over))
    framed = thread.tree().find(owner)->root().handle();
  else
    over = workAreaFor(thread, Monitors::primary().bounds);
  const Rect area = workAreaFor(thread, over);
  width = std::min(width, std::max<std::int32_t>(area.width(), 100));
  height = std::min(height, std::max<std::int32_t>(area.height(), 60));
  return keepFramedOnScreen(thread, framed, over.left + (over.width() - width) / 2,
                            over.top + (over.height() - height) / 2, width, height);
}

} // namespace platform::gui::placement
