#pragma once
// The host's parameter list (tag "audio:ext-param-list"): its
// externalized-parameter children in attach (definition) order, which is
// the host's parameter order. Built on the thread that builds the tree;
// read by the wrapper afterwards.
#include "Audio/Interface/CAudioExtParam.h"
#include "Core/CSmallArray.h"

namespace nrv {

class CAudioExtParamList : public CObject {
public:
    CError* attachChild(CObject* child) override;
    void detachChild(CObject* child) override;

    std::uint32_t count() const { return params.size(); }
    /// The entry at a host index, null outside the list.
    CAudioExtParam* at(std::int32_t index) const
    {
        return index >= 0 && std::uint32_t(index) < params.size() ? params[std::uint32_t(index)] : nullptr;
    }
    /// Numbers the entries 0, 1, … and binds the bridge to each.
    void bindHost(CAudioExtParamHostBridge* bridge);

    static CObject* create() { return new CAudioExtParamList; }

private:
    CSmallArray<CAudioExtParam*, 8> params;
};

} // namespace nrv
