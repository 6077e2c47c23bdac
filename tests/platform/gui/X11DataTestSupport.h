// The private X server of the clipboard, cursor and drop tests, and the
// connections their peers open to it.
#pragma once

struct _XDisplay;

namespace platform::gui::test {

/// A new connection to the program's private Xvfb (started on first use);
/// nullptr, with a test failure, when it cannot start.
_XDisplay* openTestDisplay();

/// The number of mapped (viewable) windows directly under the root: a
/// menu or dialog that opened or closed shows as one more or one less.
int mappedTopLevels(_XDisplay* display);

} // namespace platform::gui::test
