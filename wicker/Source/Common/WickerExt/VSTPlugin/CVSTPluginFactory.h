#pragma once

#include "CVSTPlug.h"

namespace WickerExt::VSTPlugin {

/// The host's VST version (audioMasterVersion asked without an effect);
/// 0 without a callback.
VstIntPtr HostVSTVersion(audioMasterCallback audioMaster);

/// One plug-in instance for a host: checks that the host answers (version
/// 0 gives null), initialises the filter at 44100 Hz, creates the adapter
/// and sets its unique id. Takes ownership of the description's filter and
/// GUI, also when it gives null (it then destroys them). Without a filter,
/// null. A description without GUI gives a plug-in without editor.
CVSTPlug* CreatePluginInstance(audioMasterCallback audioMaster, VstInt32 uniqueId, const CVSTPluginDescription& description);

} // namespace WickerExt::VSTPlugin
