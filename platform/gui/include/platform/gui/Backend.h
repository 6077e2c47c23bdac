// The one virtual seam of the GUI layer: where roots live and how their
// pixels reach the screen (X11) or memory (headless). Crossed once per batch
// of events, once per root and present, never per pixel or per message.
#pragma once

#include "platform/gui/Region.h"
#include "platform/gui/SharedImage.h"

#include <cstdint>
#include <string>

namespace platform::gui {

class WindowTree;
class Clipboard;
class DragSession;
struct CursorImage;
using WindowHandle = std::uint32_t;

/// The kinds of root (the only windows a back end knows; children are virtual).
enum class RootKind {
  Embedded,       ///< child of a host window (effEditOpen's parent)
  HiddenTopLevel, ///< top-level made hidden, re-parented later
  ToolWindow,     ///< owned utility window
  Popup,          ///< override-redirect: menus, drop lists, tooltips
  Dialog,         ///< managed dialog owned by the host's top-level: moved, read and closed on its own
};

struct RootSpec {
  RootKind kind = RootKind::Embedded;
  std::uint64_t nativeParent = 0; ///< host window (Embedded) or owner (ToolWindow, Dialog)
  Rect bounds;                    ///< in the parent's (or the screen's) coordinates
  /// A popup typed into (a small value box) takes the keyboard focus once
  /// shown and gives it back when it goes; menus and tips leave it alone.
  /// A press outside it is a loss of its focus (asked to close when that
  /// does not close it) and then a press on our window under the pointer;
  /// a press outside any other popup only asks it to close.
  bool takesFocus = false;
};

/// What a window manager draws around a top-level root and lets the user do
/// with it: the caption, system-menu and frame styles as a window manager
/// understands them (_MOTIF_WM_HINTS on X11).
struct RootFrame {
  bool title = true; ///< a title bar (the window can be moved)
  bool border = true;
  bool resizable = true;
  bool systemMenu = true;
  bool closable = true;
  bool minimizable = true;
  bool maximizable = true;
  bool operator==(const RootFrame&) const = default;
};

/// Input and window events as a back end reports them for one root, in root
/// coordinates. The tree turns them into messages.
enum class InputKind : std::uint8_t {
  PointerMove,
  ButtonDown, ///< button: 1 left, 2 middle, 3 right, 4 and 5 the X buttons
  ButtonUp,
  Wheel, ///< delta in WHEEL_DELTA units (120 a notch), positive away from the user
  HWheel,
  KeyDown, ///< vk, character (0: none), repeat
  KeyUp,
  PointerLeave, ///< the pointer left the root
  FocusIn,      ///< the root took the keyboard focus
  FocusOut,
  Expose,       ///< x, y, width, height to repaint
  Configure,    ///< the root's size changed from outside (width, height)
  CloseRequest, ///< the window manager asks to close
  Destroyed,    ///< the native window is gone (host destroyed its parent)
  Moved,        ///< a top-level root was moved from outside (x, y: its new place on the screen)
};

struct InputEvent {
  InputKind kind = InputKind::PointerMove;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint32_t button = 0;
  std::int32_t delta = 0;
  std::uint32_t vk = 0;
  char32_t character = 0;
  std::uint32_t modifiers = 0; ///< mods:: bits, the state before the event
  bool repeat = false;
  std::uint32_t time = 0; ///< milliseconds, the back end's clock
  /// Pointer events: where the pointer was on the screen when the event
  /// happened (X11 sends it with each one). A root that moved since (a window
  /// drag moves its root at every move) keeps its place of that moment for
  /// the event; without it the root's bounds place the event.
  bool hasScreen = false;
  std::int32_t screenX = 0;
  std::int32_t screenY = 0;
};

/// Told about a window of another client that a back end watches (the
/// host's window, one given by the host). UI thread.
class ForeignWindowWatcher {
public:
  virtual ~ForeignWindowWatcher() = default;
  /// The window was destroyed by its owner; the watch has ended with it.
  virtual void foreignWindowDestroyed(std::uint64_t nativeWindow) = 0;
  /// The back end closed (the UI thread ends): the watch ended, the window
  /// lives on untouched.
  virtual void foreignWatchEnded(std::uint64_t nativeWindow) = 0;
};

/// Where a foreign window is: its bounds in its parent, and its client
/// origin on the screen.
struct ForeignGeometry {
  Rect bounds;
  std::int32_t screenX = 0;
  std::int32_t screenY = 0;
};

/// UI thread only, except where a back end says otherwise.
class Backend {
public:
  virtual ~Backend() = default;

  /// The descriptor the loop waits on for events; -1 when there is none.
  virtual int eventFd() const = 0;
  /// Reads and translates every pending event and hands each to
  /// tree.dispatchInput(). False after a fatal failure (connection lost).
  virtual bool drainEvents(WindowTree& tree) = 0;

  /// Makes the native window of a root (not yet shown). False when it cannot.
  virtual bool createRoot(WindowHandle root, const RootSpec& spec) = 0;
  /// Destroys it; no request is made for a root already reported Destroyed.
  virtual void destroyRoot(WindowHandle root) = 0;
  virtual void setRootBounds(WindowHandle root, const Rect& bounds) = 0;
  /// Moves a hidden top-level root into a native parent at (x, y) of the
  /// parent's coordinates; it is an embedded root from then on. False when
  /// the parent is refused or the back end cannot (the default).
  virtual bool reparentRoot(WindowHandle root, std::uint64_t nativeParent, std::int32_t x, std::int32_t y) {
    (void)root, (void)nativeParent, (void)x, (void)y;
    return false;
  }
  virtual void showRoot(WindowHandle root, bool show) = 0;
  /// How opaque a root's window shows (255 opaque, 0 invisible) where the
  /// system composes windows (_NET_WM_WINDOW_OPACITY on X11). The default
  /// shows every root opaque.
  virtual void setRootOpacity(WindowHandle root, std::uint8_t alpha) { (void)root, (void)alpha; }
  /// The title a window manager shows for a root (UTF-8; WM_NAME and
  /// _NET_WM_NAME on X11). The default shows none.
  virtual void setRootTitle(WindowHandle root, const std::string& title) { (void)root, (void)title; }
  /// The decorations and functions a window manager gives a top-level root.
  /// The default leaves them to the system.
  virtual void setRootFrame(WindowHandle root, const RootFrame& frame) { (void)root, (void)frame; }
  /// Whether a window manager frames the top-level roots with their titles
  /// (X11: one runs on the screen now). The default: none does, so the
  /// drawn dialogs show their title in a caption strip of their own.
  virtual bool framesRoots() { return false; }
  /// A back buffer for the root's pixels (MIT-SHM with X11).
  virtual SharedImage makeBackBuffer(WindowHandle root, std::int32_t width, std::int32_t height) = 0;
  /// Sends the damaged part of the back buffer to the root's window.
  virtual void present(WindowHandle root, const SharedImage& back, const Region& damage) = 0;
  /// Pushes out requests (XFlush) / waits until the server has handled them (XSync).
  virtual void flush() = 0;
  virtual void sync() = 0;
  /// The clock of event timestamps, in milliseconds (hover timing compares against it).
  virtual std::uint32_t now() const = 0;
  /// Releases the connection; every later call is a no-op. A back end
  /// owning the system clipboard first hands it to a clipboard manager (the
  /// module's last instance is going: nothing we offered would survive).
  virtual void close() = 0;

  // ---- Data exchange (defaults: a back end without them) ----

  /// The system clipboard of this back end's display; null when it has none.
  virtual Clipboard* clipboard() { return nullptr; }
  /// Shows a cursor kind (CursorKind numbers) over a root; anything that is
  /// not a kind gives the root its parent's cursor back. The frameworks set
  /// it for the child under the pointer, as WM_SETCURSOR answers do.
  virtual void setRootCursor(WindowHandle root, int kind) { (void)root, (void)kind; }
  /// Shows a cursor image (a .cur file's) over a root. False when it cannot.
  virtual bool setRootCursorImage(WindowHandle root, const CursorImage& image) {
    (void)root, (void)image;
    return false;
  }
  /// ShowCursor's count over every root and grab: show true raises, false
  /// lowers, below 0 the cursor is hidden. Returns the new count.
  virtual int showCursor(bool show) { return show ? 0 : -1; }
  /// Moves the system pointer to (x, y) of a root (XWarpPointer on X11);
  /// the pointer's move reaches the roots under it as any move does. False
  /// for an unknown root or a back end that cannot (the default).
  virtual bool warpPointer(WindowHandle root, std::int32_t x, std::int32_t y) {
    (void)root, (void)x, (void)y;
    return false;
  }
  /// Where a root's client origin is on the screen, read through the
  /// system's window tree (XTranslateCoordinates to the screen's root on
  /// X11): an embedded root's place inside a host's windows, reparented by a
  /// window manager or not. False for an unknown root or a back end that
  /// cannot tell (the default); a root's bounds then stand for its place.
  virtual bool rootScreenOrigin(WindowHandle root, std::int32_t& x, std::int32_t& y) {
    (void)root, (void)x, (void)y;
    return false;
  }
  /// Whether a root is on the screen as far as the system tells: false for
  /// an embedded root whose host window is withdrawn (not mapped, or an
  /// ancestor not mapped: map_state IsViewable on X11). True for an unknown
  /// root or a back end that cannot tell (the default).
  virtual bool rootViewable(WindowHandle root) {
    (void)root;
    return true;
  }
  /// The frame a window manager draws around a root of ours, as margins
  /// (left, top, right, bottom of the Rect): the extents it announced for
  /// the root (_NET_FRAME_EXTENTS on X11), else those of the last root of
  /// ours it announced any for (root 0: those). False when none are known
  /// (no window manager, a root it does not frame, the default).
  virtual bool frameExtents(WindowHandle root, Rect& margins) {
    (void)root, (void)margins;
    return false;
  }
  /// Monitors::list() made to hold the screens as the system has them now
  /// (on X11 the monitors and the work area of the back end's display). The
  /// default tells nothing and leaves the list as it is.
  virtual void reportMonitors() {}
  /// The pointer's place on the screen now (XQueryPointer on X11). False
  /// when the back end cannot tell (the default).
  virtual bool pointerOnScreen(std::int32_t& x, std::int32_t& y) {
    (void)x, (void)y;
    return false;
  }
  /// Watches a native window of another client without changing it: never
  /// destroyed, re-parented, drawn on or given input; the watcher hears of
  /// its destruction (DestroyNotify on X11). False when the window does not
  /// exist, is one of our roots, is watched by another watcher, or the back
  /// end cannot (the default). Watching again with the same watcher is true.
  virtual bool watchForeignWindow(std::uint64_t nativeWindow, ForeignWindowWatcher& watcher) {
    (void)nativeWindow, (void)watcher;
    return false;
  }
  /// Ends a watch; the watcher hears nothing more. Unknown windows: nothing.
  virtual void unwatchForeignWindow(std::uint64_t nativeWindow) { (void)nativeWindow; }
  /// The geometry of a watched window, read from the system; false when it
  /// is not watched or is gone.
  virtual bool foreignWindowGeometry(std::uint64_t nativeWindow, ForeignGeometry& geometry) {
    (void)nativeWindow, (void)geometry;
    return false;
  }
  /// Gives a native window of another client (the host's window an embedded
  /// root sits in) a background colour (its RGB, always opaque, also in a
  /// window whose visual has alpha), which shows wherever its children
  /// leave it bare, and repaints it, its owner hearing an
  /// Expose to draw anything of its own again. No other attribute changes.
  /// False when the window is gone or one of our roots, or the back end
  /// cannot (the default).
  virtual bool setForeignBackground(std::uint64_t nativeWindow, std::uint32_t argb) {
    (void)nativeWindow, (void)argb;
    return false;
  }
  /// The drag loop, on the UI thread: grabs the pointer and keyboard for a
  /// root, hands every pointer and key event to session instead of the tree
  /// (over any of our roots, in the tree's coordinates), shows its feedback
  /// cursor, and returns in a nested loop once it finished (release, Escape)
  /// or the loops are asked to end (then it is cancelled). The session's
  /// result; none at once when the back end cannot grab.
  virtual std::uint32_t runDragLoop(WindowHandle root, DragSession& session) {
    (void)root, (void)session;
    return 0;
  }
};

} // namespace platform::gui
