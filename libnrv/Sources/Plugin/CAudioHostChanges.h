#pragma once
// What the host changes from its audio thread (parameter values, the
// program), handed to the rest of the plug-in without a lock or an
// allocation. The audio thread writes each value into its preallocated slot
// (a program into its request word) and an entry into a preallocated
// single-producer ring, then posts a semaphore; the hand-over thread of this
// object takes the entries in order and runs them through the apply
// functions (the full change path, which locks, allocates and tells the
// host). Until an entry is applied, the slot or the program request answers
// the host's reads.
//
// Threads: write, writeProgram: the host's audio thread only (one producer).
// valueOf, programOf, forEachOutstanding: any thread; flush: not the audio
// thread. The apply functions run on the hand-over thread; start and the
// destructor on the host's calling thread.
#include "Core/CCheckedObject.h"

#include <platform/os/Semaphore.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace nrv {

class CAudioHostChanges : public CCheckedObject {
public:
    /// What the hand-over thread applies: a host parameter's value or a program.
    class CTarget {
    public:
        virtual ~CTarget() = default;
        virtual void applyHostValue(std::int32_t index, double value) = 0;
        virtual void applyHostProgram(std::int32_t program) = 0;
    };

    /// Entries the ring holds. A full ring keeps the requests, not their
    /// entries: from then until the hand-over thread has caught up nothing
    /// more enters the ring, and the outstanding slots and program request
    /// are applied in the order they were written.
    static constexpr std::uint32_t kRingSize = 4096;

    /// slots: the host parameter count (preallocated here, not on the audio thread).
    explicit CAudioHostChanges(std::int32_t slots);
    /// Stops and joins the hand-over thread; entries not yet taken are dropped.
    ~CAudioHostChanges();
    CAudioHostChanges(const CAudioHostChanges&) = delete;
    CAudioHostChanges& operator=(const CAudioHostChanges&) = delete;

    /// Starts the hand-over thread (target not owned, outlives this object's thread).
    void start(CTarget* target);

    // Audio thread.
    /// False for an index outside the slots.
    bool write(std::int32_t index, double value);
    /// A program selection, applied in order with the values around it.
    void writeProgram(std::int32_t program);

    // Any thread.
    /// The written value while it is not applied yet.
    bool valueOf(std::int32_t index, double& value) const;
    /// The latest requested program while it is not applied yet.
    bool programOf(std::int32_t& program) const;
    /// Calls f(index, value) for every slot written and not applied yet
    /// (the audio thread re-asserts them over older pending changes). Every
    /// block asks, and almost always the hand-over thread has taken all
    /// that was posted: then no slot is outstanding and none is read.
    template <typename F> void forEachOutstanding(F&& f) const
    {
        // The writer's own count, and what the hand-over thread published
        // after applying up to it (slot by slot before that): equal, every
        // slot's latest write is applied.
        if (mTaken.load(std::memory_order_acquire) == mPosted.load(std::memory_order_acquire))
            return;
        for (std::int32_t i = 0; i < mSlotCount; ++i) {
            double value = 0.0;
            if (valueOf(i, value))
                f(i, value);
        }
    }
    /// Waits (not on the audio thread) until everything written so far is
    /// applied; false when it took longer than seconds.
    bool flush(double seconds);

private:
    struct Slot {
        std::atomic<double> value{0.0};
        std::atomic<std::uint32_t> written{0};
        std::atomic<std::uint32_t> applied{0};
        std::atomic<std::uint64_t> order{0}; ///< of its latest write, among all writes
    };
    struct Entry {
        std::int32_t index = 0;
        std::int32_t program = -1; ///< >= 0: a program entry (index unused)
        double value = 0.0;
        std::uint32_t sequence = 0;
    };
    void run();
    void enqueue(const Entry& entry);
    void applyEntry(const Entry& entry);
    void resynchronise();

    /// Gives the ring's chunk back (CMemChunkRegions.h).
    struct RingRelease {
        void operator()(Entry* ring) const;
    };
    static Entry* makeRing();

    std::int32_t mSlotCount;
    std::unique_ptr<Slot[]> mSlots;
    std::unique_ptr<Entry[], RingRelease> mRing;
    std::atomic<std::uint32_t> mHead{0}; // written by the audio thread
    std::atomic<std::uint32_t> mTail{0}; // written by the hand-over thread
    std::atomic<bool> mOverflow{false};
    std::atomic<std::uint32_t> mProgramWritten{0};
    std::atomic<std::uint32_t> mProgramApplied{0};
    std::atomic<std::int32_t> mProgram{0};
    std::atomic<std::uint64_t> mProgramOrder{0};
    std::atomic<std::uint64_t> mOrder{0}; // written by the audio thread
    std::atomic<std::uint64_t> mTaken{0};
    std::atomic<std::uint64_t> mPosted{0};
    std::atomic<bool> mStop{false};
    platform::os::Semaphore mWake;
    CTarget* mTarget = nullptr;
    std::thread mThread;
};

} // namespace nrv
