// The evenly divided layout (lines dividing the range, then the midpoints
// between them, and so on, while about lineCount stay visible in the window)
// and the titles layout (the titles list spread evenly as labels).
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CValueList.h"
#include "UI/Ruler/CRulerScale.h"

#include <cmath>

namespace nrv {

void CRulerScale::addEvenLines(double start, double step, bool firstLevel, std::int32_t depth)
{
    const double nextStart = firstLevel ? step / 2.0 : start / 2.0;
    const double nextStep = firstLevel ? step : step / 2.0;
    // A window that never overlaps the ruler would halve forever, and a
    // huge line count would visit too many lines: both end here.
    if (depth > kMaxEvenDepth || !(step > 0.0) || (1.0001 - start) / step > kMaxEvenLinesPerLevel)
        return;
    auto recurse = [&] {
        if (std::int32_t(labels.size()) < lineCount)
            addEvenLines(nextStart, nextStep, false, depth + 1);
    };
    std::vector<CRulerLabel> pending;
    if (start < 1.0001) {
        CParamBridge* bridge = lineCountParam ? lineCountParam->getBridge() : nullptr;
        const std::int32_t slot = bridge && lineCountParam->getValueCount() == 2 ? 1 : 0;
        for (std::int64_t k = 0;; ++k) {
            const double g = start + double(k) * step;
            if (!(g < 1.0001))
                break;
            const double h = (1.0 - g) * span + startPixel;
            if (windowStart - 0.1 <= h && h <= windowEnd + 0.1) {
                CRulerLabel label{h, CTextString()};
                if (bridge)
                    bridge->normalizedToText(label.text, g, slot, -1);
                pending.push_back(label);
                if (std::int64_t(lineCount) < std::int64_t(pending.size() + labels.size()))
                    return;
            }
        }
    }
    if (pending.empty()) {
        recurse();
        return;
    }
    for (const CRulerLabel& label : pending) {
        labels.push_back(label);
        addHairline(firstLevel ? 1 : 0, label.position);
    }
    recurse();
}

double CRulerScale::addTitleLabels()
{
    if (!titles || titles->values.count() == 0)
        return 0.0;
    const std::uint32_t n = titles->values.count();
    // The entries run from the low pixel end, in the order of what they
    // name: top to bottom beside a vertical view, left to right along a
    // horizontal one (whose maximum, at startPixel, lies on the right).
    const double from = lowPixel;
    const double extent = std::fabs(span);
    if (n == 1) {
        const double position = from + 0.5 * extent;
        addLabel(position, formatValue(minValue, isLog, labelFormat, titles, minValue, maxValue));
        return position;
    }
    const double L = labelSize * uiScale;
    double last = 0.0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double g = double(i) / double(n - 1);
        const double h = extent * g + from;
        const bool placed = i == 0 || i == n - 1 ||
                            (std::fabs(last - h) >= L && std::fabs(from - h) >= L && std::fabs(from + extent - h) >= L);
        if (!placed)
            continue;
        addLabel(h, formatValue(minValue + g * (maxValue - minValue), isLog, labelFormat, titles, minValue, maxValue));
        last = h;
    }
    return last;
}

} // namespace nrv
