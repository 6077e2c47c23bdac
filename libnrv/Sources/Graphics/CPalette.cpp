/*
 * Finds colours by exact name first, then as a gradient step, and falls back to the default
 * colour.
 */
#include "Graphics/CPalette.h"

#include "Core/CDebugLog.h"
#include "Core/NumberText.h"

#include <string>

namespace nrv {

CTextString gradientStepName(const CTextString& name, std::int32_t step)
{
    CTextString key(name);
    key.appendNarrow("|");
    key.append(CTextString::fromInteger(step, 0, 10));
    return key;
}

const CColor& CPalette::findColor(const CTextString& name, double position) const
{
    if (auto* found = mColors.find(name))
        return found->value;
    if (auto* gradient = mGradients.find(name)) {
        // With 5 steps, position 0.6 gives 2.4, which rounds to 2, so the key ends in "|2".
        const double step = roundHalfAway(position * double(gradient->value - 1));
        return findColor(gradientStepName(name, std::int32_t(step)), 0.0);
    }
    const std::string line = "Color not found: '" + name.toUtf8() + "'";
    logText(line.c_str(), true);
    return defaultColor;
}

} // namespace nrv
