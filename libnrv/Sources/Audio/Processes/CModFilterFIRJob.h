#pragma once
// What a FIR filter module shares with the build thread: the module's fixed
// design inputs (name map, generator array, process name), three request
// snapshots passed by a lock-free triple buffer (the module writes one, the
// builder reads another, the third is the newest waiting one) and the
// handover through which built filters reach the audio thread.
//
// Lifetime: reference counted; the module holds one reference, and the
// build thread one while the job is queued or building, so a module that
// goes away mid-build never pulls the job from under the builder.
#include "Audio/Filters/CAudioFilterGenArray.h"
#include "Audio/Filters/CAudioFilterGenParams.h"
#include "Audio/Processes/CModFilterFIRFilter.h"
#include "Audio/Processes/CModFilterFIRRequest.h"
#include "Audio/Vendrel/CVendrelFilterHandover.h"

#include <platform/os/LockFreeStack.h>

#include <atomic>
#include <string>

namespace nrv {

class CModFilterFIRJob : public CCheckedObject {
public:
    /// fadeSamples: crossfade of a new filter; allocates.
    explicit CModFilterFIRJob(std::int32_t fadeSamples);
    CModFilterFIRJob(const CModFilterFIRJob&) = delete;
    CModFilterFIRJob& operator=(const CModFilterFIRJob&) = delete;

    void addRef() { mRefs.fetch_add(1, std::memory_order_relaxed); }
    /// Deletes the job with the last reference.
    void release();

    // Module side (the graph's thread).
    /// The snapshot the module may write now.
    CModFilterFIRRequest& backRequest() { return mRequests[mBack]; }
    /// Makes the written snapshot the newest one; it gets the next sequence.
    void publishBack();
    /// Before the audio runs: room in all three snapshots for values reals,
    /// points reals and elements rows, so that no snapshot up to those
    /// sizes allocates (the module writes them on the audio thread).
    void reserveRequests(std::uint32_t values, std::uint32_t points, std::uint32_t elements);
    /// Sequence of the last published snapshot.
    std::uint32_t requestedSequence() const { return mRequested.load(std::memory_order_acquire); }

    // Builder side (one thread at a time).
    /// The newest published snapshot, or null when none came since the last call.
    const CModFilterFIRRequest* takeFront();
    /// Records that the snapshot of sequence was built and offered.
    void markBuilt(std::uint32_t sequence) { mBuilt.store(sequence, std::memory_order_release); }
    std::uint32_t builtSequence() const { return mBuilt.load(std::memory_order_acquire); }

    /// Designs the filter of a snapshot (null: no filter, pass-through).
    /// Runs the generators and allocates; not for the audio thread.
    CModFilterFIRFilter* build(const CModFilterFIRRequest& request) const;
    /// The addedLatency() of the filter build would make, told without
    /// designing; false when a generator cannot tell (see CAudioFilterGen::predict).
    bool predictLatency(const CModFilterFIRRequest& request, std::int32_t& added) const;

    // Fixed after the module's init (read by both sides).
    CAudioFilterGenParams::NameMap names;
    CAudioFilterGenArray* generators = nullptr;
    /// The owning process's name in 8-bit form, for log lines ("" none).
    std::string processName;

    CVendrelFilterHandover handover;
    /// Link of the build thread's queue, and whether the job is on it.
    struct QueueNode : platform::os::StackNode {
        CModFilterFIRJob* job = nullptr;
    };
    QueueNode queueNode;
    std::atomic<bool> queued{false};

    /// Called by the module as it goes: the generators and names belong to
    /// the module's instance and die with it. Marks the job detached and
    /// waits until a design the builder may be running on them has ended;
    /// a detached job is never designed again. Not for the audio thread.
    void detach();
    /// Builder side: brackets a design; false (and nothing to end) when the
    /// job is detached.
    bool beginDesign();
    void endDesign() { mDesigning.store(false, std::memory_order_seq_cst); }

private:
    ~CModFilterFIRJob() = default;
    /// The generator inputs of a request but its per-element values.
    CAudioFilterGenParams paramsOf(const CModFilterFIRRequest& request) const;

    std::atomic<std::int32_t> mRefs{1};
    CModFilterFIRRequest mRequests[3];
    std::int32_t mBack = 0;   ///< module side
    std::int32_t mFront = 2;  ///< builder side
    static constexpr std::uint32_t kFresh = 4;
    std::atomic<std::uint32_t> mMiddle{1};
    std::atomic<std::uint32_t> mRequested{0};
    std::atomic<std::uint32_t> mBuilt{0};
    // A pair of flags in Dekker's manner (both sequentially consistent): the
    // module raises mDetached and then reads mDesigning, the builder raises
    // mDesigning and then reads mDetached, so one always sees the other.
    std::atomic<bool> mDetached{false};
    std::atomic<bool> mDesigning{false};
};

} // namespace nrv
