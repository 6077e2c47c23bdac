// What the drawn dialogs share: their root (a tool window placed over the
// owner or the screen), the hold on the owner's input while they are open,
// and text wrapping for their messages.
#pragma once

#include <platform/gui/Fonts.h>
#include <platform/gui/Window.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::gui::controls {
class Canvas;
}

namespace platform::gui::dialogs::detail {

/// The caption strip the dialogs draw at their top (a window manager's
/// title bar is not there under every display, and not ours to style).
inline constexpr std::int32_t kCaptionHeight = 24;
/// The strip's height for a dialog made now: none while a window manager
/// frames the roots with their titles, whose title bar would show the same
/// title twice over the dialog.
std::int32_t captionHeight(UiThread& thread);
/// The strip, height pixels high (nothing when 0).
void paintCaption(controls::Canvas& canvas, const Rect& client, std::string_view caption,
                  std::int32_t height = kCaptionHeight);

/// While alive, the owner root takes no input (it is disabled); the window
/// that had the focus gets it back at the end. An owner that is gone (or 0)
/// holds nothing. UI thread only.
class ModalHold {
public:
  ModalHold(UiThread& thread, WindowHandle owner);
  ~ModalHold();
  ModalHold(const ModalHold&) = delete;
  ModalHold& operator=(const ModalHold&) = delete;
  /// The owner root, if it is still there.
  Window* owner() const;

private:
  UiThread& mThread;
  WindowHandle mOwner = 0;
  WindowHandle mFocus = 0;
  bool mWasEnabled = false;
};

/// A dialog's root of that client size and window manager title: a tool
/// window (owned by the owner's native parent, so transient for the host's
/// top-level when the owner is embedded) centred over the owner's root on
/// the screen (an embedded one where the back end reads its place), else
/// over the primary monitor's work area, and kept on the work area. nullptr
/// when it cannot be made.
Window* makeDialogRoot(UiThread& thread, const char* className, WindowHandle owner, const std::string& title,
                       std::int32_t width, std::int32_t height, WindowProc proc);

/// Text cut into lines no wider than maxWidth pixels: at line breaks, at
/// blanks where a line is full, inside words that do not fit alone. At most
/// maxLines lines; when more would follow, the last one ends in "...".
std::vector<std::string> wrapText(const Font& font, std::string_view text, double maxWidth, std::size_t maxLines);

/// Text no wider than maxWidth pixels: as it is when it fits, else its
/// start and its end (the end by one character more) around "...", as
/// many characters as fit. A path keeps its root and its last folder.
std::string elideMiddle(const Font& font, std::string_view text, double maxWidth);

/// The dialog font (the default GUI font).
const Font& dialogFont();

} // namespace platform::gui::dialogs::detail
