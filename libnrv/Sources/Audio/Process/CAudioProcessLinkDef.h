#pragma once
// One explicit link of a composite's definition (tag "audio:process-link"):
// "src" and "dst" as name or name/port ("*" for the composite's own input or
// output), the state it belongs to ("state-id", -1 always) and the bypass
// states that leave it out ("bypass-state-id", ids separated by blanks).
#include "Core/CObject.h"

namespace nrv {

class CAudioProcessLinkDef : public CObject {
public:
    /// The base init, then both endpoints, the state id and the bypass
    /// state ids; the first failure ends it (what was read stays).
    CError* init() override;

    std::int32_t getStateId() const { return stateId; }
    const CSmallArray<std::int32_t, 8>& getBypassStateIds() const { return bypassStateIds; }
    const CTextString& getSrcName() const { return srcName; }
    std::int32_t getSrcPort() const { return srcPort; }
    const CTextString& getDstName() const { return dstName; }
    std::int32_t getDstPort() const { return dstPort; }

    static CObject* create() { return new CAudioProcessLinkDef; }

private:
    std::int32_t stateId = -1;
    CSmallArray<std::int32_t, 8> bypassStateIds;
    CTextString srcName;
    std::int32_t srcPort = 0;
    CTextString dstName;
    std::int32_t dstPort = 0;
};

} // namespace nrv
