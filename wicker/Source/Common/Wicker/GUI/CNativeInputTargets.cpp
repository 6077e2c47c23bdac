/*
 * Passes input events back to the owner's window procedure as the native messages they came from,
 * and decides which keys a window accepts by asking it first.
 */
#include "Wicker/GUI/CNativeInputTargets.h"

#include "Wicker/GUI/CWin32NativeEvent.h"

namespace Wicker::GUI {

namespace {
// Events without a native message, or targets without an owner, are dropped silently.
void ForwardTo(IWindowProc* owner, IEvent& event) {
  INativeEvent* native = event.GetNativeEvent();
  if (owner != nullptr && native != nullptr)
    owner->HandleWindowMessage(*native);
}
} // namespace

void CNativeKeyboardTarget::Forward(IEvent& event) {
  ForwardTo(mOwner, event);
}

void CNativeMouseTarget::Forward(IEvent& event) {
  ForwardTo(mOwner, event);
}

bool CNativeKeyboardTarget::AcceptsKeyCode(std::uint32_t dlgCode, int keyCode) {
  if ((dlgCode & kWantAllKeys) != 0)
    return true;
  // This branch ignores the arrow and character flags: for 0x88 an arrow key is accepted without
  // kWantArrows, while Tab is refused because 0x02 is not set.
  if ((dlgCode & kHasSetSel) != 0) {
    // Edit controls take every key but the dialog's own Enter and Escape.
    switch (keyCode) {
    case kKeyReturn:
    case kKeyEscape:
      return false;
    case kKeyTab:
      return (dlgCode & kWantTab) != 0;
    default:
      return true;
    }
  }
  switch (keyCode) {
  case kKeyCharacter:
    return (dlgCode & kWantChars) != 0;
  case kKeyReturn:
    return (dlgCode & kDefPushButton) != 0;
  case kKeySpace:
    return (dlgCode & (kButton | kRadioButton | kUndefPushButton | kDefPushButton)) != 0;
  case kKeyTab:
    return (dlgCode & kWantTab) != 0;
  case kKeyUp:
  case kKeyDown:
  case kKeyLeft:
  case kKeyRight:
    return (dlgCode & kWantArrows) != 0;
  default:
    return false;
  }
}

bool CNativeKeyboardTarget::AcceptsKey(IKeyEvent& event) {
  INativeEvent* native = event.GetNativeEvent();
  if (mOwner == nullptr || native == nullptr)
    return false;
  // Sends the query straight to the owner with the original wParam, so it can answer for this key;
  // the reply comes back in the event's result.
  CWin32NativeEvent ask(native->GetWindowHandle(), kGetDlgCode, native->GetWParam(), 0);
  mOwner->HandleWindowMessage(ask);
  return AcceptsKeyCode(static_cast<std::uint32_t>(ask.GetResult()), event.GetKey());
}

} // namespace Wicker::GUI
