#include "Wicker/GUI/SkinWidgets/CGUIStringEditableViewer.h"

#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/SkinWidgets/SystemTextColours.h"
#include "Wicker/GUI/Win32WindowFunctions.h"

namespace Wicker::DataModel::GUIWidgets {

CGUIStringEditableViewer::CMouseEvents::~CMouseEvents() = default;

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(GUI::IMouseEvent& e) {
  auto* position = dynamic_cast<GUI::IPositionEvent*>(&e);
  OpenEditor(position != nullptr ? position->GetPosition() : Core::C2DPoint());
  CMouseTarget::OnLeftClick(e);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(GUI::IMouseEvent&) {
  // Not passed on: the reset is the whole answer to the press.
  Controls::CStringControl& control = mOwner.mControl;
  const Objects::IConstStringInfo* info = control.GetInfo();
  const char* text = info != nullptr ? info->GetDefaultValue() : nullptr;
  control.BeginCapture();
  control.SetValue(text != nullptr ? text : "");
  control.EndCapture();
}

void CGUIStringEditableViewer::CMouseEvents::OpenEditor(Core::C2DPoint widgetPoint) {
  // The previous editor goes first; a close its window had posted holds a
  // token the editor's destruction invalidates, so it never runs on it.
  mEditor.reset();
  GUI::IWidget* host = mOwner.GetHostWidget();
  if (host == nullptr)
    return; // no window to open it over
  auto editor = std::make_unique<CGUISysStringFineEditDialog>(&mOwner.mControl);
  editor->SetVisible(false);
  if (!editor->Create(host->GetHandle()))
    return;
  const Core::C2DPoint inHost = mOwner.GetPositionInWindow();
  Core::C2DPoint at(inHost.GetX() + widgetPoint.GetX(), inHost.GetY() + widgetPoint.GetY());
  GUI::Win32::ClientToScreen(host->GetHandle(), at);
  editor->SetPosition(at);
  editor->MakeTopMost();
  editor->SetVisible(true);
  mEditor = std::move(editor);
}

CGUIStringEditableViewer::CGUIStringEditableViewer(ICaptureString* string, bool transparent)
    : mControl(string), mDrawer(&mControl), mMouse(*this) {
  SetMouseEventsTarget(&mMouse);
  SetMouseSensitive(true);
  mDrawer.SetDrawFlag(transparent);
  mDrawer.SetColor(SystemTextColour());
  mDrawer.SetBackgroundColor(SystemWindowColour());
  ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer() {
  // The editor (which writes through the control) goes first, then the
  // drawer unhooks from the control.
  mMouse.CloseEditor();
  DisconnectGraphics();
  SetMouseEventsTarget(nullptr);
}

} // namespace Wicker::DataModel::GUIWidgets
