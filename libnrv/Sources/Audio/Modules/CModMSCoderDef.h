#pragma once
// The definition of a mid/side coder (tag "audio:modMSCoder").
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Modules/CModMSCoder.h"

namespace nrv {

class CModMSCoderDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModMSCoder; }
    static CObject* create() { return new CModMSCoderDef; }
};

} // namespace nrv
