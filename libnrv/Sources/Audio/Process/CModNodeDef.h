#pragma once
// The definition of a junction node (tag "audio:modNode"). A composite
// carries its links through such entries and never creates the node.
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Process/CModNode.h"

namespace nrv {

class CModNodeDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModNode; }
    static CObject* create() { return new CModNodeDef; }
};

} // namespace nrv
