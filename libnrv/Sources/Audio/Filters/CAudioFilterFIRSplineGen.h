#pragma once
// The equalizer's filter generator: a smooth gain curve in decibels over a
// logarithmic frequency axis through the band points, sampled at the FIR
// builder's grid and designed linear-phase (latency half - 1) or minimum-phase.
// Values read: "length" (s), "min-phase" (>= 0.5), "min-freq", "max-freq" (Hz),
// "precision" (grid points), "element-size" (1 gains, 2 frequency/gain pairs),
// "element-count", and optionally "point-count", "element-count2", "element-count3".
#include "Audio/Filters/CAudioFilterGen.h"

namespace nrv {

class CAudioFilterFIRSplineGen : public CAudioFilterGen {
public:
    static CObject* create() { return new CAudioFilterFIRSplineGen; }
    /// Most design grid points and points per group accepted.
    static constexpr std::int32_t kMaxPrecision = 4096;
    static constexpr std::int32_t kMaxGroupPoints = 65536;

    void generate(CAudioFilterGenOutput& output, double sampleRate, const CAudioFilterGenParams& params,
                  void* context) override;
    /// Latency half - 1 of the design grid (linear phase) or 0, as generate adds it.
    bool predict(double sampleRate, const CAudioFilterGenParams& params, std::int32_t& latency,
                 bool& fir) const override;
};

} // namespace nrv
