// A skin's windows under the program's private X server: an X11 session
// whose UI thread holds a skin fixture (SkinUITestSupport.h), loaded from a
// string and its windows opened as a skin's outer open list opens them.
#pragma once

#include <functional>
#include <memory>

#include "SkinUITestSupport.h"
#include "SkinX11TestSupport.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/GUI/IWindow.h"

namespace Wicker::AppEngine::Testing {

/// The fixture lives on the UI thread: made, loaded and cleared there, the
/// clearing before the session stops.
struct SX11SkinSession : SX11Session {
  std::unique_ptr<SSkinFixture> f;
  CWidgetOpenList outer;
  /// Whether the last Load's parse succeeded.
  bool loaded = false;

  /// On the UI thread: a new fixture parses xml with the open list closed,
  /// beforeOpen runs, the list opens the skin's windows, then opened runs
  /// (the skin's objects are the UI thread's). False when the UI thread did
  /// not run it.
  bool Load(const char* xml, const std::function<void()>& beforeOpen = {}, const std::function<void()>& opened = {}) {
    return On([&] {
      f = std::make_unique<SSkinFixture>();
      outer.SetOpened(false);
      CSkinUIElementsHandler::CHandlerState state;
      state.openList = &outer;
      f->Handler().SetRootContext(state);
      loaded = f->factory->ParseSkinString(xml, nullptr);
      if (beforeOpen)
        beforeOpen();
      outer.SetOpened(true);
      outer.Execute();
      if (opened)
        opened();
      backend->sync();
    });
  }
  /// The X window of the skin's window of that id (0 without one).
  unsigned long WindowOf(const char* id) { return NativeOf(f->ui.windows[id]); }

  ~SX11SkinSession() {
    if (ui != nullptr)
      On([&] { f.reset(); });
  }
};

} // namespace Wicker::AppEngine::Testing
