// The monitors a window may be placed on (XRandR with the X11 back end, a
// settable fake set for tests and the memory back end).
#pragma once

#include "platform/gui/Region.h"

#include <optional>
#include <vector>

namespace platform::gui {

struct Monitor {
  Rect bounds;
  Rect workArea; ///< bounds less panels and docks
  bool primary = false;
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

/// Process-wide list. Any thread.
class Monitors {
public:
  /// The fake set if one is set, else what the back end last reported, else
  /// one 1920x1080 primary monitor. Never empty.
  static std::vector<Monitor> list();
  /// Replaces the list for tests (empty clears the fake set).
  static void setFake(std::vector<Monitor> monitors);
  /// What a back end reports (XRandR); not used while a fake set is in place.
  static void setReported(std::vector<Monitor> monitors);
  static Monitor primary();
  /// MonitorFromPoint/MONITOR_DEFAULTTONEAREST: the monitor holding the point, else the nearest.
  static Monitor nearest(std::int32_t x, std::int32_t y);
  /// MonitorFromRect: the monitor sharing most area with the rectangle, else the nearest to its centre.
  static Monitor forRect(const Rect& rect);
};

} // namespace platform::gui
