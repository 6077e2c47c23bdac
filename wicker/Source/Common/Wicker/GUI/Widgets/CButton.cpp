/*
 * Keeps the text, font and default flag in the object, so they can be set before a window exists
 * and are applied when CreateNativeWindow makes one. Mouse clicks, Enter and Click() share one
 * path: the native button sends back a command message, and HandleNativeMessage reports it to
 * OnClicked and then to the listeners.
 */
#include "Wicker/GUI/Widgets/CButton.h"

namespace Wicker::GUI::Widgets {

namespace msg = platform::gui::msg;
namespace controls = platform::gui::controls;

namespace {
constexpr std::uint64_t kVkReturn = 13;
}

CButton::CButton() {
  SetSize(Core::C2DSize(75, 23));
}

CButton::~CButton() {
  if (platform::gui::Window* window = GetLiveWindow()) {
    Detach();
    window->destroy();
  }
}

bool CButton::CreateNativeWindow(IWidget* parent) {
  std::optional<controls::ControlPlace> place = ControlPlaceUnder(parent, kTabStopStyle);
  if (!place)
    return false;
  place->text = mText;
  controls::Button* button = controls::Button::create(*place, controls::ButtonKind::Push);
  if (button == nullptr || !AdoptControlWindow(&button->window()))
    return false;
  // Stored before the SetDefault call below, which reaches the control through GetButton and would
  // find null.
  mButton = button;
  if (mFont != nullptr && mFont->GetHandle() != nullptr)
    button->setFont(*mFont->GetHandle());
  button->setText(mText);
  if (mIsDefault)
    SetDefault(true);
  return GetLiveWindow() != nullptr;
}

void CButton::SetFont(const Graphics::IFont& font) {
  mFont.reset(font.Clone());
  if (controls::Button* button = GetButton(); button != nullptr && mFont->GetHandle() != nullptr)
    button->setFont(*mFont->GetHandle());
}

void CButton::SetText(const char* text) {
  mText = text != nullptr ? text : "";
  if (controls::Button* button = GetButton())
    button->setText(mText);
}

void CButton::SetDefault(bool isDefault) {
  if (controls::Button* button = GetButton())
    button->setDefault(isDefault);
  InvalidateAll();
  mIsDefault = isDefault;
}

void CButton::Click() {
  if (controls::Button* button = GetButton())
    button->click();
}

void CButton::HandleNativeMessage(INativeEvent& event) {
  switch (event.GetMessageId()) {
  case msg::kSetFocus:
    // The focus cases change the look and then go on to the control and the base class, unlike
    // Enter, which ends in this switch.
    SetDefault(true);
    break;
  case msg::kKillFocus:
    SetDefault(false);
    break;
  case msg::kKeyDown:
    if (event.GetWParam() == kVkReturn) {
      // Enter clicks once here; the drawn button must not click a second time.
      Click();
      event.SetResult(0);
      return;
    }
    break;
  case kReflectBase + msg::kCommand: {
    // All command codes are answered with 0 and go no further, but only kClicked is reported.
    event.SetResult(0);
    const std::uint32_t code = controls::commandCode(event.GetWParam());
    if (code == controls::bn::kClicked) {
      OnClicked();
      mClickedEvent.Notify();
    }
    return; // a double click reports nothing more
  }
  default:
    break;
  }
  if (RouteToControl(event))
    return;
  CWidget::HandleNativeMessage(event);
}

} // namespace Wicker::GUI::Widgets
