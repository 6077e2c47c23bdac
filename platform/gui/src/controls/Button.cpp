/*
 * Turns window messages into presses, clicks and check changes, and draws the button from the
 * state they leave behind. Mouse and Space presses are tracked separately in mMouseDown and
 * mSpaceDown, while mPressed holds the look, so ending one kind of press can leave the button down
 * for the other. A completed mouse or Space press, and Enter at once, lead to click(), which
 * toggles an auto check box and then notifies the parent. State changes call repaint(), and
 * paint() later reads the fields afresh.
 */
#include <platform/gui/controls/Button.h>

#include "Canvas.h"

#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>

namespace platform::gui::controls {

Button* Button::create(const ControlPlace& place, ButtonKind kind, bool pushLike) {
  Button* b = make(std::shared_ptr<Button>(new Button(kind, pushLike)), place, kClassName, cs::kDblClks);
  // The text goes straight into the field, so no repaint is requested here; a null result from
  // make() is passed on to the caller.
  if (b)
    b->mText = place.text;
  return b;
}

void Button::setDefault(bool isDefault) {
  // A check box must keep its kind: click() toggles only AutoCheckBox, so overwriting mKind with a
  // push kind would end the toggling.
  if (mKind == ButtonKind::AutoCheckBox)
    return;
  const ButtonKind k = isDefault ? ButtonKind::DefaultPush : ButtonKind::Push;
  if (k != mKind) {
    mKind = k;
    repaint();
  }
}

void Button::setText(std::string text) {
  mText = std::move(text);
  repaint();
}

// Changes the state without notifying the parent; the notification comes from click(). Push kinds
// and an unchanged state are ignored.
void Button::setCheck(CheckState state) {
  if (mKind != ButtonKind::AutoCheckBox || state == mCheck)
    return;
  mCheck = state;
  repaint();
}

void Button::click() {
  if (!isAlive() || !window().isEnabled())
    return;
  // The auto check box changes state before its parent hears of the click,
  // so the handler of BN_CLICKED reads the new state.
  if (mKind == ButtonKind::AutoCheckBox)
    setCheck(mCheck == CheckState::Checked ? CheckState::Unchecked : CheckState::Checked);
  notifyCommand(bn::kClicked);
}

void Button::setPressed(bool pressed) {
  if (pressed != mPressed) {
    mPressed = pressed;
    repaint();
  }
}

std::optional<std::int64_t> Button::handle(const Msg& m) {
  Window& w = window();
  const bool enabled = w.isEnabled();
  // The hook sees key messages first, even while the button is disabled, and returning true ends
  // their handling here.
  if ((m.id == msg::kKeyDown || m.id == msg::kKeyUp || m.id == msg::kChar) && mPreTranslate && mPreTranslate(m))
    return 0;
  switch (m.id) {
  case msg::kEraseBkgnd:
    return 1; // Paint covers every pixel
  case msg::kPaint:
    paint();
    return 0;
  case msg::kSetFocus:
  case msg::kKillFocus:
    mFocused = m.id == msg::kSetFocus;
    if (!mFocused) {
      // Losing the focus cancels a Space press without a click, since KeyUp clicks only while
      // mSpaceDown is set. A mouse press still in progress keeps the button down.
      mSpaceDown = false;
      setPressed(mMouseDown);
    }
    repaint();
    return 0;
  case msg::kEnable:
    repaint();
    return 0;
  case msg::kLButtonDown:
    if (!enabled)
      return 0;
    mMouseDown = true;
    // With the capture held, moves and the release still arrive after the pointer has left the
    // window, which the inside tests below depend on.
    w.setCapture();
    w.setFocus();
    setPressed(true);
    return 0;
  case msg::kLButtonDblClk:
    if (!enabled)
      return 0;
    // A double click is its own notification and does not press again.
    notifyCommand(bn::kDoubleClicked);
    return 0;
  case msg::kMouseMove:
    // Dragging out raises the button and dragging back lowers it again; mMouseDown stays set
    // throughout, so only the place of release decides about the click.
    if (mMouseDown)
      setPressed(w.clientRect().contains(lParamX(m.lParam), lParamY(m.lParam)));
    return 0;
  case msg::kLButtonUp: {
    if (!mMouseDown)
      return 0;
    mMouseDown = false;
    const bool inside = w.clientRect().contains(lParamX(m.lParam), lParamY(m.lParam));
    setPressed(false);
    // The capture is given up only if this window still holds it; another window may have taken it
    // meanwhile.
    if (w.thread().tree().capture() == &w)
      w.thread().tree().releaseCapture();
    if (inside && isAlive())
      click();
    return 0;
  }
  case msg::kCaptureChanged:
    // Losing the capture abandons the mouse press: a later button-up finds mMouseDown false and
    // does not click. A held Space keeps the button down.
    mMouseDown = false;
    setPressed(mSpaceDown);
    return 0;
  case msg::kKeyDown:
    if (!enabled)
      return 0;
    if (m.wParam == vk::kSpace) {
      // Repeated KeyDowns from a held Space change nothing, as setPressed() ignores an equal
      // state; the click waits for KeyUp.
      mSpaceDown = true;
      setPressed(true);
      return 0;
    }
    if (m.wParam == vk::kReturn) {
      click();
      return 0;
    }
    return std::nullopt;
  case msg::kKeyUp:
    // A Space pressed in another window and released here fails this test, so it does not click.
    if (m.wParam == vk::kSpace && mSpaceDown) {
      mSpaceDown = false;
      setPressed(mMouseDown);
      if (enabled)
        click();
      return 0;
    }
    return std::nullopt;
  case msg::kChar:
    // Space and Enter were taken at KeyDown; their characters go nowhere.
    if (m.wParam == ' ' || m.wParam == '\r')
      return 0;
    return std::nullopt;
  default:
    return std::nullopt;
  }
}

void Button::paint() {
  Canvas c(window());
  if (!c.isValid())
    return;
  const Window& w = window();
  const Rect all = w.clientRect();
  const bool enabled = w.isEnabled();
  const std::uint32_t textColor = enabled ? syscolor::kBtnText : syscolor::kGrayText;
  if (mKind == ButtonKind::AutoCheckBox && !mPushLike) {
    const ControlColors colors = askColors(msg::kCtlColorStatic, {textColor, syscolor::kBtnFace});
    c.fill(all, colors.background);
    const std::int32_t box = 13;
    // For a client area 24 high starting at 0, top is (24 - 13) / 2 = 5, and the box covers rows 5
    // to 17.
    const std::int32_t top = all.top + (all.height() - box) / 2;
    const Rect boxRect = Rect::ofSize(1, top, box, box);
    c.fill(boxRect, enabled ? syscolor::kWindow : syscolor::kBtnFace);
    c.frame(boxRect, enabled ? syscolor::kWindowFrame : syscolor::kBtnShadow);
    if (mPressed)
      c.fill(Rect{boxRect.left + 1, boxRect.top + 1, boxRect.right - 1, boxRect.bottom - 1}, syscolor::kBtnFace);
    if (mCheck == CheckState::Checked) {
      cairo_t* cr = c.cr();
      c.setColor(enabled ? syscolor::kWindowText : syscolor::kGrayText);
      cairo_set_line_width(cr, 2);
      // The tick's points are offsets within the 13-pixel box, so they must change together with
      // its size.
      cairo_move_to(cr, boxRect.left + 3, top + 6.5);
      cairo_line_to(cr, boxRect.left + 5.5, top + 9.5);
      cairo_line_to(cr, boxRect.left + 10, top + 3.5);
      cairo_stroke(cr);
    }
    const Rect label{boxRect.right + 4, all.top, all.right, all.bottom};
    c.labelText(font(), mText, label.left, label, colors.text);
    // The focus frame hugs the label but stops at the client edge. With label.left 18 and a width
    // of 40.7, it runs from 16 to min(all.right, 18 + 2 + 40 + 2 = 62).
    if (mFocused)
      c.focusFrame(Rect{label.left - 2, all.top + 1,
                        std::min<std::int32_t>(all.right, label.left + 2 + std::int32_t(labelWidth(font(), mText)) + 2),
                        all.bottom - 1},
                   syscolor::kWindowText);
    return;
  }
  // Push, default push and push-like check box: a flat face in a frame; a
  // pressed or checked push-like button is darker.
  const bool sunk = mPressed || (mKind == ButtonKind::AutoCheckBox && mCheck == CheckState::Checked);
  c.fill(all, sunk ? 0xFFCCE4F7u : syscolor::kBtnFace);
  if (mKind == ButtonKind::DefaultPush) {
    c.frame(all, syscolor::kHighlight, 2);
  } else {
    c.frame(all, enabled ? syscolor::kWindowFrame : syscolor::kBtnShadow);
  }
  c.centredLabel(font(), mText, all, textColor);
  // An inset of 3 leaves one clear pixel inside the two-pixel default frame.
  if (mFocused)
    c.focusFrame(Rect{all.left + 3, all.top + 3, all.right - 3, all.bottom - 3}, syscolor::kWindowText);
}

} // namespace platform::gui::controls
