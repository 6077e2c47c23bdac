// Drops from other programs (file managers, editors) onto our roots: the
// target side of XDND version 5 (Enter, Position, Status, Leave, Drop,
// Finished). Files arrive as the dropped-files block, text as UTF-8, large
// ones through INCR (up to the clipboard's cap). Our own drags reach other
// programs through the source side (XdndSource.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;
union _XEvent;

namespace platform::gui {

/// What a drop from another program carries.
struct XdndPayload {
  bool files = false; ///< true: droppedFiles, else text
  std::vector<std::uint8_t> droppedFiles;
  std::string text; ///< UTF-8
};

/// The editor side of drops: asked while the pointer moves over a root
/// (window coordinates), told of the data only for an accepted drop.
class XdndReceiver {
public:
  virtual ~XdndReceiver() = default;
  /// Whether a drop of files (or text) here would be taken.
  virtual bool accepts(std::uint64_t window, std::int32_t x, std::int32_t y, bool files) = 0;
  virtual void receive(std::uint64_t window, std::int32_t x, std::int32_t y, const XdndPayload& payload) = 0;
  /// The drag asked about since the last call ended: left, dropped (after
  /// receive, or refused, or its data never came) or given up for another.
  virtual void leave() {}
};

/// UI thread only. ClientMessage and SelectionNotify events for the aware
/// windows must reach handleEvent (or be taken by processPending).
class XdndTarget {
public:
  static constexpr std::chrono::milliseconds kDataLimit{1000};

  XdndTarget(_XDisplay* display, XdndReceiver& receiver);
  ~XdndTarget();
  XdndTarget(const XdndTarget&) = delete;
  XdndTarget& operator=(const XdndTarget&) = delete;

  /// Marks a root as a drop target (XdndAware, version 5).
  void makeAware(std::uint64_t window);
  void forget(std::uint64_t window);

  bool handleEvent(const _XEvent& event);
  void processPending();

private:
  struct State;
  std::unique_ptr<State> mState;
};

} // namespace platform::gui
