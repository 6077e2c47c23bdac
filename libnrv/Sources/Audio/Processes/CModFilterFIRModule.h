#pragma once
// The module of the FIR filter process: one channel filtered by a long FIR
// that the generators of a generator array design from the module's values.
// Slots 0 "count" (filter elements, 1 without values), 1 "index" (generator
// per element, 0), 2 "latency" (first partition 2^L, 7, held to 4..14) and
// 3 "fixsr" (design at 44100 Hz from 0.5); every other slot is a generator
// value, passed by its parameter name, with "element-size" and
// "element-count"(2, 3) added for the "points"(2, 3) sources.
//
// Threads: the module's first filter is designed on the spot in its first
// update whose values are all there, and again in a full update (graph
// set-up, new rate), so output always matches the latency the module
// reports, from the first block on; every other design is a snapshot handed to the build
// thread (CModFilterFIRBuilder), and the new filter comes back through a
// lock-free handover that crossfades it in over the process's "xfade-length".
// In the wrapper's start-up pass (CAudioEnv::starting) the first design
// waits: the module shows the latency it will have, told by its generators
// without designing, and designs it in its first block after, which the
// wrapper's resume runs before any audio block; a full update before that
// (the host's rate) designs anew and the waiting one is dropped unmade.
// The audio thread never waits for a build; the snapshot's arrays keep their
// capacity, so steady updates allocate nothing. processBlock takes buffers
// from the pool only; without a filter it passes the input on by reference.
//
// Offline (the audio environment's offline flag: the host renders, nothing
// is real time) the build thread is left out: an update designs its filter
// on the spot and starts fading it in within the same block (or, while a
// fade runs, as soon as it ends), and a snapshot still with the build thread
// when offline rendering begins is designed again on the spot. What comes
// out after a change then depends on sample positions only, so identical
// offline runs are identical to the bit. Designs and the filters they
// replace are made and freed on the graph's thread then.
#include "Audio/Modules/CAudioModule.h"
#include "Audio/Processes/CModFilterFIRJob.h"

namespace nrv {

class CModFilterFIRModule : public CAudioModule {
public:
    CModFilterFIRModule() = default;
    /// Drops the module's reference to its job (filters go with the job).
    ~CModFilterFIRModule() override;

    /// Once: reads "is-zero-latency" and "gen-array" and maps the generator
    /// slots; creates the job.
    void init() override;
    /// The next block restarts the filters' state.
    void reset() override;
    /// A new design from the current values (see the header comment).
    void update() override;
    /// Binds slots 0 to 3.
    void registerParams() override;
    void processBlock(std::int32_t length) override;

    /// Graph's thread, before the block's structure step: takes a filter the
    /// build thread finished (offline: designs what the build thread still
    /// has, see above) and starts fading it in; true when the module's
    /// output latency moved with it (the process publishes it again).
    bool takeBuiltFilter();
    /// Graph's thread, after the block's structure step: starts fading in a
    /// filter designed on the spot offline once no fade runs; true when the
    /// output latency moved with it.
    bool startDesignedFilter();

    /// State for the process and tests.
    const CModFilterFIRFilter* filter() const;
    bool isFading() const { return mJob && mJob->handover.isFading(); }
    /// True while a snapshot waits for or is in the build thread.
    bool isBuilding() const { return mJob && mJob->builtSequence() != mJob->requestedSequence(); }
    /// True while a filter designed on the spot waits for a running fade to end.
    bool hasDesignedFilter() const { return mDesignedWaiting; }
    /// True while the start-up pass's design waits for the first block after it.
    bool isFirstDesignWaiting() const { return mFirstWaiting; }
    bool isZeroLatency() const { return mZeroLatency; }
    std::int32_t generatorParamCount() const { return std::int32_t(mGenParams.size()); }
    std::int32_t syntheticCount() const { return mSyntheticCount; }
    const CAudioFilterGenParams::NameMap* nameMap() const { return mJob ? &mJob->names : nullptr; }

private:
    struct Slot {
        const CAudioParamStorage* values = nullptr;
        std::uint8_t changed = 0;
    };
    /// The value of a slot's parameter for element e; fallback when not valid.
    double readValue(const CAudioParamStorage* values, std::int32_t element, double fallback, bool* valid) const;
    /// Room in the job's snapshots for the largest one (see snapshot), at init.
    void reserveSnapshots();
    /// Writes the module's current design inputs into the job's back snapshot.
    void snapshot(CModFilterFIRRequest& request);
    void gatherPoints(std::int32_t& call, std::int32_t position, CModFilterFIRRequest& request,
                      std::int32_t& elementTotal);
    void showLatency(std::int32_t added);
    bool offline() const;
    bool starting() const;
    /// The added latency the outputs show: the running filter's, or the
    /// waiting first design's.
    std::int32_t shownLatency() const;
    /// Start-up: keeps the first design's request for its first block after
    /// and shows its latency; false (nothing kept) when it cannot be told.
    bool deferFirstDesign(const CModFilterFIRRequest& request);
    /// Makes and installs the waiting first design as the start-up pass would have.
    void designWaitingFirst();
    /// takeBuiltFilter without the latency a waiting first design could not keep.
    bool takeOfferedFilter();
    /// Offline: designs the request on the spot; it replaces every snapshot
    /// published so far and waits in mDesigned until it can fade in.
    void designOnTheSpot(const CModFilterFIRRequest& request);
    /// Offline: deletes what the handover gives back (no build thread comes for it).
    void freeReturnedFilters();

    bool mInitPending = true;
    Slot mCount;
    Slot mIndex;
    Slot mLatency;
    Slot mFixedRate;
    bool mZeroLatency = false;
    CSmallArray<const CAudioParamStorage*, 3> mGenParams;
    std::uint8_t mGenChanged = 0;
    std::int32_t mPointsIndex = -1;
    std::int32_t mPoints2Index = -1;
    std::int32_t mPoints3Index = -1;
    std::int32_t mSyntheticCount = 0;
    std::int32_t mElementSizeIndex = -1;
    std::int32_t mElementCountIndex[3] = {-1, -1, -1};
    CModFilterFIRJob* mJob = nullptr;
    double mFadeTime = 0.0; ///< seconds, the definition's "xfade-length"
    bool mEverBuilt = false;
    /// Offers of snapshots below this sequence predate the filter designed
    /// on the spot and are refused.
    std::uint32_t mFreshFrom = 0;
    /// A filter designed on the spot offline (null: pass-through), not yet fading in.
    CModFilterFIRFilter* mDesigned = nullptr;
    std::uint32_t mDesignedGeneration = 0;
    bool mDesignedWaiting = false;
    /// The start-up pass's design, waiting (see the header comment).
    CModFilterFIRRequest mFirst;
    std::uint32_t mFirstGeneration = 0;
    std::int32_t mFirstLatency = 0;
    bool mFirstWaiting = false;
    /// The waiting design came out with another latency than it showed
    /// (its taps were not finite): the process publishes the outputs again.
    bool mLatencyStale = false;
};

} // namespace nrv
