#pragma once
// Where a native widget of a skin's window goes: its cell's place and size
// in the window's pixels. Cells hold skin units; the layout's effective
// scaling (the pixel scale of the window's cell, and any element scaling
// below it) turns them into pixels.

#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/C2DSize.h"

namespace Wicker::Layout {
class ILayoutCell;
}

namespace Wicker::AppEngine {

/// The cell's top left in the outermost cell's pixels: every level's
/// position and margin times that level's parent's effective scaling.
Core::C2DPoint CellPixelPosition(const Layout::ILayoutCell& cell);
/// The cell's size times its effective scaling, rounded half away from zero.
Core::C2DSize CellPixelSize(Layout::ILayoutCell& cell);

} // namespace Wicker::AppEngine
