#pragma once
// One parameter slot of a terminal process: the alloc slot of its
// definition bound to a parameter's values. Owned by the terminal; its
// address stays fixed while the node lives (the binding writes the mask).
#include <cstdint>

namespace nrv {

class CAudioParamStorage;

struct CAudioProcessSlot {
    std::int32_t slotIndex = 0;
    /// Bit g: the parameter changed in group g; all bits after a structural
    /// change. Set by the binding, cleared by the node's run.
    std::int32_t changeMask = 0;
    bool smooth = false;
    bool allGroups = false;
    /// The watched values; never null after the terminal's init.
    const CAudioParamStorage* values = nullptr;
};

} // namespace nrv
