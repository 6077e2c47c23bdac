#pragma once
// What the gesture tests share: an editor open in a host window placed away
// from the screen's corner, and a mouse and keyboard driven through XTest
// as a user drives them (relative motion in small steps, buttons held while
// it moves, clicks with a chosen gap), on a display connection of its own.
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace gesturetest {

/// One editor of a module in a host window at (left, top) of the screen.
struct Desk {
  platform::vst2::host::RecordingHost recorder;
  std::unique_ptr<platform::vst2::host::Plugin> plugin;
  std::unique_ptr<platform::vst2::host::EditorHostWindow> host;
  unsigned long editor = 0; ///< the editor's root window inside the host's

  /// Loads the module, places a host window of width × height at (left,
  /// top) and opens the editor in it; false with a test failure when any
  /// step fails.
  bool open(const char* module, int width, int height, int left, int top);
  /// The host's calls of audioMasterBeginEdit, audioMasterAutomate and
  /// audioMasterEndEdit in order, as "begin I", "automate I", "end I".
  std::vector<std::string> editCalls() const;
  /// Runs the editor's idle and one block of silence, so that what the UI
  /// side sent reaches the host parameters.
  void pump();
};

/// XTest input on its own connection; every call ends in XSync.
class Mouse {
public:
  Mouse();
  ~Mouse();
  Mouse(const Mouse&) = delete;
  Mouse& operator=(const Mouse&) = delete;

  bool ok() const { return mDisplay != nullptr; }
  /// Puts the pointer at (x, y) of window (an absolute motion, as the
  /// pointer arriving there).
  bool placeAt(unsigned long window, int x, int y);
  /// Moves by (dx, dy) in steps of at most step pixels, each a relative
  /// motion with a pause, as a hand moves a mouse.
  void moveBy(int dx, int dy, int step = 3);
  void press(unsigned button);
  void release(unsigned button);
  /// Two clicks with gap between the first release and the second press.
  void doubleClick(unsigned button, std::chrono::milliseconds gap);
  /// Wheel notches: positive up.
  void wheel(int notches);
  /// Holds a key by keysym name down or lets it go.
  bool keyDown(const char* keysym);
  bool keyUp(const char* keysym);
  /// A key pressed and released.
  bool key(const char* keysym);
  /// The pointer's screen position.
  bool screenPosition(int& x, int& y) const;
  /// The screen's size in pixels.
  void screenSize(int& width, int& height) const;

private:
  void settle() const;
  ::_XDisplay* mDisplay = nullptr;
};

} // namespace gesturetest
