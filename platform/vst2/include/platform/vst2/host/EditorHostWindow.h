// A top-level X11 window that a plug-in editor can be opened into, for test
// hosts and tools without a toolkit of their own. The window itself is in
// platform_vst2_host; capture() and writePng() and the XTest input are in
// platform_vst2_host_testing (tests and test hosts only: it needs libXtst).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::vst2::host {

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool mapped = false;
};

/// A key event that reached the host window itself (an editor passing on a
/// key it does not want, or input while the host window has the focus).
struct ReceivedKey {
  unsigned keycode = 0;
  unsigned state = 0;  ///< X modifier and button mask
  bool press = false;
  bool synthetic = false;  ///< sent with XSendEvent
};

/// A window's pixels as the server holds them: ARGB32 rows top down; the
/// alpha byte is 0xFF for windows without an alpha channel (depth 24).
struct Capture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

/// Owns its own display connection (from $DISPLAY). One thread only.
class EditorHostWindow {
 public:
  /// Null with error set when there is no display or the window fails.
  static std::unique_ptr<EditorHostWindow> create(int width, int height, const std::string& title,
                                                  std::string& error);
  ~EditorHostWindow();

  /// The X11 Window id to hand to effEditOpen.
  unsigned long windowId() const;
  void resize(int width, int height);
  /// Flushes requests and handles pending events without waiting.
  void pump();
  /// Key events on the host window since it was made (or since the last
  /// call), oldest first; pumps first.
  std::vector<ReceivedKey> takeReceivedKeys();
  /// The direct child windows (e.g. the editor's), in stacking order.
  std::vector<unsigned long> children() const;
  /// The geometry and map state of any window on this display; nothing when it does not exist.
  bool geometry(unsigned long window, WindowGeometry& out) const;

  // ---- platform_vst2_host_testing ----
  /// XGetImage of a whole window (any client's); false when it does not
  /// exist or is not viewable.
  bool capture(unsigned long window, Capture& out) const;
  /// A capture as an RGB PNG for review (uncompressed deflate). False when the file cannot be written.
  static bool writePng(const Capture& capture, const std::string& path);

  // ---- XTest input, synchronous with the server (each call ends in XSync) ----
  /// False when the server has no XTEST.
  bool hasXTest() const;
  /// Warps the pointer to (x, y) in the coordinates of window.
  bool moveTo(unsigned long window, int x, int y);
  /// X buttons: 1 left, 2 middle, 3 right, 4/5 wheel up/down, 6/7 left/right.
  void press(unsigned button);
  void release(unsigned button);
  void click(unsigned button);
  /// Both clicks in one batch: the server stamps them together.
  void doubleClick(unsigned button);
  void wheel(int notches); ///< positive: up (button 4)
  /// Whether the server's input focus is window or a window inside it (a
  /// click's focus change reaches the server asynchronously).
  bool focusWithin(unsigned long window) const;
  /// A key by keysym name ("a", "Return", "dead_acute", "Multi_key"); false for an unknown name or key.
  bool key(const std::string& keysymName);
  /// Gives a keysym the keymap lacks a key now. Call it before the editor's
  /// connection opens: a keymap change while keys are typed races with the
  /// editor reading its MappingNotify. False for an unknown name.
  bool bindKey(const std::string& keysymName);
  bool keyDown(const std::string& keysymName);
  bool keyUp(const std::string& keysymName);
  /// Press button at from, move in steps to to, release there (window coordinates).
  void drag(unsigned long window, int fromX, int fromY, int toX, int toY, unsigned button = 1);

 private:
  struct Impl;
  explicit EditorHostWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> mImpl;
};

}  // namespace platform::vst2::host
