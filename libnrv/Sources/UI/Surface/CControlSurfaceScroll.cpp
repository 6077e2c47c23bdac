// Automatic scrolling of a surface larger than what its scroller views
// show: a rubber band dragged past the visible part scrolls the view (and
// keeps growing under a still pointer); after a drag step or a reload the
// selected points and the current one are scrolled into view. Each tick of
// the "auto-scroll-timer" child moves a view 15 % of the remaining way.
#include "UI/Surface/CControlSurfaceEvents.h"

#include "UI/ViewArea/CViewArea.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <algorithm>
#include <cmath>

namespace nrv {

namespace {
constexpr double kEpsilon = 2.220446049250313e-16;
/// How far inside the visible part a point is kept (pixels).
constexpr double kMargin = 20.0;
/// The share of the remaining way a view moves per tick.
constexpr double kStep = 0.15;

double attrOr(const CObject& view, const char* name, double fallback)
{
    return view.findAttr(CTextString(name)) ? view.getAttrDouble(CTextString(name)) : fallback;
}

/// One scrolled axis: its view (null when it does not resolve), the names
/// of its attributes and its size (area pixels).
struct Axis {
    CView* view;
    const char *offset, *ratio;
    double size;
};
} // namespace

void CControlSurfaceEvents::updateScrollers()
{
    if (!isSurfaceSetUp())
        return;
    const CView* x = scrollerBaseViewX.resolve();
    const CView* y = scrollerBaseViewY.resolve();
    scrollTargetX = x ? attrOr(*x, "offset-x", 0.0) : 0.0;
    scrollTargetY = y ? attrOr(*y, "offset-y", 0.0) : 0.0;
    isScrollPending = true;
}

void CControlSurfaceEvents::scrollToShow(double x, double y, bool fromCurrent)
{
    CView* vx = scrollerBaseViewX.resolve();
    CView* vy = scrollerBaseViewY.resolve();
    const Axis axes[] = {{vx, "offset-x", "ratio-x", vx && vx->area() ? vx->area()->totalRect().width : 0.0},
                         {vy, "offset-y", "ratio-y", vy && vy->area() ? vy->area()->totalRect().height : 0.0}};
    const double positions[] = {x, 1.0 - y};
    double* targets[] = {&scrollTargetX, &scrollTargetY};
    for (int i = 0; i < 2; ++i) {
        const Axis& a = axes[i];
        if (!a.view || a.size < 0.1)
            continue;
        double o = fromCurrent ? attrOr(*a.view, a.offset, 0.0) : *targets[i];
        const double r = attrOr(*a.view, a.ratio, 1.0);
        const double h = positions[i] * a.size;
        if (h > (o + r) * a.size - kMargin)
            o = (h + kMargin - r * a.size) / a.size;
        else if (h < o * a.size + kMargin)
            o = (h - kMargin) / a.size;
        else
            continue;
        *targets[i] = std::min(std::max(o, 0.0), 1.0 - r);
    }
}

CError* CControlSurfaceEvents::applyScrollTarget()
{
    const Axis axes[] = {{scrollerBaseViewX.resolve(), "offset-x", "ratio-x", 0.0},
                         {scrollerBaseViewY.resolve(), "offset-y", "ratio-y", 0.0}};
    const double targets[] = {scrollTargetX, scrollTargetY};
    bool moved = false;
    for (int i = 0; i < 2; ++i) {
        const Axis& a = axes[i];
        if (!a.view)
            continue;
        const double r = attrOr(*a.view, a.ratio, 1.0), c = attrOr(*a.view, a.offset, 0.0);
        double d = (1.0 - kStep) * c + kStep * targets[i];
        if (r + d > 1.0)
            d = 1.0 - r;
        if (std::fabs(attrOr(*a.view, a.offset, 0.0) - d) <= kEpsilon)
            continue;
        moved = true;
        if (CError* error = a.view->setAttrDouble(CTextString(a.offset), d))
            return located(error, __LINE__);
    }
    if (!moved)
        isScrollPending = false;
    return nullptr;
}

CError* CControlSurfaceEvents::onAutoScrollTimer()
{
    if (isSliderMode || isBandwidthDragging || isDynDragging || isStroking)
        return nullptr;
    if (areaWidth < 0.1 || areaHeight < 0.1)
        return nullptr;
    if (isAreaSelecting) {
        double x = pointerX, y = pointerY;
        // Without a window the last pointer position the surface saw stands in.
        if (!getMousePosition(x, y, false) && x == -1.0 && y == -1.0)
            x = pointerX, y = pointerY;
        updateScrollers();
        scrollToShow(x / areaWidth, 1.0 - y / areaHeight, true);
        if (CError* error = applyScrollTarget())
            return located(error, __LINE__);
        updateSelectionArea(x, y);
        return nullptr;
    }
    if (!isScrollPending || !selection)
        return nullptr;
    bool first = true;
    for (const CPointRef& ref : selection->items(false))
        if (const CPointData* p = getPointByRef(ref)) {
            scrollToShow(p->x, p->y, first);
            first = false;
        }
    if (const CPointData* p = isValidPointRef(currentPoint) ? getPointByRef(currentPoint) : nullptr)
        scrollToShow(p->x, p->y, selection->items(false).empty());
    return applyScrollTarget();
}

} // namespace nrv
