#pragma once
// The FIR filter process (tag "audio:modFilterFIR"): a terminal process that
// filters each channel of its main port with a CModFilterFIRModule. Its
// modules fade their new filters in themselves (through their handover), so
// a smooth update updates the running module instead of replacing it. Each
// block first lets every module take a filter the build thread finished and
// publishes the outputs again when that moved a latency; then the terminal's
// block routine runs. Offline, a module designs in its update and the filter
// starts in the same block. See CAudioProcessTerminalBase.
#include "Audio/Modules/CAudioProcessTerminal.h"
#include "Audio/Processes/CModFilterFIRModule.h"

namespace nrv {

class CModFilterFIR : public CAudioProcessTerminal<CModFilterFIRModule> {
public:
    bool modulesFadeThemselves() const override { return true; }
    void process() override;
    /// The terminal's structure step, then the start of the filters the
    /// modules designed on the spot in it (offline), publishing the outputs
    /// again when that moved a latency.
    void updateStructure() override;
    /// The terminal's share, with the take of built filters before each block.
    bool addToPlan(CAudioFlatPlan& plan) override;
    /// What process does first: takes the filters the build thread
    /// finished and publishes the outputs again; true when a filter moved.
    bool planPreBlock() override;

    /// True while a module has a design waiting for or in the build thread.
    bool isBuilding() const;
    /// The module of record i (tests, tools).
    CModFilterFIRModule* module(std::uint32_t i) const
    {
        return i < recordCount() ? static_cast<CModFilterFIRModule*>(record(i)->current) : nullptr;
    }
};

} // namespace nrv
