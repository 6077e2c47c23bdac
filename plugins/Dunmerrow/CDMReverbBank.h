#pragma once
// The reverb's operator banks built off the audio thread. When the operator
// count changes while audio runs (a program or mode change), the reverb asks
// its job for a bank of the new count (CDMReverbBankJob::request: atomics and
// a futex wake, no lock, no allocation); the process-wide build thread
// creates the operators, sizes their rings for what the request names (every
// delay the other slots can give them at the new count, and every delay the
// running operator of the same place still reads or crossfades to) and lays
// them out in an arena of the bank's own; the reverb takes the bank at a
// later block (takeReady), moves its running operators' samples and state
// into it and hands the bank back holding the old operators and the old
// arena (retire), which the build thread deletes. The audio thread never
// allocates or frees for a count change.
//
// Threads: one owner side (the reverb's blocks, the wrapper's resume pass
// among them: the host call lock keeps them apart) calls request, takeReady
// and retire; the build thread calls serve. A published bank belongs to the
// owner side: the build thread never takes it back, frees it or writes it;
// it publishes only into an empty slot. A request is numbered (its
// generation) and a bank carries the generation it was built for: the owner
// takes only the bank of the request it waits for, so a bank built for an
// older request, another rate or capacities no longer enough is never
// swapped in.
//
// Lifetime: the job is reference counted; the reverb holds one reference and
// the build thread one while the job is queued or being served, so a reverb
// destroyed with a build in flight leaves the job, and the bank built for it,
// to be deleted by the build thread when it is done.
#include "Audio/Process/CRingArena.h"
#include "CModDMReverbDelay.h"

#include <platform/os/LockFreeStack.h>
#include <platform/os/Thread.h>

#include <atomic>
#include <cstdint>

namespace nrv {

/// Operators of one count at one rate, their rings in the bank's arena.
struct CDMReverbBank : platform::os::StackNode {
    static constexpr std::int32_t kMaxOperators = 120;

    CDMReverbBank() = default;
    CDMReverbBank(const CDMReverbBank&) = delete;
    CDMReverbBank& operator=(const CDMReverbBank&) = delete;
    /// Deletes the operators (their rings hold no pool block), then the arena.
    ~CDMReverbBank();

    /// Off the audio thread: 2 x pairs fresh operators (at most
    /// kMaxOperators), ring j sized for capacities[j] samples and laid out in
    /// the arena (false: no region could be mapped; the rings then take pool
    /// blocks on first use).
    bool build(std::int32_t pairs, double rate, const std::int32_t* capacities);

    /// The request it was built for (0: none).
    std::uint64_t generation = 0;
    std::int32_t pairs = 0;
    double sampleRate = 0.0;
    std::int32_t count = 0;
    CModDMReverbDelay* operators[kMaxOperators] = {};
    CRingArena arena;
};

class CDMReverbBankJob {
public:
    CDMReverbBankJob() { queueNode.job = this; }
    CDMReverbBankJob(const CDMReverbBankJob&) = delete;
    CDMReverbBankJob& operator=(const CDMReverbBankJob&) = delete;

    void addRef() { mRefs.fetch_add(1, std::memory_order_relaxed); }
    /// Deletes the job (and the banks it holds) with the last reference.
    void release();

    // The owner side: no allocation, no lock.
    /// Asks for a bank of pairs at rate, ring j of at least capacities[j]
    /// samples (2 x pairs of them, clamped to kMaxOperators); returns the
    /// request's generation (never 0). A bank still published is stale from
    /// now on and goes back to the build thread.
    std::uint64_t request(std::int32_t pairs, double rate, const std::int32_t* capacities);
    /// The bank built for the request of that generation, taken out of the
    /// job; null while none. A published bank of another generation is
    /// taken back and retired.
    CDMReverbBank* takeReady(std::uint64_t generation);
    /// Whether the bank of that generation is published (takeReady would
    /// give it). A published bank of another generation is taken back and
    /// retired, so that the build thread builds the newest request's.
    bool readyFor(std::uint64_t generation);
    /// Hands a bank back for deletion off the audio thread (null: nothing).
    void retire(CDMReverbBank* bank);

    // The build thread.
    /// Frees the retired banks, then builds the newest request's bank when
    /// none is published and it was not built yet (a bank whose request was
    /// overtaken while it was built is dropped, and the newest built).
    void serve();

    struct QueueNode : platform::os::StackNode {
        CDMReverbBankJob* job = nullptr;
    };
    QueueNode queueNode;
    std::atomic<bool> queued{false};

private:
    ~CDMReverbBankJob();
    void freeRetired();

    std::atomic<std::int32_t> mRefs{1};
    // The newest request, under a sequence count written by the owner side
    // only: odd while it writes, and the build thread copies the request
    // again when the count moved meanwhile (the writer queues the job after
    // it anyway).
    std::atomic<std::uint64_t> mSequence{0};
    std::atomic<std::int32_t> mWantPairs{0};
    std::atomic<double> mWantRate{0.0};
    std::atomic<std::int32_t> mWantCapacity[CDMReverbBank::kMaxOperators] = {};
    /// The generation of the last bank the build thread published (its own).
    std::uint64_t mBuilt = 0;
    std::atomic<CDMReverbBank*> mReady{nullptr};
    platform::os::LockFreeStack mRetired;
};

/// The process-wide build thread "dunmerrow-bank", started on first use
/// (allocates, starts a thread). Idle, it sleeps on a futex word without a
/// timeout: only a post wakes it.
class CDMReverbBankBuilder {
public:
    static CDMReverbBankBuilder& instance();
    /// Stops the thread after the job it serves; a job still queued is
    /// released unserved.
    ~CDMReverbBankBuilder();
    /// Any thread: queues the job once (until the builder takes it) and wakes the thread.
    void post(CDMReverbBankJob* job);
    /// Waits until no job is queued or being served (tests); false after seconds.
    bool settle(double seconds);
    /// The times the thread woke from its wait (tests: an idle builder stays asleep).
    std::uint64_t wakes() const { return mWakes.load(std::memory_order_relaxed); }

private:
    CDMReverbBankBuilder();
    void body();

    platform::os::LockFreeStack mQueue;
    std::atomic<std::uint32_t> mSignal{0};
    std::atomic<std::int32_t> mBusy{0};
    std::atomic<std::uint64_t> mWakes{0};
    std::atomic<bool> mStop{false};
    platform::os::Thread mThread{"dunmerrow-bank"};
};

} // namespace nrv
