#pragma once
// The state record of a view, created on first use: the command lists kept
// per event name, the active state names (an ordered set: states apply in
// ascending name order), the registered state objects, the view's own values
// of every attribute some state sets, and the running visual and attribute
// morphs with their hand-over (the visual state drawn, the one it goes to,
// and the latest one asked for).
#include "Core/CAttrValue.h"
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"
#include "UI/Views/CViewAttrMorph.h"
#include "UI/Views/CViewVisualState.h"

#include <cstdint>

namespace nrv {

class CViewCommand;
class CViewState;

class CViewStateData : public CCheckedObject {
public:
    /// The commands of one event in registration (definition) order; a
    /// command stands in a list at most once.
    using CCommandList = CSmallArray<CViewCommand*, 3>;

    CViewStateData() = default;
    CViewStateData(const CViewStateData&) = delete;
    CViewStateData& operator=(const CViewStateData&) = delete;
    ~CViewStateData()
    {
        for (auto* e = commandsByEvent.first(); e; e = commandsByEvent.next(e))
            delete e->value;
    }

    bool isActive(const CTextString& name) const { return activeStates.find(name) != nullptr; }

    CSortedMap<CTextString, CCommandList*> commandsByEvent;
    /// Active state names; the value is always 1.
    CSortedMap<CTextString, std::uint8_t> activeStates;
    /// The visual state with no state active.
    CViewVisualState baseVisual;
    /// For every attribute a registered state sets: the view's own value.
    CAttrMap baseAttrs;
    bool isVisualMorphing = false;
    /// At least one attribute morph runs.
    bool isAttrMorphing = false;
    /// The visual morph: drawn (from), target (to), latest request (next).
    CViewVisualState fromVisual;
    double morphProgress = 0.0;
    CViewVisualState toVisual;
    CViewVisualState nextVisual;
    double nextMorphDuration = 0.0;
    double morphStartTime = 0.0;
    double morphEndTime = 0.0;
    CViewAttrMorph opacityMorph;
    CViewAttrMorph widthMorph;
    CViewAttrMorph heightMorph;
    /// Registered state objects by state name (not owned).
    CSortedMap<CTextString, CViewState*> stateObjects;
};

} // namespace nrv
