#include "Wicker/Hosting/Menu/CSlotMenuCustomAction.h"

#include "Wicker/GUI/IWidget.h"
#include "Wicker/Hosting/FindTypedObject.h"
#include "Wicker/Hosting/Menu/CSlotMenu.h"
#include "Wicker/Runtime/CDynamicObject.h"

namespace Wicker::Audio::PluginHost {

bool CSlotMenuCustomAction::Connect(AppEngine::IAppModelConnect& model) {
  mFound = nullptr;
  if (Runtime::IDynamicObject* object = model.FindObject("wickerUI.widget"))
    mFound = static_cast<GUI::IWidget*>(object->GetInterface(GUI::kWidgetInterfaceId));
  return CLoadAudioPluginCustomAction::Connect(model);
}

void CSlotMenuCustomAction::Release() {
  mFound = nullptr;
  CLoadAudioPluginCustomAction::Release();
}

void CSlotMenuCustomAction::Execute() {
  GUI::IWidget* widget = mGiven != nullptr ? mGiven : mFound;
  if (widget == nullptr)
    return;
  const Core::C2DPoint point = mPoint ? *mPoint : widget->GetScreenPosition();
  mPoint.reset();
  CSlotMenu(GetAction(), widget).Show(point.GetX(), point.GetY());
}

AppEngine::ICustomAction*
CSlotMenuCustomActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes) {
  auto* action = new CSlotMenuCustomAction(mFactory.Create(attributes), mWindows, mWidget);
  action->SetMessageLog(mLog);
  return action;
}

} // namespace Wicker::Audio::PluginHost
