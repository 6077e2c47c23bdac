// The private X server of the clipboard, cursor and drop tests, and the
// connections their peers open to it.
#pragma once

struct _XDisplay;

namespace platform::gui::test {

/// A new connection to the program's private Xvfb (started on first use);
/// nullptr, with a test failure, when it cannot start.
_XDisplay* openTestDisplay();

} // namespace platform::gui::test
