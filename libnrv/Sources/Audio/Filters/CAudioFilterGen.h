#pragma once
// A filter generator of the definition tree: designs filters from the values
// a process module hands it. generate runs on the caller's thread and may
// allocate and wait (run it on a build thread, never on the audio thread).
#include "Audio/Filters/CAudioFilterGenOutput.h"
#include "Audio/Filters/CAudioFilterGenParams.h"
#include "Core/CObject.h"

namespace nrv {

class CAudioFilterGen : public CObject {
public:
    /// Appends results to output and adds their latency, or leaves output
    /// unchanged when the values do not describe a filter. No error.
    virtual void generate(CAudioFilterGenOutput& output, double sampleRate, const CAudioFilterGenParams& params,
                          void* context) = 0;
    /// Without designing: adds to latency what generate would add for these
    /// values and sets fir when it would append a plain FIR (taps only);
    /// false when the generator cannot tell without designing. A design that
    /// fails on its results (taps not finite) is not foreseen.
    virtual bool predict(double, const CAudioFilterGenParams&, std::int32_t&, bool&) const { return false; }
};

} // namespace nrv
