#pragma once
// The definition of the graph's sink (tag "audio:modOutput").
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Process/CModOutput.h"

namespace nrv {

class CModOutputDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModOutput; }
    static CObject* create() { return new CModOutputDef; }
};

} // namespace nrv
