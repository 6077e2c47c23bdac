#pragma once
// The Halden designer (tag "audio:fltgen-halden"): one peaking or band-pass
// biquad from "freq" (Hz), "gain" (linear) and "bw" (octaves) whose gain at
// half the rate (and, types 1 and 4, at a quarter of it) is prescribed
// besides the exact gain at DC and at the centre. "type" 0..5: 0 peaking
// (first design), 1 peaking (second design), 2 peaking with prescribed
// Nyquist gain, 3 band-pass scaled by the gain, 4 band-pass of unity peak,
// 5 band-pass with prescribed Nyquist gain. Types 0 to 2 design a gain
// within 0.001 of unity as 0.999 (their formulas divide by g^2 - 1).
// generate keeps no state: any thread, no lock; the general process kernel.
#include "Audio/Filters/CAudioFilterGen.h"

namespace nrv {

struct BiquadCoefficients;

class CAudioFilterHaldenGen : public CAudioFilterGen {
public:
    CError* init() override;
    void generate(CAudioFilterGenOutput& output, double sampleRate, const CAudioFilterGenParams& params,
                  void* context) override;
    static CObject* create() { return new CAudioFilterHaldenGen; }

    std::int32_t getType() const { return type; }

    /// The unnormalised design of a type (tests); the caller checked 2 x freq <= rate.
    static void design(std::int32_t type, double sampleRate, double freq, double gain, double bw,
                       BiquadCoefficients& out);

private:
    std::int32_t type = 0;
};

/// The peaking design with prescribed Nyquist gain: reference gain G0, peak
/// gain G, band-edge gain GB (linear), centre nu0 and bandwidth dnu in
/// cycles per sample; unnormalised coefficients.
void designPeakingEQ(double G0, double G, double GB, double nu0, double dnu, BiquadCoefficients& out);

} // namespace nrv
