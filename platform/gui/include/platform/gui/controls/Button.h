// The drawn button: push, default push (with its frame), auto check box and
// push-like check box. Notifies its parent with Command: BN_CLICKED on a
// click, Space or Enter (a check box toggles first), BN_DOUBLECLICKED on a
// double click. Input on a disabled button is ignored.
#pragma once

#include <platform/gui/controls/Control.h>

#include <functional>

namespace platform::gui::controls {

/// Notification codes (Command's high word).
namespace bn {
inline constexpr std::uint32_t kClicked = 0;
inline constexpr std::uint32_t kDoubleClicked = 5;
} // namespace bn

enum class ButtonKind { Push, DefaultPush, AutoCheckBox };

/// BM_GETCHECK / BM_SETCHECK states.
enum class CheckState { Unchecked = 0, Checked = 1 };

class Button final : public Control {
public:
  /// The window class (CS_DBLCLKS).
  static constexpr const char* kClassName = "LmxButton";

  /// nullptr when the window cannot be made (no or dead parent).
  static Button* create(const ControlPlace& place, ButtonKind kind, bool pushLike = false);

  ButtonKind kind() const { return mKind; }
  bool isPushLike() const { return mPushLike; }
  /// BS_PUSHLIKE set or cleared after creation: the look changes at the
  /// next paint (a style change asks for no repaint).
  void setPushLike(bool pushLike) { mPushLike = pushLike; }
  /// BM_SETSTYLE between Push and DefaultPush; a check box ignores it.
  void setDefault(bool isDefault);
  bool isDefault() const { return mKind == ButtonKind::DefaultPush; }

  void setText(std::string text);
  const std::string& text() const { return mText; }

  /// BM_SETCHECK / BM_GETCHECK (check boxes; push buttons stay Unchecked). No notification.
  void setCheck(CheckState state);
  CheckState check() const { return mCheck; }
  /// BM_CLICK: what a mouse click does (toggle, then BN_CLICKED); nothing when disabled.
  void click();

  /// Sees KeyDown, KeyUp and Char first; true means taken (the button does
  /// nothing with it). Dialogs take Enter, Escape and Tab this way.
  void setPreTranslate(std::function<bool(const Msg&)> hook) { mPreTranslate = std::move(hook); }

  /// Pressed look (the mouse or Space held over it).
  bool isPressed() const { return mPressed; }

private:
  Button(ButtonKind kind, bool pushLike) : mKind(kind), mPushLike(pushLike) {}
  std::optional<std::int64_t> handle(const Msg& msg) override;
  void paint();
  void setPressed(bool pressed);

  ButtonKind mKind;
  bool mPushLike;
  std::string mText;
  std::function<bool(const Msg&)> mPreTranslate;
  CheckState mCheck = CheckState::Unchecked;
  bool mPressed = false;
  bool mMouseDown = false; // captured by a press
  bool mSpaceDown = false;
  bool mFocused = false;
};

} // namespace platform::gui::controls
