#pragma once
// The definition of a gain process (tag "audio:modGain").
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Modules/CModGain.h"

namespace nrv {

class CModGainDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModGain; }
    static CObject* create() { return new CModGainDef; }
};

} // namespace nrv
