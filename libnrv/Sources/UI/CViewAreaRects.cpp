// Area rectangles: the total rectangle (for a scrollable area the whole
// scrolled content) and the clip rectangle cut by the ancestors the unclip
// level names, reported to the view when they changed. A parent that still
// waits for its update is updated first, so parents go before children.
#include "UI/CViewArea.h"

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewArea";

using Reg = CViewArea::Reg;

CError* located(CError* error, int line)
{
    return passError(error, kSourcePath, line);
}

} // namespace

CError* CViewArea::updateArea(CViewArea* a)
{
    a->leaveBatches();
    if (!a->mEffectiveShown) {
        a->mTotal = CRealRect();
        CRealRect none;
        if (a->mHandler)
            if (CError* error = a->mHandler->handleViewAreaUpdate(none, none))
                return located(error, 3278);
        return nullptr;
    }
    double s = double(scale());
    CRealRect c, t;
    for (;;) {
        c = CRealRect{a->value(Reg::x), a->value(Reg::y), a->value(Reg::width), a->value(Reg::height)};
        t = c;
        if (a->mIsScrollable) {
            double w = double(a->value(Reg::width)) - double(a->value(Reg::scrollerWidth));
            double h = double(a->value(Reg::height)) - double(a->value(Reg::scrollerHeight));
            double rx = a->value(Reg::ratioX), ry = a->value(Reg::ratioY);
            t.x = c.x - double(a->value(Reg::offsetX)) * w / rx;
            t.width = w / rx;
            t.y = c.y - double(a->value(Reg::offsetY)) * h / ry;
            t.height = h / ry;
        }
        // The spread is kept in design units, so it follows the scale.
        const float* spread = a->mSpread; // bottom, left, right, top
        for (CRealRect* r : {&c, &t}) {
            if (r->isEmpty())
                continue;
            r->x -= double(spread[1]) * s;
            r->y -= double(spread[3]) * s;
            r->width += (double(spread[2]) + double(spread[1])) * s;
            r->height += (double(spread[0]) + double(spread[3])) * s;
        }
        bool repeat = false;
        if (a->mUnclipLevel == -2) {
            if (!c.isEmpty())
                c.clampInto(mRoot->mClip);
        } else if (a->mUnclipLevel == -1) {
            if (CError* error = clipToScrollableAncestors(a, c, repeat))
                return located(error, 3410);
        } else if (CError* error = clipToAncestors(a, c, a->mUnclipLevel, repeat)) {
            return located(error, 3415);
        }
        if (!repeat)
            break;
    }
    if (c.sameAs(a->mClip) && t.sameAs(a->mTotal) && !a->mChanged)
        return nullptr;
    a->mClip = c;
    a->mTotal = t;
    a->mChanged = false;
    if (a->mHandler)
        if (CError* error = a->mHandler->handleViewAreaUpdate(t, c))
            return located(error, 3440);
    mContext->queueRepaint(a);
    return nullptr;
}

namespace {

/// Cuts r by parent p of area a: by p's box (less its inner borders unless a
/// is an overlay) and p's clip rectangle; a scroller of a scrollable parent
/// only by the clip rectangle widened by the scroller sizes.
void cutByParent(const CViewArea* a, const CViewArea* p, CRealRect& r)
{
    CRealRect b = p->totalRect();
    if (a->placement() != CViewArea::placementOverlay) {
        b.x += double(p->value(Reg::innerBorderLeft));
        b.y += double(p->value(Reg::innerBorderTop));
        b.width -= double(p->value(Reg::innerBorderLeft)) + double(p->value(Reg::innerBorderRight));
        b.height -= double(p->value(Reg::innerBorderTop)) + double(p->value(Reg::innerBorderBottom));
    }
    CRealRect k = p->clipRect();
    if (a->inScroller() && p->isScrollable()) {
        k.width += double(p->value(Reg::scrollerWidth));
        k.height += double(p->value(Reg::scrollerHeight));
    } else {
        r.clampInto(b);
    }
    r.clampInto(k);
}

} // namespace

CError* CViewArea::clipToAncestors(CViewArea* a, CRealRect& r, std::int32_t level, bool& repeat)
{
    if (a->mPlacement == placementWindowOverlay) {
        r.clampInto(mRoot->mClip);
        return nullptr;
    }
    CViewArea* p = a->mParent;
    if (!p)
        return nullptr;
    if (!p->mBatches.empty()) {
        if (CError* error = updateArea(p))
            return located(error, 1888);
        repeat = true;
    }
    if (!p->mEffectiveShown) {
        if (level <= 0)
            r = CRealRect();
        return nullptr;
    }
    if (level <= 0)
        cutByParent(a, p, r);
    if (CError* error = clipToAncestors(p, r, level - 1, repeat))
        return located(error, 1940);
    return nullptr;
}

CError* CViewArea::clipToScrollableAncestors(CViewArea* a, CRealRect& r, bool& repeat)
{
    if (a->mPlacement == placementWindowOverlay) {
        r.clampInto(mRoot->mClip);
        return nullptr;
    }
    CViewArea* p = a->mParent;
    if (!p)
        return nullptr;
    if (!p->mBatches.empty()) {
        if (CError* error = updateArea(p))
            return located(error, 1970);
        repeat = true;
    }
    if (!p->mEffectiveShown)
        return nullptr;
    if (p->mIsScrollable)
        cutByParent(a, p, r);
    if (CError* error = clipToScrollableAncestors(p, r, repeat))
        return located(error, 2022);
    return nullptr;
}

} // namespace nrv
