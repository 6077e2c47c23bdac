#pragma once
// The definition of one audio parameter (tag "audio:param"): its attributes
// become a CAudioParamInfo that run-time parameters point to.
#include "Audio/Params/CAudioParamInfo.h"
#include "Core/CObject.h"

namespace nrv {

class CAudioParamDef : public CObject {
public:
    /// The base init, then element size, data type, flags, names,
    /// converters, ranges, state names and default groups; the first
    /// failure is returned and fields read so far stay.
    CError* init() override;

    const CAudioParamInfo& getInfo() const { return info; }
    CAudioParamInfo& getInfo() { return info; }

    static CObject* create() { return new CAudioParamDef; }

private:
    CAudioParamInfo info;
};

} // namespace nrv
