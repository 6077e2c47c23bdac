#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"

#include <cmath>

namespace Wicker::DataModel::GUIWidgets {

namespace {
// Items the list makes for a parameter at most: the drawn list holds any
// number, but a million texts is no list a user can read.
constexpr int kMaxFilledItems = 100000;
constexpr int kBytesPerItem = 128;
} // namespace

CGUISysParamDropDownList::CGUISysParamDropDownList(ICaptureParam* param, bool autoFill)
    : mControl(param), mTextViewer(param), mRefill(this, &CGUISysParamDropDownList::FillList),
      mUpdate(this, &CGUISysParamDropDownList::InvalidateAll), mEventsHandler(this), mAutoFill(autoFill) {
  mControl.GetPositionChangedEvent()->AddListener(&mUpdate);
  if (mAutoFill) {
    mControl.GetChangedEvent()->AddListener(&mRefill);
    mTextViewer.GetViewer().GetChangedEvent()->AddListener(&mRefill);
  }
}

CGUISysParamDropDownList::~CGUISysParamDropDownList() {
  mControl.GetPositionChangedEvent()->RemoveListener(&mUpdate);
  if (mAutoFill) {
    mTextViewer.GetViewer().GetChangedEvent()->RemoveListener(&mRefill);
    mControl.GetChangedEvent()->RemoveListener(&mRefill);
  }
  if (platform::gui::Window* window = GetLiveWindow()) {
    Detach();
    window->destroy();
  }
}

double CGUISysParamDropDownList::ItemPosition(int index, int count) {
  // One item has no step between positions: it stands for position 0, so
  // neither the filling nor a choice ever divides by zero.
  if (count <= 1)
    return 0.0;
  return static_cast<double>(index) / (count - 1);
}

int CGUISysParamDropDownList::PositionItem(double position, int count) {
  if (count <= 1 || !std::isfinite(position))
    return 0;
  return static_cast<int>(position * (count - 1) + 0.5);
}

bool CGUISysParamDropDownList::CreateNativeWindow(GUI::IWidget* parent) {
  if (!CDropDownListWidgetBase::CreateNativeWindow(parent))
    return false;
  if (mAutoFill)
    FillList();
  return true;
}

void CGUISysParamDropDownList::FillList() {
  if (!mAutoFill || GetDropList() == nullptr)
    return;
  const bool active = mEventsHandler.active;
  mEventsHandler.active = false;
  const int n = mControl.GetPositionsCount();
  if (n > 0 && n <= kMaxFilledItems) {
    ResetContent();
    InitStorage(n, kBytesPerItem);
    for (int i = 0; i < n; ++i)
      AddString(mTextViewer.GetViewer().ValueToText(mControl.PositionToValue(ItemPosition(i, n))).c_str());
    SetSelection(PositionItem(mControl.GetPosition(), n));
  } else if (n > kMaxFilledItems) {
    // More steps than a list can show: nothing to choose from.
    ResetContent();
  }
  // A count of none (continuous, or no parameter) leaves the items as they
  // were: a list never filled stays empty.
  mEventsHandler.active = active;
}

void CGUISysParamDropDownList::InvalidateAll() {
  const int n = GetCount();
  if (n > 0)
    SetSelection(PositionItem(mControl.GetPosition(), n));
  GUI::CWidgetRoot::InvalidateAll();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEndOk() {
  if (active)
    owner->mControl.BeginCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionChanged(int index) {
  if (!active)
    return;
  const int n = owner->GetCount();
  if (n > 0 && index >= 0)
    owner->mControl.SetPosition(ItemPosition(index, n));
  owner->mControl.EndCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEndCancel() {
  if (active)
    owner->mControl.EndCapture();
}

} // namespace Wicker::DataModel::GUIWidgets
