#include "Wicker/Hosting/CLoadAudioPluginCustomAction.h"

namespace Wicker::Audio::PluginHost {

bool CLoadAudioPluginCustomAction::Connect(AppEngine::IAppModelConnect& model) {
  // The action looks its objects up during Connect only; the view is not
  // kept past the call.
  mDictionary.Bind(&model);
  const bool connected = mAction->Connect(&mDictionary, model.GetThreadInvoker(), model.GetTimerProvider(), mWidget);
  mDictionary.Unbind();
  return connected;
}

AppEngine::ICustomAction*
CLoadAudioPluginCustomActionFactory::CreateAction(const Containers::IConstNamedAttributes& attributes) {
  auto* action = new CLoadAudioPluginCustomAction(mFactory.Create(attributes), mWidget);
  action->SetMessageLog(mLog);
  return action;
}

} // namespace Wicker::Audio::PluginHost
