/*
 * Turns the packed fields of window messages into the key codes, characters, points, sizes and
 * button states that widgets ask for. The event classes cache nothing: each getter decodes the
 * native event again. Modifier keys are the exception, kept in one word per thread that
 * TrackModifiers updates and IsModifierDown reads, so a message must be tracked before its
 * handlers ask about modifiers.
 */
#include "Wicker/GUI/CWin32TypedEvents.h"

#include <platform/gui/Keys.h>
#include <platform/gui/Msg.h>

namespace Wicker::GUI {

namespace msg = platform::gui::msg;
namespace vk = platform::gui::vk;

// Linear search; a key without an entry, such as Control, gives kKeyOther.
int KeyCodeOfVirtualKey(std::uint64_t virtualKey) {
  struct {
    std::uint32_t key;
    int code;
  } static constexpr kTable[] = {
      {vk::kReturn, kKeyReturn}, {vk::kSpace, kKeySpace},    {vk::kTab, kKeyTab},      {vk::kEscape, kKeyEscape},
      {vk::kShift, kKeyShift},   {vk::kMenu, kKeyAlt},       {vk::kUp, kKeyUp},        {vk::kDown, kKeyDown},
      {vk::kLeft, kKeyLeft},     {vk::kRight, kKeyRight},    {vk::kPrior, kKeyPageUp}, {vk::kNext, kKeyPageDown},
      {vk::kDelete, kKeyDelete}, {vk::kBack, kKeyBackspace},
  };
  for (const auto& entry : kTable) {
    if (entry.key == virtualKey)
      return entry.code;
  }
  return kKeyOther;
}

namespace {
// Bits: 0 Alt, 1 Shift, 3 Control, as the modifier indexes.
thread_local unsigned gModifiers = 0;

// The generic, left and right codes of a modifier share one bit. Other keys give 0, which leaves
// the state unchanged both when set and when cleared.
unsigned BitOfKey(std::uint64_t key) {
  switch (key) {
  case vk::kMenu:
  case vk::kLMenu:
  case vk::kRMenu:
    return 1u << kModifierAlt;
  case vk::kShift:
  case vk::kLShift:
  case vk::kRShift:
    return 1u << kModifierShift;
  case vk::kControl:
  case vk::kLControl:
  case vk::kRControl:
    return 1u << kModifierControl;
  default:
    return 0;
  }
}
} // namespace

bool IsModifierDown(int modifier) {
  // Rejecting unknown indexes first also keeps the shift below in range.
  if (modifier != kModifierAlt && modifier != kModifierShift && modifier != kModifierControl)
    return false;
  return (gModifiers & (1u << modifier)) != 0;
}

void TrackModifiers(std::uint32_t message, std::uint64_t wParam) {
  switch (message) {
  case msg::kKeyDown:
  case msg::kSysKeyDown:
    gModifiers |= BitOfKey(wParam);
    break;
  case msg::kKeyUp:
  case msg::kSysKeyUp:
    gModifiers &= ~BitOfKey(wParam);
    break;
  case msg::kMouseMove:
  case msg::kLButtonDown:
  case msg::kLButtonUp:
  case msg::kRButtonDown:
  case msg::kRButtonUp:
  case msg::kMButtonDown:
  case msg::kMButtonUp: {
    // Mouse messages carry Shift and Control themselves; Alt stays as keyed.
    const unsigned keyed = gModifiers & (1u << kModifierAlt);
    // Rebuilding both bits corrects a Shift or Control release that this thread never received.
    // With Alt and Control held (1 + 8 = 9), a move carrying only the Shift flag leaves 1 + 2 = 3.
    gModifiers = keyed | ((wParam & platform::gui::mk::kShift) != 0 ? 1u << kModifierShift : 0u) |
                 ((wParam & platform::gui::mk::kControl) != 0 ? 1u << kModifierControl : 0u);
    break;
  }
  default:
    break;
  }
}

// A character message carries a character code, not a virtual key, so it must skip the table: '%'
// is 0x25, which as a virtual key is the left arrow.
int CWin32KeyEvent::GetKey() const {
  return mEvent->GetMessageId() == msg::kChar ? kKeyCharacter : KeyCodeOfVirtualKey(W());
}

// 255 stands for "no character", though a character message whose low byte is 0xFF gives the same
// value.
unsigned char CWin32KeyEvent::GetChar() const {
  return mEvent->GetMessageId() == msg::kChar ? static_cast<unsigned char>(W() & 0xFF) : 255;
}

Core::C2DPoint CWin32PositionEvent::GetPosition() const {
  return Core::C2DPoint(platform::gui::lParamX(L()), platform::gui::lParamY(L()));
}

bool CWin32MouseEvent::IsButtonDown(int button) const {
  namespace mk = platform::gui::mk;
  switch (button) {
  case kButtonLeft:
    return (W() & mk::kLButton) != 0;
  case kButtonRight:
    return (W() & mk::kRButton) != 0;
  case kButtonMiddle:
    return (W() & mk::kMButton) != 0;
  case kButtonExtra:
    return (W() & (mk::kXButton1 | mk::kXButton2)) != 0;
  default:
    return false;
  }
}

// With the usual notch of 120, a delta of 180 gives 1 and -180 gives -1; the remainder is not
// carried into the next event.
int CWin32MouseWheelEvent::GetWheelSteps() const {
  // Integer division truncates toward zero: half a notch is no step.
  return platform::gui::wheelDelta(W()) / platform::gui::kWheelDelta;
}

Core::C2DRectangle CWin32OpenEvent::GetCreateRect() const {
  // lParam of WM_CREATE is the creator's own parameter here (no CREATESTRUCT);
  // during WM_CREATE the window's bounds are the ones it was made with.
  const platform::gui::Window* window = FindWindow(mEvent->GetWindowHandle());
  if (window == nullptr)
    return Core::C2DRectangle();
  const platform::gui::Rect bounds = window->bounds();
  return Core::C2DRectangle(bounds.left, bounds.top, bounds.width(), bounds.height());
}

// A size message packs width and height where a mouse message packs x and y, so the point helpers
// serve here too.
Core::C2DSize CWin32SizeEvent::GetSize() const {
  return Core::C2DSize(platform::gui::lParamX(L()), platform::gui::lParamY(L()));
}

} // namespace Wicker::GUI
