#pragma once

#include "Wicker/GUI/NativeWindow.h"

namespace Wicker::GUI {

/// A cursor a widget shows; widgets hold their own copy.
class ICursor {
public:
  virtual ICursor* Clone() const = 0;
  /// Shows the cursor over the window (WM_SETCURSOR).
  virtual void Apply(HWND window) const = 0;
  virtual ~ICursor() = default;
};

} // namespace Wicker::GUI
