#pragma once
// A direct-form FIR head of at most 64 taps (zero latency), run in front of
// a partitioned convolver. After a restart the input is taken to have been
// constant at its first sample forever before.
// Threads: construction allocates; process never allocates, locks or waits.
#include "Audio/Vendrel/CVendrelBlockSource.h"

#include <cstdint>

namespace nrv {

class CVendrelDirectFir : public CCheckedObject {
public:
    static constexpr std::int32_t kMaxTaps = 64;

    /// Copies the first min(tapCount, 64) taps; tapCount <= 0 gives an empty head.
    CVendrelDirectFir(CVendrelBlockSource& pool, const double* taps, std::int32_t tapCount);
    ~CVendrelDirectFir();
    CVendrelDirectFir(const CVendrelDirectFir&) = delete;
    CVendrelDirectFir& operator=(const CVendrelDirectFir&) = delete;

    /// Filters n samples; add: output += result, else output = result.
    /// An empty head adds nothing (or writes zeros).
    void process(const double* input, double* output, std::int32_t n, bool add);
    void restart() { mRestart = true; }
    std::int32_t tapCount() const { return mCount; }

private:
    CVendrelBlockSource& mPool;
    double* mTaps = nullptr;
    double* mHistory = nullptr;  ///< 2L: every sample at p and p + L
    std::int32_t mCount = 0;
    std::int32_t mPosition = 0;
    bool mRestart = true;
};

} // namespace nrv
