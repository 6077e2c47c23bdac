#pragma once
// A palette: named colours, gradients whose steps are named colours
// "<name>|<k>" (k = 0 … steps − 1), and a default colour for every name the
// palette does not know. Filled by its owner, then only read.
#include "Core/CSortedMap.h"
#include "Core/CTextString.h"
#include "Graphics/CColor.h"

namespace nrv {

class CPalette : public CCheckedObject {
public:
    /// The colour of the name; else, for a gradient of c steps, the colour of
    /// step round(position · (c − 1)) (half away from zero, so negative
    /// positions give negative, unknown steps); else the default colour,
    /// after the debug log line "Color not found: '<name>'".
    const CColor& findColor(const CTextString& name, double position) const;

    /// Find-or-insert of a named colour.
    CColor& obtainColor(const CTextString& name) { return mColors.obtain(name)->value; }
    /// Declares a gradient of steps colours under name (steps kept in the colours).
    void setGradient(const CTextString& name, std::int32_t steps) { mGradients.obtain(name)->value = steps; }

    CColor defaultColor;

private:
    CSortedMap<CTextString, CColor> mColors;
    CSortedMap<CTextString, std::int32_t> mGradients;
};

/// The key of step k of a gradient: the name, "|" and k in decimal.
CTextString gradientStepName(const CTextString& name, std::int32_t step);

} // namespace nrv
