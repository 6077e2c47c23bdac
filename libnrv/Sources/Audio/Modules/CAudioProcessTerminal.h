#pragma once
// A terminal process over module class M: createModule makes an M.
#include "Audio/Modules/CAudioProcessTerminalBase.h"

namespace nrv {

template <class M>
class CAudioProcessTerminal : public CAudioProcessTerminalBase {
public:
    CAudioModule* createModule() override { return new M; }
};

} // namespace nrv
