#pragma once
// Multiband layout: from a band count (or, with "is-iso", an ISO step index),
// the lower and upper frequency and a filter kind, the band frequencies, two
// band-shape coefficients and the band count. Runs inside the source
// change's section; writes to the changed group (9999 stays 9999).
#include "Audio/Params/CAudioParamFilter.h"

namespace nrv {

class CAudioParamFilterMB : public CAudioParamFilter {
public:
    /// Most bands a layout gives.
    static constexpr std::int32_t kMaxBands = 1024;

    std::uint32_t getSrcParamCount() const override { return 1; }
    std::uint32_t getDstParamCount() const override { return 1; }
    /// Reads "is-iso" of the definition (false when absent), then the base init.
    CError* init(CAudioParamFilterDef* definition, CAudioParamCollector* collector,
                 const CTextStringArray& sourceNames, const CTextStringArray& destinationNames) override;
    void apply(const CLockSlot* sources, const CLockSlot* destinations, const CAudioParamChange& change,
               const CAudioParamChangeContext& context) override;

    /// The layout alone: band frequencies into bands (room for kMaxBands),
    /// their count, the ratio h and the coefficients A and B.
    static std::int32_t layout(bool iso, double countOrIndex, double lower, double upper, std::int32_t kind,
                               double* bands, double& ratio, double& a, double& b);
    void setIso(bool iso) { mIso = iso; }

private:
    bool mIso = false;
};

/// Definition "audio:param-filter-mb".
class CAudioParamFilterMBDef : public CAudioParamFilterDef {
public:
    CAudioParamFilter* createFilter() override { return new CAudioParamFilterMB(); }
};

} // namespace nrv
