#pragma once
// What a test sees of teardown. While a probe is installed, the destructors
// that release typed references, observer links and locks, the object
// core's own destructor, the explicit first steps some classes take and the
// class allocator's free report each step with the address it concerns, so
// that a test can check the order in which a class releases its members
// and that an object is freed once whichever base it is deleted through.
// With no probe installed (always, outside tests) a step costs one relaxed
// load and a branch.
//
// Threads: install from the thread that tears down while nothing else
// destroys framework objects; reports arrive on the destroying thread.
#include <atomic>

namespace nrv {

class CTeardownProbe {
public:
    enum class Step {
        First,      ///< an explicit step a destructor takes before its members go
        Unlisten,   ///< a typed reference drops one event registration (detail: the event)
        Reference,  ///< a typed reference is gone
        Listener,   ///< an update listener detached (or found its notifier gone)
        Notifier,   ///< an update notifier left the live table and freed its listeners
        Lock,       ///< a lock (critical section) deleted
        ObjectCore, ///< the object core's destructor runs (the last base of a tree object)
        Free,       ///< the class allocator returned a block
    };

    virtual void onStep(Step step, const void* at, const char* detail) = 0;

    static void install(CTeardownProbe* probe) { sActive.store(probe, std::memory_order_relaxed); }
    static bool active() { return sActive.load(std::memory_order_relaxed) != nullptr; }
    static void report(Step step, const void* at, const char* detail = nullptr)
    {
        if (CTeardownProbe* probe = sActive.load(std::memory_order_relaxed))
            probe->onStep(step, at, detail);
    }

protected:
    ~CTeardownProbe() = default;

private:
    static inline std::atomic<CTeardownProbe*> sActive{nullptr};
};

} // namespace nrv
