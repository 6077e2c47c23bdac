#include "WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace lmx::test {
namespace {

int ignoreXError(Display*, XErrorEvent*) {
  return 0;
}

/// One display connection for a few requests, errors swallowed (a window
/// may go while it is read).
class Connection {
public:
  Connection() : mDisplay(XOpenDisplay(nullptr)), mPrevious(XSetErrorHandler(ignoreXError)) {}
  ~Connection() {
    if (mDisplay) {
      XSync(mDisplay, False);
      XCloseDisplay(mDisplay);
    }
    XSetErrorHandler(mPrevious);
  }
  Display* get() const { return mDisplay; }

private:
  Display* mDisplay;
  XErrorHandler mPrevious;
};

std::vector<unsigned long> windowList(Display* d, Window w, const char* name) {
  std::vector<unsigned long> out;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 4096, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    if (format == 32)
      for (unsigned long i = 0; i < count; ++i)
        out.push_back(reinterpret_cast<unsigned long*>(data)[i]);
    XFree(data);
  }
  return out;
}

/// The screen is this openbox's: its process id and its check window.
bool wmManages(pid_t pid) {
  Connection c;
  if (!c.get())
    return false;
  const Window root = DefaultRootWindow(c.get());
  const auto owner = windowList(c.get(), root, "_OPENBOX_PID");
  const auto check = windowList(c.get(), root, "_NET_SUPPORTING_WM_CHECK");
  return owner.size() == 1 && owner[0] == static_cast<unsigned long>(pid) && !check.empty() &&
         !windowList(c.get(), check[0], "_NET_SUPPORTING_WM_CHECK").empty();
}

} // namespace

WindowManager::WindowManager() {
  // Openbox runs its --startup command once it has taken the screen and
  // managed the windows already there, right before it handles events: a
  // window mapped after that is managed the ordinary way. (The screen's
  // _NET_SUPPORTING_WM_CHECK alone is no proof: it is set early in openbox's
  // start, and one left by the previous openbox on this server can name the
  // same window id as the new one's.)
  static int started = 0;
  mReadyFile = (std::filesystem::temp_directory_path() /
                ("lmx-openbox-" + std::to_string(getpid()) + "-" + std::to_string(++started) + ".ready"))
                   .string();
  std::error_code ignored;
  std::filesystem::remove(mReadyFile, ignored);
  std::string startup = "touch '" + mReadyFile + "'";
  char program[] = "openbox";
  char sm[] = "--sm-disable";
  char startupFlag[] = "--startup";
  char* argv[] = {program, sm, startupFlag, startup.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, "openbox", nullptr, nullptr, argv, environ) != 0)
    return;
  mPid = pid;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!mRunning && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    mRunning = std::filesystem::exists(mReadyFile, ignored) && wmManages(pid);
  }
}

WindowManager::~WindowManager() {
  std::error_code ignored;
  std::filesystem::remove(mReadyFile, ignored);
  if (mPid <= 0)
    return;
  kill(mPid, SIGTERM);
  int status = 0;
  waitpid(mPid, &status, 0);
}

std::vector<unsigned long> managedClients() {
  Connection c;
  return c.get() ? windowList(c.get(), DefaultRootWindow(c.get()), "_NET_CLIENT_LIST") : std::vector<unsigned long>{};
}

bool describe(unsigned long window, ManagedWindow& out) {
  Connection c;
  Display* d = c.get();
  if (!d)
    return false;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, window, &a))
    return false;
  out = ManagedWindow{};
  out.window = window;
  out.width = a.width;
  out.height = a.height;
  out.viewable = a.map_state == IsViewable;
  Window child = 0;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &out.x, &out.y, &child);
  Window owner = 0;
  if (XGetTransientForHint(d, window, &owner))
    out.transientFor = owner;
  const auto types = windowList(d, window, "_NET_WM_WINDOW_TYPE");
  if (!types.empty())
    if (char* name = XGetAtomName(d, Atom(types[0]))) {
      out.type = name;
      XFree(name);
    }
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
      data) {
    out.title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  if (out.title.empty()) {
    char* name = nullptr;
    if (XFetchName(d, window, &name) && name) {
      out.title = name;
      XFree(name);
    }
  }
  const auto extents = windowList(d, window, "_NET_FRAME_EXTENTS");
  if (extents.size() == 4)
    out.frameTop = int(extents[2]);
  return true;
}

bool sendDelete(unsigned long window) {
  Connection c;
  Display* d = c.get();
  if (!d)
    return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  return XSendEvent(d, window, False, NoEventMask, &e) != 0;
}

bool windowManagerCaughtUp(std::chrono::milliseconds limit) {
  Connection c;
  Display* d = c.get();
  if (!d)
    return false;
  // An unmapped window of ours that the window manager measures as it would
  // frame it: the answer is a property, so it comes through our events.
  XSetWindowAttributes attrs{};
  attrs.event_mask = PropertyChangeMask;
  const Window probe = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWEventMask, &attrs);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = probe;
  request.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
  request.xclient.format = 32;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(d);
  bool answered = false;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!answered) {
    XEvent e;
    while (XCheckTypedWindowEvent(d, probe, PropertyNotify, &e))
      answered = answered || e.xproperty.atom == extents;
    if (answered || std::chrono::steady_clock::now() >= end)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  XDestroyWindow(d, probe);
  return answered;
}

} // namespace lmx::test
