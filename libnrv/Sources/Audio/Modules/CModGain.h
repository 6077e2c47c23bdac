#pragma once
// The gain process (tag "audio:modGain"): a terminal process that scales
// each channel by its module's factor (mute, phase invert); one
// CModGainModule per channel of the main port. See CAudioProcessTerminalBase.
#include "Audio/Modules/CAudioProcessTerminal.h"
#include "Audio/Modules/CModGainModule.h"

namespace nrv {

class CModGain : public CAudioProcessTerminal<CModGainModule> {};

} // namespace nrv
