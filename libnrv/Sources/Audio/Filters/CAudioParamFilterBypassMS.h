#pragma once
// Bypass value of a mid/side stage: 0 when some mid/side pair number (> 0)
// is used by more than one channel of the changed group, else 1 (bypass).
#include "Audio/Params/CAudioParamFilter.h"

namespace nrv {

class CAudioParamFilterBypassMS : public CAudioParamFilter {
public:
    std::uint32_t getSrcParamCount() const override { return 1; }
    std::uint32_t getDstParamCount() const override { return 1; }
    void apply(const CLockSlot* sources, const CLockSlot* destinations, const CAudioParamChange& change,
               const CAudioParamChangeContext& context) override;
};

/// Definition "audio:param-filter-bypass-ms".
class CAudioParamFilterBypassMSDef : public CAudioParamFilterDef {
public:
    CAudioParamFilter* createFilter() override { return new CAudioParamFilterBypassMS(); }
};

} // namespace nrv
