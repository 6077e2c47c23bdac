#pragma once
// What generators give back to a module: the added latency and the results.
#include "Audio/Filters/CAudioFilterGenResult.h"

namespace nrv {

class CAudioFilterGenOutput : public CCheckedObject {
public:
    CAudioFilterGenOutput() = default;
    /// Deletes every result and every spare, last first.
    ~CAudioFilterGenOutput()
    {
        for (std::uint32_t i = results.size(); i-- > 0;)
            delete results[i];
        for (std::uint32_t i = spares.size(); i-- > 0;)
            delete spares[i];
    }
    CAudioFilterGenOutput(const CAudioFilterGenOutput&) = delete;
    CAudioFilterGenOutput& operator=(const CAudioFilterGenOutput&) = delete;

    /// A result for a generator to fill and append: a spare one (emptied)
    /// when there is one, else a new one. Recursive designers that run on the
    /// audio thread take their results here, so a steady caller allocates
    /// nothing once it has recycled its first results.
    CAudioFilterGenResult* takeResult()
    {
        if (spares.empty())
            return new CAudioFilterGenResult;
        CAudioFilterGenResult* r = spares[spares.size() - 1];
        spares.removeAt(spares.size() - 1);
        r->kernel = nullptr;
        r->numerator.clear();
        r->denominator.clear();
        return r;
    }
    /// Moves every result to the spares (the caller's "destroy the results").
    void recycleResults()
    {
        for (CAudioFilterGenResult* r : results)
            spares.add(r);
        results.clear();
    }

    std::int32_t latency = 0;  ///< samples; each generator adds its own
    CSmallArray<CAudioFilterGenResult*, 2> results;  ///< owned
    CSmallArray<CAudioFilterGenResult*, 2> spares;   ///< owned, reused by takeResult
};

} // namespace nrv
