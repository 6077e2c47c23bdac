#pragma once
// The definition of a FIR filter process (tag "audio:modFilterFIR"). Besides
// the common process-definition attributes it carries "gen-array" (the path
// of the generator array whose generators design the filter) and
// "is-zero-latency" (a direct head for the first 64 taps and 64-sample
// partitions for the rest), both read by the modules.
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Processes/CModFilterFIR.h"

namespace nrv {

class CModFilterFIRDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModFilterFIR; }
    static CObject* create() { return new CModFilterFIRDef; }
};

/// Registers the tag "audio:modFilterFIR" with its creator and the object
/// class's events ("release-child-bridged"); once per process, later calls
/// return no error and change nothing.
CError* registerModFilterFIRClass();

} // namespace nrv
