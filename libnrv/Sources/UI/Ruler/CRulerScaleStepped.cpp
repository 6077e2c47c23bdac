// The stepped layout: end marks (the range's ends and a linear scale's
// zero), then three passes over candidate values (coarse and labelled, then
// labelled, then fine without labels) and, for integer formats, the thinning
// of labels that show the same text.
#include "Core/NumberText.h"
#include "UI/Ruler/CRulerScale.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace nrv {

namespace {

/// The fixed candidate series of a logarithmic scale, from the top.
const std::vector<double>& logCandidates()
{
    static const std::vector<double> series = [] {
        std::vector<double> values{1000000.0};
        for (double v = 990000.0; v >= 10000.0; v -= 10000.0)
            values.push_back(v);
        for (double decade : {1000.0, 100.0, 10.0})
            for (int k = 9; k >= 1; --k)
                values.push_back(k * decade);
        for (int k = 9; k >= 2; --k)
            values.push_back(double(k));
        return values;
    }();
    return series;
}

} // namespace

void CRulerScale::addSteppedLayout(bool vertical)
{
    addEndMarks();
    if (steps.empty())
        return;
    const double extent = std::fabs(maxValue - minValue);
    for (CRulerStep& entry : steps) {
        if (entry.isMinorRelative)
            entry.minorStep = entry.minorRatio * extent;
        if (entry.isMiddleRelative)
            entry.middleStep = entry.middleRatio * extent;
        if (entry.isMajorRelative)
            entry.majorStep = entry.majorRatio * extent;
    }
    std::int32_t chosen = std::int32_t(steps.size()) - 1;
    for (std::size_t j = 0; j < steps.size(); ++j) {
        const double d = std::fabs(valueOffset(maxValue) - valueOffset(maxValue - steps[j].middleStep));
        if (d > minStepPixels * uiScale) {
            chosen = std::int32_t(j);
            break;
        }
    }
    const auto keep = std::int32_t(labelValues.size());
    addStepPass(true, 0.0, vertical, chosen);
    addStepPass(false, 0.0, vertical, chosen);
    addStepPass(false, 1.0, vertical, chosen);
    if (!labelFormat.matchWildcard("*.*") || labelFormat.matchWildcard("*.0f"))
        thinIntegerLabels(keep);
    if (isWaveform) {
        const std::size_t count = labels.size();
        for (std::size_t i = std::size_t(keep); i < count; ++i)
            addLabel(startPixel + endPixel - labels[i].position, CTextString(labels[i].text));
    }
}

void CRulerScale::addEndMarks()
{
    const std::int32_t level = isLog ? 1 : 3;
    addHairline(level, startPixel);
    addLabel(startPixel, labelText(maxValue));
    labelValues.push_back(maxValue);
    if (isWaveform) {
        addHairline(level, endPixel);
        addLabel(endPixel, labelText(maxValue));
        labelValues.push_back(maxValue);
    }
    addHairline(level, startPixel + span);
    addLabel(startPixel + span, labelText(minValue));
    labelValues.push_back(minValue);
    if (isLog || !rangeContains(0.0))
        return;
    const double L = labelSize * uiScale;
    const double zero = valueOffset(0.0);
    const double atMin = valueOffset(minValue);
    const double atMax = valueOffset(maxValue);
    addHairline(level, lowPixel + zero);
    if (0.5 * L < std::fabs(atMin - zero) && 0.5 * L < std::fabs(atMax - zero)) {
        labelValues.push_back(0.0);
        addLabel(lowPixel + zero, labelText(0.0));
    }
    if (isWaveform)
        addHairline(level, startPixel + endPixel - (lowPixel + zero));
}

void CRulerScale::addStepPass(bool coarse, double fine, bool vertical, std::int32_t entry)
{
    if (entry < 0 || std::size_t(entry) >= steps.size())
        return;
    const CRulerStep& step = steps[std::size_t(entry)];
    const double D = coarse ? step.majorStep : (fine != 0.0 ? step.minorStep : step.middleStep);
    const bool reversed = maxValue < minValue;
    const double F = reversed ? -D : D;
    const double L = labelSize * uiScale;
    const double atMin = valueOffset(minValue);
    const double atMax = valueOffset(maxValue);
    const double atZero = rangeContains(0.0) ? valueOffset(0.0) : -1e20;
    double lastHairline = 2.0 * span;
    double lastLabel = 2.0 * span;
    const std::int32_t level = isLog ? 1 : (coarse ? 2 : (fine != 0.0 ? 0 : 1));
    // Sorted copies of what the later checks search, so that a pass over
    // many candidates stays linear: the coarse hairlines do not change
    // after the coarse pass, the label positions grow as labels are added.
    std::vector<double> coarseLines;
    std::multiset<double> placedLabels;
    if (!coarse) {
        auto it = hairlines.find(2);
        if (it != hairlines.end())
            for (const CRulerHairline& h : it->second)
                coarseLines.push_back(h.position);
        std::sort(coarseLines.begin(), coarseLines.end());
        for (const CRulerLabel& label : labels)
            placedLabels.insert(label.position);
    }

    auto process = [&](double v) {
        if (std::fabs(v - minValue) <= kEpsilon || std::fabs(v - maxValue) <= kEpsilon || std::fabs(v) <= kEpsilon ||
            !rangeContains(v))
            return;
        const double O = valueOffset(v);
        const double X = lowPixel + O;
        if (std::fabs(lastHairline - O) > 2.0 && std::fabs(atZero - O) > 3.0 && std::fabs(atMin - O) > 3.0 &&
            std::fabs(atMax - O) > 3.0) {
            // A level-2 hairline at p blocks when |p + 1 - X| < 2, that is
            // when X - 3 < p < X + 1.
            bool blocked = false;
            if (!coarse) {
                const auto it = std::upper_bound(coarseLines.begin(), coarseLines.end(), X - 3.0);
                blocked = it != coarseLines.end() && *it < X + 1.0;
            }
            if (!blocked && (!vertical || X <= startPixel + span)) {
                addHairline(level, X);
                lastHairline = O;
                if (isWaveform)
                    addHairline(level, startPixel + endPixel - X);
            }
        }
        if (fine == 0.0 && std::fabs(lastLabel - O) > L && std::fabs(atMin - O) > L && std::fabs(atMax - O) > L &&
            std::fabs(atZero - O) > L) {
            if (!coarse) {
                const auto it = placedLabels.upper_bound(X - L);
                if (it != placedLabels.end() && *it < X + L)
                    return;
            }
            labelValues.push_back(v);
            lastLabel = O;
            addLabel(X, labelText(v));
            placedLabels.insert(X);
        }
    };

    if (isLog) {
        const std::vector<double>& series = logCandidates();
        bool firstBelowSeen = false;
        for (std::size_t i = 0; i < series.size(); ++i) {
            const double w = series[i];
            if (!firstBelowSeen && w < maxValue) {
                firstBelowSeen = true;
                if (i > 0 && series[i - 1] > maxValue && std::fabs(atMax - valueOffset(w)) <= L)
                    continue;
            }
            process(w);
        }
        return;
    }
    // A zero or unusable step would never end the walk, and a step tiny
    // against the range would walk for too long: such a pass adds nothing.
    if (!(std::fabs(F) > kEpsilon) || !std::isfinite(F))
        return;
    if (std::fabs(maxValue - minValue) / std::fabs(F) > double(kMaxStepCandidates) - 4.0)
        return;
    auto beyondMin = [&](double v) { return reversed ? v > minValue : v < minValue; };
    auto beyondMax = [&](double v) { return reversed ? v < maxValue : v > maxValue; };
    double v = (roundHalfAway(maxValue / F) + 2.0) * F;
    for (std::int32_t n = 0; n < kMaxStepCandidates; ++n) {
        if (std::fabs(v - minValue) <= kEpsilon || beyondMin(v))
            break;
        v -= F;
        if (beyondMax(v))
            continue;
        process(v);
    }
}

void CRulerScale::thinIntegerLabels(std::int32_t keep)
{
    const auto first =
        std::size_t(std::max<std::int32_t>(0, std::min<std::int32_t>(keep, std::int32_t(labels.size()))));
    std::vector<CRulerLabel> kept(labels.begin(), labels.begin() + std::ptrdiff_t(first));
    // The labels of each text, in label order, so that each text is settled
    // once without a walk over every label (a text settled is passed over
    // from then on, as if its labels had lost it).
    std::unordered_map<std::string, std::vector<std::size_t>> byText;
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (!labels[k].text.empty())
            byText[labels[k].text.toUtf8()].push_back(k);
    std::unordered_set<std::string> endTexts, settled;
    for (std::size_t k = 0; k < first; ++k)
        endTexts.insert(labels[k].text.toUtf8());
    for (std::size_t b = first; b < labels.size(); ++b) {
        if (labels[b].text.empty())
            continue;
        const std::string text = labels[b].text.toUtf8();
        if (endTexts.count(text) != 0 || settled.count(text) != 0)
            continue;
        double x = 0.0;
        if (!readLabelNumber(labels[b].text, x))
            x = -999.0;
        std::size_t choice = b;
        double best = 999.0;
        for (std::size_t k : byText[text]) {
            if (k >= labelValues.size())
                continue;
            const double distance = std::fabs(labelValues[k] - x);
            if (distance < best) {
                best = distance;
                choice = k;
            }
        }
        kept.push_back(labels[choice]);
        settled.insert(text);
    }
    labels = std::move(kept);
}

} // namespace nrv
