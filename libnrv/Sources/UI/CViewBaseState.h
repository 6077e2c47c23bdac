#pragma once
// The view class that holds the view's states and per-event command lists.
// Its three state events are bound by the view registration; the state
// record itself joins with the view states.
#include "UI/CViewBasePlacement.h"

namespace nrv {

class CViewBaseState : public CViewBasePlacement {
public:
    // "set-state" and "unset-state" turn on and off the states named in the
    // argument "state"; "timer" continues pending state changes. Declared
    // one a line: the event thunks report the declaration's line.
    static constexpr int kStateEventsLine = __LINE__;
    virtual CError* onSetState(CAttrMap& args);
    virtual CError* onTimer();
    virtual CError* onUnsetState(CAttrMap& args);
};

} // namespace nrv
