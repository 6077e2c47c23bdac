// The point menu: the popup list of a band's filter types opened by the
// right button where freehand strokes are not allowed, and the pick that
// comes back from it (a type, or the entry that removes the band).
#include "UI/Surface/CControlSurfaceEvents.h"

#include "UI/ViewArea/CViewArea.h"
#include "UI/Params/CValueList.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {
// Non-finite values give 0. The clamp comes before the rounding so that the result fits 32 bits:
// 5e12 becomes 1000000000.
std::int32_t rounded(double v)
{
    if (!std::isfinite(v))
        return 0;
    return std::int32_t(std::lround(std::clamp(v, -1e9, 1e9)));
}
} // namespace

// Does nothing, and reports no error, in slider or simple XY mode, without a selection, away from
// a band, or on a layer with no filter type list. These checks come before the selection is
// touched, so such a press leaves it as it was.
CError* CControlSurfaceEvents::openBandTypePopup(double pixelX, double pixelY)
{
    if (isSliderMode || isSimpleXYMode || !selection)
        return nullptr;
    const std::int32_t hit = hitTest(pixelX, pixelY, true, false, 1e10, false);
    if (hit < 0)
        return nullptr;
    // The hit is an index into graphPoints, not a point number; the layer comes from the entry's
    // ref.
    const CLayerData* data = layerAt(graphPoints[std::size_t(hit)].ref.layer);
    if (!data || data->filterModeValueList.empty())
        return nullptr;
    // The menu is about this band alone; the current band follows the pick
    // as a left click's would.
    selection->clear(false);
    if (CError* error = selection->selectAt(pixelX, pixelY, false, true))
        return located(error, __LINE__);
    // Stays set until onPopupResult clears it.
    isTypePopupOpen = true;

    const CRealRect origin = area() ? area()->totalRect() : CRealRect{};
    const double scale = windowScale > 0.0 ? windowScale : 1.0;
    CAttrMap args;
    args.obtain(CTextString("popup-tag"))->value.setText(getAttrText(CTextString("popup-list-tag")));
    args.obtain(CTextString("is-manual-coords"))->value.setInteger(1);
    args.obtain(CTextString("is-popup-toggle-always-create"))->value.setInteger(1);
    // Pixels relative to the area are moved by its origin and then unscaled: pixel 100 with origin
    // 50 and scale 1.5 gives 100.
    args.obtain(CTextString("shift-x"))->value.setReal((pixelX + origin.x) / scale);
    args.obtain(CTextString("shift-y"))->value.setReal((pixelY + origin.y) / scale);
    args.obtain(CTextString("popup-inner-border"))->value.setText(CTextString("LR6"));
    args.obtain(CTextString("popup-text-source"))->value.setText(data->filterModeValueList);
    const std::vector<CPointRef>& selected = selection->items(false);
    // With several bands selected there is no single type to mark, so no entry is preselected.
    if (selected.size() == 1) {
        const CLayerData* own = layerAt(selected.front().layer);
        CUIParam* mode = own ? own->param(kParamFilterMode) : nullptr;
        auto* list = own && !own->filterModeValueList.empty()
                         ? dynamic_cast<CValueList*>(findObject(own->filterModeValueList))
                         : nullptr;
        if (mode && list)
            args.obtain(CTextString("selected-item"))
                ->value.setInteger(rounded(mode->getValues(selected.front().point).v[0]) + list->indexOffset);
    }
    if (CError* error = runEvent(CTextString("popup-toggle"), args))
        return located(error, __LINE__);
    return nullptr;
}

// Applies the picked entry to each selected band. A result without an integer index closes the
// menu state and changes no band.
CError* CControlSurfaceEvents::onPopupResult(CAttrMap& args)
{
    if (CError* error = CControlSurface::onPopupResult(args))
        return located(error, __LINE__);
    isTypePopupOpen = false;
    std::int32_t index = 0;
    auto* entry = args.find(CTextString("index"));
    if (!entry || !entry->value.toInteger(index))
        return nullptr;
    // A removal changes the selection, so the loop walks a copy.
    const std::vector<CPointRef> selected = selection ? selection->items(false) : std::vector<CPointRef>{};
    const std::int32_t removeEntry = isSimpleXYMode ? -1 : -2;
    for (const CPointRef& ref : selected) {
        const CLayerData* data = layerAt(ref.layer);
        auto* list = data && !data->filterModeValueList.empty()
                         ? dynamic_cast<CValueList*>(findObject(data->filterModeValueList))
                         : nullptr;
        if (!getPointByRef(ref) || !list)
            continue;
        // Undoes the offset added when the menu was opened. With an offset of 3, index 5 is type 2
        // and index 1 is -2, the removal entry outside simple XY mode; index 2 gives -1 and is
        // skipped below.
        const std::int32_t k = index - list->indexOffset;
        if (k == removeEntry) {
            if (CError* error = removePoint(ref, false, -1, true))
                return located(error, __LINE__);
            // One pick removes one band. The remaining refs were copied before the removal, so
            // they are not used after it.
            break;
        }
        CUIParam* mode = data->param(kParamFilterMode);
        if (k < 0 || !mode)
            continue;
        // The parameter joins the group before it is written and the group is submitted after,
        // once per band: a type set on two bands adds 2 to gestureUndoCount.
        undoGroup.addParam(mode);
        CUIParam::Values v;
        v.v[0] = double(k);
        mode->setValues(ref.point, v);
        undoGroup.submit(CTextString());
        lastUndoText = CTextString();
        ++gestureUndoCount;
    }
    requestRedraw();
    return nullptr;
}

} // namespace nrv
