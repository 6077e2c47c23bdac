#include "Wicker/DataModel/GUIWidgets/CGUISysParamCheckBox.h"

namespace Wicker::DataModel::GUIWidgets {

CGUISysParamCheckBox::CGUISysParamCheckBox(ICaptureParam* param)
    : mControl(param), mHandler(this), mRefresh(this, &CGUISysParamCheckBox::InvalidateAll) {
  mControl.GetPositionChangedEvent()->AddListener(&mRefresh);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox() {
  mControl.GetPositionChangedEvent()->RemoveListener(&mRefresh);
  // The window goes while the control it reads still exists.
  if (platform::gui::Window* window = GetLiveWindow()) {
    Detach();
    window->destroy();
  }
}

void CGUISysParamCheckBox::InvalidateAll() {
  const bool checked = mControl.GetPosition() > 0.5;
  if (checked != IsChecked())
    SetChecked(checked);
  GUI::CWidgetRoot::InvalidateAll();
}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnButtonClicked() {
  // The drawn box has toggled already: its new state is the value to write.
  Controls::CParamControl& control = mBox->mControl;
  control.BeginCapture();
  control.SetPosition(control.GetPosition());
  control.SetPosition(mBox->IsChecked() ? 1.0 : 0.0);
  control.EndCapture();
}

} // namespace Wicker::DataModel::GUIWidgets
