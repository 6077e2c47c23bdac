#pragma once
// The common part of terminal processes: nodes whose audio work is done by
// modules of one class, one module per channel of the main port (or one for
// a "whole" definition). It keeps the parameter slots of the definition's
// alloc-slot children, one record per channel, the spare modules, the run
// list and the cross-fades of smooth updates: a changed module is replaced
// by a fresh one with the new values, both run, and the output moves from
// the old to the new along a raised cosine of round(rate x "xfade-length")
// samples (at least 1). Block routine: every module of the run list
// processes, fading records are mixed, the outputs are handed on.
//
// Threads: the graph's audio thread (or the owner's set-up); no lock.
// Rebuilding records allocates, and for a terminal that cross-fades makes
// room there for one fade per record (a spare module, a timer, the lists'
// entries), so that no fade allocates; the block run takes buffers from the
// pool only.
#include "Audio/Modules/CAudioModule.h"
#include "Audio/Modules/CAudioModuleRecord.h"
#include "Audio/Process/CAudioProcessBase.h"
#include "Audio/Process/CAudioProcessSlot.h"

namespace nrv {

class CAudioProcessTerminalBase : public CAudioProcessBase {
public:
    /// Deletes records (with their modules) and spare modules.
    ~CAudioProcessTerminalBase() override;
    /// Builds the slot table from the alloc slots in ascending index order
    /// and binds each; reads "xfade-length" (seconds, raised to 0.0001).
    CError* init() override;
    /// Resets every module, ends every fade at once on the new module and
    /// drops pending timers.
    void prepare() override;
    /// Rebuilds records after a structural change, marks modules of changed
    /// slots and updates them (at once or by a cross-fade), ends finished fades.
    void updateStructure() override;
    /// The terminal block routine.
    void process() override;
    /// Its run's share; each module that computes as a step (after the
    /// node's input channels are filled), one that passes an input on as
    /// that input; then the hand-over. Refuses while a record fades.
    bool addToPlan(CAudioFlatPlan& plan) override;
    /// A new module of the terminal's class with zeroed fields (caller owns).
    virtual CAudioModule* createModule() = 0;
    /// True for terminals whose modules fade their own new state in (a
    /// filter built elsewhere and handed over): a smooth update then calls
    /// update on the running module instead of replacing it by a cross-fade.
    virtual bool modulesFadeThemselves() const { return false; }
    /// Publishes the modules' output channels again (keys, groups and
    /// latencies), for a module whose latency moved outside an update.
    void republishOutputs() { refillOutputs(true); }

    /// The slot of an index, or null.
    const CAudioProcessSlot* findSlot(std::int32_t index) const;
    /// For each module channel, the address of the channel reference of the
    /// port-number port's slot with the same channel number and group (for a
    /// single channel, else the last slot of the same group); null when none.
    void findInputChannels(std::int32_t portNumber, CAudioChannelDesc* const* const* refs, std::int32_t count,
                           CAudioChannelDesc* const** out) const;
    /// Starts a fade on a record; true when a fade runs afterwards.
    bool startCrossFade(CAudioModuleRecord* record);
    /// Mixes the two modules' outputs of a fading record into the new one's.
    void mixCrossFade(CAudioModuleRecord* record);

    std::int32_t getFadeLength() const { return fadeLength; }
    double getCrossFadeTime() const { return crossFadeTime; }
    std::int32_t getMaxSlotIndex() const { return maxSlotIndex; }
    std::uint32_t recordCount() const { return records.size(); }
    CAudioModuleRecord* record(std::uint32_t i) const { return records[i]; }
    std::uint32_t spareCount() const { return spares.size(); }
    std::uint32_t fadingCount() const { return fadingRecords.size(); }
    /// Null-terminated.
    CAudioModule* const* runList() const { return runModules.data(); }

protected:
    CAudioProcessTerminalBase();

private:
    CAudioModule* takeModule();
    void wireModule(CAudioModule* module);
    void endFade(CAudioModuleRecord* record);
    void endAllFades();
    void dropPendingTimers();
    void rebuildRecords();
    /// True when a change can replace a module by a cross-fade.
    bool mayCrossFade() const;
    /// Room for a fade on every record at once (see the file comment).
    void reserveCrossFades();
    void refillOutputs(bool publish);
    void rebuildRunList();
    /// Sets unreadInputPorts from the modules that run.
    void gatherUnreadPorts();

    CSmallArray<CAudioChannelDesc*, 6> outputList;
    bool channelsChanged = false;
    bool recordsChanged = false;
    bool runListChanged = false;
    CSmallArray<CAudioModuleRecord*, 3> records;
    CSmallArray<CAudioModule*, 6> runModules;
    CSmallArray<CAudioModule*, 3> spares;
    CSmallArray<CAudioModuleRecord*, 3> fadingRecords;
    std::int32_t fadeLength = 1;
    double crossFadeTime = 0.0001;
    std::int32_t maxSlotIndex = -1;
    /// Owned; addresses stay fixed for the bindings.
    CSmallArray<CAudioProcessSlot*, 2> slots;
};

} // namespace nrv
