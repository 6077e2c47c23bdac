#pragma once
// What the tests of wrenfold's editor by hand stand on: the program's
// private X server, the test's own connection to it and, for the tests of
// managed windows, openbox on it; and the module with its editor in a host
// window (EditorInHost), managed and moved away from the screen's origin
// when the display is. Each step that fails adds a test failure saying so.
#include "EditorInHost.h"
#include "WindowManager.h"

#include <functional>
#include <memory>

struct _XDisplay;

namespace lmx::test {

class WrenfoldDisplay {
public:
  /// managed: openbox runs on the server while this lives.
  explicit WrenfoldDisplay(bool managed = false);
  ~WrenfoldDisplay();
  WrenfoldDisplay(const WrenfoldDisplay&) = delete;
  WrenfoldDisplay& operator=(const WrenfoldDisplay&) = delete;

  /// The server, the connection and (when managed) openbox are up; false
  /// with a test failure naming the one that is not.
  bool ready() const;
  /// The test's own connection (null when none opened).
  _XDisplay* peer() const { return mPeer; }
  bool managed() const { return mWm != nullptr; }

  /// e opened as how says (EditorInHost::open; under openbox openManaged,
  /// with beforeEditor), the host window then moved to (x, y) when managed
  /// and the editor's first frames drawn there.
  bool open(EditorInHost& e, const EditorOpening& how, int x = 240, int y = 180,
            const std::function<bool()>& beforeEditor = {}) const;

private:
  bool mServer = false;
  std::unique_ptr<WindowManager> mWm;
  _XDisplay* mPeer = nullptr;
};

} // namespace lmx::test
