/*
 * Creates the window, loads a skin into it with the product's texts as definitions, and keeps the
 * window as large as the skin. Create reads the product info for the title and the definitions, so
 * SetProductInfo has to come before it. Closing from the skin goes through the thread invoker.
 */
#include "Wicker/AppEngine/CGUISkinAboutDialog.h"

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/NativeWindow.h"

namespace Wicker::AppEngine {
namespace {

// A std::string must not be built from or joined with a null pointer, so null texts become empty.
const char* Text(const char* text) {
  return text != nullptr ? text : "";
}

} // namespace

CGUISkinAboutDialog::CGUISkinAboutDialog(const char* skinPath, double zoom) : mSkinPath(Text(skinPath)), mZoom(zoom) {
  SetFlags(kFlagTitleBar | kFlagClose | kFlagSystemMenu);
  // A broken about skin falls back to the plain box without a loading
  // report of its own.
  mSkin.SetShowLog(false);
  mSkin.GetRootLightWidget().GetSizeChangedEvent()->AddListener(&mSizeCommand);
}

CGUISkinAboutDialog::~CGUISkinAboutDialog() {
  // The window and its content go before the skin widget they show.
  DestroyWindow();
  // Removed before unloading, so a size change on the way out cannot call back into this dialog.
  mSkin.GetRootLightWidget().GetSizeChangedEvent()->RemoveListener(&mSizeCommand);
  mSkin.UnloadSkin();
}

void CGUISkinAboutDialog::SetProductInfo(const DataModel::Objects::IConstProductInfo* info) {
  if (info != nullptr)
    mProduct.CopyFrom(info);
}

bool CGUISkinAboutDialog::Create(GUI::HWND owner) {
  if (!CGenericWindow::Create(owner))
    return false;
  SetTitle((std::string("About ") + Text(mProduct.GetName())).c_str());
  mSkin.UnloadSkin();
  mSkin.SetDefinition("SOFTWARE_NAME", Text(mProduct.GetName()));
  mSkin.SetDefinition("SOFTWARE_VERSION", Text(mProduct.GetVersion()));
  mSkin.SetDefinition("SOFTWARE_COPYRIGHT", Text(mProduct.GetCopyright()));
  mSkin.SetDefinition("SOFTWARE_COMMENT", Text(mProduct.GetComment()));
  mSkin.SetModelPublisher([this](CSkinModel& model) {
    auto* action = new DataModel::Objects::CAction(&mCloseCommand, false);
    model.AddAction(kCloseActionId, static_cast<DataModel::Objects::IConstAction*>(action), nullptr, true);
  });
  const bool ok =
      mSkin.LoadSkin(mSkinPath.c_str(), mZoom) && mSkin.CreateChildWindow(GUI::FindWindow(GetHandle()), true, true);
  // A skin that does not load and a child window that cannot be made end the same way.
  if (!ok) {
    DestroyWindow();
    mSkin.UnloadSkin();
    return false;
  }
  SetContentWidget(&mSkin, false);
  // Applies the size the loaded skin already has, without waiting for a further size event.
  OnSkinSizeChanged();
  return true;
}

void CGUISkinAboutDialog::OnSkinSizeChanged() {
  // The listener is registered from the constructor on, so size events can arrive while there is
  // no window.
  if (HasHandle())
    SetSize(mSkin.GetSize());
}

void CGUISkinAboutDialog::OnCloseAction() {
  // If there is no handle, or the invoker does not take the command, the window is destroyed
  // directly.
  if (!HasHandle() || !GetThreadInvoker()->AsyncExecute(&mDestroyCommand, false))
    DestroyWindow();
}

} // namespace Wicker::AppEngine
