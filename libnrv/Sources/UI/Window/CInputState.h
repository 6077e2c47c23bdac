#pragma once
// The pointer and modifier state the windows of one editor share (held by
// the window shared data): filled from an input event's arguments or from
// the platform's pointer and key state. UI thread only.
#include "Core/CAttrValue.h"

#include <cstdint>

namespace nrv {

struct CInputState {
    /// How often the cursor was hidden and not yet shown.
    std::int32_t hiddenCursorCount = 0;
    bool isAlt = false;
    bool isCtrl = false;
    /// A drag hid the cursor.
    bool cursorHidden = false;
    bool isButtonL = false;
    bool isButtonR = false;
    bool isShift = false;
    /// Cursor position, screen pixels, and the one of the last press, move
    /// or render pass.
    double x = 0.0, y = 0.0;
    double previousX = 0.0, previousY = 0.0;

    /// x, y, is-button-l, is-button-r and the modifiers from an event's
    /// arguments; the previous position follows.
    void readEventArgs(CAttrMap& args);
    /// is-alt, is-ctrl, is-shift (false when absent or not convertible).
    void readModifiers(CAttrMap& args);
    /// The modifier and button flags from a platform mods:: mask; with a
    /// position also x, y (and, when asked, the previous position).
    void readSystem(std::uint32_t modifiers, const double* position, bool setPrevious);
};

} // namespace nrv
