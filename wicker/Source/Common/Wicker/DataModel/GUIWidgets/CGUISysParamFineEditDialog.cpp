#include "Wicker/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"

#include "Wicker/DataModel/Objects/IConstParamInfo.h"

namespace Wicker::DataModel::GUIWidgets {

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::CParamControl& control)
    : CFineEditDialogBase(mEditBox), mEditBox(nullptr), mControl(control),
      mFollow(this, &CGUISysParamFineEditDialog::Follow) {
  SetWidth(110);
  mControl.GetChangedEvent()->AddListener(&mFollow);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog() {
  mControl.GetChangedEvent()->RemoveListener(&mFollow);
  // The window (and the box in it) go before the box does.
  Shutdown();
}

void CGUISysParamFineEditDialog::Follow() {
  mEditBox.GetParamTextControl().Connect(mControl.GetTargetParam());
}

void CGUISysParamFineEditDialog::BeginGesture() {
  Follow();
  mControl.BeginCapture();
}

bool CGUISysParamFineEditDialog::Create(GUI::HWND owner) {
  if (!CFineEditDialogBase::Create(owner)) {
    mEditBox.GetParamTextControl().Connect(nullptr);
    return false;
  }
  const ICaptureParam* param = mControl.GetTargetParam();
  const Objects::IConstParamInfo* info = param != nullptr ? param->GetInfo() : nullptr;
  if (info != nullptr && info->GetName() != nullptr)
    SetTitle(info->GetName());
  return true;
}

} // namespace Wicker::DataModel::GUIWidgets
