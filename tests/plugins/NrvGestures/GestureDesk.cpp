/*
 * Loads a plug-in, opens its editor in a host window at a known place on the private X server, and
 * drives it with synthetic mouse and key input. Input goes out through XTest on a display
 * connection separate from the host window's, so the editor receives it as ordinary server events.
 * What the editor does with it shows up in the recorder, which editCalls condenses to text, and in
 * the parameters once pump has run. Desk::open must have succeeded before pump is called, since
 * pump uses the plugin unchecked.
 */
#include "GestureDesk.h"

#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

// Last: its macros (None, Status, ...) would reach the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace gesturetest {

using namespace std::chrono_literals;

// The editors keep colour schemes, palettes and window positions per user:
// this program keeps them in a folder of its own, made before a module
// first computes its folders.
[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("nrv-gesture-config");

bool Desk::open(const char* module, int width, int height, int left, int top) {
  if (!lmx::test::privateServer())
    return false;
  plugin = lmx::test::loadModule(module, recorder);
  if (!plugin)
    return false;
  // The block size matches the 256 samples that pump processes each time.
  plugin->setup(48000.0f, 256);
  plugin->resume(true);
  host = lmx::test::makeHost(width, height, "gesture host");
  if (!host)
    return false;
  if (!host->hasXTest()) {
    ADD_FAILURE() << "no XTest on the private server";
    return false;
  }
  // No window manager on the private server: the host window goes where
  // it is asked to.
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    ADD_FAILURE() << "no display";
    return false;
  }
  XMoveWindow(d, host->windowId(), left, top);
  XSync(d, False);
  XCloseDisplay(d);
  platform::vst2::host::WindowGeometry g;
  // The move was requested on another connection, so the host's own view of its geometry is polled
  // until it agrees; the editor opens only once the window is in place.
  if (!lmx::test::waitFor(
          [&] {
            host->pump();
            return host->geometry(host->windowId(), g) && g.x == left && g.y == top;
          },
          2s)) {
    ADD_FAILURE() << "the host window stays at " << g.x << ", " << g.y;
    return false;
  }
  if (!plugin->openEditor(host->windowId())) {
    ADD_FAILURE() << "effEditOpen failed";
    return false;
  }
  const auto kids = host->children();
  if (kids.size() != 1) {
    ADD_FAILURE() << kids.size() << " editor windows";
    return false;
  }
  editor = kids[0];
  return true;
}

// Other opcodes are skipped, and calls stay listed until the recorder is cleared, so clear it
// before the gesture under test.
std::vector<std::string> Desk::editCalls() const {
  std::vector<std::string> seen;
  for (const auto& call : recorder.calls()) {
    if (call.opcode == audioMasterBeginEdit)
      seen.push_back("begin " + std::to_string(call.index));
    else if (call.opcode == audioMasterAutomate)
      seen.push_back("automate " + std::to_string(call.index));
    else if (call.opcode == audioMasterEndEdit)
      seen.push_back("end " + std::to_string(call.index));
  }
  return seen;
}

// The block runs before the idle, so whatever the idle passes on to processing is met by the next
// call's block at the earliest; callers therefore pump repeatedly while they wait.
void Desk::pump() {
  // As many buffers as the module has pins: the equalizer has eight.
  const int inputs = std::max(1, plugin->numInputs()), outputs = std::max(1, plugin->numOutputs());
  std::vector<std::vector<float>> in(std::size_t(inputs), std::vector<float>(256, 0.0f));
  std::vector<std::vector<float>> out(std::size_t(outputs), std::vector<float>(256, 0.0f));
  std::vector<float*> inPtr, outPtr;
  for (auto& b : in)
    inPtr.push_back(b.data());
  for (auto& b : out)
    outPtr.push_back(b.data());
  plugin->process(inPtr.data(), outPtr.data(), 256);
  plugin->idleEditor();
}

// The connection is null when the display can't be opened; check ok() before any other call, as
// none of them tests it.
Mouse::Mouse() : mDisplay(XOpenDisplay(nullptr)) {}

Mouse::~Mouse() {
  if (mDisplay)
    XCloseDisplay(mDisplay);
}

// Waits until the server has processed the requests, not until the editor has handled the
// resulting events; hence the pauses after it.
void Mouse::settle() const {
  XSync(mDisplay, False);
}

// With the editor's corner at (300, 400) on the screen, the point (551, 80) becomes (851, 480).
bool Mouse::placeAt(unsigned long window, int x, int y) {
  int sx = 0, sy = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(mDisplay, window, DefaultRootWindow(mDisplay), x, y, &sx, &sy, &child))
    return false;
  XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), sx, sy, CurrentTime);
  settle();
  std::this_thread::sleep_for(30ms);
  return true;
}

// Each axis is clamped separately: (0, -10) with step 3 goes as -3, -3, -3, -1. The step must be
// at least 1, or the loop never ends.
void Mouse::moveBy(int dx, int dy, int step) {
  while (dx != 0 || dy != 0) {
    const int sx = std::abs(dx) > step ? (dx > 0 ? step : -step) : dx;
    const int sy = std::abs(dy) > step ? (dy > 0 ? step : -step) : dy;
    XTestFakeRelativeMotionEvent(mDisplay, sx, sy, CurrentTime);
    settle();
    dx -= sx;
    dy -= sy;
    std::this_thread::sleep_for(15ms);
  }
}

void Mouse::press(unsigned button) {
  XTestFakeButtonEvent(mDisplay, button, True, CurrentTime);
  settle();
  std::this_thread::sleep_for(15ms);
}

void Mouse::release(unsigned button) {
  XTestFakeButtonEvent(mDisplay, button, False, CurrentTime);
  settle();
  std::this_thread::sleep_for(15ms);
}

void Mouse::doubleClick(unsigned button, std::chrono::milliseconds gap) {
  // The last argument is a delay, and CurrentTime is 0, so press and release follow at once and
  // only the sleep below sets the gap.
  XTestFakeButtonEvent(mDisplay, button, True, CurrentTime);
  XTestFakeButtonEvent(mDisplay, button, False, CurrentTime);
  settle();
  std::this_thread::sleep_for(gap);
  XTestFakeButtonEvent(mDisplay, button, True, CurrentTime);
  XTestFakeButtonEvent(mDisplay, button, False, CurrentTime);
  settle();
  std::this_thread::sleep_for(15ms);
}

void Mouse::wheel(int notches) {
  // X reports the wheel as clicks of button 4 (up) and button 5 (down); -2 gives two clicks of
  // button 5.
  const unsigned button = notches > 0 ? 4 : 5;
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(mDisplay, button, True, CurrentTime);
    XTestFakeButtonEvent(mDisplay, button, False, CurrentTime);
    settle();
    std::this_thread::sleep_for(30ms);
  }
}

// An unknown name or a keysym absent from the keyboard map yields code 0, and nothing is sent. A
// key held here stays down until keyUp.
bool Mouse::keyDown(const char* keysym) {
  const KeyCode code = XKeysymToKeycode(mDisplay, XStringToKeysym(keysym));
  if (code == 0)
    return false;
  XTestFakeKeyEvent(mDisplay, code, True, CurrentTime);
  settle();
  std::this_thread::sleep_for(15ms);
  return true;
}

bool Mouse::keyUp(const char* keysym) {
  const KeyCode code = XKeysymToKeycode(mDisplay, XStringToKeysym(keysym));
  if (code == 0)
    return false;
  XTestFakeKeyEvent(mDisplay, code, False, CurrentTime);
  settle();
  std::this_thread::sleep_for(15ms);
  return true;
}

bool Mouse::key(const char* keysym) {
  return keyDown(keysym) && keyUp(keysym);
}

bool Mouse::screenPosition(int& x, int& y) const {
  ::Window root = 0, child = 0;
  int wx = 0, wy = 0;
  unsigned mask = 0;
  return XQueryPointer(mDisplay, DefaultRootWindow(mDisplay), &root, &child, &x, &y, &wx, &wy, &mask);
}

void Mouse::screenSize(int& width, int& height) const {
  width = DisplayWidth(mDisplay, DefaultScreen(mDisplay));
  height = DisplayHeight(mDisplay, DefaultScreen(mDisplay));
}

} // namespace gesturetest
