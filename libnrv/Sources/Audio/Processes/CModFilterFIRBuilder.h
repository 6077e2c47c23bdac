#pragma once
// The process-wide build thread of the FIR filter modules. A module posts
// its job after writing a new snapshot; the thread designs the newest
// snapshot of each posted job and offers the filter to the job's handover,
// deleting what the handover gives back. Posting never blocks, locks or
// allocates (a lock-free queue and a futex wake), so the audio thread can
// post; the audio thread never waits for a build.
#include "Audio/Processes/CModFilterFIRJob.h"

#include <platform/os/Thread.h>

#include <atomic>

namespace nrv {

class CModFilterFIRBuilder {
public:
    /// The build thread, started on first use (allocates, starts a thread).
    static CModFilterFIRBuilder& instance();
    /// Stops the thread; jobs still queued lose their build thread's reference.
    ~CModFilterFIRBuilder();

    /// Any thread: queues the job once (until the builder takes it) and wakes the thread.
    void post(CModFilterFIRJob* job);

private:
    CModFilterFIRBuilder();
    void body();
    void serve(CModFilterFIRJob* job);

    platform::os::LockFreeStack mQueue;
    std::atomic<std::uint32_t> mSignal{0};
    std::atomic<bool> mStop{false};
    platform::os::Thread mThread{"nrv-fir-build"};
};

} // namespace nrv
