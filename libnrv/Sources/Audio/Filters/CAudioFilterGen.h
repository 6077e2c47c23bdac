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
};

} // namespace nrv
