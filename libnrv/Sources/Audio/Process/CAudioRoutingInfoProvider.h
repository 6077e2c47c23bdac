#pragma once
// What the master parameter registry tells after it has applied a preset to
// the current values: the routing parameters may hold a default layout
// again, which the provider (the plug-in core) may fit to the host's channels.
#include "Core/CCheckedObject.h"

namespace nrv {

class CAudioParamPendingList;
class CAudioParamUndoData;

class CAudioRoutingInfoProvider : public CCheckedObject {
public:
    virtual ~CAudioRoutingInfoProvider() = default;
    /// The preset's change context: its undo step (or null) and the batch
    /// list its audio-side changes go into (or null).
    virtual void updateRoutingInfo(CAudioParamUndoData* undoData, CAudioParamPendingList* batchList) = 0;
};

} // namespace nrv
