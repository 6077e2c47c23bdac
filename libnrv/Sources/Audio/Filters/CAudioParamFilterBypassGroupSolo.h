#pragma once
// Bypass value of a group-solo stage: 1 (bypass) unless some group's solo
// switch (element 0) is on. Runs inside the source change's section.
#include "Audio/Params/CAudioParamFilter.h"

namespace nrv {

class CAudioParamFilterBypassGroupSolo : public CAudioParamFilter {
public:
    std::uint32_t getSrcParamCount() const override { return 1; }
    std::uint32_t getDstParamCount() const override { return 1; }
    void apply(const CLockSlot* sources, const CLockSlot* destinations, const CAudioParamChange& change,
               const CAudioParamChangeContext& context) override;
};

/// Definition "audio:param-filter-bypass-group-solo".
class CAudioParamFilterBypassGroupSoloDef : public CAudioParamFilterDef {
public:
    CAudioParamFilter* createFilter() override { return new CAudioParamFilterBypassGroupSolo(); }
};

} // namespace nrv
