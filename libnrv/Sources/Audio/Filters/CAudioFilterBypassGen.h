#pragma once
// The bypass designer (tag "audio:fltgen-bypass"): generate appends nothing,
// so a band of this kind passes its input through.
#include "Audio/Filters/CAudioFilterGen.h"

namespace nrv {

class CAudioFilterBypassGen : public CAudioFilterGen {
public:
    void generate(CAudioFilterGenOutput&, double, const CAudioFilterGenParams&, void*) override {}
    static CObject* create() { return new CAudioFilterBypassGen; }
};

} // namespace nrv
