#pragma once
// What drawing reads of a view's states: the names of the active states (in
// ascending order, blank-separated), the colour state that chooses the row
// of the view's colour table and the image range of its image drawing. Two
// visual states are the same state when their names are; the colour state
// and the image range follow from the names and are not compared.
#include "Core/CTextString.h"

namespace nrv {

struct CViewVisualState {
    CTextString stateNames;
    CTextString colorState;
    CTextString imageSetRange;

    bool sameAs(const CViewVisualState& other) const { return stateNames == other.stateNames; }
    void assign(const CViewVisualState& other)
    {
        stateNames.assign(other.stateNames);
        colorState.assign(other.colorState);
        imageSetRange.assign(other.imageSetRange);
    }
};

} // namespace nrv
