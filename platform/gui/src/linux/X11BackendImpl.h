#pragma once
// The X11 back end's private state (X11Backend::Impl) and the helpers its
// parts share. The parts, one role each: X11Backend.cpp the connection
// and its events, X11BackendWindows.cpp the roots and the windows of
// other clients, X11BackendImages.cpp back buffers and presenting,
// X11BackendInput.cpp keys, pointer and the drag loop.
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
#include <deque>
#include <map>
#include <set>
#include <utility>

namespace platform::gui {
namespace {

constexpr std::int32_t kMaxSide = 32767;

inline std::uint32_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint32_t>(ts.tv_sec * 1000 + ts.tv_nsec / 1000000);
}

// Window managers show a line of a title; a longer one only makes requests
// big (a skin may give a megabyte).
constexpr std::size_t kMaxTitleBytes = 4096;

/// The title cut to at most kMaxTitleBytes, never inside a UTF-8 sequence.
inline std::string boundedTitle(const std::string& title) {
  if (title.size() <= kMaxTitleBytes)
    return title;
  std::size_t end = kMaxTitleBytes;
  while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0u) == 0x80u)
    --end;
  return title.substr(0, end);
}

/// WM_NAME is Latin-1 (STRING): UTF-8 decoded, what Latin-1 lacks and
/// malformed bytes shown as '?'.
inline std::string latin1Of(const std::string& utf8) {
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

inline std::int32_t clampSide(int v) {
  return std::clamp(v, 1, kMaxSide);
}

inline std::uint32_t modifiersOf(unsigned int state) {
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
inline char32_t firstCodePoint(const char* s, int n) {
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

inline int shiftOf(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}
inline int bitsOf(unsigned long mask) {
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
    ::Window focusBefore = 0; // a focus-taking popup: who had the focus when it showed
    XIC xic = nullptr;
    GC gc = nullptr;
    // Sizes asked of the server whose ConfigureNotify has not come back
    // yet, oldest first (a few at most: a server that refuses one never
    // answers it).
    std::deque<std::pair<std::int32_t, std::int32_t>> askedSizes;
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
  Atom wmProtocols = 0, wmDelete = 0, netWmType = 0, netWmTypeUtility = 0, netWmTypeDialog = 0, netSupportingCheck = 0,
       netWmOpacity = 0;
  Atom netWmName = 0, utf8String = 0, motifWmHints = 0;
  Atom netFrameExtents = 0;
  // The frame extents last read of any root, for a root not framed yet.
  bool knownFrame = false;
  long lastFrame[4] = {0, 0, 0, 0};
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

  bool start(std::string& error);

  void openIm();

  void shutdown();

  void releaseRoot(Root& r);

  bool usable() const { return display && !lost; }

  // The cursor a root was given (0: its parent's).
  std::map<::Window, std::uint64_t> cursorOf;
  std::uint64_t rootCursorOf(const Root& r) const;
  void giveCursor(WindowHandle h, std::uint64_t cursor);

  void noteTime(Time t);

  bool haveWindowManager();

  // The host's top-level: the ancestor of w that is a child of the screen's root.
  ::Window topLevelOf(::Window w);
  /// A focused dialog about to go hands the focus to another shown root.
  void handFocusOn(const Root& closing);

  // The visual for a root, on its parent's screen: the parent's when it is
  // TrueColor (24 and 32 bits go out as they are, 15 and 16 through the
  // generic conversion), else the deepest TrueColor of that screen (the child
  // then needs its own colormap). False when the screen has no TrueColor.
  bool pickVisual(::Window parent, Root& r, bool& ownColormap);

  bool createRoot(WindowHandle handle, const RootSpec& spec);

  Root* live(WindowHandle h);

  // Shown popups, oldest first. The newest holds the pointer and keyboard
  // grab; when it goes, the one below takes the grab back, so a parent menu
  // still sees a press outside every level once its submenu closed.
  std::vector<WindowHandle> popupStack;

  void grabPopup(Root& r);

  // The popup h no longer shows (hidden or being destroyed): its grab ends
  // or passes to the newest popup still shown.
  void dropPopup(WindowHandle h);

  // A pointer event of a grabbing popup outside its window goes to the shown
  // popup under the pointer, in that root's coordinates, as a press there
  // would without the grab: the tree's capture then routes it. Answers the
  // root the event belongs to (h when no other popup is under the point).
  WindowHandle popupUnder(WindowHandle h, const Root& r, int rootX, int rootY, std::int32_t& x, std::int32_t& y);

  void showRoot(WindowHandle h, bool show);

  // A focus-taking popup going: the focus it still holds goes back to the
  // window that had it before, when that one still shows.
  void giveFocusBack(Root& r);

  bool reparentRoot(WindowHandle h, ::Window parent, std::int32_t x, std::int32_t y);

  SharedImage makeBackBuffer(WindowHandle h, std::int32_t width, std::int32_t height);

  void present(WindowHandle h, const SharedImage& back, const Region& damage);

  // The shm segment behind a back buffer we made (the last ones are remembered).
  std::map<const std::uint32_t*, std::weak_ptr<ShmBuffer>> shmByPixels;
  XImage* findShmImage(const SharedImage& back, XShmSegmentInfo*& seg);

  void putPlain(Root& r, const SharedImage& back, const Rect& c);

  void sendInput(WindowTree& tree, WindowHandle h, InputEvent e);

  void keyEvent(WindowTree& tree, WindowHandle h, Root& r, XKeyEvent& k, bool press);

  // Synthetic keys (send_event set) are never passed on: a host that sends us
  // its keys must not get them back in a loop. Hosts may ignore synthetic
  // keys altogether; there is no other way into a foreign window.
  void forwardKey(::Window parent, const Rect& bounds, const XKeyEvent& k, bool press);

  bool drain(WindowTree& tree);

  // ---- Foreign windows ----

  bool takeForeign(const XEvent& ev);

  bool watchForeign(::Window w, ForeignWindowWatcher& watcher);

  void unwatchForeign(::Window w);

  bool foreignGeometry(::Window w, ForeignGeometry& g);
  bool foreignBackground(::Window w, std::uint32_t argb);

  // ---- The drag loop ----

  DragSession* drag = nullptr;
  WindowHandle dragRoot = 0;
  struct DragPlace {
    WindowHandle handle;
    Rect screen; // where the root's window is on the screen
  };
  std::vector<DragPlace> dragPlaces;
  static constexpr unsigned int kDragPointerEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

  std::uint32_t runDrag(WindowHandle h, DragSession& session);

  ::Cursor dragCursor(const DragSession& session);

  // A grabbed pointer event for the session: in the coordinates of the root
  // under the screen point (the grab root when none is), that root's bounds
  // as its place in the tree's coordinates.
  void feedDrag(InputEvent e, int screenX, int screenY);

  // True when the event went to the drag in progress.
  bool handleDrag(XEvent& ev);

  /// Whether the queue already holds a FocusIn on a root of ours other than
  /// window (the events stay queued).
  bool focusInQueuedElsewhere(::Window window);

  void handle(WindowTree& tree, XEvent& ev);
  /// A top-level root's place on the screen after a configure event: a
  /// Moved input when it is not the place known (the frame's corner under a
  /// window manager that reports its frame).
  void noteMove(WindowTree& tree, WindowHandle h, Root& r, const XConfigureEvent& c);

  // A press outside a focus-taking popup (a value box): the popup loses the
  // focus and, when that does not close it, is asked to close; answers the
  // root of ours under the press (0: none) and the point in its coordinates.
  WindowHandle leaveTypedPopup(WindowTree& tree, WindowHandle h, const XButtonEvent& b, std::int32_t& x,
                               std::int32_t& y);
  // The root such a press went on to, and the popup's window it left: the
  // popup's grab may have delivered the pointer's next events (the release,
  // a double click's second press) to that window before the grab ended.
  struct PassedPress {
    WindowHandle root = 0;
    ::Window from = 0;
    int originX = 0, originY = 0; // the root's window on the screen
  };
  PassedPress passedPress;
  // A pointer event on the left popup's window, once that popup is gone,
  // becomes one on the root the press went to.
  void followPassedPress(XEvent& ev);

  // Xlib may have read events into its queue while waiting for a reply; the
  // descriptor then stays quiet, so the wake descriptor speaks for them.
  void wakeIfQueued();
};

} // namespace platform::gui
