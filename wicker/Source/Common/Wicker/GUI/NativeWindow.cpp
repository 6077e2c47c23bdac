/*
 * Resolves window handles to live windows of the calling UI thread and ties widgets to windows
 * through a slot. The functions taking a handle all go through FindWindow, so a stale handle ends
 * in nullptr or in no action.
 */
#include "Wicker/GUI/NativeWindow.h"

#include <platform/gui/UiThread.h>

namespace Wicker::GUI {

platform::gui::Window* FindWindow(HWND window) {
  if (window == kNoWindow)
    return nullptr;
  platform::gui::UiThread* thread = platform::gui::UiThread::current();
  if (thread == nullptr)
    return nullptr;
  platform::gui::Window* found = thread->tree().find(window);
  // Being in the tree is not enough: a window found there but no longer alive also gives nullptr.
  return found != nullptr && found->isAlive() ? found : nullptr;
}

bool IsChildWindow(const platform::gui::Window* window) {
  return window != nullptr && (window->style() & platform::gui::ws::kChild) != 0;
}

void ShowCursorOver(HWND window, HCURSOR cursor) {
  platform::gui::Window* live = FindWindow(window);
  if (live == nullptr || cursor == nullptr)
    return;
  platform::gui::Backend& backend = live->thread().backend();
  const platform::gui::WindowHandle root = live->root().handle();
  // A file's image the back end cannot show leaves the arrow, never a stale cursor.
  if (cursor->kind >= 0)
    backend.setRootCursor(root, cursor->kind);
  else if (!backend.setRootCursorImage(root, cursor->image))
    backend.setRootCursor(root, static_cast<int>(platform::gui::CursorKind::Arrow));
}

} // namespace Wicker::GUI

namespace Wicker::GUI {

namespace {
// Only the address serves as the key; the value is never read.
const char kWidgetSlot = 0;
} // namespace

void BindWidget(platform::gui::Window& window, CWidgetRoot* widget) {
  window.setSlot(&kWidgetSlot, widget);
}

CWidgetRoot* WidgetOf(const platform::gui::Window& window) {
  // The cast relies on BindWidget having stored a CWidgetRoot pointer; another base of the same
  // object may lie at another address.
  return static_cast<CWidgetRoot*>(window.slot(&kWidgetSlot));
}

CWidgetRoot* WidgetOf(HWND window) {
  platform::gui::Window* live = FindWindow(window);
  return live != nullptr ? WidgetOf(*live) : nullptr;
}

} // namespace Wicker::GUI
