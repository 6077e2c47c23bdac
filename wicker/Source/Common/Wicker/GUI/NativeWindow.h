#pragma once

#include "Wicker/GUI/ICursor.h"

#include <platform/gui/Window.h>

namespace Wicker::GUI {

/// What the toolkit calls a window handle: the window tree's handle. Handles
/// stay unique for the process, so a stale one finds nothing instead of a
/// dangling object.
using HWND = platform::gui::WindowHandle;
inline constexpr HWND kNoWindow = 0;

/// The live window of a handle on the calling UI thread; nullptr for a
/// destroyed window, a null handle or a thread without a UI loop.
platform::gui::Window* FindWindow(HWND window);

/// True when the window lives and has ws::kChild.
bool IsChildWindow(const platform::gui::Window* window);

/// SetCursor for a window: the cursor shown while the pointer is over the
/// window's root (a system kind, or the image of a cursor file). A null
/// cursor or a window that is not live changes nothing.
void ShowCursorOver(HWND window, HCURSOR cursor);

} // namespace Wicker::GUI

namespace Wicker::GUI {

class CWidgetRoot;

/// The window's binding to its widget object (what the window property
/// "_CWidgetBase::Ptr_" is on Windows). The key is an address inside this
/// module, so two modules loaded in one host never see each other's widgets.
void BindWidget(platform::gui::Window& window, CWidgetRoot* widget);
/// The widget bound to a live window of the calling UI thread, or nullptr.
CWidgetRoot* WidgetOf(HWND window);
CWidgetRoot* WidgetOf(const platform::gui::Window& window);

} // namespace Wicker::GUI
