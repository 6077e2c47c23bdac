// A top-level X11 window that a plug-in editor can be opened into, for test
// hosts and tools without a toolkit of their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform::vst2::host {

struct WindowGeometry {
  int x = 0, y = 0, width = 0, height = 0;
  bool mapped = false;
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
  /// The direct child windows (e.g. the editor's), in stacking order.
  std::vector<unsigned long> children() const;
  /// The geometry and map state of any window on this display; nothing when it does not exist.
  bool geometry(unsigned long window, WindowGeometry& out) const;

 private:
  struct Impl;
  explicit EditorHostWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> mImpl;
};

}  // namespace platform::vst2::host
