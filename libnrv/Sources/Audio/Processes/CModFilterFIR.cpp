#include "Audio/Processes/CModFilterFIR.h"

namespace nrv {

void CModFilterFIR::process()
{
    bool moved = false;
    for (CAudioModule* const* m = runList(); *m; ++m)
        moved = static_cast<CModFilterFIRModule*>(*m)->takeBuiltFilter() || moved;
    // Before the block's run, so the consumers align to the new latency
    // in the block the new filter starts fading in.
    if (moved)
        republishOutputs();
    CAudioProcessTerminalBase::process();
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
