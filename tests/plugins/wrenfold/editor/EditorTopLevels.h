#pragma once
// What the tests driving wrenfold's editor by hand share: the test's own
// connection to the private X server, the editor's size as a host asks it,
// the windows the editor maps at the top of the screen (menu levels, the
// fine-edit dialog) listed through a hand's connection, a read-out typed into through its
// fine-edit dialog, and the paths through the editor's pop-up menus. Each
// waits on what the screen shows with generous limits; pump keeps the
// caller's own event loop (a host window's, a Qt application's) running.
// Include last: Xlib's macros would clash with names included after it.
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

namespace lmx::test {

/// The test's own connection to the (private) X server, closed at the end;
/// `display` is null when none opened.
struct SPeerDisplay {
  SPeerDisplay() = default;
  SPeerDisplay(const SPeerDisplay&) = delete;
  SPeerDisplay& operator=(const SPeerDisplay&) = delete;
  ~SPeerDisplay() {
    if (display != nullptr)
      XCloseDisplay(display);
  }
  Display* display = XOpenDisplay(nullptr);
};

/// The editor's size as the host asks for it before opening.
inline bool editorSize(platform::vst2::host::Plugin& p, int& width, int& height) {
  ERect rect{};
  if (!p.editorRect(rect))
    return false;
  width = rect.right - rect.left;
  height = rect.bottom - rect.top;
  return true;
}

struct STopLevel {
  Window id;
  int x, y, width, height;
};

/// The mapped windows directly under the root, bottom first. The hand's
/// connection reads each one's geometry: a menu level closing meanwhile is
/// then just not there, where Xlib's own call would end the process.
inline std::vector<STopLevel> mappedTopLevels(Display* display, const platform::vst2::host::EditorHostWindow& hand) {
  std::vector<STopLevel> found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return found;
  for (unsigned i = 0; i < count; ++i) {
    platform::vst2::host::WindowGeometry g;
    if (hand.geometry(children[i], g) && g.mapped)
      found.push_back({children[i], g.x, g.y, g.width, g.height});
  }
  if (children != nullptr)
    XFree(children);
  return found;
}

/// Which windows count: the editor's own, in a host whose windows come and
/// go meanwhile; null: all.
using WindowFilter = std::function<bool(Window)>;

/// The windows mapped since before (menu levels, dialogs), newest last.
inline std::vector<STopLevel> newTopLevels(Display* display, const platform::vst2::host::EditorHostWindow& hand,
                                           const std::vector<STopLevel>& before, const WindowFilter& ours = nullptr) {
  std::vector<STopLevel> added;
  for (const STopLevel& w : mappedTopLevels(display, hand))
    if (std::none_of(before.begin(), before.end(), [&](const STopLevel& b) { return b.id == w.id; }) &&
        (!ours || ours(w.id)))
      added.push_back(w);
  return added;
}

/// Polls done, running pump between tries, until it holds or limit passed.
inline bool pumpUntil(const std::function<void()>& pump, const std::function<bool()>& done,
                      std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    pump();
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pump();
  return done();
}

/// Pumps until exactly `count` windows are mapped that `before` did not
/// hold (the menu levels a click opened); `levels` gets them.
inline bool waitForNewTopLevels(Display* display, const platform::vst2::host::EditorHostWindow& hand,
                                const std::function<void()>& pump, const std::vector<STopLevel>& before,
                                std::size_t count, std::vector<STopLevel>& levels, std::chrono::milliseconds limit) {
  return pumpUntil(
      pump,
      [&] {
        levels = newTopLevels(display, hand, before);
        return levels.size() == count;
      },
      limit);
}

/// A click on the read-out at (x, y) of editor gives it the focus; E opens
/// its fine-edit dialog, given the input focus as a window manager would,
/// and keys (keysym names) are typed there. False when no dialog opened.
inline bool typeIntoReadout(Display* peer, platform::vst2::host::EditorHostWindow& hand, unsigned long editor, int x,
                            int y, const std::vector<std::string>& keys, const std::function<void()>& pump,
                            const WindowFilter& ours = nullptr) {
  using namespace std::chrono_literals;
  const auto shown = mappedTopLevels(peer, hand);
  if (!hand.moveTo(editor, x, y))
    return false;
  hand.click(1);
  pumpUntil(
      pump, [] { return false; }, 150ms);
  XSetInputFocus(peer, editor, RevertToParent, CurrentTime);
  XSync(peer, False);
  pumpUntil(
      pump, [] { return false; }, 100ms);
  if (!hand.key("e"))
    return false;
  std::vector<STopLevel> dialogs;
  if (!pumpUntil(
          pump,
          [&] {
            dialogs = newTopLevels(peer, hand, shown, ours);
            return !dialogs.empty();
          },
          10s))
    return false;
  XSetInputFocus(peer, dialogs.back().id, RevertToParent, CurrentTime);
  XSync(peer, False);
  pumpUntil(
      pump, [] { return false; }, 100ms);
  for (const std::string& key : keys)
    if (!hand.key(key))
      return false;
  return true;
}

/// A click at (x, y) of editor opens a menu; each entry of rows is the y of
/// an item inside the newest level: every row but the last is hovered to
/// open its sub-menu, the last is clicked. True once every level closed.
inline bool chooseFromMenu(Display* peer, platform::vst2::host::EditorHostWindow& hand, unsigned long editor, int x,
                           int y, const std::vector<int>& rows, const std::function<void()>& pump,
                           const WindowFilter& ours = nullptr) {
  using namespace std::chrono_literals;
  const auto shown = mappedTopLevels(peer, hand);
  if (!hand.moveTo(editor, x, y))
    return false;
  pumpUntil(
      pump, [] { return false; }, 100ms);
  hand.click(1);
  std::vector<STopLevel> levels;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!pumpUntil(
            pump,
            [&] {
              levels = newTopLevels(peer, hand, shown, ours);
              return levels.size() == i + 1;
            },
            10s))
      return false;
    hand.moveTo(levels.back().id, 20, rows[i]);
  }
  // The menu takes the release once it has seen the pointer arrive.
  pumpUntil(
      pump, [] { return false; }, 300ms);
  hand.click(1);
  return pumpUntil(
      pump, [&] { return newTopLevels(peer, hand, shown, ours).empty(); }, 10s);
}

/// Clicks the first item (itemHeight tall, below the menu's frame of a few
/// pixels) of the newest level mapped since shown; true once that level
/// closed and, with next, exactly one other level is open.
inline bool clickFirstItem(Display* peer, platform::vst2::host::EditorHostWindow& hand,
                           const std::function<void()>& pump, const std::vector<STopLevel>& shown, int itemHeight,
                           bool next) {
  using namespace std::chrono_literals;
  std::vector<STopLevel> levels = newTopLevels(peer, hand, shown);
  if (levels.empty())
    return false;
  const STopLevel menu = levels.back();
  hand.moveTo(menu.id, 20, 2 + itemHeight / 2);
  // The menu takes the release once it has seen the pointer arrive.
  std::this_thread::sleep_for(300ms);
  hand.click(1);
  return pumpUntil(
      pump,
      [&] {
        levels = newTopLevels(peer, hand, shown);
        const bool closed =
            std::none_of(levels.begin(), levels.end(), [&](const STopLevel& l) { return l.id == menu.id; });
        return closed && (!next || levels.size() == 1);
      },
      5s);
}

/// The slot's name at (x, y) of editor opens its menu; its first item
/// ("Plug-in Slot...") opens the slot's menu, whose first item ("Show
/// Editor" for a loaded plug-in) is clicked: what a user clicks. A step
/// that does not happen is reported as the test's failure.
inline bool chooseShowEditor(Display* peer, platform::vst2::host::EditorHostWindow& hand, unsigned long editor, int x,
                             int y, int itemHeight, const std::function<void()>& pump) {
  using namespace std::chrono_literals;
  const auto shown = mappedTopLevels(peer, hand);
  if (!hand.moveTo(editor, x, y))
    return false;
  std::this_thread::sleep_for(100ms);
  hand.click(1);
  if (!pumpUntil(
          pump, [&] { return newTopLevels(peer, hand, shown).size() == 1; }, 5s)) {
    ADD_FAILURE() << "the plug-in's menu did not open";
    return false;
  }
  if (!clickFirstItem(peer, hand, pump, shown, itemHeight, true)) {
    ADD_FAILURE() << "\"Plug-in Slot...\" did not open the slot's menu";
    return false;
  }
  if (!clickFirstItem(peer, hand, pump, shown, itemHeight, false)) {
    ADD_FAILURE() << "the slot's menu stayed open";
    return false;
  }
  return true;
}

} // namespace lmx::test
