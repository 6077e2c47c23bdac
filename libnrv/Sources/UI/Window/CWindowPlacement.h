#pragma once
// The arithmetic of window placement, apart from any window: the offsets of
// a window aligned to the view that opened it, the flip of a popup above its
// opener near the bottom of the work area, keeping a window inside its work
// area, and the stored "winpos-" text (two decimal integers, X then Y).
// All in screen pixels unless said otherwise. Any thread.
#include "Core/CTextString.h"

#include <platform/gui/Region.h>

#include <cstdint>

namespace nrv {

/// An opener's area within its window and that window's root size (bitmap
/// pixels), with the window scales of both windows.
struct COpenerGeometry {
    double x = 0, y = 0, width = 0, height = 0;
    double windowWidth = 0, windowHeight = 0;
    double openerScale = 1; ///< fo
    double ownScale = 1;    ///< f
};

class CWindowPlacement {
public:
    /// The alignment names a window may have; anything else is invalid.
    static bool isValidAlignment(const CTextString& alignment);
    /// The shift (bitmap pixels) of a window of size w × h (bitmap pixels)
    /// from the opener's bottom-left corner for the alignments of the
    /// offset table ("bottom-center", "center", "bottom-local-center",
    /// "center-overlay", "left", "right"); false for the others.
    static bool alignmentShift(const CTextString& alignment, double w, double h, const COpenerGeometry& opener,
                               double& sx, double& sy);
    /// The new top of a popup of height h whose top is at y when it is to go
    /// above its opener: the opener's top is openerTop (screen), its
    /// bottom-half test lower; false when it stays where it is (room below,
    /// or too little above).
    static bool flipAbove(const platform::gui::Rect& workArea, double y, double h, double openerTop,
                          bool openerInLowerHalf, double& newY);
    /// The position that keeps a window inside the work area; false when
    /// it is left alone (wider or taller than 80 % of the area).
    static bool constrain(const platform::gui::Rect& workArea, double x, double y, double w, double h, double& nx,
                          double& ny);
    /// The stored text of a position ("X Y", halves away from zero).
    static CTextString formatPosition(double x, double y);
    /// Exactly two numbers separated by blanks; a piece that is no integer
    /// reads 0. False for any other count of pieces.
    static bool parsePosition(const CTextString& text, double& x, double& y);
};

} // namespace nrv
