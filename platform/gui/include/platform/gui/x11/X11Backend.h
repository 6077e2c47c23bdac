// The X11 back end: roots are real X windows on the UI thread's own Display,
// back buffers live in MIT-SHM, input comes from the server. The display's
// clipboard, drops from other programs (every root is an XDND target, drops
// go to the drop target of the window under the point) and cursors live here
// too. No X11 header reaches past this file's implementation.
#pragma once

#include "platform/gui/Backend.h"

#include <memory>
#include <string>

namespace platform::gui {

class X11Clipboard;
class X11Cursors;

struct X11Options {
  /// Present with plain XPutImage even when MIT-SHM is there (remote displays
  /// take that path anyway; tests force it to cover both).
  bool forcePlainPut = false;
  /// False: no input method is opened, keys are read with XLookupString
  /// alone (no compose), as on a server and locale without one.
  bool inputMethod = true;
  /// The display to open; empty: $DISPLAY.
  std::string displayName;

  /// The defaults, with forcePlainPut from LMX_GUI_PLAIN_PUT=1.
  static X11Options fromEnvironment();
};

/// UI thread only (one Display per UI thread; no XInitThreads).
class X11Backend final : public Backend {
public:
  /// Opens the display. nullptr when it cannot (no server, no TrueColor
  /// visual). The first successful open pins the module (it stays mapped
  /// after dlclose) and installs the module's X error handler.
  static std::unique_ptr<X11Backend> open(const X11Options& options, std::string& error);
  ~X11Backend() override;

  /// The X window id of a root; 0 for an unknown root.
  std::uint64_t nativeWindow(WindowHandle root) const;
  /// True when the root's window was destroyed from outside (DestroyNotify,
  /// BadWindow): no request is made on it again.
  bool isRootDead(WindowHandle root) const;
  /// True when presents go through MIT-SHM.
  bool usesSharedMemory() const;
  /// How many X errors on this connection the module's handler swallowed.
  std::size_t swallowedErrors() const;
  /// How many keys no window took were sent on to an embedded root's host
  /// window (XSendEvent; hosts may ignore synthetic keys).
  std::size_t forwardedKeys() const;
  /// After the server went away (the I/O error exit handler ran).
  bool connectionLost() const;
  /// The display's CLIPBOARD, its events taken by drainEvents. Null after close().
  X11Clipboard* x11Clipboard();
  /// The display's cursors (what setRootCursor uses). Null after close().
  X11Cursors* cursors();
  /// The cursor a root's window shows now (an X id; 0: its parent's).
  std::uint64_t rootCursor(WindowHandle root) const;

  // ---- Backend ----
  int eventFd() const override;
  bool drainEvents(WindowTree& tree) override;
  bool createRoot(WindowHandle root, const RootSpec& spec) override;
  void destroyRoot(WindowHandle root) override;
  void setRootBounds(WindowHandle root, const Rect& bounds) override;
  /// XReparentWindow; the parent must exist and be on the root's screen.
  bool reparentRoot(WindowHandle root, std::uint64_t nativeParent, std::int32_t x, std::int32_t y) override;
  void showRoot(WindowHandle root, bool show) override;
  void setRootOpacity(WindowHandle root, std::uint8_t alpha) override;
  /// WM_NAME (Latin-1, '?' for what it lacks) and _NET_WM_NAME, cut to 4 KiB.
  void setRootTitle(WindowHandle root, const std::string& title) override;
  /// _MOTIF_WM_HINTS of a top-level or popup root; embedded roots have none.
  void setRootFrame(WindowHandle root, const RootFrame& frame) override;
  /// True while a window manager runs (_NET_SUPPORTING_WM_CHECK on the root).
  bool framesRoots() override;
  SharedImage makeBackBuffer(WindowHandle root, std::int32_t width, std::int32_t height) override;
  void present(WindowHandle root, const SharedImage& back, const Region& damage) override;
  void flush() override;
  void sync() override;
  std::uint32_t now() const override;
  /// Hands the clipboard to a clipboard manager first (at most 1 s).
  void close() override;
  Clipboard* clipboard() override;
  void setRootCursor(WindowHandle root, int kind) override;
  bool setRootCursorImage(WindowHandle root, const CursorImage& image) override;
  int showCursor(bool show) override;
  bool warpPointer(WindowHandle root, std::int32_t x, std::int32_t y) override;
  bool rootScreenOrigin(WindowHandle root, std::int32_t& x, std::int32_t& y) override;
  bool rootViewable(WindowHandle root) override;
  void reportMonitors() override;
  bool frameExtents(WindowHandle root, Rect& margins) override;
  bool pointerOnScreen(std::int32_t& x, std::int32_t& y) override;
  std::uint32_t runDragLoop(WindowHandle root, DragSession& session) override;
  /// StructureNotify of our connection on the window (the owner's own event
  /// masks are untouched); our earlier mask on it is put back on unwatch.
  bool watchForeignWindow(std::uint64_t nativeWindow, ForeignWindowWatcher& watcher) override;
  void unwatchForeignWindow(std::uint64_t nativeWindow) override;
  /// XGetGeometry, and the client origin through XTranslateCoordinates.
  bool foreignWindowGeometry(std::uint64_t nativeWindow, ForeignGeometry& geometry) override;
  /// XSetWindowBackground with the colour in the window's TrueColor visual
  /// (false for other visuals), then XClearArea with exposures.
  bool setForeignBackground(std::uint64_t nativeWindow, std::uint32_t argb) override;
  /// How many foreign windows are watched.
  std::size_t foreignWindowCount() const;

  struct Impl;

private:
  explicit X11Backend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> mImpl;
};

/// The Wicker display scale: Xft.dpi / 96 from the server's RESOURCE_MANAGER,
/// else 1.0. Opens its own short connection when display is empty ($DISPLAY).
double displayScale(const std::string& displayName = {});

/// Reads the monitors (XRandR, primary first; work areas from _NET_WORKAREA;
/// the screen as fallback) and reports them to Monitors. False without a display.
bool refreshMonitors(const std::string& displayName = {});

} // namespace platform::gui
