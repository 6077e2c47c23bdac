#pragma once
// What generators give back to a module: the added latency and the results.
#include "Audio/Filters/CAudioFilterGenResult.h"

namespace nrv {

class CAudioFilterGenOutput : public CCheckedObject {
public:
    CAudioFilterGenOutput() = default;
    /// Deletes every result, last first.
    ~CAudioFilterGenOutput()
    {
        for (std::uint32_t i = results.size(); i-- > 0;)
            delete results[i];
    }
    CAudioFilterGenOutput(const CAudioFilterGenOutput&) = delete;
    CAudioFilterGenOutput& operator=(const CAudioFilterGenOutput&) = delete;

    std::int32_t latency = 0;  ///< samples; each generator adds its own
    CSmallArray<CAudioFilterGenResult*, 2> results;  ///< owned
};

} // namespace nrv
