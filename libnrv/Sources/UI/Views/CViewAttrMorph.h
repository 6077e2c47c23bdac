#pragma once
// One numeric attribute ("opacity", "width" or "height") on its way from the
// view's current value to the value a state gives it, over a time span of
// the window clock. Percent values ("40%") morph as percentages; a morph
// between a percentage and a plain number has no curve and jumps.
#include "Core/CTextString.h"

namespace nrv {

struct CViewAttrMorph {
    CTextString attrName;
    /// The value written last.
    double value = 0.0;
    bool isDone = true;
    bool isPercent = false;
    bool isTargetPercent = false;
    double startValue = 0.0;
    double endValue = 0.0;
    double startTime = 0.0;
    double endTime = 0.0;
};

} // namespace nrv
