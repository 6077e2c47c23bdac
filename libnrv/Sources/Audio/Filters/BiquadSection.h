#pragma once
// What every biquad designer does last: normalise by a0 and append one
// section with the kernel set of its numerator shape (none without a
// context). A design whose normalised coefficients are not all finite
// (a corner at exactly half the rate, a degenerate bandwidth) appends
// nothing, so the module keeps its previous filter instead of running NaNs.
#include "Audio/Filters/CAudioFilterGenOutput.h"

namespace nrv {

class CVendrelContext;

struct BiquadCoefficients {
    double b0, b1, b2, a0, a1, a2;
};

/// True when a section was appended.
bool appendBiquadSection(CAudioFilterGenOutput& output, void* context, std::int32_t shape,
                         const BiquadCoefficients& c);

/// The three values the biquad designers read (false when one is missing
/// or its index is out of range).
class CAudioFilterGenParams;
bool readBiquadParams(const CAudioFilterGenParams& params, double& freq, double& gain, double& bw);

} // namespace nrv
