#include "Wicker/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"

#include "Wicker/DataModel/Objects/IConstParamInfo.h"

namespace Wicker::DataModel::GUIWidgets {

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::CParamControl& control)
    : CFineEditDialogBase(mEditBox), mEditBox(nullptr), mControl(control),
      mFollow(this, &CGUISysParamFineEditDialog::Follow),
      mValueChanged(this, &CGUISysParamFineEditDialog::OnValueChanged) {
  SetWidth(110);
  // The window's gesture is the box's: the box's own end would come with
  // the typed value, before the end this dialog times.
  mEditBox.GetParamTextControl().SetGestureHeldByOwner(true);
  mControl.GetChangedEvent()->AddListener(&mFollow);
  mControl.GetValueChangedEvent()->AddListener(&mValueChanged);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog() {
  mControl.GetChangedEvent()->RemoveListener(&mFollow);
  mControl.GetValueChangedEvent()->RemoveListener(&mValueChanged);
  // The window (and the box in it) go before the box does.
  Shutdown();
}

void CGUISysParamFineEditDialog::Follow() {
  mEditBox.GetParamTextControl().Connect(mControl.GetTargetParam());
}

void CGUISysParamFineEditDialog::OnValueChanged() {
  mChanged = true;
  mChangedAt = std::chrono::steady_clock::now();
}

void CGUISysParamFineEditDialog::BeginGesture() {
  Follow();
  mChanged = false;
  mControl.BeginCapture();
}

void CGUISysParamFineEditDialog::EndGesture() {
  // The host takes the typed value at one of its next cycles; a gesture
  // ending with it (in the same breath as the box's commit) was lost to
  // Ardour's Touch, which then played the old curve back.
  const auto since = std::chrono::steady_clock::now() - mChangedAt;
  const auto rest = std::chrono::ceil<std::chrono::milliseconds>(kEndAfterValue - since);
  mControl.EndCaptureAfter(mChanged ? rest : std::chrono::milliseconds(0));
  mChanged = false;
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
