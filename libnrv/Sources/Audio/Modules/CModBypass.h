#pragma once
// The bypass process (tag "audio:modBypass"): a terminal process that
// chooses per channel between port 0, the dry port 1 and silence; one
// CModBypassModule per channel of the main port. See CAudioProcessTerminalBase.
#include "Audio/Modules/CAudioProcessTerminal.h"
#include "Audio/Modules/CModBypassModule.h"

namespace nrv {

class CModBypass : public CAudioProcessTerminal<CModBypassModule> {};

} // namespace nrv
