#include "platform/gui/x11/X11Backend.h"

#include "platform/gui/DragDrop.h"
#include "platform/gui/Keys.h"
#include "platform/gui/UiThread.h"
#include "platform/gui/Window.h"

namespace platform::gui {
namespace {
// Xlib's headers define Expose, FocusIn and FocusOut as macros: the kinds of
// the same names are spelt here, before those headers.
constexpr InputKind kExposeKind = InputKind::Expose;
constexpr InputKind kFocusInKind = InputKind::FocusIn;
constexpr InputKind kFocusOutKind = InputKind::FocusOut;
} // namespace
} // namespace platform::gui

#include "KeysymTable.h"
#include "X11DropBridge.h"
#include "XErrors.h"

#include "platform/gui/x11/X11Clipboard.h"
#include "platform/gui/x11/X11Cursors.h"
#include "platform/gui/x11/XdndSource.h"
#include "platform/gui/x11/XdndTarget.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace platform::gui {
namespace {

constexpr std::int32_t kMaxSide = 32767;

std::uint32_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

// Window managers show a line of a title; a longer one only makes requests
// big (a skin may give a megabyte).
constexpr std::size_t kMaxTitleBytes = 4096;

/// The title cut to at most kMaxTitleBytes, never inside a UTF-8 sequence.
std::string boundedTitle(const std::string& title) {
  if (title.size() <= kMaxTitleBytes)
    return title;
  std::size_t end = kMaxTitleBytes;
  while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0u) == 0x80u)
    --end;
  return title.substr(0, end);
}

/// WM_NAME is Latin-1 (STRING): UTF-8 decoded, what Latin-1 lacks and
/// malformed bytes shown as '?'.
std::string latin1Of(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    std::size_t n = 1;
    while (n < length && i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0u) == 0x80u)
      ++n;
    const bool twoByteLatin1 = length == 2 && n == 2 && (b == 0xC2 || b == 0xC3);
    out.push_back(twoByteLatin1 ? static_cast<char>(((b & 0x03u) << 6) | (utf8[i + 1] & 0x3Fu)) : '?');
    i += n;
  }
  return out;
}

std::int32_t clampSide(int v) {
  return std::clamp(v, 1, kMaxSide);
}

std::uint32_t modifiersOf(unsigned int state) {
  std::uint32_t m = 0;
  if (state & ShiftMask)
    m |= mods::kShift;
  if (state & ControlMask)
    m |= mods::kControl;
  if (state & Mod1Mask)
    m |= mods::kAlt;
  if (state & Mod4Mask)
    m |= mods::kMeta;
  if (state & Button1Mask)
    m |= mods::kLButton;
  if (state & Button2Mask)
    m |= mods::kMButton;
  if (state & Button3Mask)
    m |= mods::kRButton;
  return m;
}

// The first code point of a UTF-8 text; 0 when there is none or it is broken.
char32_t firstCodePoint(const char* s, int n) {
  if (n <= 0)
    return 0;
  const auto b = [&](int i) { return static_cast<unsigned char>(s[i]); };
  if (b(0) < 0x80)
    return b(0);
  int len = b(0) >= 0xF0 ? 4 : b(0) >= 0xE0 ? 3 : b(0) >= 0xC0 ? 2 : 0;
  if (len == 0 || len > n)
    return 0;
  char32_t c = b(0) & (0x7F >> len);
  for (int i = 1; i < len; ++i) {
    if ((b(i) & 0xC0) != 0x80)
      return 0;
    c = (c << 6) | (b(i) & 0x3F);
  }
  return c;
}

int shiftOf(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}
int bitsOf(unsigned long mask) {
  int n = 0;
  for (; mask; mask >>= 1)
    n += int(mask & 1);
  return n;
}

} // namespace

struct X11Backend::Impl {
  struct Root {
    RootSpec spec;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    int screen = 0;        // the screen of its parent
    Colormap colormap = 0; // made for a visual the screen does not default to
    bool native = false;   // BGRX 32 bpp: pixels go out as they are
    bool dead = false;
    bool mapped = false;
    bool grabbed = false;
    XIC xic = nullptr;
    GC gc = nullptr;
  };
  // One shared-memory segment and the XImage over it; kept by the SharedImage.
  struct ShmBuffer {
    std::shared_ptr<Impl*> alive; // null inside once the back end closed
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    ~ShmBuffer() {
      Impl* owner = alive ? *alive : nullptr;
      if (owner && owner->display && !owner->lost && info.shmaddr) {
        // The server may still read it; after the sync it no longer does.
        XSync(owner->display, False);
        XShmDetach(owner->display, &info);
      }
      if (image) {
        image->data = nullptr;
        XDestroyImage(image);
      }
      if (info.shmaddr)
        shmdt(info.shmaddr);
    }
  };

  X11Options options;
  Display* display = nullptr;
  int screen = 0;
  bool shm = false;
  bool lost = false;
  bool pendingPut = false;
  int epollFd = -1;
  int wakeFd = -1;
  XIM xim = nullptr;
  Atom wmProtocols = 0, wmDelete = 0, netWmType = 0, netWmTypeUtility = 0, netSupportingCheck = 0, netWmOpacity = 0;
  Atom netWmName = 0, utf8String = 0, motifWmHints = 0;
  std::map<WindowHandle, Root> roots;
  std::map<::Window, WindowHandle> byWindow;
  std::set<unsigned int> keysDown;
  std::map<unsigned int, bool> pressPassedOn; // keycode -> its press went to the host
  unsigned int lastFilteredKeycode = 0;
  // Keys whose press the input method took for a sequence still open (not
  // the one that completed it): their releases are its too.
  std::set<unsigned int> filteredKeys;
  std::size_t swallowed = 0;
  std::size_t forwardedKeys = 0;
  unsigned long flushedRequest = 0; // NextRequest() at the last flush
  std::uint32_t lastServerTime = 0;
  std::uint32_t lastServerTimeAt = 0;
  // Liveness shared with back buffers that may outlive a close.
  std::shared_ptr<Impl*> self;
  // Data exchange on this display: made with it, gone before it closes.
  std::unique_ptr<X11Clipboard> clipboard;
  std::unique_ptr<X11Cursors> cursors;
  X11DropBridge dropBridge{[this](std::uint64_t w) -> std::optional<WindowHandle> {
    auto it = byWindow.find(static_cast<::Window>(w));
    return it == byWindow.end() ? std::nullopt : std::optional<WindowHandle>(it->second);
  }};
  std::unique_ptr<XdndTarget> xdnd;
  std::unique_ptr<XdndSource> xdndSource; // our drags over other programs' windows
  // Windows of other clients watched for their destruction (the host's).
  struct Foreign {
    ForeignWindowWatcher* watcher = nullptr;
    long previousMask = 0; // our connection's mask on it before the watch
  };
  std::map<::Window, Foreign> foreign;

  ~Impl() { shutdown(); }

  bool start(std::string& error) {
    const char* name = options.displayName.empty() ? nullptr : options.displayName.c_str();
    display = XOpenDisplay(name);
    if (!display) {
      error = "cannot open the X display";
      return false;
    }
    screen = DefaultScreen(display);
    x11::adoptDisplay(
        display,
        [this](const XErrorEvent& e) {
          ++swallowed;
          if (e.error_code == BadWindow || e.error_code == BadDrawable) {
            auto it = byWindow.find(static_cast<::Window>(e.resourceid));
            if (it != byWindow.end())
              roots[it->second].dead = true;
          }
        },
        [this] { lost = true; });
    int major = 0, minor = 0;
    Bool pixmaps = False;
    const char* dn = DisplayString(display);
    const bool local = dn && (dn[0] == ':' || std::strncmp(dn, "unix:", 5) == 0);
    shm = !options.forcePlainPut && local && XShmQueryVersion(display, &major, &minor, &pixmaps);
    wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    wmDelete = XInternAtom(display, "WM_DELETE_WINDOW", False);
    netWmType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    netWmTypeUtility = XInternAtom(display, "_NET_WM_WINDOW_TYPE_UTILITY", False);
    netSupportingCheck = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    netWmOpacity = XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False);
    netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    utf8String = XInternAtom(display, "UTF8_STRING", False);
    motifWmHints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    openIm();
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (epollFd < 0 || wakeFd < 0) {
      error = "cannot make the event descriptors";
      return false;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = ConnectionNumber(display);
    epoll_ctl(epollFd, EPOLL_CTL_ADD, ConnectionNumber(display), &ev);
    ev.data.fd = wakeFd;
    epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &ev);
    self = std::make_shared<Impl*>(this);
    clipboard = std::make_unique<X11Clipboard>(display);
    cursors = std::make_unique<X11Cursors>(display);
    xdnd = std::make_unique<XdndTarget>(display, dropBridge);
    xdndSource = std::make_unique<XdndSource>(display);
    return true;
  }

  void openIm() {
    // Compose under Xvfb comes from the local IM; it needs the locale's modifiers.
    if (!options.inputMethod || !std::setlocale(LC_CTYPE, nullptr))
      return;
    XSetLocaleModifiers("");
    xim = XOpenIM(display, nullptr, nullptr, nullptr);
    if (!xim) {
      XSetLocaleModifiers("@im=none");
      xim = XOpenIM(display, nullptr, nullptr, nullptr);
    }
  }

  void shutdown() {
    if (self)
      *self = nullptr;
    if (display && !lost && clipboard) {
      // What we copied lives only in this process; a manager can keep it.
      clipboard->handOff(X11Clipboard::kReplyLimit);
    }
    // Before the display: each frees what it made on it (after a loss Xlib
    // only drops the requests).
    xdnd.reset();
    xdndSource.reset();
    cursors.reset();
    clipboard.reset();
    dropBridge.setTree(nullptr);
    if (display && !lost)
      for (auto& [w, f] : foreign)
        XSelectInput(display, w, f.previousMask); // the host's window stays as it was
    const auto watched = std::move(foreign);
    foreign.clear();
    for (const auto& [w, f] : watched)
      f.watcher->foreignWatchEnded(static_cast<std::uint64_t>(w));
    if (display) {
      if (!lost) {
        for (auto& [h, r] : roots)
          releaseRoot(r);
        if (xim)
          XCloseIM(xim);
      } else {
        // After the I/O error Xlib marks the display broken and sends nothing
        // more; closing it only frees the client side.
        for (auto& [h, r] : roots) {
          if (r.gc)
            XFreeGC(display, r.gc);
          r.gc = nullptr;
        }
      }
      x11::releaseDisplay(display);
      XCloseDisplay(display);
      display = nullptr;
    }
    roots.clear();
    byWindow.clear();
    if (epollFd >= 0)
      ::close(epollFd);
    if (wakeFd >= 0)
      ::close(wakeFd);
    epollFd = wakeFd = -1;
  }

  void releaseRoot(Root& r) {
    if (r.window) {
      if (xdnd)
        xdnd->forget(r.window);
      if (cursors)
        cursors->forgetWindow(r.window);
    }
    if (r.xic)
      XDestroyIC(r.xic);
    r.xic = nullptr;
    if (r.gc)
      XFreeGC(display, r.gc);
    r.gc = nullptr;
    if (r.grabbed && !r.dead) {
      XUngrabPointer(display, CurrentTime);
      XUngrabKeyboard(display, CurrentTime);
    }
    if (!r.dead && r.window)
      XDestroyWindow(display, r.window);
    if (r.colormap)
      XFreeColormap(display, r.colormap); // ours, whatever became of the window
    r.colormap = 0;
    byWindow.erase(r.window);
    cursorOf.erase(r.window);
    r.window = 0;
  }

  bool usable() const { return display && !lost; }

  // The cursor a root was given (0: its parent's).
  std::map<::Window, std::uint64_t> cursorOf;
  std::uint64_t rootCursorOf(const Root& r) const {
    auto it = cursorOf.find(r.window);
    return it == cursorOf.end() ? 0 : it->second;
  }
  void giveCursor(WindowHandle h, std::uint64_t cursor) {
    Root* r = live(h);
    if (!r || !cursors)
      return;
    if (cursor == rootCursorOf(*r))
      return; // set on every move over a child: no request when nothing changes
    cursorOf[r->window] = cursor;
    cursors->setWindowCursor(r->window, cursor);
    if (r->grabbed)
      XChangeActivePointerGrab(display, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                               ::Cursor(cursors->grabCursor(cursor)), CurrentTime);
  }

  void noteTime(Time t) {
    lastServerTime = static_cast<std::uint32_t>(t);
    lastServerTimeAt = monotonicMs();
  }

  bool haveWindowManager() {
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    bool wm = XGetWindowProperty(display, RootWindow(display, screen), netSupportingCheck, 0, 1, False, XA_WINDOW,
                                 &type, &format, &n, &after, &data) == Success &&
              n == 1;
    if (data)
      XFree(data);
    return wm;
  }

  // The host's top-level: the ancestor of w that is a child of the screen's root.
  ::Window topLevelOf(::Window w) {
    ::Window rootWin = 0, parent = 0, *kids = nullptr;
    unsigned int n = 0;
    for (int guard = 0; guard < 64; ++guard) {
      if (!XQueryTree(display, w, &rootWin, &parent, &kids, &n))
        return 0;
      if (kids)
        XFree(kids);
      if (parent == rootWin || parent == 0)
        return w;
      w = parent;
    }
    return w;
  }

  // The visual for a root, on its parent's screen: the parent's when it is
  // TrueColor (24 and 32 bits go out as they are, 15 and 16 through the
  // generic conversion), else the deepest TrueColor of that screen (the child
  // then needs its own colormap). False when the screen has no TrueColor.
  bool pickVisual(::Window parent, Root& r, bool& ownColormap) {
    XWindowAttributes pa{};
    ownColormap = false;
    r.screen = screen;
    const bool known = parent && XGetWindowAttributes(display, parent, &pa);
    if (known && pa.screen)
      r.screen = XScreenNumberOfScreen(pa.screen);
    if (known && pa.visual && pa.visual->c_class == TrueColor && pa.depth >= 15) {
      r.visual = pa.visual;
      r.depth = pa.depth;
    } else {
      XVisualInfo info{};
      bool found = false;
      for (int depth : {24, 32, 16, 15})
        if ((found = XMatchVisualInfo(display, r.screen, depth, TrueColor, &info)))
          break;
      if (!found)
        return false;
      r.visual = info.visual;
      r.depth = info.depth;
    }
    // A visual other than the parent's cannot inherit its colormap.
    ownColormap = r.visual != (known ? pa.visual : DefaultVisual(display, r.screen));
    r.native = r.visual->red_mask == 0xFF0000 && r.visual->green_mask == 0x00FF00 && r.visual->blue_mask == 0x0000FF &&
               ImageByteOrder(display) == LSBFirst;
    return true;
  }

  bool createRoot(WindowHandle handle, const RootSpec& spec) {
    if (!usable())
      return false;
    ::Window screenRoot = RootWindow(display, screen);
    ::Window parent = spec.kind == RootKind::Embedded ? static_cast<::Window>(spec.nativeParent) : screenRoot;
    if (spec.kind == RootKind::Embedded) {
      // A parent that never existed (or is gone) is refused here, not later.
      XWindowAttributes pa{};
      const std::size_t before = swallowed;
      if (parent == 0 || !XGetWindowAttributes(display, parent, &pa) || swallowed != before)
        return false;
    }
    Root r;
    r.spec = spec;
    bool ownColormap = false;
    if (!pickVisual(parent, r, ownColormap))
      return false;
    XSetWindowAttributes a{};
    unsigned long mask = CWEventMask | CWBorderPixel | CWBackPixmap;
    a.background_pixmap = None; // our pixels only: no server clear before Expose
    a.border_pixel = 0;
    a.event_mask = StructureNotifyMask | ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                   EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask | FocusChangeMask;
    if (ownColormap) {
      if (r.visual == DefaultVisual(display, r.screen)) {
        a.colormap = DefaultColormap(display, r.screen);
      } else {
        r.colormap = XCreateColormap(display, parent, r.visual, AllocNone);
        a.colormap = r.colormap;
      }
      mask |= CWColormap;
    }
    if (spec.kind == RootKind::Popup) {
      a.override_redirect = True;
      a.save_under = True;
      mask |= CWOverrideRedirect | CWSaveUnder;
    }
    const Rect& b = spec.bounds;
    const std::size_t before = swallowed;
    r.window = XCreateWindow(display, parent, b.left, b.top, unsigned(clampSide(b.width())),
                             unsigned(clampSide(b.height())), 0, r.depth, InputOutput, r.visual, mask, &a);
    XSync(display, False);
    if (!r.window || swallowed != before || lost) {
      if (r.window && swallowed == before && !lost)
        XDestroyWindow(display, r.window);
      if (r.colormap && !lost)
        XFreeColormap(display, r.colormap);
      return false;
    }
    if (spec.kind != RootKind::Embedded && spec.kind != RootKind::Popup) {
      XSetWMProtocols(display, r.window, &wmDelete, 1);
      XSizeHints hints{};
      hints.flags = PPosition | PSize | USPosition;
      hints.x = b.left;
      hints.y = b.top;
      hints.width = b.width();
      hints.height = b.height();
      XSetWMNormalHints(display, r.window, &hints);
    }
    if (spec.kind == RootKind::ToolWindow) {
      XChangeProperty(display, r.window, netWmType, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&netWmTypeUtility), 1);
      if (spec.nativeParent) {
        const ::Window owner = topLevelOf(static_cast<::Window>(spec.nativeParent));
        if (owner)
          XSetTransientForHint(display, r.window, owner);
      }
    }
    r.gc = XCreateGC(display, r.window, 0, nullptr);
    if (xim) {
      r.xic = XCreateIC(xim, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, r.window,
                        XNFocusWindow, r.window, nullptr);
      if (r.xic) {
        long imMask = 0;
        XGetICValues(r.xic, XNFilterEvents, &imMask, nullptr);
        XSelectInput(display, r.window, a.event_mask | imMask);
      }
    }
    byWindow[r.window] = handle;
    roots[handle] = r;
    // Menus and tooltips take no drops; every other root does.
    if (spec.kind != RootKind::Popup && xdnd)
      xdnd->makeAware(r.window);
    return true;
  }

  Root* live(WindowHandle h) {
    auto it = roots.find(h);
    return it == roots.end() || it->second.dead || !usable() ? nullptr : &it->second;
  }

  // Shown popups, oldest first. The newest holds the pointer and keyboard
  // grab; when it goes, the one below takes the grab back, so a parent menu
  // still sees a press outside every level once its submenu closed.
  std::vector<WindowHandle> popupStack;

  void grabPopup(Root& r) {
    // A press outside closes the popup: the grab lets us see it.
    XSync(display, False);
    const unsigned int events = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
    // The grab shows the invisible cursor while ShowCursor hides it.
    const ::Cursor shown = cursors ? ::Cursor(cursors->grabCursor(rootCursorOf(r))) : None;
    r.grabbed = XGrabPointer(display, r.window, False, events, GrabModeAsync, GrabModeAsync, None, shown,
                             CurrentTime) == GrabSuccess;
    XGrabKeyboard(display, r.window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  }

  // The popup h no longer shows (hidden or being destroyed): its grab ends
  // or passes to the newest popup still shown.
  void dropPopup(WindowHandle h) {
    std::erase(popupStack, h);
    auto it = roots.find(h);
    if (it == roots.end() || !it->second.grabbed)
      return;
    it->second.grabbed = false;
    if (!usable() || it->second.dead)
      return;
    Root* below = popupStack.empty() ? nullptr : live(popupStack.back());
    if (below && below->mapped) {
      grabPopup(*below); // moves the active grab: no moment without one
      return;
    }
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
  }

  // A pointer event of a grabbing popup outside its window goes to the shown
  // popup under the pointer, in that root's coordinates, as a press there
  // would without the grab: the tree's capture then routes it. Answers the
  // root the event belongs to (h when no other popup is under the point).
  WindowHandle popupUnder(WindowHandle h, const Root& r, int rootX, int rootY, std::int32_t& x, std::int32_t& y) {
    if (r.spec.kind != RootKind::Popup || (x >= 0 && y >= 0 && x < r.spec.bounds.width() && y < r.spec.bounds.height()))
      return h;
    for (auto it = popupStack.rbegin(); it != popupStack.rend(); ++it) {
      const Root* other = *it == h ? nullptr : live(*it);
      if (other && other->mapped && other->screen == r.screen && other->spec.bounds.contains(rootX, rootY)) {
        x = rootX - other->spec.bounds.left;
        y = rootY - other->spec.bounds.top;
        return *it;
      }
    }
    return h;
  }

  void showRoot(WindowHandle h, bool show) {
    Root* r = live(h);
    if (!r)
      return;
    if (show) {
      XMapRaised(display, r->window);
      r->mapped = true;
      if (r->spec.kind == RootKind::Popup) {
        std::erase(popupStack, h);
        popupStack.push_back(h);
        grabPopup(*r);
      } else if (r->spec.kind != RootKind::Embedded && !haveWindowManager()) {
        // No window manager: focus is ours to give (the window must be viewable).
        XSync(display, False);
        XSetInputFocus(display, r->window, RevertToParent, CurrentTime);
      }
    } else {
      if (r->spec.kind == RootKind::Popup)
        dropPopup(h);
      XUnmapWindow(display, r->window);
      r->mapped = false;
    }
  }

  bool reparentRoot(WindowHandle h, ::Window parent, std::int32_t x, std::int32_t y) {
    Root* r = live(h);
    if (!r || r->spec.kind != RootKind::HiddenTopLevel || parent == 0)
      return false;
    // The window keeps its visual and colormap: only a parent of its screen takes it.
    XWindowAttributes pa{};
    const std::size_t before = swallowed;
    if (!XGetWindowAttributes(display, parent, &pa) || swallowed != before || !pa.screen ||
        XScreenNumberOfScreen(pa.screen) != r->screen)
      return false;
    XReparentWindow(display, r->window, parent, x, y);
    XSync(display, False);
    if (swallowed != before || lost)
      return false;
    r->spec.kind = RootKind::Embedded;
    r->spec.nativeParent = parent;
    r->spec.bounds = Rect::ofSize(x, y, r->spec.bounds.width(), r->spec.bounds.height());
    return true;
  }

  SharedImage makeBackBuffer(WindowHandle h, std::int32_t width, std::int32_t height) {
    Root* r = live(h);
    if (!r || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
      return SharedImage::allocate(width, height);
    if (shm && r->native) {
      auto buf = std::make_shared<ShmBuffer>();
      buf->image = XShmCreateImage(display, r->visual, unsigned(r->depth), ZPixmap, nullptr, &buf->info,
                                   unsigned(width), unsigned(height));
      if (buf->image && buf->image->bits_per_pixel == 32) {
        const std::size_t bytes = std::size_t(buf->image->bytes_per_line) * std::size_t(height);
        buf->info.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (buf->info.shmid >= 0) {
          void* addr = shmat(buf->info.shmid, nullptr, 0);
          // Marked for removal at once: it goes with the last detach, even after a crash.
          shmctl(buf->info.shmid, IPC_RMID, nullptr);
          if (addr != reinterpret_cast<void*>(-1)) {
            buf->info.shmaddr = static_cast<char*>(addr);
            buf->image->data = buf->info.shmaddr;
            buf->info.readOnly = True;
            const std::size_t errs = swallowed;
            XShmAttach(display, &buf->info);
            XSync(display, False);
            if (swallowed == errs && !lost) {
              buf->alive = self;
              std::memset(addr, 0, bytes);
              auto* pixels = static_cast<std::uint32_t*>(addr);
              shmByPixels[pixels] = buf;
              return SharedImage::adopt(pixels, width, height, buf->image->bytes_per_line, buf);
            }
          }
        }
      }
      // SHM refused (a server without it for us): the plain path from now on.
      shm = false;
    }
    return SharedImage::allocate(width, height);
  }

  void present(WindowHandle h, const SharedImage& back, const Region& damage) {
    Root* r = live(h);
    if (!r || back.isEmpty())
      return;
    const Rect all{0, 0, back.width(), back.height()};
    XShmSegmentInfo* seg = nullptr;
    XImage* shmImage = nullptr;
    if (shm && r->native) {
      // Our own buffers carry their segment; find it from the pixels.
      shmImage = findShmImage(back, seg);
    }
    for (const Rect& d : damage.rects()) {
      const Rect c = d.intersect(all);
      if (c.isEmpty())
        continue;
      if (shmImage) {
        XShmPutImage(display, r->window, r->gc, shmImage, c.left, c.top, c.left, c.top, unsigned(c.width()),
                     unsigned(c.height()), False);
        pendingPut = true;
      } else {
        putPlain(*r, back, c);
      }
    }
  }

  // The shm segment behind a back buffer we made (the last ones are remembered).
  std::map<const std::uint32_t*, std::weak_ptr<ShmBuffer>> shmByPixels;
  XImage* findShmImage(const SharedImage& back, XShmSegmentInfo*& seg) {
    auto it = shmByPixels.find(back.data());
    if (it == shmByPixels.end())
      return nullptr;
    auto buf = it->second.lock();
    if (!buf) {
      shmByPixels.erase(it);
      return nullptr;
    }
    seg = &buf->info;
    return buf->image;
  }

  void putPlain(Root& r, const SharedImage& back, const Rect& c) {
    if (r.native) {
      // The back buffer is the wire format already: an XImage over its rows.
      XImage* img = XCreateImage(display, r.visual, unsigned(r.depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(back.row(c.top) + c.left), unsigned(c.width()),
                                 unsigned(c.height()), 32, back.strideBytes());
      if (!img)
        return;
      XPutImage(display, r.window, r.gc, img, 0, 0, c.left, c.top, unsigned(c.width()), unsigned(c.height()));
      img->data = nullptr;
      XDestroyImage(img);
      return;
    }
    // Other TrueColor layouts: convert through the visual's masks.
    XImage* img = XCreateImage(display, r.visual, unsigned(r.depth), ZPixmap, 0, nullptr, unsigned(c.width()),
                               unsigned(c.height()), 32, 0);
    if (!img)
      return;
    img->data = static_cast<char*>(std::malloc(std::size_t(img->bytes_per_line) * std::size_t(c.height())));
    if (!img->data) {
      XDestroyImage(img);
      return;
    }
    const unsigned long masks[3] = {r.visual->red_mask, r.visual->green_mask, r.visual->blue_mask};
    for (int y = 0; y < c.height(); ++y) {
      const std::uint32_t* src = back.row(c.top + y) + c.left;
      for (int x = 0; x < c.width(); ++x) {
        const std::uint32_t p = src[x];
        const unsigned int ch[3] = {(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF};
        unsigned long v = 0;
        for (int i = 0; i < 3; ++i) {
          const int bits = bitsOf(masks[i]);
          v |= (static_cast<unsigned long>(ch[i] >> (8 - std::min(bits, 8))) << shiftOf(masks[i])) & masks[i];
        }
        XPutPixel(img, x, y, v);
      }
    }
    XPutImage(display, r.window, r.gc, img, 0, 0, c.left, c.top, unsigned(c.width()), unsigned(c.height()));
    XDestroyImage(img); // frees the malloc'd data
  }

  void sendInput(WindowTree& tree, WindowHandle h, InputEvent e) {
    e.time = lastServerTime;
    tree.dispatchInput(h, e);
  }

  void keyEvent(WindowTree& tree, WindowHandle h, Root& r, XKeyEvent& k, bool press) {
    InputEvent e;
    e.kind = press ? InputKind::KeyDown : InputKind::KeyUp;
    e.modifiers = modifiersOf(k.state);
    char text[32];
    KeySym sym = NoSymbol;
    int n = 0;
    if (press) {
      Status status = 0;
      if (r.xic)
        n = Xutf8LookupString(r.xic, &k, text, sizeof text - 1, &sym, &status);
      else
        n = XLookupString(&k, text, sizeof text - 1, &sym, nullptr);
      if (r.xic && status != XLookupChars && status != XLookupBoth)
        n = 0;
      if (r.xic && status != XLookupKeySym && status != XLookupBoth)
        sym = NoSymbol;
      if (k.keycode == 0) {
        k.keycode = lastFilteredKeycode; // committed text: the key that completed it
        filteredKeys.erase(k.keycode);   // its release is ours
      } else {
        e.repeat = !keysDown.insert(k.keycode).second;
      }
    } else {
      keysDown.erase(k.keycode);
      // The input method had the press (Multi_key, a dead key): neither our
      // windows nor the host get a release without its press.
      if (filteredKeys.erase(k.keycode))
        return;
    }
    // The virtual key comes from the unshifted keysym of the key, as Win32's does.
    const KeySym base = k.keycode ? XkbKeycodeToKeysym(display, KeyCode(k.keycode), 0, 0) : sym;
    e.vk = x11::virtualKeyOf(base != NoSymbol ? base : sym);
    if (e.vk == 0 && sym != NoSymbol)
      e.vk = x11::virtualKeyOf(sym);
    e.character = firstCodePoint(text, n);
    if (e.character != 0 && e.character < 0x20 && e.character != '\r' && e.character != '\t' && e.character != '\b' &&
        e.character != 0x1B && (e.modifiers & mods::kControl) == 0)
      e.character = 0;
    // What the handlers leave goes to the host's window, as on Windows the
    // parent sees keys its child does not take.
    const RootKind kind = r.spec.kind;
    const ::Window parent = static_cast<::Window>(r.spec.nativeParent);
    const Rect bounds = r.spec.bounds;
    bool taken = false;
    if (e.vk != 0 || e.character != 0) {
      sendInput(tree, h, e); // may destroy the root: r is not used after it
      taken = tree.lastKeyTaken();
    }
    // A release goes where its press went (windows often take KeyDown and
    // leave KeyUp to the default); one without a press seen goes by itself.
    bool passOn = !taken;
    if (press) {
      pressPassedOn[k.keycode] = passOn;
    } else if (auto it = pressPassedOn.find(k.keycode); it != pressPassedOn.end()) {
      passOn = it->second;
      pressPassedOn.erase(it);
    }
    if (passOn && kind == RootKind::Embedded && parent != 0 && !k.send_event)
      forwardKey(parent, bounds, k, press);
  }

  // Synthetic keys (send_event set) are never passed on: a host that sends us
  // its keys must not get them back in a loop. Hosts may ignore synthetic
  // keys altogether; there is no other way into a foreign window.
  void forwardKey(::Window parent, const Rect& bounds, const XKeyEvent& k, bool press) {
    if (!usable())
      return;
    XEvent out{};
    out.xkey = k;
    out.xkey.type = press ? KeyPress : KeyRelease;
    out.xkey.window = parent;
    out.xkey.subwindow = None;
    out.xkey.x = k.x + bounds.left;
    out.xkey.y = k.y + bounds.top;
    if (out.xkey.keycode == 0)
      out.xkey.keycode = lastFilteredKeycode;
    // Propagates up from the parent to the first window that selects keys;
    // a parent already gone gives a BadWindow that the handler swallows.
    XSendEvent(display, parent, True, press ? KeyPressMask : KeyReleaseMask, &out);
    ++forwardedKeys;
  }

  bool drain(WindowTree& tree) {
    if (!display || lost)
      return false;
    std::uint64_t count;
    [[maybe_unused]] ssize_t rd = ::read(wakeFd, &count, sizeof count);
    if (pendingPut) {
      // The next paint writes into pixels the server may still be reading:
      // after the round trip every earlier XShmPutImage has completed.
      XSync(display, False);
      pendingPut = false;
    }
    dropBridge.setTree(&tree);
    while (!lost && XPending(display) > 0) {
      XEvent ev;
      XNextEvent(display, &ev);
      // Selection requests and notifications, XFixes owner changes and XDND
      // messages: the clipboard's and the drop target's, never the tree's.
      if ((clipboard && clipboard->handleEvent(ev)) || (xdnd && xdnd->handleEvent(ev)))
        continue;
      if (xdndSource && xdndSource->handleEvent(ev)) {
        // Another program's status: the drag's answer (and cursor) follow it.
        if (drag != nullptr && xdndSource->hasTarget()) {
          drag->answerFromOutside(xdndSource->answer());
          XChangeActivePointerGrab(display, kDragPointerEvents, dragCursor(*drag), CurrentTime);
        }
        continue;
      }
      // A watched window of another client: only its destruction is news.
      if (takeForeign(ev))
        continue;
      // A client changed the keyboard map (xmodmap, XTest's spare keycodes):
      // the keys read from now on use the new one.
      if (ev.type == MappingNotify) {
        XRefreshKeyboardMapping(&ev.xmapping);
        continue;
      }
      // The local input method rewrites the event it takes (keycode 0) and
      // puts its committed text back in the queue: the key is read first.
      const unsigned int keycode = ev.type == KeyPress ? ev.xkey.keycode : 0;
      if (XFilterEvent(&ev, None)) {
        // A compose sequence in progress; the text it commits comes without a
        // keycode and takes this key's.
        if (keycode != 0) {
          lastFilteredKeycode = keycode;
          filteredKeys.insert(keycode);
        }
        continue;
      }
      handle(tree, ev);
    }
    return !lost;
  }

  // ---- Foreign windows ----

  bool takeForeign(const XEvent& ev) {
    if (foreign.empty())
      return false;
    auto it = foreign.find(ev.xany.window);
    if (it == foreign.end())
      return false;
    if (ev.type == DestroyNotify && ev.xdestroywindow.window == it->first) {
      ForeignWindowWatcher* watcher = it->second.watcher;
      foreign.erase(it); // the watch ends before the watcher hears (it may watch again)
      watcher->foreignWindowDestroyed(static_cast<std::uint64_t>(ev.xdestroywindow.window));
    }
    return true; // moves and other notices of the window are not the tree's
  }

  bool watchForeign(::Window w, ForeignWindowWatcher& watcher) {
    if (w == 0 || byWindow.count(w) != 0)
      return false;
    if (auto it = foreign.find(w); it != foreign.end())
      return it->second.watcher == &watcher;
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(display, w, &attrs))
      return false; // no such window (the error is swallowed)
    XSelectInput(display, w, attrs.your_event_mask | StructureNotifyMask);
    // Gone between the two requests: the selection failed, nothing will come.
    XSync(display, False);
    XWindowAttributes again{};
    if (!XGetWindowAttributes(display, w, &again))
      return false;
    foreign[w] = Foreign{&watcher, attrs.your_event_mask};
    return true;
  }

  void unwatchForeign(::Window w) {
    auto it = foreign.find(w);
    if (it == foreign.end())
      return;
    XSelectInput(display, w, it->second.previousMask); // an error if it went meanwhile: swallowed
    XFlush(display);
    foreign.erase(it);
  }

  bool foreignGeometry(::Window w, ForeignGeometry& g) {
    if (foreign.count(w) == 0)
      return false;
    ::Window rootWindow = 0, child = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(display, w, &rootWindow, &x, &y, &width, &height, &border, &depth))
      return false;
    int sx = 0, sy = 0;
    if (!XTranslateCoordinates(display, w, rootWindow, 0, 0, &sx, &sy, &child))
      return false;
    g.bounds = Rect::ofSize(x, y, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    g.screenX = sx;
    g.screenY = sy;
    return true;
  }

  // ---- The drag loop ----

  DragSession* drag = nullptr;
  WindowHandle dragRoot = 0;
  struct DragPlace {
    WindowHandle handle;
    Rect screen; // where the root's window is on the screen
  };
  std::vector<DragPlace> dragPlaces;
  static constexpr unsigned int kDragPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

  std::uint32_t runDrag(WindowHandle h, DragSession& session) {
    Root* r = live(h);
    UiThread* ui = UiThread::current();
    if (!r || !r->mapped || drag != nullptr || ui == nullptr || session.finished())
      return dropop::kNone;
    // Where every root is, once: the drag's hit test is over all of them.
    dragPlaces.clear();
    for (auto& [handle, root] : roots) {
      if (root.dead || !root.mapped || root.spec.kind == RootKind::Popup)
        continue;
      int x = 0, y = 0;
      ::Window child = 0;
      if (XTranslateCoordinates(display, root.window, RootWindow(display, root.screen), 0, 0, &x, &y, &child))
        dragPlaces.push_back({handle, Rect::ofSize(x, y, root.spec.bounds.width(), root.spec.bounds.height())});
    }
    if (XGrabPointer(display, r->window, False, kDragPointerEvents, GrabModeAsync, GrabModeAsync, None,
                     dragCursor(session), CurrentTime) != GrabSuccess)
      return dropop::kNone;
    const bool keyboard =
        XGrabKeyboard(display, r->window, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    XFlush(display);
    drag = &session;
    dragRoot = h;
    if (xdndSource)
      xdndSource->begin(session.data(), session.allowed());
    ui->runNested([&] { return session.finished() || !usable(); });
    if (!session.finished())
      session.keyDown(vk::kEscape); // the loops were asked to end: nothing is dropped
    if (xdndSource && usable())
      xdndSource->end(); // a window of another program still entered is left
    drag = nullptr;
    dragPlaces.clear();
    if (usable()) {
      XUngrabPointer(display, CurrentTime);
      if (keyboard)
        XUngrabKeyboard(display, CurrentTime);
      XFlush(display);
    }
    return session.result();
  }

  ::Cursor dragCursor(const DragSession& session) {
    return cursors ? ::Cursor(cursors->grabCursor(cursors->kindCursor(int(session.feedbackCursor())))) : None;
  }

  // A grabbed pointer event for the session: in the coordinates of the root
  // under the screen point (the grab root when none is), that root's bounds
  // as its place in the tree's coordinates.
  void feedDrag(InputEvent e, int screenX, int screenY) {
    WindowHandle over = dragRoot;
    Rect place;
    bool found = false;
    for (const DragPlace& p : dragPlaces)
      if (p.screen.contains(screenX, screenY)) {
        over = p.handle, place = p.screen, found = true; // later roots lie above
      }
    if (!found)
      for (const DragPlace& p : dragPlaces)
        if (p.handle == dragRoot)
          place = p.screen;
    auto it = roots.find(over);
    if (it == roots.end())
      return;
    e.x = screenX - place.left;
    e.y = screenY - place.top;
    e.time = lastServerTime;
    // Outside our roots another program's window may take the drag (XDND).
    if (xdndSource && !found && e.kind == InputKind::ButtonUp && e.button == 1 && xdndSource->hasTarget()) {
      drag->finishOutside(xdndSource->drop(lastServerTime));
      return;
    }
    if (xdndSource && found && xdndSource->hasTarget()) {
      xdndSource->leave(); // back over our own windows
      drag->answerFromOutside(dropop::kNone);
    }
    drag->handleInput(e, it->second.spec.bounds.left, it->second.spec.bounds.top);
    if (xdndSource && !found && !drag->finished() &&
        (e.kind == InputKind::PointerMove || e.kind == InputKind::KeyDown || e.kind == InputKind::KeyUp))
      drag->answerFromOutside(xdndSource->pointerAt(screenX, screenY, e.modifiers, lastServerTime));
    if (usable())
      XChangeActivePointerGrab(display, kDragPointerEvents, dragCursor(*drag), CurrentTime);
  }

  // True when the event went to the drag in progress.
  bool handleDrag(XEvent& ev) {
    if (drag == nullptr || drag->finished())
      return false;
    InputEvent e;
    switch (ev.type) {
    case MotionNotify:
      noteTime(ev.xmotion.time);
      e.kind = InputKind::PointerMove;
      e.modifiers = modifiersOf(ev.xmotion.state);
      feedDrag(e, ev.xmotion.x_root, ev.xmotion.y_root);
      return true;
    case ButtonPress:
    case ButtonRelease: {
      noteTime(ev.xbutton.time);
      static constexpr std::uint32_t kButtons[] = {0, 1, 2, 3, 0, 0, 0, 0, 4, 5};
      e.kind = ev.type == ButtonPress ? InputKind::ButtonDown : InputKind::ButtonUp;
      e.button = ev.xbutton.button < std::size(kButtons) ? kButtons[ev.xbutton.button] : 0;
      e.modifiers = modifiersOf(ev.xbutton.state);
      feedDrag(e, ev.xbutton.x_root, ev.xbutton.y_root);
      return true;
    }
    case KeyPress:
    case KeyRelease: {
      noteTime(ev.xkey.time);
      e.kind = ev.type == KeyPress ? InputKind::KeyDown : InputKind::KeyUp;
      e.modifiers = modifiersOf(ev.xkey.state);
      e.vk = x11::virtualKeyOf(XkbKeycodeToKeysym(display, KeyCode(ev.xkey.keycode), 0, 0));
      feedDrag(e, ev.xkey.x_root, ev.xkey.y_root);
      return true;
    }
    default:
      return false;
    }
  }

  /// Whether the queue already holds a FocusIn on a root of ours other than
  /// window (the events stay queued).
  bool focusInQueuedElsewhere(::Window window) {
    struct Scan {
      const std::map<::Window, WindowHandle>* known;
      ::Window from;
      bool found;
    } scan{&byWindow, window, false};
    // A FocusIn our own request caused comes with this FocusOut: the round
    // trip puts it into the queue.
    XSync(display, False);
    XEvent unused;
    XCheckIfEvent(
        display, &unused,
        [](Display*, XEvent* e, XPointer arg) -> Bool {
          auto* s = reinterpret_cast<Scan*>(arg);
          if (e->type == FocusIn && e->xfocus.window != s->from && e->xfocus.mode != NotifyGrab &&
              e->xfocus.mode != NotifyUngrab && e->xfocus.detail != NotifyPointer &&
              s->known->count(e->xfocus.window) != 0)
            s->found = true;
          return False; // look, never take
        },
        reinterpret_cast<XPointer>(&scan));
    return scan.found;
  }

  void handle(WindowTree& tree, XEvent& ev) {
    if (handleDrag(ev))
      return;
    auto found = byWindow.find(ev.xany.window);
    if (found == byWindow.end())
      return; // a window we no longer know
    const WindowHandle h = found->second;
    Root& r = roots[h];
    InputEvent e;
    switch (ev.type) {
    case ButtonPress:
    case ButtonRelease: {
      noteTime(ev.xbutton.time);
      const bool press = ev.type == ButtonPress;
      const XButtonEvent& b = ev.xbutton;
      e.x = b.x;
      e.y = b.y;
      e.hasScreen = true;
      e.screenX = b.x_root;
      e.screenY = b.y_root;
      e.modifiers = modifiersOf(b.state);
      // Under a popup's grab a press on another shown popup (a parent menu
      // level) is a press there; one outside them all closes the popup.
      const WindowHandle to = popupUnder(h, r, b.x_root, b.y_root, e.x, e.y);
      if (press && to == h && r.spec.kind == RootKind::Popup &&
          (b.x < 0 || b.y < 0 || b.x >= r.spec.bounds.width() || b.y >= r.spec.bounds.height())) {
        e.kind = InputKind::CloseRequest;
        sendInput(tree, h, e);
        return;
      }
      if (b.button >= 4 && b.button <= 7) {
        if (!press)
          return;
        e.kind = b.button <= 5 ? InputKind::Wheel : InputKind::HWheel;
        e.delta = (b.button == 4 || b.button == 7) ? kWheelDelta : -kWheelDelta;
        sendInput(tree, to, e);
        return;
      }
      static constexpr std::uint32_t kButtons[] = {0, 1, 2, 3, 0, 0, 0, 0, 4, 5};
      if (b.button >= std::size(kButtons) || kButtons[b.button] == 0)
        return;
      e.kind = press ? InputKind::ButtonDown : InputKind::ButtonUp;
      e.button = kButtons[b.button];
      if (press && r.spec.kind != RootKind::Popup && !r.dead)
        XSetInputFocus(display, r.window, RevertToParent, b.time);
      sendInput(tree, to, e);
      return;
    }
    case MotionNotify:
      noteTime(ev.xmotion.time);
      e.kind = InputKind::PointerMove;
      e.x = ev.xmotion.x;
      e.y = ev.xmotion.y;
      e.hasScreen = true;
      e.screenX = ev.xmotion.x_root;
      e.screenY = ev.xmotion.y_root;
      e.modifiers = modifiersOf(ev.xmotion.state);
      sendInput(tree, popupUnder(h, r, ev.xmotion.x_root, ev.xmotion.y_root, e.x, e.y), e);
      return;
    case EnterNotify:
    case LeaveNotify:
      noteTime(ev.xcrossing.time);
      if (ev.xcrossing.mode != NotifyNormal || ev.xcrossing.detail == NotifyInferior)
        return;
      e.kind = ev.type == EnterNotify ? InputKind::PointerMove : InputKind::PointerLeave;
      e.x = ev.xcrossing.x;
      e.y = ev.xcrossing.y;
      e.hasScreen = true;
      e.screenX = ev.xcrossing.x_root;
      e.screenY = ev.xcrossing.y_root;
      e.modifiers = modifiersOf(ev.xcrossing.state);
      sendInput(tree, h, e);
      return;
    case KeyPress:
    case KeyRelease:
      noteTime(ev.xkey.time);
      keyEvent(tree, h, r, ev.xkey, ev.type == KeyPress);
      return;
    case FocusIn:
    case FocusOut:
      if (ev.xfocus.detail == NotifyPointer || ev.xfocus.mode == NotifyGrab || ev.xfocus.mode == NotifyUngrab)
        return;
      // The focus moving to another of our roots (a dialog this thread
      // opened) is no leave of the program: the FocusIn that follows
      // deactivates this root alone, as Win32 sends no WM_ACTIVATEAPP for a
      // switch between a program's own windows.
      if (ev.type == FocusOut && focusInQueuedElsewhere(ev.xany.window))
        return;
      if (r.xic)
        (ev.type == FocusIn ? XSetICFocus : XUnsetICFocus)(r.xic);
      e.kind = ev.type == FocusIn ? kFocusInKind : kFocusOutKind;
      sendInput(tree, h, e);
      return;
    case Expose:
      e.kind = kExposeKind;
      e.x = ev.xexpose.x;
      e.y = ev.xexpose.y;
      e.width = ev.xexpose.width;
      e.height = ev.xexpose.height;
      sendInput(tree, h, e);
      return;
    case ConfigureNotify: {
      // Our own resizes come back as they were asked. Other sizes are held to
      // the screen: no more of a root can be seen, and a forged 65535 x 65535
      // must not make a back buffer of gigabytes.
      if (ev.xconfigure.width == r.spec.bounds.width() && ev.xconfigure.height == r.spec.bounds.height())
        return;
      const int maxW = std::min(kMaxSide, DisplayWidth(display, r.screen));
      const int maxH = std::min(kMaxSide, DisplayHeight(display, r.screen));
      const std::int32_t w = std::clamp(ev.xconfigure.width, 1, std::max(maxW, 1));
      const std::int32_t hgt = std::clamp(ev.xconfigure.height, 1, std::max(maxH, 1));
      if (w == r.spec.bounds.width() && hgt == r.spec.bounds.height())
        return;
      r.spec.bounds = Rect::ofSize(r.spec.bounds.left, r.spec.bounds.top, w, hgt);
      e.kind = InputKind::Configure;
      e.width = w;
      e.height = hgt;
      sendInput(tree, h, e);
      return;
    }
    case DestroyNotify:
      if (ev.xdestroywindow.window != r.window)
        return;
      r.dead = true;
      e.kind = InputKind::Destroyed;
      sendInput(tree, h, e);
      return;
    case ClientMessage:
      if (ev.xclient.message_type == wmProtocols && Atom(ev.xclient.data.l[0]) == wmDelete) {
        e.kind = InputKind::CloseRequest;
        sendInput(tree, h, e);
      }
      return;
    default:
      return;
    }
  }

  // Xlib may have read events into its queue while waiting for a reply; the
  // descriptor then stays quiet, so the wake descriptor speaks for them.
  void wakeIfQueued() {
    if (usable() && XQLength(display) > 0) {
      const std::uint64_t one = 1;
      [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
    }
  }
};

X11Options X11Options::fromEnvironment() {
  X11Options o;
  const char* plain = std::getenv("LMX_GUI_PLAIN_PUT");
  o.forcePlainPut = plain && std::strcmp(plain, "1") == 0;
  return o;
}

std::unique_ptr<X11Backend> X11Backend::open(const X11Options& options, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
  if (!impl->start(error))
    return nullptr;
  return std::unique_ptr<X11Backend>(new X11Backend(std::move(impl)));
}

X11Backend::X11Backend(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
X11Backend::~X11Backend() = default;

std::uint64_t X11Backend::nativeWindow(WindowHandle root) const {
  auto it = mImpl->roots.find(root);
  return it == mImpl->roots.end() ? 0 : it->second.window;
}
bool X11Backend::isRootDead(WindowHandle root) const {
  auto it = mImpl->roots.find(root);
  return it != mImpl->roots.end() && it->second.dead;
}
bool X11Backend::usesSharedMemory() const {
  return mImpl->shm;
}
std::size_t X11Backend::swallowedErrors() const {
  return mImpl->swallowed;
}
std::size_t X11Backend::forwardedKeys() const {
  return mImpl->forwardedKeys;
}
bool X11Backend::connectionLost() const {
  return mImpl->lost;
}
int X11Backend::eventFd() const {
  return mImpl->epollFd;
}
bool X11Backend::drainEvents(WindowTree& tree) {
  return mImpl->drain(tree);
}
bool X11Backend::createRoot(WindowHandle root, const RootSpec& spec) {
  return mImpl->createRoot(root, spec);
}
void X11Backend::destroyRoot(WindowHandle root) {
  auto it = mImpl->roots.find(root);
  if (it == mImpl->roots.end())
    return;
  if (it->second.spec.kind == RootKind::Popup)
    mImpl->dropPopup(root); // before the window goes: the grab passes on without a gap
  if (mImpl->usable()) {
    mImpl->releaseRoot(it->second);
  } else if (mImpl->display && it->second.gc) {
    XFreeGC(mImpl->display, it->second.gc); // the client side only, after a loss
  }
  mImpl->byWindow.erase(it->second.window);
  mImpl->roots.erase(it);
}
void X11Backend::setRootBounds(WindowHandle root, const Rect& bounds) {
  Impl::Root* r = mImpl->live(root);
  if (!r)
    return;
  r->spec.bounds = bounds;
  XMoveResizeWindow(mImpl->display, r->window, bounds.left, bounds.top, unsigned(clampSide(bounds.width())),
                    unsigned(clampSide(bounds.height())));
}
bool X11Backend::reparentRoot(WindowHandle root, std::uint64_t nativeParent, std::int32_t x, std::int32_t y) {
  return mImpl->reparentRoot(root, static_cast<::Window>(nativeParent), x, y);
}
void X11Backend::showRoot(WindowHandle root, bool show) {
  mImpl->showRoot(root, show);
}
void X11Backend::setRootOpacity(WindowHandle root, std::uint8_t alpha) {
  Impl::Root* r = mImpl->live(root);
  if (!r)
    return;
  // Compositors read the client window's property (and window managers
  // copy it to their frames): 0xFFFFFFFF is opaque, so opaque is no property.
  const Atom opacity = mImpl->netWmOpacity;
  if (alpha == 255) {
    XDeleteProperty(mImpl->display, r->window, opacity);
    return;
  }
  const unsigned long value = static_cast<unsigned long>(alpha) * 0xFFFFFFFFul / 255ul;
  XChangeProperty(mImpl->display, r->window, opacity, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}
void X11Backend::setRootTitle(WindowHandle root, const std::string& title) {
  Impl::Root* r = mImpl->live(root);
  if (!r)
    return;
  const std::string utf8 = boundedTitle(title);
  const std::string latin1 = latin1Of(utf8);
  // Both: EWMH window managers read the UTF-8 name, older ones WM_NAME.
  XChangeProperty(mImpl->display, r->window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
  XChangeProperty(mImpl->display, r->window, mImpl->netWmName, mImpl->utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
}
void X11Backend::setRootFrame(WindowHandle root, const RootFrame& frame) {
  Impl::Root* r = mImpl->live(root);
  if (!r || r->spec.kind == RootKind::Embedded)
    return;
  // The Motif hints every common window manager reads: flags (functions and
  // decorations given), functions, decorations, input mode, status. Bits are
  // listed one by one; the "all" bit would turn the rest into exceptions.
  enum : unsigned long {
    kFunctions = 1,
    kDecorations = 2,
    kFuncResize = 2,
    kFuncMove = 4,
    kFuncMinimize = 8,
    kFuncMaximize = 16,
    kFuncClose = 32,
    kDecorBorder = 2,
    kDecorResize = 4,
    kDecorTitle = 8,
    kDecorMenu = 16,
    kDecorMinimize = 32,
    kDecorMaximize = 64,
  };
  unsigned long functions = 0, decorations = 0;
  if (frame.title) {
    functions |= kFuncMove;
    decorations |= kDecorTitle;
  }
  if (frame.border)
    decorations |= kDecorBorder;
  if (frame.resizable) {
    functions |= kFuncResize;
    decorations |= kDecorResize;
  }
  if (frame.systemMenu)
    decorations |= kDecorMenu;
  if (frame.closable)
    functions |= kFuncClose;
  if (frame.minimizable) {
    functions |= kFuncMinimize;
    decorations |= kDecorMinimize;
  }
  if (frame.maximizable) {
    functions |= kFuncMaximize;
    decorations |= kDecorMaximize;
  }
  const unsigned long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
  XChangeProperty(mImpl->display, r->window, mImpl->motifWmHints, mImpl->motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}
SharedImage X11Backend::makeBackBuffer(WindowHandle root, std::int32_t width, std::int32_t height) {
  SharedImage img = mImpl->makeBackBuffer(root, width, height);
  return img;
}
void X11Backend::present(WindowHandle root, const SharedImage& back, const Region& damage) {
  mImpl->present(root, back, damage);
}
void X11Backend::flush() {
  if (mImpl->usable()) {
    // Once per loop iteration: with nothing asked since the last flush (an
    // idle tick) there is nothing to write, and Xlib's flush still reads.
    const unsigned long next = NextRequest(mImpl->display);
    if (next != mImpl->flushedRequest) {
      XFlush(mImpl->display);
      mImpl->flushedRequest = next;
    }
    mImpl->wakeIfQueued();
  }
}
void X11Backend::sync() {
  if (mImpl->usable()) {
    XSync(mImpl->display, False);
    mImpl->pendingPut = false;
    mImpl->wakeIfQueued();
  }
}
std::uint32_t X11Backend::now() const {
  // Server time of the last event, advanced by our own clock since: the
  // tree's timers and input timestamps stay on one clock (and wrap together).
  return mImpl->lastServerTime + (monotonicMs() - mImpl->lastServerTimeAt);
}
void X11Backend::close() {
  mImpl->shutdown();
}

X11Clipboard* X11Backend::x11Clipboard() {
  return mImpl->clipboard.get();
}
X11Cursors* X11Backend::cursors() {
  return mImpl->cursors.get();
}
std::uint64_t X11Backend::rootCursor(WindowHandle root) const {
  auto it = mImpl->roots.find(root);
  return it == mImpl->roots.end() ? 0 : mImpl->rootCursorOf(it->second);
}
Clipboard* X11Backend::clipboard() {
  return mImpl->clipboard.get();
}
void X11Backend::setRootCursor(WindowHandle root, int kind) {
  if (mImpl->cursors && mImpl->usable())
    mImpl->giveCursor(root, isCursorKind(kind) ? mImpl->cursors->kindCursor(kind) : 0);
}
bool X11Backend::setRootCursorImage(WindowHandle root, const CursorImage& image) {
  if (!mImpl->cursors || !mImpl->usable() || !mImpl->live(root))
    return false;
  const XCursorId cursor = mImpl->cursors->imageCursor(image);
  if (cursor == 0)
    return false;
  mImpl->giveCursor(root, cursor);
  return true;
}
std::uint32_t X11Backend::runDragLoop(WindowHandle root, DragSession& session) {
  return mImpl->usable() ? mImpl->runDrag(root, session) : dropop::kNone;
}
bool X11Backend::watchForeignWindow(std::uint64_t nativeWindow, ForeignWindowWatcher& watcher) {
  return mImpl->usable() && mImpl->watchForeign(static_cast<::Window>(nativeWindow), watcher);
}
void X11Backend::unwatchForeignWindow(std::uint64_t nativeWindow) {
  if (mImpl->usable())
    mImpl->unwatchForeign(static_cast<::Window>(nativeWindow));
  else
    mImpl->foreign.erase(static_cast<::Window>(nativeWindow));
}
bool X11Backend::foreignWindowGeometry(std::uint64_t nativeWindow, ForeignGeometry& geometry) {
  return mImpl->usable() && mImpl->foreignGeometry(static_cast<::Window>(nativeWindow), geometry);
}
std::size_t X11Backend::foreignWindowCount() const {
  return mImpl->foreign.size();
}
bool X11Backend::warpPointer(WindowHandle root, std::int32_t x, std::int32_t y) {
  if (!mImpl->usable())
    return false;
  Impl::Root* r = mImpl->live(root);
  if (!r)
    return false;
  // Relative to the root's own window: right for an embedded root too,
  // whose bounds are its host's coordinates.
  XWarpPointer(mImpl->display, None, r->window, 0, 0, 0, 0, x, y);
  XFlush(mImpl->display);
  return true;
}

int X11Backend::showCursor(bool show) {
  if (!mImpl->cursors || !mImpl->usable())
    return show ? 0 : -1;
  const int count = mImpl->cursors->showCursor(show);
  // A grab in force shows its own cursor: it follows the count too.
  for (auto& [h, r] : mImpl->roots)
    if (r.grabbed && !r.dead)
      XChangeActivePointerGrab(mImpl->display, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                               ::Cursor(mImpl->cursors->grabCursor(mImpl->rootCursorOf(r))), CurrentTime);
  return count;
}

} // namespace platform::gui
