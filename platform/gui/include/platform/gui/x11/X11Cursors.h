// Native cursors on one X display: the system kinds through the Xcursor
// theme (core cursor font as fallback), cursor images (files, the open
// hand) built in memory, the invisible cursor, and the show/hide count
// over our windows and grabs.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <platform/gui/Cursor.h>

struct _XDisplay;

namespace platform::gui {

/// X ids as plain numbers, so no X11 header leaks here.
using XCursorId = std::uint64_t;
using XWindowId = std::uint64_t;

/// UI thread only (the display's thread). Every cursor made is kept and
/// freed when this goes.
class X11Cursors {
public:
  explicit X11Cursors(_XDisplay* display);
  ~X11Cursors();
  X11Cursors(const X11Cursors&) = delete;
  X11Cursors& operator=(const X11Cursors&) = delete;

  /// Kinds 0-12 by their theme names, else the nearest core cursor; 13 the
  /// open hand, decoded from its bytes in memory; 0 for anything else. One
  /// cursor a kind, made on first use.
  XCursorId kindCursor(int kind);
  /// A cursor of an image (an ARGB cursor through Xcursor); 0 when the image
  /// is empty or the server cannot make it.
  XCursorId imageCursor(const CursorImage& image);
  /// A cursor with no visible pixel.
  XCursorId invisibleCursor();

  /// Gives a window its cursor (0: the parent's); while hidden the window
  /// shows the invisible cursor and gets this one back when shown again.
  void setWindowCursor(XWindowId window, XCursorId cursor);
  /// A window going away: nothing more is done to it.
  void forgetWindow(XWindowId window);
  /// The cursor a pointer grab should show for cursor: the invisible one
  /// while hidden.
  XCursorId grabCursor(XCursorId cursor) const;

  /// The show count, as ShowCursor counts: show true raises, false lowers;
  /// below 0 the cursor is hidden on every window given a cursor here.
  /// Returns the new count.
  int showCursor(bool show);
  bool hidden() const { return mShowCount < 0; }

private:
  void apply(XWindowId window, XCursorId cursor);

  _XDisplay* mDisplay;
  XCursorId mKinds[kCursorKindCount] = {};
  XCursorId mInvisible = 0;
  std::unordered_map<XWindowId, XCursorId> mWindows;
  std::vector<XCursorId> mImages;
  int mShowCount = 0;
};

} // namespace platform::gui
