// Drags of ours that leave our roots: the source side of XDND version 5
// (Enter, Position, Status, Leave, Drop, Finished) toward another client's
// XdndAware window, with the drag's data served on XdndSelection. The
// session's formats go out as the clipboard's targets do: the dropped-files
// block as text/uri-list, the toolkit's text as UTF8_STRING and
// text/plain;charset=utf-8, any other name as the atom of that name. Data is
// sent in one piece (no INCR); a format larger than one request is refused.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

struct _XDisplay;
union _XEvent;

namespace platform::gui {

class DragData;

/// UI thread only; made with the back end's display, used by its drag loop.
class XdndSource {
public:
  /// How long a drop waits for the target's XdndFinished (answering its
  /// requests for the data meanwhile).
  static constexpr std::chrono::milliseconds kFinishLimit{5000};

  explicit XdndSource(_XDisplay* display);
  ~XdndSource();
  XdndSource(const XdndSource&) = delete;
  XdndSource& operator=(const XdndSource&) = delete;

  /// A drag starts with this data (kept until end) and these allowed
  /// operations (dropop bits).
  void begin(DragData& data, std::uint32_t allowed);
  /// The pointer is at a screen point outside our roots, with these mods::
  /// bits: the XdndAware window under it (none: nothing) is entered, told
  /// the position, or left for another. Returns the operation its last
  /// status accepted (dropop bits, one at most).
  std::uint32_t pointerAt(std::int32_t screenX, std::int32_t screenY, std::uint32_t modifiers, std::uint32_t time);
  /// The pointer came back over our roots (or the drag was cancelled): the
  /// current target is left.
  void leave();
  /// The button was released outside our roots: a drop when the target
  /// accepted, else a leave. Waits for XdndFinished; returns the operation
  /// the target performed (none when it refused, failed or never answered).
  std::uint32_t drop(std::uint32_t time);
  /// The drag is over: leaves a target still entered, drops the data.
  void end();

  /// The operation the entered window's last status accepted (statuses
  /// arrive after the positions they answer).
  std::uint32_t answer() const;
  /// True while another client's window is entered.
  bool hasTarget() const;
  /// The X window entered, or 0.
  std::uint64_t target() const;

  /// XdndStatus, XdndFinished and the data requests for XdndSelection.
  bool handleEvent(const _XEvent& event);

private:
  struct State;
  std::unique_ptr<State> mState;
};

} // namespace platform::gui
