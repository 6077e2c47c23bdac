#pragma once

#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/GUI/INativeEvent.h"

#include <cstdint>

namespace Wicker::GUI {
class CWidgetRoot;
}

/// Single window calls with the toolkit's conventions, on a window handle of
/// the calling UI thread. A handle that is no live window changes nothing and
/// answers the neutral value (false, 0, empty).
namespace Wicker::GUI::Win32 {

struct CColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const CColor&, const CColor&) = default;
};

/// WM_NCHITTEST with the point packed into lParam (x low, y high); true
/// unless the window answers HTTRANSPARENT.
bool HitTest(HWND window, Core::C2DPoint point);
bool IsChild(HWND window);
bool IsTabStop(HWND window);
/// The first ancestor without WS_CHILD (the window itself for a root).
HWND GetTopLevelWindow(HWND window);
HWND GetParentIfChild(HWND window);
/// Top-left of the window in the coordinates of its root's pointer
/// messages (the window layer's screen: an embedded root's host window
/// stands for the screen's origin), as hit tests and wheel points use them.
Core::C2DPoint GetScreenPosition(HWND window);
/// ClientToScreen for placing a popup or a dialog: a client point of the
/// window where the system shows it, through every window around it (the
/// host's, a window manager's frame). False (the point unchanged) for a
/// handle that is no live window.
bool ClientToScreen(HWND window, Core::C2DPoint& point);
Core::C2DSize GetSize(HWND window);
void SendNativeMessage(HWND window, INativeEvent& message);

/// The alpha an opacity gives a window: truncated, 255 for "opaque".
std::uint8_t AlphaOfOpacity(float opacity);

/// The colours of the system-colour kinds: 0 window text; 1 to 3 window
/// background; others black.
CColor GetSystemColor(int kind);
/// The toolkit's key code of a virtual key (15 for keys outside the table).
int VirtualKeyToKey(std::uint64_t virtualKey);
/// The virtual key of a modifier kind: 0 Alt, 1 Shift, 3 Control, others Alt.
std::uint32_t ModifierToVirtualKey(int kind);

CWidgetRoot* GetWidgetOfWindow(HWND window);
/// Binds (or with nullptr unbinds) a widget to a live window.
void SetWidgetOfWindow(HWND window, CWidgetRoot* widget);
/// The mark of a window that stands for no toolkit window (the editor's
/// hidden host window).
bool IsNullWindow(HWND window);
void SetNullWindow(HWND window, bool mark);

/// The virtual screen: the union of the monitors.
Core::C2DRectangle GetVirtualScreen();
/// The primary screen's size (SM_CXSCREEN, SM_CYSCREEN).
Core::C2DSize GetScreenSize();

} // namespace Wicker::GUI::Win32
