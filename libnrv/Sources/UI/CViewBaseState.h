#pragma once
// The view class that holds the view's states and per-event command lists.
// Its three state events are bound by the view registration; the state
// record itself joins with the view states.
#include "UI/CViewBasePlacement.h"

namespace nrv {

class CViewBaseState : public CViewBasePlacement {
public:
    // Declared one a line: the event thunks report the declaration's line.
    static constexpr int kStateEventsLine = __LINE__;
    /// "set-state": turns on the states named in the argument "state".
    virtual CError* onSetState(CAttrMap& args);
    /// "timer": continues pending state changes.
    virtual CError* onTimer();
    /// "unset-state": turns off the states named in the argument "state".
    virtual CError* onUnsetState(CAttrMap& args);
};

} // namespace nrv
