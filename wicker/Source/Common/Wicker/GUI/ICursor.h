#pragma once
// The cursor a widget shows: a counted handle on a native cursor (CCursor.h
// makes them). Widgets hold their own copy and show it on WM_SETCURSOR.
#include "platform/gui/Cursor.h"

namespace Wicker::GUI {

/// A native cursor: a system kind the back end maps to its own cursor, or an
/// image (kind -1 for cursors read from files).
struct NativeCursor {
  int kind = -1;
  platform::gui::CursorImage image;
};
using HCURSOR = const NativeCursor*;

class ICursor {
public:
  virtual HCURSOR GetHandle() = 0;
  virtual HCURSOR GetHandle() const = 0;
  /// A new cursor on the same handle, owned by the caller.
  virtual ICursor* Clone() = 0;
  virtual ICursor* Clone() const = 0;
  virtual ~ICursor() = default;
};

} // namespace Wicker::GUI
