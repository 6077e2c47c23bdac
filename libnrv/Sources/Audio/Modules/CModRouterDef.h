#pragma once
// The definition of a channel router (tag "audio:modRouter").
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Modules/CModRouter.h"

namespace nrv {

class CModRouterDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModRouter; }
    static CObject* create() { return new CModRouterDef; }
};

} // namespace nrv
