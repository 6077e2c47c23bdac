#pragma once
// The definition of a bypass process (tag "audio:modBypass").
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Modules/CModBypass.h"

namespace nrv {

class CModBypassDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModBypass; }
    static CObject* create() { return new CModBypassDef; }
};

} // namespace nrv
