/*
 * Picks the externalized parameters out of the attached children and, when the bridge is bound,
 * gives each its position as host index.
 */
#include "Audio/Interface/CAudioExtParamList.h"

namespace nrv {

CError* CAudioExtParamList::attachChild(CObject* child)
{
    if (auto* param = dynamic_cast<CAudioExtParam*>(child))
        params.add(param);
    return CObject::attachChild(child);
}

void CAudioExtParamList::detachChild(CObject* child)
{
    if (auto* param = dynamic_cast<CAudioExtParam*>(child)) {
        for (std::uint32_t i = 0; i < params.size(); ++i) {
            if (params[i] != param)
                continue;
            params.removeAt(i);
            break;
        }
    }
    CObject::detachChild(child);
}

void CAudioExtParamList::bindHost(CAudioExtParamHostBridge* bridge)
{
    // Indexes are the positions at this moment; attaching or detaching a child later renumbers
    // nothing by itself.
    for (std::uint32_t i = 0; i < params.size(); ++i)
        params[i]->setHostBridge(bridge, std::int32_t(i));
}

} // namespace nrv
