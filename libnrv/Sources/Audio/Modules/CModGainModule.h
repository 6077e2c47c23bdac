#pragma once
// The module of the gain process: one channel scaled by a linear factor,
// with mute (anti-denormal noise instead of zeros) and phase invert. Slots:
// 0 "gain" (factor, 1 without values), 1 "mute" and 2 "phase-invert"
// (on from 0.5, off without values). A factor within 2^-52 of 1 passes the
// input buffer on by reference. Audio thread; no allocation in processBlock.
#include "Audio/Modules/CAudioModule.h"
#include "Audio/Modules/CDenormNoiseGen.h"

namespace nrv {

class CModGainModule : public CAudioModule {
public:
    /// Seeds the noise source from the process-wide counter.
    void init() override { noise.seed(); }
    void update() override;
    void registerParams() override;
    void processBlock(std::int32_t length) override;
    /// At unity gain the input passes by reference.
    bool steadyPassSource(CAudioChannelDesc* const*& source) const override
    {
        source = channelRefs[0];
        return !needsWork;
    }

    bool isMuted() const { return muted; }
    bool getNeedsWork() const { return needsWork; }
    double getFactor() const { return factor; }
    const CDenormNoiseGen& getNoise() const { return noise; }

private:
    struct Slot {
        const CAudioParamStorage* values = nullptr;
        std::uint8_t changed = 0;
    };
    Slot slotGain;
    Slot slotMute;
    Slot slotPhase;
    bool muted = false;
    bool needsWork = false;
    double factor = 1.0;
    CDenormNoiseGen noise;
};

} // namespace nrv
