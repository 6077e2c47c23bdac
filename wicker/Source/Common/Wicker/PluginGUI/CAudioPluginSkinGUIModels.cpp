// The objects of the plug-in's own models that a skin names, put into the
// editor's skin model as proxies.
#include "Wicker/AppEngine/CPluginSkinModel.h"
#include "Wicker/Audio/Plugin/CAudioPluginModel.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/SkinModelMirroring.h"

namespace Wicker::Audio::Plugin {

void CAudioPluginSkinGUI::PublishPluginModels(AppEngine::CSkinModel& model) {
  CAudioPluginModel* models = mConnections.GetPluginModel();
  if (models == nullptr)
    return;
  // The plug-in's models live on the model thread and the skin's on the
  // editor's: every read and write goes through a proxy to the model thread,
  // and their changes come back posted to the skin's invoker. Their sets of
  // objects change only while the core attaches or detaches them, never
  // while a skin loads.
  for (IPluginSkinModel* each : {models->GetModel(), models->GetSharedModel(), models->GetGlobalModel()}) {
    // Published before the skin is built, an unnamed model's objects would
    // take the ids the skin then declares itself ("alive", its own values):
    // only a named model's come, under its name.
    auto* source = dynamic_cast<AppEngine::CPluginSkinModel*>(each);
    if (source == nullptr || *source->GetName() == '\0')
      continue;
    AppEngine::MirrorObjectsThroughProxies(model, source->GetSkinModel(), &model.GetRequiredObjects());
  }
}

void CAudioPluginSkinGUI::ListenToPluginModels(bool on) {
  CAudioPluginModel* models = mConnections.GetPluginModel();
  if (models == nullptr)
    return;
  // A value of the plug-in's models changed (on the model thread, most
  // often): the skin's data changed, as when the core's objects change.
  if (on) {
    models->GetModelChangedEvent().AddListener(&mPluginValueChanged);
    models->GetModelSecondChangedEvent().AddListener(&mPluginValueEdited);
  } else {
    models->GetModelChangedEvent().RemoveListener(&mPluginValueChanged);
    models->GetModelSecondChangedEvent().RemoveListener(&mPluginValueEdited);
  }
}

} // namespace Wicker::Audio::Plugin
