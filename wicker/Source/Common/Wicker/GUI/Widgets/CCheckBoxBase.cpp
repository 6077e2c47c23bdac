/*
 * Wraps a native check box whose control holds the only copy of the checked state; the object
 * itself remembers just the push-like flag. The control toggles on a click, and the reflected
 * command then goes to the subclass's handler and to the clicked event.
 */
#include "Wicker/GUI/Widgets/CCheckBoxBase.h"

namespace Wicker::GUI::Widgets {

namespace msg = platform::gui::msg;
namespace controls = platform::gui::controls;

CCheckBoxBase::CCheckBoxBase() {
  SetSize(Core::C2DSize(13, 13));
}

CCheckBoxBase::~CCheckBoxBase() {
  if (platform::gui::Window* window = GetLiveWindow()) {
    Detach();
    window->destroy();
  }
}

bool CCheckBoxBase::CreateNativeWindow(IWidget* parent) {
  std::optional<controls::ControlPlace> place = ControlPlaceUnder(parent, kTabStopStyle);
  if (!place)
    return false;
  // Passing mPushLike here is what makes a SetPushLike call from before the window existed take
  // effect.
  controls::Button* button = controls::Button::create(*place, controls::ButtonKind::AutoCheckBox, mPushLike);
  if (button == nullptr || !AdoptControlWindow(&button->window()))
    return false;
  mButton = button;
  // A bound box takes its state from its value here.
  InvalidateAll();
  return GetLiveWindow() != nullptr;
}

void CCheckBoxBase::SetPushLike(bool pushLike) {
  mPushLike = pushLike;
  if (controls::Button* button = GetButton())
    button->setPushLike(pushLike);
}

void CCheckBoxBase::SetChecked(bool checked) {
  // Without a window the value is dropped, not kept for a later one.
  if (controls::Button* button = GetButton())
    button->setCheck(checked ? controls::CheckState::Checked : controls::CheckState::Unchecked);
}

bool CCheckBoxBase::IsChecked() const {
  const controls::Button* button = GetButton();
  return button != nullptr && button->check() == controls::CheckState::Checked;
}

void CCheckBoxBase::HandleNativeMessage(INativeEvent& event) {
  if (event.GetMessageId() == kReflectBase + msg::kCommand) {
    event.SetResult(0);
    if (controls::commandCode(event.GetWParam()) == controls::bn::kClicked) {
      // The control has already toggled, so IsChecked gives the handler and the listeners the new
      // state. A null handler is skipped, and the event is still notified.
      if (IButtonEventsHandler* handler = GetButtonEventsHandler())
        handler->OnButtonClicked();
      mClickedEvent.Notify();
    }
    return;
  }
  if (RouteToControl(event))
    return;
  CWidget::HandleNativeMessage(event);
}

} // namespace Wicker::GUI::Widgets
