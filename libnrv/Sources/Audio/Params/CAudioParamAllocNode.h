#pragma once
// Module bindings: a module's parameter slot bound to a parameter's
// audio-side values. When an audio-side change concerns a binding, its
// changed flag is set and its group mask replaced, so the module re-reads
// its parameters at its next block. Nodes come from the collector's pool.
#include "Core/CObject.h"

#include <cstdint>

namespace nrv {

class CAudioParam;

struct CAudioParamAllocNode {
    CAudioParam* param = nullptr;
    /// The module's changed flag (set to 1; the module clears it).
    std::uint8_t* changed = nullptr;
    /// The module's group mask: bit g for group g, all bits for a default-group change.
    std::int32_t* groupMask = nullptr;
    /// -1 follows every group or element.
    std::int32_t group = -1;
    std::int32_t element = -1;
    CAudioParamAllocNode* prev = nullptr;
    CAudioParamAllocNode* next = nullptr;
};

/// The definition of one module parameter slot (tag "audio:param-alloc").
class CAudioParamAllocDef : public CObject {
public:
    /// The base init, then "param-name" (required), "index" (≥ 0) and the three flags.
    CError* init() override;

    const CTextString& getParamName() const { return paramName; }
    std::int32_t getIndex() const { return index; }
    bool getUseAllGroups() const { return useAllGroups; }
    bool getUseAllElements() const { return useAllElements; }
    bool getIsSmoothUpdate() const { return isSmoothUpdate; }

    static CObject* create() { return new CAudioParamAllocDef; }

private:
    CTextString paramName;
    std::int32_t index = 0;
    bool useAllGroups = false;
    bool useAllElements = false;
    bool isSmoothUpdate = false;
};

} // namespace nrv
