// The selection area's rectangle and what it catches, the zoom rectangle
// applied to the scroller views, the zoom reset and panning. Views that do
// not resolve are skipped.
#include "UI/Surface/CControlSurfaceEvents.h"

#include "UI/Surface/CControlSurfaceSelection.h"
#include "UI/ViewArea/CViewArea.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {
// The same 7 is written out in isSurfacePointHighlighted, which highlights points near the area
// during the drag. Changing only one of them makes the highlight differ from what is caught.
constexpr double kCatchMargin = 7.0;
constexpr double kMinZoomDiagonal = 10.0;

double attrOr(CObject& view, const char* name, double fallback)
{
    return view.findAttr(CTextString(name)) ? view.getAttrDouble(CTextString(name)) : fallback;
}
} // namespace

// Spans the rectangle between the press position and the pointer, whichever way the drag goes, so
// width and height are never negative.
void CControlSurfaceEvents::updateSelectionArea(double x, double y)
{
    // The frame covers the pixel under the pointer.
    const double ex = x > pressX ? x + 1.0 : x, ey = y > pressY ? y + 1.0 : y;
    selectionArea.x = std::min(pressX, ex);
    selectionArea.y = std::min(pressY, ey);
    selectionArea.width = std::fabs(ex - pressX);
    selectionArea.height = std::fabs(ey - pressY);
    if (isZoomDragging)
        if (CTextView* label = zoomInLabel.resolve()) {
            const bool small = std::sqrt(2.0 * selectionArea.width * selectionArea.width) < kMinZoomDiagonal;
            if (CError* error = label->setAttrInt(CTextString("is-hidden"), small ? 1 : 0))
                discardError(error);
            // Shown inside the rectangle's top-left corner, clear of its frame.
            if (CViewArea* a = small ? nullptr : label->area()) {
                a->setOuterBorderLeft(selectionArea.x + 4.0 * windowScale);
                a->setOuterBorderTop(selectionArea.y + windowScale);
            }
        }
    requestRedraw();
}

// Adds the points inside the area to the selection. Points selected before stay selected, even
// outside the rectangle.
void CControlSurfaceEvents::addAreaPoints()
{
    CHitRect a = selectionArea;
    // Only a rectangle with some width and height gets the margin: x 100 and width 20 become 93
    // and 34. A flat one is tested as it is.
    if (a.width >= 0.00001 && a.height >= 0.00001)
        a = CHitRect{a.x - kCatchMargin, a.y - kCatchMargin, a.width + 2 * kCatchMargin, a.height + 2 * kCatchMargin};
    for (const CGraphPoint& g : graphPoints) {
        const CLayerData* data = layerAt(g.ref.layer);
        if (!data || !data->isEditable)
            continue;
        if (a.contains(g.x, g.y) && !selection->contains(g.ref))
            selection->add(g.ref, false);
    }
    // A lone selected point becomes the current one, but a current point that is still valid is
    // not replaced.
    if (selection->items(false).size() == 1 && !isValidPointRef(currentPoint))
        selection->setCurrent(selection->items(false).front());
}

// Takes the drag as fractions of the plot and turns it into a ratio (visible share) and an offset
// for each axis. An error on the first axis returns before the second is touched.
CError* CControlSurfaceEvents::applyZoomRect(double endX, double endY)
{
    const double sx = std::clamp(zoomStartX, 0.0, 1.0), sy = std::clamp(zoomStartY, 0.0, 1.0);
    const double ex = std::clamp(endX, 0.0, 1.0), ey = std::clamp(endY, 0.0, 1.0);
    // Measured in pixels after clamping: 0.02 across a plot 400 wide is 8 pixels, which is below
    // the minimum and leaves the zoom as it was.
    if (std::hypot((ex - sx) * plotWidth, (ey - sy) * plotHeight) < kMinZoomDiagonal)
        return nullptr;
    struct Axis {
        CView* view;
        double start, end;
        const char *minRatio, *ratio, *offset;
    };
    const Axis axes[] = {{scrollerBaseViewX.resolve(), sx, ex, "min-ratio-x", "ratio-x", "offset-x"},
                         {scrollerBaseViewYAlt.resolve(), sy, ey, "min-ratio-y", "ratio-y", "offset-y"}};
    for (const Axis& a : axes) {
        if (!a.view)
            continue;
        double c = std::min(a.start, a.end), d = std::fabs(a.end - a.start);
        const double minimum = attrOr(*a.view, a.minRatio, 0.0);
        // With c = 0.4, d = 0.02 and a minimum of 0.1, c moves by -0.04 to 0.36. The range 0.36 to
        // 0.46 keeps its centre at 0.41.
        if (d < minimum) {
            // The rectangle grows about its centre.
            c += (d - minimum) / 2.0;
            d = minimum;
        }
        // Growing can push the range past either end, so it is shifted back inside: offset 0.95
        // with d = 0.1 becomes 0.9.
        double offset = std::max(0.0, c);
        if (offset + d > 1.0)
            offset = 1.0 - d;
        if (CError* error = a.view->setAttrDouble(CTextString(a.ratio), d))
            return located(error, __LINE__);
        if (CError* error = a.view->setAttrDouble(CTextString(a.offset), offset))
            return located(error, __LINE__);
    }
    return nullptr;
}

CError* CControlSurfaceEvents::resetZoom()
{
    // Automatic scrolling would take the views away from the reset again.
    isScrollPending = false;
    if (CView* v = scrollerBaseViewX.resolve()) {
        // The offset returns to 0 before the ratio goes to 1, so with a ratio of at most 1 the two
        // never add up to more than 1 in between.
        if (CError* error = v->setAttrDouble(CTextString("offset-x"), 0.0))
            return located(error, __LINE__);
        if (CError* error = v->setAttrDouble(CTextString("ratio-x"), 1.0))
            return located(error, __LINE__);
    }
    if (CView* v = scrollerBaseViewYAlt.resolve()) {
        if (CError* error = v->setAttrDouble(CTextString("offset-y"), 0.0))
            return located(error, __LINE__);
        if (CError* error = v->setAttrDouble(CTextString("ratio-y"), 1.0))
            return located(error, __LINE__);
    }
    return nullptr;
}

// Moves the offsets by fractions of the full range and leaves the ratios, and so the zoom,
// unchanged.
CError* CControlSurfaceEvents::panBy(double dx, double dy)
{
    struct Axis {
        CView* view;
        double delta;
        const char *ratio, *offset;
    };
    const Axis axes[] = {{scrollerBaseViewX.resolve(), dx, "ratio-x", "offset-x"},
                         {scrollerBaseViewYAlt.resolve(), dy, "ratio-y", "offset-y"}};
    for (const Axis& a : axes) {
        if (!a.view)
            continue;
        // A view without a ratio attribute counts as showing everything, so its offset comes out
        // as 0 for any delta.
        const double r = attrOr(*a.view, a.ratio, 1.0), o = attrOr(*a.view, a.offset, 0.0);
        double next = std::max(0.0, o + a.delta);
        // Stops at the far end: ratio 0.25, offset 0.7 and delta 0.1 give 0.8, which is cut to
        // 0.75.
        if (r + next > 1.0)
            next = 1.0 - r;
        if (CError* error = a.view->setAttrDouble(CTextString(a.offset), next))
            return located(error, __LINE__);
    }
    return nullptr;
}

} // namespace nrv
