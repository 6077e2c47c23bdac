#pragma once
// The group label (tag "ui:group-label"): keeps its "title" equal to the
// items of the value list "audio-routing-labels" names (the input channels
// routed to the selected group) joined by ", ", or "No active channels"
// when the list is empty, computed after its children are initialised and
// again on every "audio-routing-change" (the list's "values-changed"). It
// draws nothing itself; a child text view shows the title.
//
// UI thread only.
#include "Core/CClassRecord.h"
#include "Core/CTarget.h"
#include "UI/Views/CView.h"
#include "UI/Params/CValueList.h"

namespace nrv {

class CGroupLabel : public CView {
public:
    static CObject* create();
    /// The view's tables plus "audio-routing-change".
    static void registerHandlers(CClassRecord& record);

    /// CView's, then the list reference with its change event, then the title.
    CError* initChilds() override;
    /// Computes and stores the title (handlers run).
    static constexpr int kGroupLabelHandlersLine = __LINE__;
    virtual CError* onAudioRoutingChange();

private:
    CTarget<CValueList*> mRoutingLabels;
};

} // namespace nrv
