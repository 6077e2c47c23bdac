#pragma once
// The module of the bypass process: per channel, the processed signal of
// port 0, the dry signal of port 1 (slot 0 "enable" on from 0.5) or
// anti-denormal noise (bypass without a dry channel, or another group
// soloed through slot 1 "group-solo", read across all groups). Port 0 and 1
// pass by reference. Audio thread; no allocation in processBlock.
#include "Audio/Modules/CAudioModule.h"
#include "Audio/Modules/CDenormNoiseGen.h"

namespace nrv {

class CModBypassModule : public CAudioModule {
public:
    void init() override { noise.seed(); }
    void update() override;
    void registerParams() override;
    void processBlock(std::int32_t length) override;
    /// The dry port while the main signal passes or noise plays, the main
    /// port while the dry signal or noise plays.
    std::uint32_t unreadPorts() const override { return passMain ? 2u : (silence ? 3u : 1u); }
    /// The main or the dry signal passes by reference; noise is made.
    bool steadyPassSource(CAudioChannelDesc* const*& source) const override
    {
        source = passMain ? channelRefs[0] : drySource;
        return passMain || !silence;
    }

    bool getPassMain() const { return passMain; }
    bool getSilence() const { return silence; }
    CAudioChannelDesc* const* getDrySource() const { return drySource; }

private:
    struct Slot {
        const CAudioParamStorage* values = nullptr;
        std::uint8_t changed = 0;
    };
    Slot slotEnable;
    Slot slotSolo;
    bool passMain = true;
    bool silence = false;
    CDenormNoiseGen noise;
    CAudioChannelDesc* const* drySource = nullptr;
};

} // namespace nrv
