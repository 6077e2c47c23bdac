/*
 * Turns biquad coefficients into a result appended to the generator output, and reads the three
 * values the designers start from. Results come from the output's spares, so repeated designs can
 * reuse them.
 */
#include "Audio/Filters/BiquadSection.h"

#include "Audio/Filters/CAudioFilterGenParams.h"
#include "Audio/Filters/CVendrelFilterWorkspace.h"

#include <cmath>

namespace nrv {

bool appendBiquadSection(CAudioFilterGenOutput& output, void* context, std::int32_t shape,
                         const BiquadCoefficients& c)
{
    // Dividing by a0 makes the leading denominator term 1, so it is not stored. The check runs
    // before takeResult, so a rejected design uses up no spare.
    const double n[5] = {c.b0 / c.a0, c.b1 / c.a0, c.b2 / c.a0, c.a1 / c.a0, c.a2 / c.a0};
    for (double v : n)
        if (!std::isfinite(v))
            return false;
    const Vendrel_kernelset* set = nullptr;
    if (CVendrelFilterWorkspace* space = getFilterWorkspace(static_cast<CVendrelContext*>(context)))
        set = space->kernelSet(CVendrelFilterWorkspace::kFirstKey + shape);
    CAudioFilterGenResult* r = output.takeResult();
    r->kernel = const_cast<Vendrel_kernelset*>(set);
    r->numerator.add(n[0]);
    r->numerator.add(n[1]);
    r->numerator.add(n[2]);
    r->denominator.add(n[3]);
    r->denominator.add(n[4]);
    output.results.add(r);
    return true;
}

bool readBiquadParams(const CAudioFilterGenParams& params, double& freq, double& gain, double& bw)
{
    // Built once, so later calls look up without making text.
    static const CTextString kFreq("freq");
    static const CTextString kGain("gain");
    static const CTextString kBw("bw");
    return params.getValue(kFreq, &freq) && params.getValue(kGain, &gain) && params.getValue(kBw, &bw);
}

} // namespace nrv
