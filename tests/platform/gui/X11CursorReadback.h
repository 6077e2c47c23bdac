// The cursor the X server shows, read back with XFixes, and what a cursor
// looks like over a window of the test's own.
#pragma once

#include <vector>

struct _XDisplay;

namespace platform::gui::test {

struct ShownCursor {
  int width = 0, height = 0, xhot = 0, yhot = 0;
  std::vector<unsigned long> pixels; ///< ARGB, rows top down
  bool operator==(const ShownCursor&) const = default;
  bool anyVisible() const;
};

/// After a round trip, the cursor shown now.
ShownCursor shownCursor(_XDisplay* dpy);
/// The pointer moved into a new 40x40 window at (x, y) with this cursor (an X
/// id; 0: the screen's), what shows there; the window goes again.
ShownCursor shownOver(_XDisplay* dpy, unsigned long cursor, int x, int y);

} // namespace platform::gui::test
