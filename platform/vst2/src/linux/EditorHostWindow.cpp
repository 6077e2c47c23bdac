#include "platform/vst2/host/EditorHostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace platform::vst2::host {

struct EditorHostWindow::Impl {
  Display* display = nullptr;
  Window window = 0;
  std::vector<ReceivedKey> keys;

  void pump() {
    XSync(display, False);
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if ((event.type == KeyPress || event.type == KeyRelease) && event.xkey.window == window)
        keys.push_back({event.xkey.keycode, event.xkey.state, event.type == KeyPress, event.xkey.send_event != 0});
    }
  }

  ~Impl() {
    if (!display) return;
    if (window) XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
};

std::unique_ptr<EditorHostWindow> EditorHostWindow::create(int width, int height,
                                                           const std::string& title,
                                                           std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->display = XOpenDisplay(nullptr);
  if (!impl->display) {
    error = "no X display (DISPLAY is not set or the server does not answer)";
    return nullptr;
  }
  Display* d = impl->display;
  const int screen = DefaultScreen(d);
  impl->window = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0,
                                     static_cast<unsigned>(width > 0 ? width : 1),
                                     static_cast<unsigned>(height > 0 ? height : 1), 0,
                                     BlackPixel(d, screen), BlackPixel(d, screen));
  if (!impl->window) {
    error = "XCreateSimpleWindow failed";
    return nullptr;
  }
  XStoreName(d, impl->window, title.c_str());
  XSelectInput(d, impl->window, StructureNotifyMask | SubstructureNotifyMask | KeyPressMask | KeyReleaseMask);
  XMapWindow(d, impl->window);
  // Editors look at their parent right away; make it exist on the server first.
  XSync(d, False);
  return std::unique_ptr<EditorHostWindow>(new EditorHostWindow(std::move(impl)));
}

EditorHostWindow::EditorHostWindow(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
EditorHostWindow::~EditorHostWindow() = default;

unsigned long EditorHostWindow::windowId() const { return mImpl->window; }

void EditorHostWindow::resize(int width, int height) {
  XResizeWindow(mImpl->display, mImpl->window, static_cast<unsigned>(width > 0 ? width : 1),
                static_cast<unsigned>(height > 0 ? height : 1));
  XSync(mImpl->display, False);
}

void EditorHostWindow::pump() { mImpl->pump(); }

std::vector<ReceivedKey> EditorHostWindow::takeReceivedKeys() {
  mImpl->pump();
  std::vector<ReceivedKey> out;
  out.swap(mImpl->keys);
  return out;
}

std::vector<unsigned long> EditorHostWindow::children() const {
  XSync(mImpl->display, False);
  Window root = 0, parent = 0;
  Window* list = nullptr;
  unsigned count = 0;
  std::vector<unsigned long> out;
  if (XQueryTree(mImpl->display, mImpl->window, &root, &parent, &list, &count)) {
    out.assign(list, list + count);
    if (list) XFree(list);
  }
  return out;
}

namespace {
bool gBadWindow = false;
int ignoreErrors(Display*, XErrorEvent*) {
  gBadWindow = true;
  return 0;
}
}  // namespace

bool EditorHostWindow::geometry(unsigned long window, WindowGeometry& out) const {
  Display* d = mImpl->display;
  XSync(d, False);
  // A window id of another client may be gone; an X error must not end the host.
  gBadWindow = false;
  auto previous = XSetErrorHandler(&ignoreErrors);
  XWindowAttributes attributes{};
  const Status ok = XGetWindowAttributes(d, window, &attributes);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (!ok || gBadWindow) return false;
  out.x = attributes.x;
  out.y = attributes.y;
  out.width = attributes.width;
  out.height = attributes.height;
  out.mapped = attributes.map_state != IsUnmapped;
  return true;
}

namespace {

int lowBit(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

std::uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const unsigned long v = (pixel & mask) >> lowBit(mask);
  const unsigned long max = mask >> lowBit(mask);
  return static_cast<std::uint32_t>(max == 255 ? v : (v * 255 + max / 2) / max);
}

}  // namespace

bool EditorHostWindow::capture(unsigned long window, Capture& out) const {
  Display* d = mImpl->display;
  XSync(d, False);
  gBadWindow = false;
  auto previous = XSetErrorHandler(&ignoreErrors);
  XWindowAttributes a{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable)
    image = XGetImage(d, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                      ZPixmap);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (!image) return false;
  if (gBadWindow) {
    XDestroyImage(image);
    return false;
  }
  out.width = image->width;
  out.height = image->height;
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  const bool alpha = a.depth == 32;
  const unsigned long rm = image->red_mask, gm = image->green_mask, bm = image->blue_mask;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const std::uint32_t av = alpha ? static_cast<std::uint32_t>((p >> 24) & 0xFF) : 0xFFu;
      out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
          av << 24 | channel(p, rm) << 16 | channel(p, gm) << 8 | channel(p, bm);
    }
  }
  XDestroyImage(image);
  return true;
}

namespace {

std::uint32_t crc32(const unsigned char* data, std::size_t n, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void put32(std::vector<unsigned char>& v, std::uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(x >> s));
}

void chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& body) {
  put32(png, static_cast<std::uint32_t>(body.size()));
  std::vector<unsigned char> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(png, crc32(typed.data(), typed.size()));
}

}  // namespace

bool EditorHostWindow::writePng(const Capture& capture, const std::string& path) {
  if (capture.width <= 0 || capture.height <= 0) return false;
  // Filter byte 0 and RGB per row, in stored (uncompressed) deflate blocks:
  // review pictures need no compression library.
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<std::size_t>(capture.height) * (1 + 3 * static_cast<std::size_t>(capture.width)));
  for (int y = 0; y < capture.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < capture.width; ++x) {
      const std::uint32_t p = capture.at(x, y);
      raw.push_back(static_cast<unsigned char>(p >> 16));
      raw.push_back(static_cast<unsigned char>(p >> 8));
      raw.push_back(static_cast<unsigned char>(p));
    }
  }
  std::vector<unsigned char> z = {0x78, 0x01};
  for (std::size_t off = 0; off < raw.size() || off == 0; off += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - off);
    z.push_back(off + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<unsigned char>(n));
    z.push_back(static_cast<unsigned char>(n >> 8));
    z.push_back(static_cast<unsigned char>(~n));
    z.push_back(static_cast<unsigned char>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(off),
             raw.begin() + static_cast<std::ptrdiff_t>(off + n));
    if (n == 0) break;
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, b << 16 | a);
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  put32(header, static_cast<std::uint32_t>(capture.width));
  put32(header, static_cast<std::uint32_t>(capture.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

bool EditorHostWindow::hasXTest() const {
  int event = 0, error = 0, major = 0, minor = 0;
  return XTestQueryExtension(mImpl->display, &event, &error, &major, &minor);
}

bool EditorHostWindow::moveTo(unsigned long window, int x, int y) {
  Display* d = mImpl->display;
  int sx = 0, sy = 0;
  Window child = 0;
  gBadWindow = false;
  auto previous = XSetErrorHandler(&ignoreErrors);
  const bool ok = XTranslateCoordinates(d, window, DefaultRootWindow(d), x, y, &sx, &sy, &child);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (!ok || gBadWindow) return false;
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
  click(button);
  click(button);
}

void EditorHostWindow::wheel(int notches) {
  const unsigned button = notches > 0 ? 4 : 5;
  for (int i = 0; i < (notches > 0 ? notches : -notches); ++i) click(button);
}

namespace {
// The key of a keysym; one the keymap lacks (Multi_key, dead keys under Xvfb)
// is bound to a keycode that has no symbols yet.
KeyCode keycodeOf(Display* d, const std::string& name) {
  const KeySym sym = XStringToKeysym(name.c_str());
  if (sym == NoSymbol) return 0;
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
  return spare;
}
}  // namespace

bool EditorHostWindow::keyDown(const std::string& keysymName) {
  const KeyCode code = keycodeOf(mImpl->display, keysymName);
  if (!code) return false;
  XTestFakeKeyEvent(mImpl->display, code, True, CurrentTime);
  XSync(mImpl->display, False);
  return true;
}

bool EditorHostWindow::keyUp(const std::string& keysymName) {
  const KeyCode code = keycodeOf(mImpl->display, keysymName);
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
