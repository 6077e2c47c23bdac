// Where the toolkit's own windows go on the screen: the one rule the drawn
// dialogs, the frameworks' top-level windows (a slot's plug-in window) and
// their popups (an on-screen keyboard, by the field of an editor in a
// host's window, through rootOnScreen) share. A window lies on the work area
// of the monitor it is mostly on (the screens read again from the system
// first), with the frame a window manager draws around it; one larger than
// the area has its left and top edges on it.
#pragma once

#include <platform/gui/Region.h>
#include <platform/gui/Window.h>

namespace platform::gui::placement {

/// The work area of the monitor sharing most of rect (screen coordinates).
Rect workAreaFor(UiThread& thread, const Rect& rect);
/// rect moved, not resized, into area; left and top win where it is larger.
Rect keepOn(const Rect& rect, const Rect& area);
/// The place (the frame's top-left corner, as a window is placed) for a
/// window whose client area is width × height, asked for at (x, y), so
/// that it and the frame the window manager draws around root (the
/// extents it announced, or those of another of our roots; none without
/// a window manager) lie on the work area.
Rect keepFramedOnScreen(UiThread& thread, WindowHandle root, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height);
/// A root's client area on the screen: a top-level's bounds, an embedded
/// root's place read through the system's window tree; false for a root
/// that is gone, not shown, or whose place the back end cannot tell.
bool rootOnScreen(UiThread& thread, WindowHandle root, Rect& out);
/// A window of width × height centred over the root of owner on the screen
/// (over the primary monitor's work area when owner is 0, gone, not shown
/// or not placeable), kept on the work area with the frame around the
/// owner's root (the box's alike) and no larger than the area.
Rect overOwner(UiThread& thread, WindowHandle owner, std::int32_t width, std::int32_t height);

} // namespace platform::gui::placement
