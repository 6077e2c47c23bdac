// Test hosts only (platform_vst2_host_testing): pointer and key input
// through XTest, so programs that host editors need no libXtst.
#include "EditorHostWindowImpl.h"

#include <X11/extensions/XTest.h>

namespace platform::vst2::host {

bool EditorHostWindow::hasXTest() const {
  int event = 0, error = 0, major = 0, minor = 0;
  return XTestQueryExtension(mImpl->display, &event, &error, &major, &minor);
}

bool EditorHostWindow::focusWithin(unsigned long window) const {
  Display* d = mImpl->display;
  Window focus = 0;
  int revert = 0;
  trapErrors();
  XGetInputFocus(d, &focus, &revert);
  // Up from the focus window to the root: a foreign window may go meanwhile,
  // which ends the walk.
  for (int depth = 0; focus != 0 && focus != PointerRoot && depth < 64; ++depth) {
    if (focus == window) {
      untrapErrors(d);
      return true;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, focus, &root, &parent, &children, &count))
      break;
    if (children)
      XFree(children);
    if (parent == root)
      break;
    focus = parent;
  }
  untrapErrors(d);
  return false;
}

bool EditorHostWindow::moveTo(unsigned long window, int x, int y) {
  Display* d = mImpl->display;
  int sx = 0, sy = 0;
  Window child = 0;
  trapErrors();
  const bool ok = XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &sx, &sy, &child);
  if (!untrapErrors(d) || !ok) return false;
  XTestFakeMotionEvent(d, DefaultScreen(d), sx, sy, CurrentTime);
  XSync(d, False);
  return true;
}

void EditorHostWindow::press(unsigned button) {
  XTestFakeButtonEvent(mImpl->display, button, True, CurrentTime);
  XSync(mImpl->display, False);
}

void EditorHostWindow::release(unsigned button) {
  XTestFakeButtonEvent(mImpl->display, button, False, CurrentTime);
  XSync(mImpl->display, False);
}

void EditorHostWindow::click(unsigned button) {
  press(button);
  release(button);
}

void EditorHostWindow::doubleClick(unsigned button) {
  // One batch, one round trip: the server stamps the four events together,
  // so a test thread held up between its clicks (a loaded machine) cannot
  // space the presses past the double-click time.
  for (const Bool down : {True, False, True, False})
    XTestFakeButtonEvent(mImpl->display, button, down, CurrentTime);
  XSync(mImpl->display, False);
}

void EditorHostWindow::wheel(int notches) {
  const unsigned button = notches > 0 ? 4 : 5;
  for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) click(button);
}

namespace {
// The key of a keysym; one the keymap lacks (Multi_key, dead keys under Xvfb)
// is bound to a keycode that has no symbols yet.
KeyCode keycodeOf(Display* d, std::map<KeySym, KeyCode>& bound, const std::string& name) {
  const KeySym sym = XStringToKeysym(name.c_str());
  if (sym == NoSymbol) return 0;
  if (const auto it = bound.find(sym); it != bound.end())
    return it->second;
  if (const KeyCode code = XKeysymToKeycode(d, sym)) return code;
  int low = 0, high = 0, perCode = 0;
  XDisplayKeycodes(d, &low, &high);
  KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(low), high - low + 1, &perCode);
  if (!map) return 0;
  KeyCode spare = 0;
  for (int code = high; code >= low && !spare; --code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) empty = empty && map[(code - low) * perCode + i] == NoSymbol;
    if (empty) spare = static_cast<KeyCode>(code);
  }
  XFree(map);
  if (!spare) return 0;
  KeySym syms[2] = {sym, sym};
  XChangeKeyboardMapping(d, spare, 2, syms, 1);
  XSync(d, False);
  bound[sym] = spare;
  return spare;
}
}  // namespace

bool EditorHostWindow::bindKey(const std::string& keysymName) {
  return keycodeOf(mImpl->display, mImpl->bound, keysymName) != 0;
}

bool EditorHostWindow::keyDown(const std::string& keysymName) {
  const KeyCode code = keycodeOf(mImpl->display, mImpl->bound, keysymName);
  if (!code) return false;
  XTestFakeKeyEvent(mImpl->display, code, True, CurrentTime);
  XSync(mImpl->display, False);
  return true;
}

bool EditorHostWindow::keyUp(const std::string& keysymName) {
  const KeyCode code = keycodeOf(mImpl->display, mImpl->bound, keysymName);
  if (!code) return false;
  XTestFakeKeyEvent(mImpl->display, code, False, CurrentTime);
  XSync(mImpl->display, False);
  return true;
}

bool EditorHostWindow::key(const std::string& keysymName) {
  return keyDown(keysymName) && keyUp(keysymName);
}

void EditorHostWindow::drag(unsigned long window, int fromX, int fromY, int toX, int toY, unsigned button) {
  moveTo(window, fromX, fromY);
  press(button);
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i)
    moveTo(window, fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps);
  release(button);
}

}  // namespace platform::vst2::host
