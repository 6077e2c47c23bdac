// Layered placement: overlays cover the parent's own box, window overlays
// and matched views the window (a matched view then copies its target's
// rectangle), scrollers sit at the right and bottom edges of their parent.
#include "UI/CViewArea.h"

#include "UI/detail/CProgramWriter.h"

namespace nrv {

namespace {

using Op = CViewAreaContext::Op;
using Reg = CViewArea::Reg;

bool isLayered(std::int32_t p)
{
    return p >= CViewArea::placementOverlay && p <= CViewArea::placementScrollerP;
}

} // namespace

void CViewArea::placeLayeredChildren()
{
    CViewAreaContext& c = *mContext;
    CProgram px, py, pw, ph, p;
    for (CViewArea* child : mChildren) {
        std::int32_t placed = child->mPlacement;
        if (!child->mEffectiveShown || !isLayered(placed))
            continue;
        CProgramWriter wx(c, px), wy(c, py), ww(c, pw), wh(c, ph);
        wx.clear();
        wy.clear();
        ww.clear();
        wh.clear();
        if (placed == placementOverlay) {
            wx.append(mFreeX);
            wy.append(mFreeY);
            ww.append(mFreeWidth);
            wh.append(mFreeHeight);
        } else {
            const CViewArea* box = placed == placementWindowOverlay || placed == placementMatch ? mRoot : this;
            wx.reg(box, Reg::x);
            wy.reg(box, Reg::y);
            ww.reg(box, Reg::width);
            wh.reg(box, Reg::height);
            if (placed == placementScrollerH)
                ww.reg(this, Reg::scrollerWidth).op(Op::opSub);
            else if (placed == placementScrollerV)
                wh.reg(this, Reg::scrollerHeight).op(Op::opSub);
        }
        child->assign(Reg::placementX, px);
        child->assign(Reg::placementY, py);
        child->assign(Reg::placementWidth, pw);
        child->assign(Reg::placementHeight, ph);
        child->assign(Reg::availableWidth, pw);
        child->assign(Reg::availableHeight, ph);

        if (placed == placementMatch) {
            // Without a target only the placement registers are set.
            if (CViewArea* target = child->mMatchTarget) {
                for (Reg r : {Reg::x, Reg::y, Reg::width, Reg::height}) {
                    p.clear();
                    CProgramWriter(c, p).reg(target, r);
                    child->assign(r, p);
                }
            }
            continue;
        }

        bool atRight = placed == placementScrollerV || placed == placementScrollerP;
        bool atBottom = placed == placementScrollerH || placed == placementScrollerP;
        bool overlay = placed == placementOverlay || placed == placementWindowOverlay;
        p.clear();
        CProgramWriter w(c, p);
        w.reg(child, Reg::placementX);
        if (overlay)
            w.reg(child, Reg::outerBorderLeft).op(Op::opAdd);
        else if (atRight)
            w.reg(child, Reg::placementWidth).op(Op::opAdd).reg(child, Reg::width).op(Op::opSub);
        child->assign(Reg::x, p);
        p.clear();
        w.reg(child, Reg::placementY);
        if (overlay)
            w.reg(child, Reg::outerBorderTop).op(Op::opAdd);
        else if (atBottom)
            w.reg(child, Reg::placementHeight).op(Op::opAdd).reg(child, Reg::height).op(Op::opSub);
        child->assign(Reg::y, p);
    }
}

} // namespace nrv
