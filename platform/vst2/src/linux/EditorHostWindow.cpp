// The host window itself: what any program hosting an editor needs (X11 only).
// Capture and XTest input live in the testing library beside it.
#include "EditorHostWindowImpl.h"

namespace platform::vst2::host {

// On either early return, impl's destructor closes whatever display was opened, so a failed create
// leaves no connection behind.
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
  // X rejects a zero width or height with BadValue, and a negative int would turn into a huge
  // unsigned. Both sides are therefore raised to at least 1: create(0, -5) gives a 1x1 window.
  impl->window = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0,
                                     static_cast<unsigned>(width > 0 ? width : 1),
                                     static_cast<unsigned>(height > 0 ? height : 1), 0,
                                     BlackPixel(d, screen), BlackPixel(d, screen));
  if (!impl->window) {
    error = "XCreateSimpleWindow failed";
    return nullptr;
  }
  XStoreName(d, impl->window, title.c_str());
  // Without the two key masks the server would send this window no key events of its own, and
  // pump() would have little to record.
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
  // Pumping first brings in keys still waiting at the server. The swap then empties the stored
  // list, so each key is handed out once.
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
  // The ids come in stacking order, bottom first. Xlib allocates the list, hence XFree; a failed
  // query gives an empty vector.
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
XErrorHandler gTrapPrevious = nullptr;
}  // namespace

void trapErrors() {
  gBadWindow = false;
  // Flag and saved handler are single globals, so traps must not nest: a second call would save
  // ignoreErrors itself as the previous handler.
  gTrapPrevious = XSetErrorHandler(&ignoreErrors);
}

bool untrapErrors(Display* display) {
  // Errors arrive asynchronously. The sync makes them reach ignoreErrors before the old handler
  // returns.
  XSync(display, False);
  XSetErrorHandler(gTrapPrevious);
  return !gBadWindow;
}

bool EditorHostWindow::geometry(unsigned long window, WindowGeometry& out) const {
  Display* d = mImpl->display;
  // Flushes out errors of earlier requests, which would otherwise count against this window.
  XSync(d, False);
  // A window id of another client may be gone; an X error must not end the host.
  trapErrors();
  XWindowAttributes attributes{};
  const Status ok = XGetWindowAttributes(d, window, &attributes);
  // untrapErrors() stands first so that it runs even when ok is 0. On failure out stays untouched.
  if (!untrapErrors(d) || !ok) return false;
  out.x = attributes.x;
  out.y = attributes.y;
  out.width = attributes.width;
  out.height = attributes.height;
  // A mapped window under an unmapped ancestor is IsUnviewable and still counts as mapped.
  out.mapped = attributes.map_state != IsUnmapped;
  return true;
}

}  // namespace platform::vst2::host
