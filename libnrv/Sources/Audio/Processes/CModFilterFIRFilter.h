#pragma once
// A designed filter of a FIR filter module: the channel filter (head and
// convolver as the design asks) with the latency it adds to the module's
// input, the generators' own latency plus the convolver's.
#include "Audio/Vendrel/CVendrelChannelFilter.h"

namespace nrv {

class CModFilterFIRFilter : public CVendrelChannelFilter {
public:
    CModFilterFIRFilter(CVendrelBlockSource& pool, const double* taps, std::int32_t tapCount,
                        std::int32_t firstPartitionSize, bool zeroLatency, std::int32_t generatorLatency)
        : CVendrelChannelFilter(pool, taps, tapCount, firstPartitionSize, zeroLatency),
          mAddedLatency(generatorLatency + latency())
    {
    }

    /// Samples between the module's input and output.
    std::int32_t addedLatency() const { return mAddedLatency; }

private:
    std::int32_t mAddedLatency = 0;
};

} // namespace nrv
