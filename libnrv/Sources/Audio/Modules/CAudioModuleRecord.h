#pragma once
// One channel (or the whole node) of a terminal process: its current module
// and, while a cross-fade runs, the module fading out with the fade state.
// Owned by the terminal; deleting it deletes both modules.
#include "Core/CSmallArray.h"

#include <cstdint>

namespace nrv {

class CAudioModule;

/// Per channel of the new module: the fade position g (0.5 down to -0.5),
/// the previous g and the step factor 2 cos(pi / L).
struct CAudioFadeGenerator {
    double phase = 0.5;
    double previous = 0.5;
    double factor = 2.0;
};

struct CAudioModuleRecord {
    CAudioModuleRecord() = default;
    CAudioModuleRecord(const CAudioModuleRecord&) = delete;
    CAudioModuleRecord& operator=(const CAudioModuleRecord&) = delete;
    ~CAudioModuleRecord();

    CAudioModule* current = nullptr;
    CAudioModule* fadingOut = nullptr;
    std::uint8_t fading = 0;
    /// Set by the node's timer once the fade's time has passed.
    std::uint8_t fadeFinished = 0;
    std::uint8_t updatePending = 0;
    /// Samples still to pass from the old module unchanged.
    std::int32_t delay = 0;
    std::int32_t fadeRemaining = 0;
    CSmallArray<CAudioFadeGenerator, 1> generators;
};

} // namespace nrv
