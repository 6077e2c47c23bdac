// The drawn single-line edit box: caret, selection by mouse and Shift,
// automatic horizontal scrolling, Home/End, Ctrl+A/C/X/V (the control
// characters 1/3/24/22 as Win32 edit boxes take them) on a clipboard, the
// right-click menu (Cut, Copy, Paste, Delete, Select All), a text limit.
//
// Every change of the text sends Command EN_UPDATE then EN_CHANGE to the
// parent, once per change. Enter, Tab and Escape are never inserted: they go
// on to the default handling (and so to the dialog or the host). The owner's
// pre-translate hook sees each KeyDown and Char before the control does.
// Colours are asked of the parent with CtlColorEdit (CtlColorStatic when
// disabled). Text is stored as given (invalid UTF-8, NUL and control bytes
// included) up to the limit, and drawn with replacement marks.
#pragma once

#include <platform/gui/Clipboard.h>
#include <platform/gui/controls/Control.h>
#include <platform/gui/controls/PopupMenu.h>

#include <functional>
#include <string>
#include <string_view>

namespace platform::gui::controls {

/// Notification codes (Command's high word).
namespace en {
inline constexpr std::uint32_t kSetFocus = 0x0100;
inline constexpr std::uint32_t kKillFocus = 0x0200;
inline constexpr std::uint32_t kChange = 0x0300;
inline constexpr std::uint32_t kUpdate = 0x0400;
inline constexpr std::uint32_t kMaxText = 0x0501;
} // namespace en

/// The commands of the right-click menu, by position.
enum class EditMenuItem { Cut = 0, Copy = 1, Paste = 2, Delete = 3, SelectAll = 5 };

class Edit final : public Control {
public:
  static constexpr const char* kClassName = "LmxEdit";
  /// The limit a new edit box has (bytes of text).
  static constexpr std::size_t kDefaultLimit = 30000;
  /// Between the client edge and the text.
  static constexpr std::int32_t kMargin = 3;

  /// clientEdge draws the sunken one-pixel frame (WS_EX_CLIENTEDGE).
  static Edit* create(const ControlPlace& place, bool clientEdge = true);

  /// WM_SETTEXT: the text up to the limit; EN_UPDATE and EN_CHANGE follow;
  /// the caret goes to the start.
  void setText(std::string_view text);
  const std::string& text() const { return mText; }

  /// EM_SETSEL in bytes: start and end are clamped to the text and to
  /// character starts; the caret is at end. (0, npos) selects everything.
  void setSelection(std::size_t start, std::size_t end);
  /// Ordered: first <= second.
  std::pair<std::size_t, std::size_t> selection() const;
  std::string selectedText() const;
  std::size_t caret() const { return mCaret; }

  /// EM_LIMITTEXT in bytes; 0 gives the default. Text already longer stays.
  void setLimit(std::size_t bytes);
  std::size_t limit() const { return mLimit; }

  /// Where Ctrl+C/X/V go; nothing happens without one.
  void setClipboard(Clipboard* clipboard) { mClipboard = clipboard; }
  /// Sees KeyDown and Char first; true means taken (the control does nothing).
  void setPreTranslate(std::function<bool(const Msg&)> hook) { mPreTranslate = std::move(hook); }

  void copy();
  void cut();
  void paste();
  /// Removes the selection (one change).
  void clearSelection();
  /// Replaces the selection with text as typed (cut at the limit and, as
  /// single-line boxes do, at the first line break); one change, or none
  /// when nothing changed.
  void replaceSelection(std::string_view text);

  /// The first pixel of the text shown (automatic horizontal scroll).
  std::int32_t scrollOffset() const { return mScroll; }
  /// x of a character start in client coordinates.
  std::int32_t caretX(std::size_t position) const;

  /// The right-click menu at a client point: Cut, Copy, Paste, Delete, a
  /// line, Select All, greyed as they cannot apply. Returns at once; the
  /// choice runs when the menu closes (nothing when the box is gone by then).
  void showContextMenu(std::int32_t x, std::int32_t y);
  bool isContextMenuOpen() const { return mMenu && mMenu->isOpen(); }
  /// The open menu (tests drive it); nullptr when none is.
  PopupMenu* contextMenu() const { return isContextMenuOpen() ? mMenu.get() : nullptr; }

private:
  explicit Edit(bool clientEdge) : mClientEdge(clientEdge) {}
  std::optional<std::int64_t> handle(const Msg& msg) override;
  /// The I-beam, over the text.
  int classCursor() const override { return static_cast<int>(CursorKind::IBeam); }
  void paint();
  bool onKeyDown(std::uint32_t vk);
  bool onChar(std::uint32_t unit);
  void changed();
  void moveCaret(std::size_t position, bool extend);
  std::size_t positionAt(std::int32_t x) const;
  std::size_t previousStart(std::size_t position) const;
  std::size_t nextStart(std::size_t position) const;
  std::size_t snap(std::size_t position) const;
  void scrollToCaret();
  double prefixWidth(std::size_t bytes) const;

  bool mClientEdge;
  std::string mText;
  std::size_t mCaret = 0;
  std::size_t mAnchor = 0;
  std::size_t mLimit = kDefaultLimit;
  std::int32_t mScroll = 0;
  Clipboard* mClipboard = nullptr;
  std::function<bool(const Msg&)> mPreTranslate;
  std::uint32_t mHighSurrogate = 0;
  bool mShift = false;
  bool mFocused = false;
  bool mSelecting = false;
  std::shared_ptr<PopupMenu> mMenu;
};

} // namespace platform::gui::controls
