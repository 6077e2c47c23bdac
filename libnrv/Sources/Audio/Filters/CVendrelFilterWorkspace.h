#pragma once
// The biquad designers' cache of kernel sets in one DSP context, registered
// under id 65535. Key 11 + numerator shape (0 general, 1 low-pass, 2
// high-pass, 3 band-pass, 4 notch) holds the init, update and process
// kernels and the state size. Sets never change once inserted, so sections
// may point into the workspace for the context's life.
#include "Audio/Vendrel/CVendrelContext.h"

namespace nrv {

class CVendrelFilterWorkspace : public CVendrelContextWorkspace {
public:
    static constexpr std::int32_t kId = 65535;
    static constexpr std::int32_t kFirstKey = 11;

    explicit CVendrelFilterWorkspace(CVendrelContext* context) : mContext(context) {}
    ~CVendrelFilterWorkspace() override { mSets.clear(); }

    /// The kernel set of a key, inserted (filled from the key) when absent.
    /// Keys outside 11..15 get the general process kernel.
    const Vendrel_kernelset* kernelSet(std::int32_t key);
    std::uint32_t setCount() const { return mSets.size(); }
    CVendrelContext* context() const { return mContext; }

private:
    CSortedMap<std::int32_t, Vendrel_kernelset> mSets;
    CVendrelContext* mContext;
};

/// The filter workspace of a context, created and registered when absent.
CVendrelFilterWorkspace* getFilterWorkspace(CVendrelContext* context);

} // namespace nrv
