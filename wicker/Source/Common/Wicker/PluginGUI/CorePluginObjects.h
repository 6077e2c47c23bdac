#pragma once
// The plug-in core's own objects (its host parameters "dsp.input0", ...,
// outputs, curves, strings, "dsp.sample_rate", "midi.last_message") put into
// an editor's skin model, so that a skin's controls bind to the plug-in.

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/Audio/Plugin/CAudioPluginInternals.h"

namespace Wicker::Audio::Plugin {

/// Publishes into model every object of the core that the model's skin
/// names (its required ids, known after the pre-parse), owned by the model
/// and refreshed on the model's timers. Nothing when the model has no
/// timers. Runs on the skin model's thread, while the skin loads.
void PublishCoreObjects(CAudioPluginInternals& core, AppEngine::CSkinModel& model);
/// The same, with the editor's listeners (either may be null) on the
/// value changes of the core's writable objects: changed on every one,
/// edited on all but those of parameters of type 3.
void PublishCoreObjects(CAudioPluginInternals& core, AppEngine::CSkinModel& model, Core::ICommand* changed,
                        Core::ICommand* edited);

} // namespace Wicker::Audio::Plugin
