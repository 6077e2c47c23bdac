#include "Wicker/GUI/SkinWidgets/CGUIImageParamDropDownList.h"

#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/Win32WindowFunctions.h"

namespace Wicker::DataModel::GUIWidgets {

CDropDownListButtonAction::CDropDownListButtonAction(GUI::CLightWidget& hostWidget, ICaptureParam* param)
    : mHostWidget(hostWidget), mParamControl(param), mItemTextViewer(&mItemParam) {}

void CDropDownListButtonAction::SetRunning(int delta) {
  const bool was = mRunning != 0;
  mRunning += delta;
  if (was != (mRunning != 0))
    mRunningChanged.Notify();
}

void CDropDownListButtonAction::Execute() {
  SetRunning(+1);
  GUI::IWidget* host = mHostWidget.GetHostWidget();
  // A control keeps a count the skin gave it even without a parameter.
  const int n = mParamControl.GetParam() != nullptr ? mParamControl.GetZoomedPositionsCount() : 0;
  if (host != nullptr && n > 0) {
    GUI::CPopupMenu menu; // owns the entries' actions
    if (const Objects::IConstParamInfo* info = mParamControl.GetViewerConfig().GetParamInfo())
      mItemParam.GetEditableInfo().CopyFrom(info); // range, unit and texts of the parameter
    for (int i = 0; i < n; ++i) {
      mItemParam.SetValue(mParamControl.PositionToValue(EntryPosition(i, n)));
      mItemTextViewer.Update();
      auto* entry = new Objects::CAction(nullptr, false);
      entry->GetWritableInfo().SetName(mItemTextViewer.GetValue());
      menu.AddActionItem(entry, true, nullptr);
    }
    menu.SetItemChecked(CheckedEntry(mParamControl.GetPosition(), n), true);
    mParamControl.BeginCapture();
    const Core::C2DPoint inWindow = mHostWidget.GetPositionInWindow();
    const Core::C2DSize size = mHostWidget.GetSize();
    Core::C2DPoint centre(inWindow.GetX() + size.GetWidth() / 2, inWindow.GetY() + size.GetHeight() / 2);
    GUI::Win32::ClientToScreen(host->GetHandle(), centre);
    const int k = menu.TrackAt(host->GetHandle(), centre.GetX(), centre.GetY());
    if (k != -1)
      mParamControl.SetPosition(EntryPosition(k, n));
    mParamControl.EndCapture();
  }
  SetRunning(-1);
}

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget* mouseDelegate,
                                                             GUI::IKeyboardTarget* keyDelegate,
                                                             Controls::CParamControl& control)
    : CMouseTarget(mouseDelegate), CKeyboardTarget(keyDelegate), mControl(control) {}

void CSkinParamDropDownUserControl::OnCancelMode() {
  mControl.EndCapture();
  mControl.SetFineMode(false);
}

void CSkinParamDropDownUserControl::Reset() {
  mControl.BeginCapture();
  mControl.ResetToDefault();
  mControl.EndCapture();
}

void CSkinParamDropDownUserControl::OnRightClick(GUI::IMouseEvent& e) {
  CMouseTarget::OnRightClick(e);
  Reset();
}

void CSkinParamDropDownUserControl::OnMouseWheel(GUI::IMouseWheelEvent& e) {
  CMouseTarget::OnMouseWheel(e);
  mControl.SetFineMode(e.IsKeyDown(GUI::kModifierShift));
  // The real-valued count, which fine mode multiplies: a notch is one entry,
  // or a tenth of one with Shift.
  const double v = mControl.GetVisiblePositionsCount();
  const double step = v > 1 ? e.GetWheelSteps() / (v - 1) : 0.0;
  mControl.BeginCapture();
  if (step != 0)
    mControl.SetPosition(mControl.GetPosition() + step);
  mControl.EndCapture();
  mControl.SetFineMode(false);
}

bool CSkinParamDropDownUserControl::IsOwnKey(GUI::IKeyEvent& e) const {
  switch (e.GetKey()) {
  case GUI::kKeyCharacter: {
    const unsigned char c = e.GetChar();
    return c == '+' || c == '-' || c == 'D' || c == 'd';
  }
  case GUI::kKeyUp:
  case GUI::kKeyDown:
  case GUI::kKeyLeft:
  case GUI::kKeyRight:
    return true;
  default:
    return false;
  }
}

void CSkinParamDropDownUserControl::Step(int k) {
  mControl.BeginCapture(); // ended with the key's release
  const int m = mControl.GetPositionsCount();
  if (m > 1)
    mControl.SetPosition(mControl.GetPosition() + double(k) / (m - 1));
}

void CSkinParamDropDownUserControl::OnKeyDown(GUI::IKeyEvent& e) {
  const int r = e.GetRepeatCount();
  const int sign = mControl.GetViewerConfig().IsReverse() ? -1 : 1;
  switch (e.GetKey()) {
  case GUI::kKeyCharacter:
    if (e.GetChar() == '+')
      Step(sign * r);
    else if (e.GetChar() == '-')
      Step(-sign * r);
    else if (e.GetChar() == 'D' || e.GetChar() == 'd')
      Reset();
    break;
  case GUI::kKeyUp:
  case GUI::kKeyLeft:
    Step(-r);
    break;
  case GUI::kKeyDown:
  case GUI::kKeyRight:
    Step(r);
    break;
  default:
    break;
  }
  CKeyboardTarget::OnKeyDown(e);
}

void CSkinParamDropDownUserControl::OnKeyUp(GUI::IKeyEvent& e) {
  if (IsOwnKey(e))
    mControl.EndCapture();
  CKeyboardTarget::OnKeyUp(e);
}

bool CSkinParamDropDownUserControl::AcceptsKey(GUI::IKeyEvent& e) {
  return IsOwnKey(e) || CKeyboardTarget::AcceptsKey(e);
}

CGUIImageParamDropDownList::CGUIImageParamDropDownList(ICaptureParam* param)
    : Core::THolder<CDropDownListButtonAction>(*this, param), CGUIImageActionButton(&GetHeld()),
      mDropDown(&GetUserControl(), &GetUserControl(), GetHeld().GetParamControl()) {
  SetMouseEventsTarget(&mDropDown);
  SetKeyboardEventsTarget(&mDropDown);
}

CGUIImageParamDropDownList::~CGUIImageParamDropDownList() {
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

} // namespace Wicker::DataModel::GUIWidgets
