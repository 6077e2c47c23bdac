#pragma once
// One filter a generator designed: FIR taps as the numerator (no
// denominator, no kernel), or a recursive filter's coefficients.
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CAudioFilterGenResult : public CCheckedObject {
public:
    CAudioFilterGenResult() = default;
    virtual ~CAudioFilterGenResult() = default;
    CAudioFilterGenResult(const CAudioFilterGenResult&) = delete;
    CAudioFilterGenResult& operator=(const CAudioFilterGenResult&) = delete;

    void* kernel = nullptr;  ///< recursive generators only; null for a FIR
    CSmallArray<double, 4> numerator;
    CSmallArray<double, 4> denominator;
};

} // namespace nrv
