#pragma once
// The anti-denormal process (tag "audio:modDenormNoise"): adds +-1e-11 to
// every sample so that the recursive loops and filters behind it never
// decay into denormal numbers. One module per channel, each with its own
// noise state seeded from the process-wide instance counter, so no two
// channels carry the same sequence. No parameter slots; the definition
// switches it off through a bypass state. Audio thread; no allocation.
#include "Audio/Process/CAudioProcessDefBase.h"
#include "Audio/Modules/CAudioProcessTerminal.h"

namespace nrv {

class CModDenormNoiseModule : public CAudioModule {
public:
    /// Takes the next instance number as the noise state (once per module).
    void init() override;
    void processBlock(std::int32_t length) override;

    std::int32_t getState() const { return mState; }
    void setState(std::int32_t state) { mState = state; }

private:
    bool mInitialised = false;
    std::int32_t mState = 0;
};

class CModDenormNoise : public CAudioProcessTerminal<CModDenormNoiseModule> {};

class CModDenormNoiseDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModDenormNoise; }
    static CObject* create() { return new CModDenormNoiseDef; }
};

} // namespace nrv
