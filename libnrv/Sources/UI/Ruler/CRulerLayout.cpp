// The ruler's layout pass: sizes the ruler, hands the scale its pixel range
// and visible window, builds the scale, turns hairline positions into anchors
// in window pixels, creates, titles, places and hides the label views, places
// the read-outs over the end labels and announces "hairlines-update".
#include "Core/CAttrValue.h"
#include "Core/NumberText.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Params/CUIParam.h"
#include "UI/Ruler/CRuler.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CRuler";

/// A real position put on a 1/128-pixel grid, then on whole pixels.
std::int32_t snap(double v)
{
    // Rounding to the 1/128 grid first absorbs small arithmetic noise just under a half: 10.497
    // times 128 is 1343.6, which becomes 1344 and so 10.5, and that snaps to 11 where direct
    // rounding would give 10.
    const double pixel = roundHalfAway(roundHalfAway(v * 128.0) / 128.0);
    // Anchors far outside any window are clamped rather than overflowing.
    return std::int32_t(std::fmax(-1e9, std::fmin(1e9, pixel)));
}

/// v lies below a by more than 2^-52.
bool below(double v, double a)
{
    // The tolerance keeps a hairline or label that lies exactly on an edge of the clip rectangle
    // inside it.
    return v < a - CRulerScale::kEpsilon;
}

} // namespace

// Grows the label pool to count and leaves a larger pool alone. It relies on isVertical being
// current, so updateLayout calls it after reading the placement. On failure the views made so far
// stay in the pool and the next call goes on from there.
CError* CRuler::createLabelViews(std::uint32_t count)
{
    while (labelViews.size() < count) {
        CAttrMap attrs;
        setMapInteger(attrs, "element", std::int32_t(labelViews.size()));
        // A new label stays invisible until updateLayout has given it a position, and it may be
        // skipped there as lying outside the clip.
        setMapInteger(attrs, "opacity", 0);
        // The empty title matches the empty string added to labelTitles below, so the first real
        // text counts as a change and reaches the view.
        setMapText(attrs, "title", CTextString());
        setMapText(attrs, "tab-group", getAttrText(CTextString("tab-group")));
        if (isVertical)
            setMapText(attrs, "text-alignment-v", CTextString("center"));
        setMapText(attrs, "virtual-keyboard-tag", getAttrText(CTextString("virtual-keyboard-tag")));
        CObject* child = nullptr;
        if (CError* error = createChild(child, labelTag, CTextString("label"), true, nullptr, &attrs))
            return passError(error, kSourcePath, __LINE__, getFullName());
        auto* view = dynamic_cast<CView*>(child);
        // A template can yield an object that is not a view. It is destroyed here, before the
        // error is raised, because nothing in the pool would refer to it.
        if (!view) {
            if (child)
                destroyTree(child);
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CObject_createChild_InvalidObjectClass Object of invalid class "
                                        "created (child tag '%1', child name '%2')."),
                            labelTag, CTextString("label"));
        }
        // Both lists grow together, since updateLayout uses one index for a label's view and its
        // last title.
        labelViews.push_back(view);
        labelTitles.add(CTextString());
        ++labelViewsCreated;
    }
    return nullptr;
}

// Runs in a fixed order: the range and pixel inputs go into the scale, build fills its hairlines
// and labels, and the anchors and label views are then derived from those. Without a ruled view,
// or without an area on either side, it returns success and leaves the former layout as it was.
CError* CRuler::updateLayout()
{
    CView* ruled = ruledViewLink.resolve();
    if (!ruled || !ruled->area() || !area())
        return nullptr;
    // The ruled view reports its new geometry ("view-area-update") only
    // once asked to.
    if (!ruled->areaUpdatesRequested())
        if (CError* error = ruled->onRequestViewAreaUpdates())
            return passError(error, kSourcePath, __LINE__, getFullName());
    ++layoutCount;
    // Without a min-max object the scale keeps the range it already has.
    if (CMinMax* range = minMaxLink.resolve()) {
        scale.isLog = range->isLog;
        // An unset power reads as 0 on the min-max object; the scale's
        // mapping needs 1 then.
        scale.power = range->scalePower > 0.0 ? range->scalePower : 1.0;
        scale.minValue = range->minValue;
        scale.maxValue = range->maxValue;
    }
    const double s = layoutScale();
    scale.uiScale = s;
    // T is a copy because its extent across the ruler is replaced by the clip's further down,
    // while along the ruler it stays the full, unclipped rectangle that positions are measured
    // from.
    CRealRect T = ruled->area()->totalRect();
    const CRealRect C = ruled->area()->clipRect();

    const std::int32_t placement = area()->placement();
    isVertical = placement == CViewArea::placementLeft || placement == CViewArea::placementRight;
    const double thickness = rulerSize * s;
    if (isVertical) {
        // The area is written only when the thickness differs by more than 1e-3 pixel, so a
        // repeated pass leaves it untouched.
        if (std::fabs(double(area()->value(CViewArea::Reg::width)) - thickness) > 1e-3)
            area()->setWidthFixed(thickness);
    } else if (std::fabs(double(area()->value(CViewArea::Reg::height)) - thickness) > 1e-3) {
        area()->setHeightFixed(thickness);
    }

    if (isVertical) {
        // The start pixel belongs to the maximum value, here the top. A ruled view 100 pixels high
        // runs from 0 to 99. A range that was given explicitly is not overwritten.
        if (!isRangeGiven) {
            scale.startPixel = 0.0;
            scale.endPixel = T.height - 1.0;
        }
        // The window is relative to the ruled view's origin: with T.y 100, C.y 150 and a clip
        // height of 200 it runs from 50 to 250.
        scale.windowStart = C.y - T.y;
        scale.windowEnd = C.y - T.y + C.height;
        // Across the ruler the visible part counts, so hairlines and labels sit at the clipped
        // edge of the ruled view.
        T.x = C.x;
        T.width = C.width;
    } else {
        if (!isRangeGiven) {
            scale.startPixel = T.width - 1.0;
            scale.endPixel = 0.0;
        }
        scale.windowStart = C.x - T.x;
        scale.windowEnd = C.x - T.x + C.width;
        T.y = C.y;
        T.height = C.height;
    }
    // The lookup is repeated in each pass until the parameter is found, then the pointer is kept.
    if (!scale.lineCountParam) {
        const CTextString name = getAttrText(CTextString("line-count-ui-param"));
        if (!name.empty())
            scale.lineCountParam = dynamic_cast<CUIParam*>(findObject(name));
    }
    if (!scale.scaleParam && getHasSlots() && getIsActive())
        scale.scaleParam = getUIParam(rulerScaleParamId);
    // Resolved anew in each pass, so build works with the present list, or with null, in which
    // case labels show numbers.
    scale.titles = titlesLink.resolve();
    scale.build(isVertical);

    hairlineAnchors.clear();
    double cornerX = T.x, cornerY = T.y;
    if (placement == CViewArea::placementRight)
        cornerX = T.x + T.width;
    else if (placement == CViewArea::placementBottom)
        cornerY = T.y + T.height;
    const std::int32_t X0 = snap(cornerX), Y0 = snap(cornerY);
    const bool isHorizontal = placement == CViewArea::placementTop || placement == CViewArea::placementBottom;
    for (const auto& [level, lines] : scale.hairlines) {
        std::vector<CAnchor>& anchors = hairlineAnchors[level];
        for (const CRulerHairline& h : lines) {
            if (isHorizontal) {
                const double X = T.x + h.position;
                // The test uses the position before snapping, and both edges count as inside. A
                // level whose lines are all outside still keeps an empty entry in the map.
                if (below(X, C.x) || below(C.x + C.width, X))
                    continue;
                anchors.push_back({snap(X), Y0});
            } else if (isVertical) {
                const double Y = T.y + h.position;
                if (below(Y, C.y) || below(C.y + C.height, Y))
                    continue;
                anchors.push_back({X0, snap(Y)});
            } else {
                anchors.push_back({0, 0});
            }
        }
    }

    std::uint32_t n = 0;
    if (isShowLabels)
        n = std::uint32_t(scale.labels.size());
    else
        scale.labels.clear();
    // Hides views left over from a pass with more labels: with 8 views and 5 labels, views 5 to 7
    // go dark. With labels switched off n is 0 and the whole pool is hidden.
    for (std::size_t i = n; i < labelViews.size(); ++i)
        labelViews[i]->setOpacity(0.0);
    // This must come before the loop, which indexes labelViews and labelTitles up to n.
    if (CError* error = createLabelViews(n))
        return passError(error, kSourcePath, __LINE__, getFullName());

    CView* readoutMax = readoutMaxLink.resolve();
    CView* readoutMin = readoutMinLink.resolve();
    bool maxPlaced = false, minPlaced = false;
    const double L = scale.labelSize * s;
    for (std::uint32_t i = 0; i < n; ++i) {
        CView* view = labelViews[i];
        const CRulerLabel& label = scale.labels[i];
        const double p = label.position;
        // The label moves to the nearest hairline of any level, so that text and line agree: a
        // label at 50.3 with lines at 50 and 60 uses 50. On a tie the first line found wins, and
        // without hairlines the label keeps its own position.
        double H = p, best = 999999.0;
        for (const auto& [level, lines] : scale.hairlines)
            for (const CRulerHairline& h : lines)
                if (std::fabs(h.position - p) < best) {
                    best = std::fabs(h.position - p);
                    H = h.position;
                }
        double X = T.x, Y = T.y;
        if (isHorizontal) {
            X = T.x + H;
            // A label skipped here does not touch labelTitles, so a changed text is still noticed
            // once the label is visible again.
            if (below(X, C.x) || below(C.x + C.width, X)) {
                view->setOpacity(0.0);
                continue;
            }
            // Centres the label on its line by half its length, in whole pixels: a length of 25
            // shifts it by 13.
            X -= roundHalfAway(0.5 * L);
            Y = placement == CViewArea::placementBottom ? T.y + T.height + s * labelShift
                                                        : T.y - s * (labelFontHeight + labelShift);
        } else if (isVertical) {
            Y = T.y + H;
            if (below(Y, C.y) || below(C.y + C.height, Y)) {
                view->setOpacity(0.0);
                continue;
            }
            Y -= roundHalfAway(0.5 * L);
            X = placement == CViewArea::placementRight ? T.x + T.width + s * labelShift
                                                       : T.x - s * (rulerSize + labelShift);
        }
        // The title is set only when it differs from the last one, so labels that merely move cost
        // no attribute change.
        if (!(label.text == labelTitles[i])) {
            labelTitles.get(i) = label.text;
            if (CError* error = view->setAttrText(CTextString("title"), label.text, true))
                return passError(error, kSourcePath, __LINE__, getFullName());
        }
        const double width = isVertical ? rulerSize * s : L;
        const double height = isVertical ? L : rulerSize * s;
        if (CViewArea* va = view->area()) {
            va->setWidthFixed(width);
            va->setHeightFixed(height);
            va->setOuterBorderLeft(X);
            va->setOuterBorderTop(Y);
        }
        view->setOpacity(1.0);
        // The test uses the label's own position, not the hairline it moved to, because the ends
        // are defined by startPixel and endPixel. If both ends coincide, the label counts as the
        // maximum.
        if ((isReadoutEditboxShown || isHovered) && readoutMin && readoutMax) {
            const bool atMax = std::fabs(p - scale.startPixel) <= CRulerScale::kEpsilon;
            const bool atMin = !atMax && std::fabs(p - scale.endPixel) <= CRulerScale::kEpsilon;
            CView* readout = atMax ? readoutMax : (atMin ? readoutMin : nullptr);
            if (readout && readout->area()) {
                const CRealRect& own = area()->totalRect();
                readout->area()->setWidthFixed(width);
                // Read-outs are placed relative to the ruler's own rectangle, whereas the label
                // views take X and Y directly.
                readout->area()->setOuterBorderLeft(X - own.x);
                readout->area()->setOuterBorderTop(Y - own.y);
                (atMax ? maxPlaced : minPlaced) = true;
            }
        }
    }
    // Decided afresh in each pass: a read-out disappears when hovering ends or when its end label
    // is clipped or missing.
    if (readoutMin)
        readoutMin->setOpacity(minPlaced ? 1.0 : 0.0);
    if (readoutMax)
        readoutMax->setOpacity(maxPlaced ? 1.0 : 0.0);
    // Sent in each completed pass, even if no hairline changed. The anchors and labels are final
    // by then.
    if (CError* error = notify(CTextString("hairlines-update")))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (takeHairlineChange())
        invalidate();
    return nullptr;
}

// Compares and records in one step, so a second call without a change in between returns false. A
// further input to the hairlines must be added to both the comparison and the record, or a change
// in it will not cause a repaint from here.
bool CRuler::takeHairlineChange()
{
    const CRealRect clip = area() ? area()->clipRect() : CRealRect();
    const double s = render().windowScale();
    const std::int32_t placement = area() ? area()->placement() : CViewArea::placementNone;
    const bool same = mDrawn.isValid && mDrawn.anchors == hairlineAnchors && mDrawn.clip.x == clip.x &&
                      mDrawn.clip.y == clip.y && mDrawn.clip.width == clip.width && mDrawn.clip.height == clip.height &&
                      mDrawn.scale == s && mDrawn.placement == placement &&
                      std::equal(std::begin(hairlineLengths), std::end(hairlineLengths), std::begin(mDrawn.lengths)) &&
                      mDrawn.isInward == isHairlineInward && mDrawn.isShown == isShowHairlines;
    if (same)
        return false;
    mDrawn.isValid = true;
    mDrawn.anchors = hairlineAnchors;
    mDrawn.clip = clip;
    mDrawn.scale = s;
    mDrawn.placement = placement;
    std::copy(std::begin(hairlineLengths), std::end(hairlineLengths), std::begin(mDrawn.lengths));
    mDrawn.isInward = isHairlineInward;
    mDrawn.isShown = isShowHairlines;
    return true;
}

} // namespace nrv
