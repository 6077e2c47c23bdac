#pragma once
// The process-wide pool of prepared real FFT setups: one list per order 0 to
// 30 under one lock (spin count 4000). Setups are never destroyed while the
// library is loaded; a setup is either in a list or held by exactly one user.
// Thread-safe; acquire may allocate (a missing setup is built under the lock),
// release never does.
#include "Audio/Vendrel/CVendrelFftSetup.h"
#include "Core/CCriticalSection.h"

#include <cstdint>

namespace nrv {

class CVendrelFftSetupPool : public CCheckedObject {
public:
    static constexpr std::int32_t kOrderCount = 31;

    /// The pool of the process.
    static CVendrelFftSetupPool& instance();

    /// A setup of order m for the current FFT processor level: the head of
    /// list m (pooled setups of another level are freed), or a new one. Null when m is
    /// outside 0..30, the FFT refuses the order or memory runs out (nothing
    /// is kept of a failed build).
    CVendrelFftSetup* acquire(std::int32_t order);
    /// Puts a setup back on the list of its order; null is ignored.
    void release(CVendrelFftSetup* setup);

    /// Setups waiting in the list of an order (tests).
    std::int32_t pooledCount(std::int32_t order);
    /// Setups built so far (tests).
    std::int64_t createdCount();

    CVendrelFftSetupPool();
    ~CVendrelFftSetupPool();
    CVendrelFftSetupPool(const CVendrelFftSetupPool&) = delete;
    CVendrelFftSetupPool& operator=(const CVendrelFftSetupPool&) = delete;

private:
    static CVendrelFftSetup* create(std::int32_t order);
    static void destroy(CVendrelFftSetup* setup);

    CCriticalSection mLock{4000};
    CVendrelFftSetup* mLists[kOrderCount] = {};
    std::int64_t mCreated = 0;
};

} // namespace nrv
