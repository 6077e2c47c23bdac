#include "UI/Surface/CControlSurfaceVisual.h"

#include "Core/CAttrValue.h"
#include "Core/NumberText.h"
#include "Graphics/CPalette.h"
#include "UI/Resources/CColorSwatch.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorSource.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Ruler/CRuler.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <cmath>
#include <string>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CControlSurfaceVisual";

/// Palette colour slots of the surface (fills and polylines).
const char* const kSlotColors[] = {"CSSelectBG",    "CSSelectLine",      "CSSegment", "CSSegmentUnderlay",
                                   "CrosshairLine", "GraphCurrentLines", "CSPointMod"};

} // namespace

void CControlSurfaceVisual::frameSize(std::int32_t frame, double& w, double& h) const
{
    w = h = 0.0;
    if (render().imageSet() && render().getImage(frame, false)) {
        render().getImageSize(frame, false, true, w, h);
        return;
    }
    const double s = windowScale;
    switch (frame % 100) {
    case 0:
    case 1:
        w = frame >= 100 ? 22 : 12, h = frame >= 100 ? 12 : 12;
        break;
    case 2:
    case 3:
    case 4:
        w = 6, h = 6;
        break;
    case 5:
        w = 24, h = 14;
        break;
    case 30:
        w = 10, h = 10;
        break;
    default:
        break;
    }
    // Horizontal layers turn the frames a quarter.
    if (frame >= 200 && frame < 300)
        std::swap(w, h);
    w *= s;
    h *= s;
}

CSurfaceGeometryInput CControlSurfaceVisual::geometryInput()
{
    CSurfaceGeometryInput input;
    input.frameSize = [this](std::int32_t frame, double& w, double& h) { frameSize(frame, w, h); };
    input.surfaceSwatch = dynamic_cast<CColorSwatch*>(findObject(getAttrText(CTextString("color-swatch"))));
    for (const auto& layer : layers)
        input.layerSwatches.push_back(
            layer->colorSwatchName.empty() ? nullptr : dynamic_cast<CColorSwatch*>(findObject(layer->colorSwatchName)));
    input.areaLeft = mAreaLeft;
    input.areaTop = mAreaTop;
    return input;
}

CError* CControlSurfaceVisual::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CControlSurface::handleViewAreaUpdate(total, clip))
        return passError(error, kSourcePath, __LINE__, getFullName());
    mAreaLeft = areaLeft = total.x;
    mAreaTop = areaTop = total.y;
    // The draw list places the selection and the band tints from the area's
    // corner in window pixels.
    drawState.areaLeft = total.x;
    drawState.areaTop = total.y;
    areaWidth = total.width;
    areaHeight = total.height;
    windowScale = layoutScale();
    if (updateSurfacePlotRect(*this, geometryInput()))
        updateRulerRanges();
    if (CError* error = rebuildGraphPoints())
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = updateHairlines())
        return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

CError* CControlSurfaceVisual::updateHairlines()
{
    if (!isSliderMode)
        return nullptr;
    const std::size_t n = sliderTracks.size();
    const CTextString tag = getAttrText(CTextString("hairlines-tag"));
    if (tag.empty())
        return nullptr;
    bool changed = false;
    while (hairlineViews.size() < n) {
        CAttrMap attrs;
        setMapText(attrs, "min-max", getAttrText(CTextString("min-max")));
        setMapText(attrs, "ruler-stepping", getAttrText(CTextString("ruler-stepping")));
        const double width = sliderTracks[hairlineViews.size()].rect.width / (windowScale > 0.0 ? windowScale : 1.0);
        setMapText(attrs, "width", CTextString(std::to_string(width).c_str()));
        CObject* child = nullptr;
        if (CError* error = createChild(child, tag, CTextString("hairlines"), true, nullptr, &attrs))
            return passError(error, kSourcePath, __LINE__, getFullName());
        auto* view = dynamic_cast<CView*>(child);
        if (!view) {
            destroyTree(child);
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CObject_createChild_InvalidObjectClass Object of invalid class "
                                        "created (child tag '%1', child name '%2')."),
                            tag, CTextString("hairlines"));
        }
        hairlineViews.push_back(view);
        changed = true;
    }
    while (hairlineViews.size() > n) {
        destroyTree(hairlineViews.back());
        hairlineViews.pop_back();
        changed = true;
    }
    if (changed)
        updateRulerRanges();
    const double s = windowScale > 0.0 ? windowScale : 1.0;
    for (std::size_t k = 0; k < n; ++k) {
        CViewArea* a = hairlineViews[k]->area();
        if (!a)
            continue;
        // The view's centre covers the track; its rulers lie beside it, so
        // the view grows by their sizes to hold their lines unclipped.
        double left = 0.0, right = 0.0;
        for (const char* name : {".ruler1", ".ruler2"})
            if (auto* ruler = dynamic_cast<CRuler*>(hairlineViews[k]->findObject(CTextString(name)))) {
                const std::int32_t placement = ruler->area() ? ruler->area()->placement() : -1;
                if (placement == CViewArea::placementLeft)
                    left += ruler->rulerSize * s;
                else if (placement == CViewArea::placementRight)
                    right += ruler->rulerSize * s;
            }
        const double width = sliderTracks[k].rect.width + left + right;
        if (std::fabs(double(a->value(CViewArea::Reg::width)) - width) > 1e-3)
            a->setWidthFixed(width);
        // On the track body as drawn (centred on the knob's whole pixel); half
        // a pixel less would snap the centre a pixel left of the body.
        a->setOuterBorderLeft(sliderTracks[k].knobX - mAreaLeft - sliderTracks[k].rect.width / 2.0 - left);
    }
    return nullptr;
}

CError* CControlSurfaceVisual::rebuildGraphPoints()
{
    bool sliderCountChanged = false;
    if (CError* error = rebuildSurfaceGeometry(*this, geometryInput(), sliderCountChanged))
        return error;
    if (CError* error = updatePointNumbers())
        return error;
    if (sliderCountChanged)
        if (CError* error = notify(CTextString("slider-count-changed")))
            return passError(error, kSourcePath, __LINE__, getFullName());
    return nullptr;
}

void CControlSurfaceVisual::updateRulerRanges()
{
    std::vector<CRuler*> rulers;
    const std::string names = getAttrText(CTextString("ruler")).toUtf8();
    std::size_t at = 0;
    while (at < names.size()) {
        const std::size_t end = std::min(names.find(' ', at), names.size());
        const std::string name = names.substr(at, end - at);
        at = end + 1;
        if (!name.empty())
            rulers.push_back(dynamic_cast<CRuler*>(findObject(CTextString(name.c_str()))));
    }
    for (CView* view : hairlineViews)
        for (const char* name : {".ruler1", ".ruler2"})
            rulers.push_back(dynamic_cast<CRuler*>(view->findObject(CTextString(name))));
    for (CRuler* ruler : rulers) {
        if (!ruler)
            continue;
        if (ruler->isRulerVertical())
            ruler->setRuledRange(plotTop, plotTop + plotHeight - 1.0);
        else
            ruler->setRuledRange(plotLeft, plotLeft + plotWidth - 1.0);
    }
}

const CColor* CControlSurfaceVisual::findColor(const CTextString& name) const
{
    // The static palette when one is bound, else the editor's dynamic
    // palette (the table that has either: the root's, which the others copy).
    for (const CView* v = this; v; v = v->parentCView()) {
        CViewColorTable* table = v->colorTable();
        if (!table)
            continue;
        if (table->palette())
            return &table->palette()->findColor(name, 0.0);
        if (table->dynamicPalette())
            return &table->dynamicPalette()->findViewColor(name, 0.0);
    }
    return nullptr;
}

bool CControlSurfaceVisual::prepareDraw()
{
    // What the gestures are doing decides what is drawn.
    drawState.isAreaSelecting = isAreaSelecting;
    drawState.isZoomDragging = isZoomDragging;
    drawState.isPanning = isPanning;
    drawState.isPointDragging = pointDrag.isActive && isDragStarted;
    drawState.isStroking = isStroking;
    drawState.isButtonDown = isButtonDown;
    drawState.isDragSegmentStale = isDragSegmentStale;
    drawState.selectionRect = selectionArea;
    // The switches and sizes of the surface's attributes; a brush the
    // definition leaves out keeps its usual width, so segments never vanish.
    drawState.isCrosshairShown = isCrosshairShown;
    drawState.isBandHidingEnabled = isBandHidingEnabled;
    drawState.isShadowHidden = isShadowHidden;
    drawState.isDrawSegments = isDrawSegments;
    if (segmentBrush > 0.0)
        drawState.brushSegment = segmentBrush;
    if (hoveredSegmentBrush > 0.0)
        drawState.brushHoveredSegment = hoveredSegmentBrush;
    if (horizonBrush > 0.0)
        drawState.brushHorizon = horizonBrush;
    // The pending work: an error is logged and dropped, and the paint goes
    // on with what there is.
    const auto logged = [](CError* error) {
        if (error) {
            logError(error);
            discardError(error);
        }
    };
    if (isReadoutDirty)
        logged(updateReadout());
    if (tracksChanged) {
        tracksChanged = false;
        logged(rebuildGraphPoints());
    }
    // The paint after the point menu opened leaves the layout as it was;
    // otherwise a changed layout publishes the current point.
    if (isTypePopupOpen) {
        isTypePopupOpen = layoutDirty = false;
    } else if (layoutDirty) {
        layoutDirty = false;
        logged(updateCurrentGraphPoint(false));
    }
    // A band made current through "ui-param-sel" (band stepping, another
    // control) becomes the current point here, in the current key's
    // selection.
    logged(switchSelection());
    if (selection)
        selection->applyPendingCurrent();
    logged(updateDbDelta());
    if (!buildSurfaceDrawList(*this, drawState, pointTints, snapTint, drawList))
        return false;
    ++drawListBuilds;
    mOpAreas.assign(drawList.size(), -1);
    mOpColors.assign(drawList.size(), nullptr);
    mOwnedColors.clear();
    std::size_t pool = 0;
    auto nextArea = [&]() {
        if (pool == mAreaPool.size())
            mAreaPool.push_back(render().addClipArea());
        return mAreaPool[pool++];
    };
    for (std::size_t i = 0; i < drawList.size(); ++i) {
        const CDrawOp& op = drawList[i];
        CTextString name = op.colorName;
        if (op.colorSlot >= 0 && op.colorSlot < 7)
            name = CTextString(kSlotColors[op.colorSlot]);
        const CColor* color = findColor(name);
        if (color && (op.hasTint || std::fabs(op.opacity - 1.0) > 1e-9)) {
            auto owned = std::make_unique<CColor>();
            double r = 0, g = 0, b = 0;
            color->getRampColor(255, r, g, b);
            if (op.hasTint)
                buildLinearRamp(*owned, op.tint.red, op.tint.green, op.tint.blue);
            else
                buildLinearRamp(*owned, int(roundHalfAway(r * 255)), int(roundHalfAway(g * 255)),
                                int(roundHalfAway(b * 255)));
            owned->opacity = color->opacity * op.opacity * (op.hasTint ? op.tint.opacity : 1.0);
            color = owned.get();
            mOwnedColors.push_back(std::move(owned));
        }
        mOpColors[i] = color;
        CRealRect rect;
        if (op.layer == CDrawOp::kSelectionArea) {
            const CHitRect& r = drawState.selectionRect;
            if (op.kind == CDrawOp::kLayerFill)
                rect = {r.x, r.y, r.width, r.height};
            else if (op.tileH) // an edge along the top or bottom, from the left corner to the right one
                rect = {op.x - mAreaLeft, op.y - mAreaTop, r.width + 1.0, 1.0};
            else // an edge down the left or right, from the top corner to the bottom one
                rect = {op.x - mAreaLeft, op.y - mAreaTop, 1.0, r.height + 1.0};
        } else if (op.kind == CDrawOp::kImage) {
            double w = 0, h = 0;
            frameSize(op.frame, w, h);
            if (op.layer == CDrawOp::kTrackBody && std::size_t(op.layerIndex) < sliderTracks.size()) {
                const CHitRect& body = sliderTracks[std::size_t(op.layerIndex)].body;
                const double x = op.x - mAreaLeft - w / 2.0;
                rect = sliderTracks[std::size_t(op.layerIndex)].frameBase < 200
                           ? CRealRect{x, body.y, w, body.height}
                           : CRealRect{body.x, op.y - mAreaTop - h / 2.0, body.width, h};
            } else {
                rect = {op.x - mAreaLeft - w / 2.0, op.y - mAreaTop - h / 2.0, w, h};
            }
        } else if (op.kind == CDrawOp::kLayerFill && op.layer == CDrawOp::kBar) {
            rect = {op.x - mAreaLeft, 0.0, 1.0, areaHeight};
        } else if (op.layer == CDrawOp::kCrosshairH || op.layer == CDrawOp::kCrosshairV) {
            // The read-out places the lines; a hidden one has no size.
            rect = op.layer == CDrawOp::kCrosshairH ? crosshairH : crosshairV;
            if (!(rect.width > 0.0 && rect.height > 0.0))
                continue;
        } else {
            continue; // polylines stroke their points in window pixels
        }
        const std::int32_t area = nextArea();
        render().setClipAreaRect(area, rect);
        mOpAreas[i] = area;
    }
    for (; pool < mAreaPool.size(); ++pool)
        render().clearClipAreaRect(mAreaPool[pool]);
    return true;
}

void CControlSurfaceVisual::drawContent(CSectorDrawContext& context) const
{
    // In list order, so points cover the segments queued before them.
    for (std::size_t i = 0; i < drawList.size() && i < mOpAreas.size(); ++i) {
        const CDrawOp& op = drawList[i];
        if (!mOpColors[i])
            continue;
        if (op.kind == CDrawOp::kPolyline)
            // The op's opacity is in its colour already.
            render().drawCurve(context, op.points.data(), std::int32_t(op.points.size() / 2), op.brushWidth, 1.0,
                               *mOpColors[i], 255, false);
        else if (mOpAreas[i] >= 0)
            render().fillClipArea(context, mOpAreas[i], *mOpColors[i], 255);
    }
}

} // namespace nrv
