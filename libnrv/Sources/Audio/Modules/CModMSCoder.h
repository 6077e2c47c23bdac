#pragma once
// The mid/side coder (tag "audio:modMSCoder"): converts channel pairs
// between left/right and mid/side. Slot 0 "pairs" gives each channel number
// a 1-based pair number (0 = none; two channels of one number form a pair,
// the lower position first); slot 1 "mode" 0 encodes (mid, side), any other
// value after rounding decodes (left, right); slot 2 "bypass" from 0.5
// passes every channel. Unpaired channels pass by reference. No latency.
//
// Audio thread; no lock; no heap allocation (two pool buffers per pair).
#include "Audio/Process/CAudioProcessBase.h"

namespace nrv {

class CModMSCoder : public CAudioProcessBase {
public:
    struct CPair {
        std::int32_t number = 0;
        std::int32_t firstPosition = 0;
        std::int32_t secondPosition = -1;
        std::int32_t firstChannel = 0;
        std::int32_t secondChannel = 0;
    };
    using BlockRoutine = void (*)(const double* first, const double* second, double* out1, double* out2,
                                  std::int32_t n);

    CModMSCoder();
    /// Binds slots 0 to 2 (an undeclared slot reads an empty storage).
    void hook() override;
    /// Republishes the input layout after a structural change; rebuilds the
    /// pairs (slots 0, 2) and the routine (slot 1) when their slots changed.
    void updateStructure() override;
    void process() override;

    /// The generic or AVX2 form, chosen per call.
    static void encodeMS(const double* first, const double* second, double* out1, double* out2, std::int32_t n);
    static void decodeMS(const double* first, const double* second, double* out1, double* out2, std::int32_t n);

    std::int32_t getPairCount() const { return pairCount; }
    const CPair& pair(std::int32_t i) const { return pairs[i]; }
    std::int32_t getPassCount() const { return passCount; }
    std::int32_t passPosition(std::int32_t i) const { return passList[i]; }
    bool isDecoding() const { return routine == &decodeMS; }

private:
    void rebuildPairs();

    const CAudioParamStorage* pairsValues;
    std::int32_t pairsMask = 0;
    const CAudioParamStorage* modeValues;
    std::int32_t modeMask = 0;
    const CAudioParamStorage* bypassValues;
    std::int32_t bypassMask = 0;
    BlockRoutine routine = &encodeMS;
    CPair pairs[kAudioPortChannels];
    std::int32_t pairCount = 0;
    std::int32_t passList[kAudioPortChannels] = {};
    std::int32_t passCount = 0;
};

} // namespace nrv
