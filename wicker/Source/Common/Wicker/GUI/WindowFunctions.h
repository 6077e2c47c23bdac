#pragma once

#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/Win32WindowFunctions.h"

#include "Wicker/System/CMessageBoxDeferral.h"

#include <optional>
#include <string>

namespace Wicker::GUI {

/// The top-left that keeps a rectangle on the virtual screen; the left and
/// top edges win when it is larger than the screen.
Core::C2DPoint ClampToVirtualScreen(const Core::C2DRectangle& rect);
Core::C2DPoint ClampToVirtualScreen(const Core::C2DRectangle& rect, const Core::C2DRectangle& screen);

/// Where a window of the size lands centred over its owner's rectangle (or
/// the primary screen without owner), kept on the screen.
Core::C2DPoint CenteredPosition(Core::C2DSize size, const std::optional<Core::C2DRectangle>& owner,
                                Core::C2DSize screenSize, const Core::C2DRectangle& virtualScreen);
/// Centres the window over the owner widget (screen position and size) or the
/// primary screen, through the window's SetPosition; on a UI thread kept on
/// the work area with the window manager's frame (platform::gui::placement).
void CenterWindow(IObject& window, IWidget* owner);

/// The mouse pointer on the screen (GetCursorPos), read from the calling UI
/// thread's display, where menus and windows opened by the mouse go; (0, 0)
/// outside a UI thread.
Core::C2DPoint GetMousePosition();

/// The standard boxes: an OK button and the error, warning or information icon.
int ShowErrorMessage(HWND owner, const char* text, const char* caption);
int ShowWarningMessage(HWND owner, const char* text, const char* caption);
int ShowInfoMessage(HWND owner, const char* text, const char* caption);

/// The post of a deferral for the boxes of a load on a UI thread: they go to
/// that thread's loop, to run after the load and the locks its caller holds,
/// over owner (looked up when they show: a window gone by then gives boxes
/// on the screen). The post fails outside a UI thread.
System::CMessageBoxDeferral::TPost PostBoxesToUiThread(HWND owner);

/// A box with up to four buttons of the caller's labels, through the
/// framework's message-box service.
class CMessageBox {
public:
  enum EStyle { kNone = 0, kInformation = 1, kError = 2, kWarning = 3 };
  static constexpr int kMaxButtons = 4;
  static constexpr std::size_t kMaxLabels = 259;

  HWND owner = kNoWindow;
  const char* message = nullptr;
  const char* title = nullptr;
  const char* labels[kMaxButtons] = {};
  int buttonCount = 0;
  int timeoutSeconds = 0;
  int style = kNone;

  /// The index of the button pressed (0 to 3), or -1.
  int Show() const;

  /// The service's answer as a button index: 1 or 23 give 0, 24 to 26 give
  /// 1 to 3, anything else -1.
  static int IndexOfAnswer(int answer);
  /// The labels as the box takes them: at most four, line breaks as blanks,
  /// joined with "\n", cut to 259 characters.
  static std::string JoinLabels(const char* const* labels, int count);
  static std::uint32_t TypeOfStyle(int style);
};

} // namespace Wicker::GUI
