#pragma once
// The dual-mono process (tag "audio:modDualMono"): makes sure the graph
// carries two channels. Input channels leave unchanged, a single input
// leaves twice (channels 0 and 1); slot 0 "lr-swap" (on when it rounds to a
// non-zero value) exchanges the first two outputs. Outputs share the input
// buffers (no samples move). Audio thread; no lock; no allocation.
#include "Audio/Process/CAudioProcessBase.h"
#include "Audio/Process/CAudioProcessDefBase.h"

namespace nrv {

class CModDualMono : public CAudioProcessBase {
public:
    CModDualMono();
    /// Binds slot 0.
    void hook() override;
    /// After a structural change or a change of "lr-swap": rebuilds the map.
    void updateStructure() override;
    void process() override;

    std::int32_t mapLength() const { return mMapLength; }
    std::int32_t mapEntry(std::int32_t i) const { return mMap[i]; }

private:
    const CAudioParamStorage* mSwapValues;
    std::int32_t mSwapMask = 0;
    bool mSwapped = false;
    std::int32_t mMap[kAudioPortChannels + 1] = {};
    std::int32_t mMapLength = 0;
};

class CModDualMonoDef : public CAudioProcessDefBase {
public:
    CAudioProcessBase* createProcess() const override { return new CModDualMono; }
    static CObject* create() { return new CModDualMonoDef; }
};

} // namespace nrv
