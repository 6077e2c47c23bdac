#pragma once
// The reverb's operator banks built off the audio thread. When the operator
// count changes while audio runs (a program or mode change), the reverb asks
// its job for a bank of the new count (CDMReverbBankJob::request: atomics and
// a futex wake, no lock, no allocation); the process-wide build thread
// creates the operators, sizes their rings for every delay the other slots
// can give them and lays them out in an arena of the bank's own; the reverb
// takes the bank at a later block (takeReady), moves its running operators'
// samples and state into it and hands the bank back holding the old
// operators (retire), which the build thread deletes. The audio thread never
// allocates or frees for a count change.
//
// Lifetime: the job is reference counted; the reverb holds one reference and
// the build thread one while the job is queued or building.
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

    /// Off the audio thread: 2 x pairs fresh operators, each ring sized by
    /// capacity(j) and laid out in the arena (false: no region could be
    /// mapped; the rings then take pool blocks on first use).
    bool build(std::int32_t pairs, double rate, std::int32_t (*capacity)(std::int32_t j, std::int32_t n, double rate));

    std::int32_t pairs = 0;
    double sampleRate = 0.0;
    std::int32_t count = 0;
    CModDMReverbDelay* operators[kMaxOperators] = {};
    CRingArena arena;
};

class CDMReverbBankJob {
public:
    using Capacity = std::int32_t (*)(std::int32_t j, std::int32_t n, double rate);
    explicit CDMReverbBankJob(Capacity capacity) : mCapacity(capacity) { queueNode.job = this; }
    CDMReverbBankJob(const CDMReverbBankJob&) = delete;
    CDMReverbBankJob& operator=(const CDMReverbBankJob&) = delete;

    void addRef() { mRefs.fetch_add(1, std::memory_order_relaxed); }
    /// Deletes the job (and the banks it holds) with the last reference.
    void release();

    // Audio thread (any thread): no allocation, no lock.
    /// Asks for a bank of pairs at rate (the newest request wins).
    void request(std::int32_t pairs, double rate);
    /// The built bank of pairs at rate, taken out of the job; null while none.
    CDMReverbBank* takeReady(std::int32_t pairs, double rate);
    /// Whether the bank of pairs at rate is built (takeReady would give it).
    bool hasReady(std::int32_t pairs, double rate) const
    {
        const CDMReverbBank* bank = mReady.load(std::memory_order_acquire);
        return bank && bank->pairs == pairs && bank->sampleRate == rate;
    }
    /// Hands a bank back for deletion off the audio thread.
    void retire(CDMReverbBank* bank);
    /// Whether a request waits for or is in the build thread.
    bool building() const { return mBuilding.load(std::memory_order_acquire); }

    // Build thread.
    void serve();

    struct QueueNode : platform::os::StackNode {
        CDMReverbBankJob* job = nullptr;
    };
    QueueNode queueNode;
    std::atomic<bool> queued{false};

private:
    ~CDMReverbBankJob();
    void freeRetired();

    Capacity mCapacity;
    std::atomic<std::int32_t> mRefs{1};
    std::atomic<std::int32_t> mWantPairs{0};
    std::atomic<double> mWantRate{0.0};
    std::atomic<bool> mBuilding{false};
    std::atomic<CDMReverbBank*> mReady{nullptr};
    platform::os::LockFreeStack mRetired;
};

/// The process-wide build thread, started on first use (allocates, starts a thread).
class CDMReverbBankBuilder {
public:
    static CDMReverbBankBuilder& instance();
    ~CDMReverbBankBuilder();
    /// Any thread: queues the job once (until the builder takes it) and wakes the thread.
    void post(CDMReverbBankJob* job);
    /// Waits until no job is queued or building (tests, prepare); false after seconds.
    bool settle(double seconds);

private:
    CDMReverbBankBuilder();
    void body();

    platform::os::LockFreeStack mQueue;
    std::atomic<std::uint32_t> mSignal{0};
    std::atomic<std::int32_t> mBusy{0};
    std::atomic<bool> mStop{false};
    platform::os::Thread mThread{"dunmerrow-bank"};
};

} // namespace nrv
