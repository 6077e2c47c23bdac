#include "Wicker/Hosting/Menu/CSlotMenuCustomAction.h"

#include "Wicker/GUI/IWidget.h"
#include "Wicker/Hosting/FindTypedObject.h"
#include "Wicker/Hosting/Menu/CSlotMenu.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/GUI/WindowFunctions.h"

namespace Wicker::Audio::PluginHost {

bool CSlotMenuCustomAction::Connect(AppEngine::IAppModelConnect& model) {
  Unsubscribe();
  mFound = nullptr;
  if (Runtime::IDynamicObject* object = model.FindObject("wickerUI.widget"))
    mFound = static_cast<GUI::IWidget*>(object->GetInterface(GUI::kWidgetInterfaceId));
  const bool connected = CLoadAudioPluginCustomAction::Connect(model);
  // The companions exist only for an element that names
  // "load_save_object_id": one that asks for them and whose objects they
  // cannot find is a slot that is not connected (they log what they miss).
  const bool companions = mLoadSave == nullptr || mLoadSave->Connect(model);
  // Last, as the slot's other bindings: the widget's events find them made.
  Subscribe(mGiven != nullptr ? mGiven : mFound);
  return connected && companions;
}

void CSlotMenuCustomAction::Release() {
  // First: the widget's events must not reach a slot being taken apart.
  Unsubscribe();
  mFound = nullptr;
  if (mLoadSave != nullptr)
    mLoadSave->Release();
  CLoadAudioPluginCustomAction::Release();
}

void CSlotMenuCustomAction::Subscribe(GUI::IWidget* widget) {
  if (widget == nullptr)
    return;
  widget->GetOwnerWindowChangedEvent()->AddListener(&mOnOwnerChanged);
  widget->GetCreatedEvent()->AddListener(&mOnCreated);
  widget->GetDestroyedEvent()->AddListener(&mOnDestroyed);
  mSubscribed = widget;
}

void CSlotMenuCustomAction::Unsubscribe() {
  if (mSubscribed == nullptr)
    return;
  mSubscribed->GetOwnerWindowChangedEvent()->RemoveListener(&mOnOwnerChanged);
  mSubscribed->GetCreatedEvent()->RemoveListener(&mOnCreated);
  mSubscribed->GetDestroyedEvent()->RemoveListener(&mOnDestroyed);
  mSubscribed = nullptr;
}

void CSlotMenuCustomAction::Execute() {
  GUI::IWidget* widget = mGiven != nullptr ? mGiven : mFound;
  if (widget == nullptr)
    return;
  const Core::C2DPoint point = mPoint ? *mPoint : GUI::GetMousePosition();
  mPoint.reset();
  CSlotMenu(GetAction(), widget, mLoadSave.get()).Show(point.GetX(), point.GetY());
}

AppEngine::ICustomAction*
CSlotMenuCustomActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes) {
  return CreateActionIn(attributes, "");
}

AppEngine::ICustomAction*
CSlotMenuCustomActionFactory::CreateActionIn(const Containers::IConstNamedAttributes& attributes,
                                             const std::string& folder) {
  auto* action = new CSlotMenuCustomAction(mFactory.Create(attributes), mWindows, mWidget,
                                           CSlotLoadSave::Create(attributes, folder));
  action->SetMessageLog(mLog);
  return action;
}

} // namespace Wicker::Audio::PluginHost
