#pragma once

#include "Wicker/Audio/DSP/IFilter.h"
#include "Wicker/Audio/Plugin/MIDI/IMIDITarget.h"

#include <cstdint>

namespace Wicker::Audio::Plugin {

class ITransportInfo;

/// What the plug-in core adds to a filter's block: the incoming MIDI events
/// of the block, where the filter's own MIDI goes, and the host's transport
/// (fetched by the adapter only when a DSP asks). A filter finds it through
/// the block's HostData.
struct CProcessHostData {
  const MIDI::MIDIEvents* midiEvents = nullptr;
  MIDI::IMIDITarget* midiTarget = nullptr;
  ITransportInfo* transport = nullptr;
};

/// One block as the adapter hands it to the bypass manager.
struct CAudioProcessContext {
  DSP::AudioStreams* inputs = nullptr;
  DSP::AudioStreams* outputs = nullptr;
  std::int32_t count = 0;
  const DSP::IConstFilterPropertiesVariations* variations = nullptr;
  const MIDI::MIDIEvents* midiEvents = nullptr;
  MIDI::IMIDITarget* midiTarget = nullptr;
  ITransportInfo* transport = nullptr;
  std::int64_t hostPosition = 0;
};

/// The core's data of a block, as a filter reads it (null without one).
inline const CProcessHostData* GetProcessHostData(const DSP::CProcessBlock* block) {
  return block != nullptr ? static_cast<const CProcessHostData*>(block->HostData) : nullptr;
}

} // namespace Wicker::Audio::Plugin
