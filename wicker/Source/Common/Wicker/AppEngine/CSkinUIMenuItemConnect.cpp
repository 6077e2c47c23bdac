/*
 * Appends skin menu items to their menus, keeps their check marks in step with parameters, and
 * shows the finished popup. Each item's Execute picks its target, the parent's sub-menu or the
 * popup itself, and adds one entry there. If the item names a checked parameter, the entry's
 * position goes into a binding that is handed to the model. Items hold plain pointers to the menu,
 * parent, finder and model, so those must be alive when Execute runs.
 */
#include "Wicker/AppEngine/CSkinUIMenuItemConnect.h"

#include "Wicker/AppEngine/AddOwnedObject.h"
#include "Wicker/AppEngine/CObjectFinder.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/IWindow.h"
#include "Wicker/GUI/WindowFunctions.h"

namespace Wicker::AppEngine {

CSkinUIElementsHandler::CMenuItemConnect::CMenuItemConnect(const char* name, const char* actionId,
                                                           const char* checkedParamId, bool separator, GUI::IMenu* menu,
                                                           CMenuItemConnect* parent, const CObjectFinder* finder,
                                                           ISkinModel* model)
    : mName(name != nullptr ? name : ""), mActionId(actionId != nullptr ? actionId : ""),
      mCheckedParamId(checkedParamId != nullptr ? checkedParamId : ""), mSeparator(separator), mMenu(menu),
      mParent(parent), mFinder(finder), mModel(model) {}

CSkinUIElementsHandler::CMenuItemConnect::~CMenuItemConnect() {
  // A sub-menu never appended belongs to nobody else.
  if (!mSubMenuAppended)
    delete mSubMenu;
}

// Created lazily because a nested item may execute before or after its parent: whichever comes
// first makes the menu, and the other finds the same one.
GUI::IMenu* CSkinUIElementsHandler::CMenuItemConnect::GetSubMenu() {
  if (mSubMenu == nullptr)
    mSubMenu = new GUI::CMenu(mName.c_str());
  return mSubMenu;
}

// With neither a parent nor a menu there is nowhere to append, which counts as success.
bool CSkinUIElementsHandler::CMenuItemConnect::Execute() {
  GUI::IMenu* target = mParent != nullptr ? mParent->GetSubMenu() : mMenu;
  if (target == nullptr)
    return true;
  bool result = true;
  // Stays negative unless an entry was added. The branches below go by precedence: children, then
  // action, then separator, then a plain named item. SetHasChildren must therefore be called
  // before this runs, or the nested items' sub-menu is not attached.
  int position = -1;
  if (mHasChildren) {
    // A sub-menu entry: its own action does not apply.
    position = target->AddSubMenu(GetSubMenu(), true);
    // Records the hand-over of ownership: the destructor deletes the sub-menu only if this append
    // failed.
    mSubMenuAppended = position >= 0;
  } else if (!mActionId.empty()) {
    auto* action = mFinder->Find<DataModel::Objects::IConstAction>(mActionId.c_str(), true);
    if (action != nullptr) {
      position = target->AddActionItem(action, false, nullptr);
    } else {
      // The placeholder keeps the entry visible and gives it a position, so a checked parameter is
      // still bound below even though the result is false.
      position = target->AddItem("Action Not Found", nullptr);
      result = false;
    }
  } else if (mSeparator) {
    position = target->AddSeparator();
  } else {
    position = target->AddItem(mName.c_str(), nullptr);
  }
  if (!mCheckedParamId.empty()) {
    auto* param = mFinder->Find<DataModel::IConstCaptureParam>(mCheckedParamId.c_str(), true);
    if (param == nullptr || position < 0)
      return false;
    auto* binding = new CMenuCheckBinding(param, target, position);
    mModel->AddDisconnectable(binding, true);
    // The listener hears only later changes, so the starting value is applied by hand: a parameter
    // already at 1.0 shows its check mark at once.
    binding->Update();
  }
  return result;
}

CMenuCheckBinding::CMenuCheckBinding(DataModel::IConstCaptureParam* param, GUI::IMenu* menu, int position)
    : mParam(param), mMenu(menu), mPosition(position), mListener(this, &CMenuCheckBinding::Update) {
  mParam->GetValueChangedEvent()->AddListener(&mListener);
}

CMenuCheckBinding::~CMenuCheckBinding() {
  Disconnect();
}

void CMenuCheckBinding::Disconnect() {
  if (mParam != nullptr)
    mParam->GetValueChangedEvent()->RemoveListener(&mListener);
  // Forgetting the parameter makes a second call harmless. The destructor calls this again,
  // perhaps after the model has disconnected the binding and the parameter is gone.
  mParam = nullptr;
}

void CMenuCheckBinding::Update() {
  // Any nonzero value checks the item: 0.5 and -1.0 do, 0.0 does not.
  if (mParam != nullptr && mMenu != nullptr)
    mMenu->SetItemChecked(mPosition, mParam->GetValue() != 0.0);
}

CPopupMenuHolder::~CPopupMenuHolder() {
  delete mMenu;
}

// Only detaches the menu; the pointer is kept, so the destructor still deletes it later.
void CPopupMenuHolder::Disconnect() {
  if (mMenu != nullptr)
    mMenu->Disconnect(true);
}

void CPopupMenuCommand::Execute() {
  if (mMenu == nullptr)
    return;
  const Core::C2DPoint at = GUI::GetMousePosition();
  // An owner window takes precedence: while it has no handle nothing is shown, even if the widget
  // has one. The widget is used only when there is no owner at all.
  if (mOwner != nullptr && mOwner->HasHandle())
    mMenu->Track(mOwner, at.GetX(), at.GetY());
  else if (mOwner == nullptr && mWidget != nullptr && mWidget->GetHandle() != GUI::kNoWindow)
    mMenu->Track(mWidget, at.GetX(), at.GetY());
}

} // namespace Wicker::AppEngine
