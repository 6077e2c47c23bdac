#pragma once

// The plug-in's vocabulary for skins: the texts "PLUGIN_..." a skin can use
// as define substitutions, and the objects "dsp." and "midi." added to a
// skin model, each behind a proxy refreshed on the model's timer.

#include "Wicker/Audio/Plugin/IPluginSkinModel.h"
#include "Wicker/Core/ICommand.h"

namespace Wicker::Audio::Plugin {

class CAudioPluginInternals;

/// The skin parser's define table.
class IPluginDefines {
public:
  virtual void Define(const char* name, const char* value) = 0;
  virtual ~IPluginDefines() = default;
};

/// The identifiers a skin uses (from the pre-parse of its model file).
class IUsedIds {
public:
  virtual bool IsUsed(const char* id) const = 0;
  virtual ~IUsedIds() = default;
};

/// Defines the "PLUGIN_" texts: channel counts (only with an I/O
/// configuration), product texts (only with product information), the user
/// and data folders, and the eleven object counts (each "0" without its
/// source), in this order; numbers in the classic locale.
void DefinePluginConstants(CAudioPluginInternals& core, IPluginDefines& defines);

/// Adds the plug-in's objects to model. usedIds (may be null: everything)
/// decides per identifier, the ".paused" companions asked separately.
/// listener1 and listener2 (may be null) follow value changes of the
/// writable objects (listener2 not for parameters of type 3), listener3 only
/// the MIDI settings; the first two also follow the persistent values of
/// the writable objects' metadata (through the model). The outputs ("dsp.output", "dsp.private_output") show
/// what the core last published; "midi.last_message" goes into the model's
/// dictionary as a dynamic object with the IConstMIDICCMessage and
/// IRefreshTime of a CConstMIDICCMessageTimerProxy. Every object made here
/// belongs to the model.
void RegisterPluginObjects(CAudioPluginInternals& core, IPluginSkinModel& model, const IUsedIds* usedIds,
                           Core::ICommand* listener1, Core::ICommand* listener2, Core::ICommand* listener3);

} // namespace Wicker::Audio::Plugin
