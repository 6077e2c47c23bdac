#pragma once
// The RBJ designer (tag "audio:fltgen-rbj"): one biquad section of the
// Audio EQ Cookbook types from "freq" (Hz), "gain" (linear) and "bw"
// (octaves, or a Q with "is-q"). Attributes: "type" 0..10 (0 low-pass,
// 1 high-pass, 2 band-pass 0 dB peak, 3 band-pass constant skirt, 4 notch,
// 5 all-pass, 6 peaking, 7 low shelf, 8 high shelf, 9 all-pass by pole
// radius, 10 (-c, 2, -c) over the common denominator), "is-q", "is-type2",
// "is-inverted", "is-gain-q". generate keeps no state: any thread, no lock;
// it allocates only the context's first workspace entries and results that
// the output has no spare for.
#include "Audio/Filters/CAudioFilterGen.h"

namespace nrv {

struct BiquadCoefficients;

class CAudioFilterRBJGen : public CAudioFilterGen {
public:
    /// Base init, then the attributes; a type outside 0..10 is an error.
    CError* init() override;
    /// Appends one section, or none for missing values and 2 x freq > rate.
    void generate(CAudioFilterGenOutput& output, double sampleRate, const CAudioFilterGenParams& params,
                  void* context) override;
    static CObject* create() { return new CAudioFilterRBJGen; }

    std::int32_t getType() const { return type; }

    /// The unnormalised design and the numerator shape (tests).
    static std::int32_t design(std::int32_t type, bool isQ, bool isType2, bool isInverted, bool isGainQ,
                               double sampleRate, double freq, double gain, double bw, BiquadCoefficients& out);

private:
    std::int32_t type = 0;
    bool isQ = false;
    bool isType2 = false;
    bool isInverted = false;
    bool isGainQ = false;
};

} // namespace nrv
