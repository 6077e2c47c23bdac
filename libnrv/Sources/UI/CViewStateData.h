#pragma once
// The state record of a view, created on first use: the view's active state
// names, its morph flags, and the command lists kept per event name.
#include "Core/CSmallArray.h"
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"
#include "Core/CTextStringArray.h"

namespace nrv {

class CViewCommand;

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

    bool isActive(const CTextString& name) const
    {
        for (std::uint32_t i = 0; i < activeStates.count(); ++i)
            if (activeStates[i] == name)
                return true;
        return false;
    }

    CSortedMap<CTextString, CCommandList*> commandsByEvent;
    /// Active state names in the order they were set.
    CTextStringArray activeStates;
    /// A morph of the view's attributes or of its look is running.
    bool isAttrMorphing = false;
    bool isVisualMorphing = false;
};

} // namespace nrv
