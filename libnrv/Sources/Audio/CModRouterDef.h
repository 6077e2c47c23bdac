#pragma once
// The definition of a channel router (tag "audio:modRouter").
#include "Audio/CAudioProcessDefBase.h"
#include "Audio/CModRouter.h"

namespace nrv {

class CModRouterDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModRouter; }
    static CObject* create() { return new CModRouterDef; }
};

} // namespace nrv
