// Shared set-up of the GUI tests: a UI thread adopted by the test's own
// thread over the memory back end, and windows whose handlers log messages.
#pragma once

#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::gui::test {

/// The readable name of a message id ("LButtonDown"); the hex number for others.
std::string messageName(std::uint32_t id);

/// A UI thread on the calling thread with a memory back end, and a log of the
/// messages its windows receive ("name:Message detail").
class Scene {
public:
  Scene();
  ~Scene();

  UiThread& ui() { return *mUi; }
  MemoryBackend& backend() { return *mBackend; }

  /// Registers a class once per process (later calls find it registered).
  static void ensureClass(const std::string& name, std::uint32_t style, std::optional<std::uint32_t> background = {});

  /// A window whose handler logs under name and then runs extra (if any) or
  /// the default handling. Roots when parent is nullptr.
  using Extra = std::function<std::optional<std::int64_t>(Window&, const Msg&)>;
  Window* make(const std::string& name, const std::string& className, Window* parent, const Rect& bounds,
               std::uint32_t style = ws::kVisible, Extra extra = {});

  /// From now on only these ids are logged (all when empty); clears the log.
  void logOnly(std::set<std::uint32_t> ids) {
    mFilter = std::move(ids);
    mLog.clear();
  }
  std::vector<std::string>& log() { return mLog; }
  void note(const std::string& line) { mLog.push_back(line); }
  std::string nameOf(std::uint64_t handle) const;

  /// Injects an event into a root and runs the loop until idle.
  void input(Window& root, InputEvent event, std::uint32_t time);

  std::map<std::string, int>& paints() { return mPaints; }

private:
  std::string describe(const Window& w, const Msg& m) const;

  MemoryBackend* mBackend = nullptr;
  std::unique_ptr<UiThread> mUi;
  std::vector<std::string> mLog;
  std::set<std::uint32_t> mFilter;
  std::map<WindowHandle, std::string> mNames;
  std::map<std::string, int> mPaints;
};

InputEvent pointer(InputKind kind, std::int32_t x, std::int32_t y, std::uint32_t button = 0);

} // namespace platform::gui::test
