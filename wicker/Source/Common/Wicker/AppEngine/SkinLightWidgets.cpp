/*
 * Shows replaceable graphics content inside a light widget and turns mouse clicks on it into
 * commands. The wrapper forwards drawing, hit tests, opacity and size to its current content and
 * relays that content's events, while the widget base holds the content's ownership. The mouse
 * target runs the right-click command, and the internal widget takes mouse input only while there
 * is one.
 */
#include "Wicker/AppEngine/SkinLightWidgets.h"

namespace Wicker::AppEngine {

GraphicsWrapper::~GraphicsWrapper() {
  SetContent(nullptr);
}

// Hands back the previous content without deleting it, so its lifetime stays with the caller.
Graphics::C2DGraphicsBase* GraphicsWrapper::SetContent(Graphics::C2DGraphicsBase* content) {
  Graphics::C2DGraphicsBase* previous = mContent;
  if (previous != nullptr)
    previous->GetEventProvider()->RemoveListener(&mInvalidateRelay);
  mContent = content;
  if (mContent != nullptr) {
    // Sized before the listener is attached, so this resize is not relayed; the Invalidate below
    // covers it.
    mContent->SetSize(GetSize());
    mContent->GetEventProvider()->AddListener(&mInvalidateRelay);
  }
  Invalidate();
  return previous;
}

void GraphicsWrapper::Draw(Graphics::IDrawSurface& surface) {
  if (mContent != nullptr)
    mContent->Draw(surface);
}

bool GraphicsWrapper::HitTest(const Core::C2DPoint& point) {
  return mContent != nullptr && mContent->HitTest(point);
}

bool GraphicsWrapper::SetOpacity(double opacity) {
  return mContent == nullptr || mContent->SetOpacity(opacity);
}

bool GraphicsWrapper::IsTransparent() {
  return mContent == nullptr || mContent->IsTransparent();
}

void GraphicsWrapper::SetSize(Core::C2DSize size) {
  if (mContent != nullptr)
    mContent->SetSize(size);
  C2DGraphicsBase::SetSize(size);
}

CSkinWidgetMouseTarget::~CSkinWidgetMouseTarget() {
  if (mOwned)
    delete mCommand;
  if (mDefaultOwned)
    delete mDefault;
}

// Passing the command already held deletes nothing and only updates the ownership flag.
void CSkinWidgetMouseTarget::SetDefaultCommand(Core::ICommand* command, bool owned) {
  if (mDefaultOwned && mDefault != command)
    delete mDefault;
  mDefault = command;
  mDefaultOwned = owned;
}

void CSkinWidgetMouseTarget::SetRightClickCommand(Core::ICommand* command, bool owned) {
  if (mOwned && mCommand != command)
    delete mCommand;
  mCommand = command;
  mOwned = owned;
}

// Control with the left button counts as a right click; a plain left click does nothing here.
void CSkinWidgetMouseTarget::OnLeftClick(GUI::IMouseEvent& event) {
  if (event.IsKeyDown(GUI::kModifierControl))
    OnRightClick(event);
}

void CSkinWidgetMouseTarget::OnRightClick(GUI::IMouseEvent&) {
  if (Core::ICommand* command = GetRightClickCommand())
    command->Execute();
}

CSkinLightWidgetBase::CSkinLightWidgetBase() {
  ConnectGraphics();
  SetMouseEventsTarget(&mMouse);
}

CSkinLightWidgetBase::~CSkinLightWidgetBase() {
  DisconnectGraphics();
  // Members are destroyed after this body, so the wrapper removes its listener while the content
  // is still alive.
  mGraphics.SetContent(nullptr);
}

void CSkinLightWidgetBase::SetRootGraphics(Graphics::C2DGraphicsBase* content) {
  const Core::C2DSize size = GetSize();
  mGraphics.SetContent(content);
  // Deletes the old content, which is why the wrapper has to let go of it first.
  mContent.reset(content);
  SetSize(size);
}

CInternalSkinLightWidget::CInternalSkinLightWidget() {
  SetMouseSensitive(false);
}

void CInternalSkinLightWidget::SetRightClickCommand(Core::ICommand* command, bool owned) {
  GetSkinMouseTarget().SetRightClickCommand(command, owned);
  UpdateMouseSensitivity();
}

void CInternalSkinLightWidget::SetDefaultCommand(Core::ICommand* command, bool owned) {
  GetSkinMouseTarget().SetDefaultCommand(command, owned);
  UpdateMouseSensitivity();
}

void CInternalSkinLightWidget::UpdateMouseSensitivity() {
  // Without a command the clicks beside the skin's widgets stay unhandled,
  // as over a window's empty part.
  SetMouseSensitive(GetSkinMouseTarget().GetRightClickCommand() != nullptr);
}

} // namespace Wicker::AppEngine
