#pragma once
// A real window manager (Debian's openbox) on the program's private X
// server for the tests of managed windows, and what such a test reads of
// the server's top-level windows: the managed client list, WM_TRANSIENT_FOR,
// the window type, the title, a window's place on the screen and the
// window manager's frame; WM_DELETE_WINDOW sent as a window manager does.
#include <chrono>
#include <string>
#include <vector>

namespace lmx::test {

/// Starts openbox on $DISPLAY and waits until it has started: it manages
/// the screen and runs its startup command; stops it when destroyed.
class WindowManager {
public:
  WindowManager();
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool running() const { return mRunning; }

private:
  int mPid = -1;
  bool mRunning = false;
  std::string mReadyFile; ///< made by openbox's startup command
};

/// What a managed top-level window tells the window manager and the user.
struct ManagedWindow {
  unsigned long window = 0;
  unsigned long transientFor = 0;
  std::string type;                        ///< the first _NET_WM_WINDOW_TYPE atom's name
  std::string title;                       ///< _NET_WM_NAME, else WM_NAME
  int x = 0, y = 0, width = 0, height = 0; ///< on the screen
  int frameTop = 0;                        ///< the frame's title bar above the window (_NET_FRAME_EXTENTS)
  bool viewable = false;
};

/// The windows of the window manager's _NET_CLIENT_LIST.
std::vector<unsigned long> managedClients();
/// A window's properties and place; false when it is gone.
bool describe(unsigned long window, ManagedWindow& out);
/// Sends WM_PROTOCOLS / WM_DELETE_WINDOW to the window, as a window
/// manager's close button does.
bool sendDelete(unsigned long window);
/// Returns once the window manager has handled every event the server gave
/// it before the call, the pointer's included: it answers a frame extents
/// request for a window of ours, and it handles its events in order. So a
/// drag step sent before is seen on its own, not merged with the next one.
/// False when no answer came within limit.
bool windowManagerCaughtUp(std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace lmx::test
