#pragma once
// The reverb process (tag "audio:modDMReverb"): a bank of N left/right
// pairs of damped feedback delay operators (CModDMReverbDelay). From pair to
// pair the pre-delays grow (Log Up) or shrink (Log Down) geometrically over
// the delay ramp, the loop lengths grow over the length ramp and the
// operator gains fall over the volume ramp; each loop's gain makes a sound
// circulating in it fall by 60 dB in 1.5 x time. The sum of all operators,
// normalised to 2 x (1 + N/24) x makeup, is the wet stereo output (only the
// wet signal leaves). Taps and loop gains of running operators crossfade
// over 10 ms, damping coefficients over 15 ms; operator gains and the cross
// gain apply from the next block.
//
// Slots (the value a read falls back to without storage): 0 op-count (3),
// 1 vol-ramp (0.5), 2 delay-ramp (2), 3 len-ramp (2), 4 damp-lo Hz (5),
// 5 damp-hi Hz (5000), 6 pre-delay s (0.01), 7 space s (0.01), 8 time s (1),
// 9 width 0..1 (0), 10 cross-gain (0.1), 11 ramp-type 0 Log Up / 1 Log Down
// (0), 12 makeup-gain (1). Values outside the definition's ranges (a corrupt
// state, NaN) are clamped into them, so the bank is never empty and every
// loop gain stays below 1.
//
// Audio thread; no lock. A bank of a new op-count (built by the resuming
// thread, by a structure change, or off the audio thread, see below) sizes
// every operator's ring for the longest delays the other slots can give it,
// its blocks taken and filled at once; a change of any other slot neither resizes a ring nor
// takes a ring block, and the steady block takes scratch blocks from the
// graph's pool only. While the wrapper starts up (CAudioEnv::starting) the
// rings are sized but not laid out, and process gives silence without
// running the operators (the pass's sample is heard by no one, and its
// prepare clears every operator); the first process after the start-up
// pass, which the wrapper's resume runs before any audio block, lays them
// out: the start-up pass runs at the default rate, which a host at another
// rate replaces.
//
// The rings lie in one arena (CRingArena: huge pages where the kernel gives
// them), operator after operator in bank order, mapped by prepare or by the
// first process after a prepare or after creation (the wrapper's suspend
// and resume, never the audio thread) and unmapped by the next prepare or
// the destructor.
//
// A change of op-count while audio runs (a program or mode change) is
// built off the audio thread (CDMReverbBank.h): the block that sees it asks
// the build thread for a bank of the new count and the running bank plays
// on meanwhile; a later block swaps the built bank in, its operators taking
// the running ones' samples, taps and damping (the running ones then
// crossfade to their new taps, the added ones start at once), and hands the
// old bank back to be freed off the audio thread. The audio thread neither
// allocates nor frees for it. Each new ring also holds every delay the
// running operator of its place still reads or crossfades to (a large bank's
// first pairs in Log Down reach far beyond a small bank's range), so the
// taken-over crossfades never read outside their ring; a bank built for an
// older request is never swapped in.
#include "Audio/Process/CAudioProcessBase.h"
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Process/CRingArena.h"
#include "CDMReverbBank.h"
#include "CModDMReverbDelay.h"

namespace nrv {

class CModDMReverb : public CAudioProcessBase {
public:
    static constexpr std::int32_t kSlots = 13;
    static constexpr std::int32_t kMaxPairs = 60;

    CModDMReverb();
    /// Deletes every operator, last first.
    ~CModDMReverb() override;
    /// Binds the 13 slots.
    void hook() override;
    /// The base's, then every operator is cleared: silent ring (laid out in
    /// a fresh arena, or its blocks taken again and filled, but for the
    /// start-up pass), fresh, crossfades ended at their latest values,
    /// damping states zero.
    void prepare() override;
    /// Re-reads the slots and sets the operators up (see the file comment).
    void updateStructure() override;
    void process() override;

    std::int32_t pairCount() const { return mPairs; }
    std::int32_t operatorCount() const { return std::int32_t(mOperators.size()); }
    /// Operator j. While it keeps a span its write position and damping
    /// states lag behind the bank's record of them; its forgetSpan brings
    /// them up to date.
    CModDMReverbDelay* op(std::int32_t j) const { return mOperators[std::uint32_t(j)]; }
    double operatorGain(std::int32_t j) const { return mGains[std::uint32_t(j)]; }
    const CRingArena& arena() const { return mArena; }
    /// Whether a bank of another count is asked for and not yet swapped in.
    bool awaitingBank() const { return mAwaitedPairs > 0; }
    /// The longest delay (samples) operator j of a bank of n pairs can take
    /// over the whole range of every slot but op-count.
    static std::int32_t rangeDelay(std::int32_t j, std::int32_t n, double sampleRate);
    double crossGain() const { return mCrossGain; }

private:
    double slot(std::int32_t i, double fallback, double lo, double hi) const;
    void resizeBank(std::int32_t n);
    /// Whether the wrapper's start-up pass is running.
    bool starting() const;
    /// Lays every operator's ring out in the arena (mapping one only when
    /// mayMap) or else takes and fills its pool blocks; nothing while
    /// starting(), when the rings stay untaken.
    void takeRings(bool mayMap);
    /// Asks the build thread for a bank of n pairs whose rings hold every
    /// read of the running operators too.
    void requestBank(std::int32_t n);
    /// Swaps in the bank built for the request waited for, when it is of n
    /// pairs and ready (false otherwise).
    bool swapInBank(std::int32_t n);
    /// The longest delay an operator's taps read now or crossfade to.
    static std::int32_t reachNeeded(const CModDMReverbDelay& o);

    const CAudioParamStorage* mValues[kSlots];
    std::int32_t mMasks[kSlots] = {};
    std::int32_t mPairs = 0;
    /// Every operator's ring holds all its blocks.
    bool mRingsTaken = true;
    /// No process ran since the last prepare (or since creation): the
    /// caller is the resuming thread, which may map an arena.
    bool mResuming = true;
    CRingArena mArena;
    CSmallArray<CModDMReverbDelay*, 8> mOperators;
    CSmallArray<double, 8> mGains;
    /// Operator j's kept span and steady damping (CModDMReverbDelay::Steady)
    /// and its loop gain while it is steady, in bank order: all a steady
    /// block reads of an operator but its ring position.
    CModDMReverbDelay::Steady mSteady[2 * kMaxPairs];
    double mLoopGains[2 * kMaxPairs] = {};
    double mCrossGain = 0.1;
    std::int32_t mLeftInput = 0;
    std::int32_t mRightInput = 0;
    CDMReverbBankJob* mJob = nullptr;
    /// The count asked of the build thread (0: none) and its request.
    std::int32_t mAwaitedPairs = 0;
    std::uint64_t mAwaitedGeneration = 0;
};

class CModDMReverbDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModDMReverb; }
    static CObject* create() { return new CModDMReverbDef; }
};

} // namespace nrv
