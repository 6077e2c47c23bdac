#pragma once
// What the plug-in wrapper implements to hear of host-visible parameter
// changes. Called by the thread that leaves the outermost change section,
// with no parameter lock held, so it may call into the host.
#include "Core/CCheckedObject.h"

#include <cstdint>

namespace nrv {

class CAudioExtParamHostBridge : public CCheckedObject {
public:
    virtual ~CAudioExtParamHostBridge() = default;
    /// value: the new normalized value, 0..1.
    virtual void onExtParamChanged(std::int32_t hostIndex, double value) = 0;
};

} // namespace nrv
