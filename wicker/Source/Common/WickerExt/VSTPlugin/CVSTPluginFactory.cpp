#include "CVSTPluginFactory.h"

namespace WickerExt::VSTPlugin {

VstIntPtr HostVSTVersion(audioMasterCallback audioMaster) {
  return audioMaster != nullptr ? audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) : 0;
}

CVSTPlug* CreatePluginInstance(audioMasterCallback audioMaster, VstInt32 uniqueId, const CVSTPluginDescription& d) {
  if (d.core.filter == nullptr || HostVSTVersion(audioMaster) == 0) {
    // Nobody else will own them.
    delete d.core.filter;
    delete d.core.gui;
    return nullptr;
  }
  Wicker::Audio::DSP::CFilterSetup setup;
  setup.ApplyDefaults = true;
  setup.Reserved = -1;
  setup.VariationsCount = 2;
  setup.IOConfigurationIndex = -1;
  setup.ConnectedInputs = -1;
  setup.ConnectedOutputs = -1;
  d.core.filter->Init(44100.0, &setup);
  auto* plug = new CVSTPlug(audioMaster, d);
  plug->setUniqueID(uniqueId);
  // The skinned editor of the core's GUI; without one the effect declares none.
  if (d.editorFactory != nullptr && d.core.gui != nullptr)
    plug->setEditor(d.editorFactory(plug, audioMaster, d.core.gui));
  return plug;
}

} // namespace WickerExt::VSTPlugin
