#pragma once
// The definition of a composite process (tag "audio:process-def"): child
// process definitions in definition order, explicit links by state id and
// bypass states; "is-auto-links" chains the children in order.
#include "Audio/Process/CAudioProcessDefBase.h"

namespace nrv {

class CAudioProcessBypassStateDef;
class CAudioProcessLinkDef;

class CAudioProcessDef : public CAudioProcessDefBase {
public:
    using LinkList = CSmallArray<CAudioProcessLinkDef*, 4>;

    ~CAudioProcessDef() override;
    /// The base collection, then "is-auto-links" and the sorting of children.
    CError* initChilds() override;
    /// A new CAudioProcess.
    CAudioProcessBase* createProcess() const override;

    bool getAutoLinks() const { return autoLinks; }
    std::uint32_t childDefCount() const { return childDefs.size(); }
    CAudioProcessDefBase* childDef(std::uint32_t i) const { return childDefs[i]; }
    const CSortedMap<std::int32_t, LinkList*>& linksByState() const { return links; }
    std::uint32_t bypassStateCount() const { return bypassStates.size(); }
    const CAudioProcessBypassStateDef* bypassState(std::uint32_t i) const { return bypassStates[i]; }

    static CObject* create() { return new CAudioProcessDef; }

private:
    bool autoLinks = false;
    CSmallArray<CAudioProcessDefBase*, 8> childDefs;
    CSortedMap<std::int32_t, LinkList*> links;
    CSmallArray<CAudioProcessBypassStateDef*, 2> bypassStates;
};

} // namespace nrv
