#include "Audio/Processes/CModFilterFIR.h"

#include "Audio/Process/CAudioFlatPlan.h"

namespace nrv {

void CModFilterFIR::process()
{
    planPreBlock();
    CAudioProcessTerminalBase::process();
}

bool CModFilterFIR::planPreBlock()
{
    bool moved = false;
    for (CAudioModule* const* m = runList(); *m; ++m)
        moved = static_cast<CModFilterFIRModule*>(*m)->takeBuiltFilter() || moved;
    // Before the block's run, so the consumers align to the new latency
    // in the block the new filter starts fading in (in a plan's block: the
    // general run takes this block, its nodes see the new format).
    if (moved)
        republishOutputs();
    return moved;
}

bool CModFilterFIR::addToPlan(CAudioFlatPlan& plan)
{
    return plan.addPreBlock(this) && CAudioProcessTerminalBase::addToPlan(plan);
}

void CModFilterFIR::updateStructure()
{
    CAudioProcessTerminalBase::updateStructure();
    bool moved = false;
    for (CAudioModule* const* m = runList(); *m; ++m)
        moved = static_cast<CModFilterFIRModule*>(*m)->startDesignedFilter() || moved;
    // Still before the block's run: the consumers align to the new latency
    // in the block the new filter starts fading in.
    if (moved)
        republishOutputs();
}

bool CModFilterFIR::isBuilding() const
{
    for (std::uint32_t i = 0; i < recordCount(); ++i)
        if (module(i)->isBuilding())
            return true;
    return false;
}

} // namespace nrv
