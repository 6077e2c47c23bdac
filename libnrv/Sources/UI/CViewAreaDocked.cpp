// Docked placement: children placed full, top, bottom, left or right are put
// one after another into the free box; an edge child takes its outer size
// away from that edge for the children after it.
#include "UI/CViewArea.h"

#include "UI/detail/CProgramWriter.h"

namespace nrv {

namespace {

using Op = CViewAreaContext::Op;
using Reg = CViewArea::Reg;

struct CEdgeKey {
    bool leftOrRight = false;
    bool topOrBottom = false;
    std::int32_t widthMode = 0;
    std::int32_t heightMode = 0;
    bool operator==(const CEdgeKey& o) const
    {
        return leftOrRight == o.leftOrRight && topOrBottom == o.topOrBottom && widthMode == o.widthMode &&
               heightMode == o.heightMode;
    }
};

bool isDocked(std::int32_t p)
{
    return p >= CViewArea::placementFull && p <= CViewArea::placementRight;
}

} // namespace

void CViewArea::placeDockedChildren()
{
    CViewAreaContext& c = *mContext;
    CProgram availableWidth(mFreeWidth), availableHeight(mFreeHeight);
    CEdgeKey lastKey;
    CProgram p, outerWidth, outerHeight;
    for (CViewArea* child : mChildren) {
        std::int32_t placed = child->mPlacement;
        if (!child->mEffectiveShown || !isDocked(placed))
            continue;
        bool left = placed == placementLeft, right = placed == placementRight;
        bool top = placed == placementTop, bottom = placed == placementBottom;

        // A run of edge children with the same kind of edge and the same size
        // modes shares the free size before the run as its available size.
        if (placed == placementFull) {
            availableWidth.assign(mFreeWidth);
            availableHeight.assign(mFreeHeight);
        } else {
            CEdgeKey key{left || right, top || bottom, child->mWidthMode, child->mHeightMode};
            if (!(key == lastKey)) {
                availableWidth.assign(mFreeWidth);
                availableHeight.assign(mFreeHeight);
                lastKey = key;
            }
        }

        child->assign(Reg::placementX, mFreeX);
        child->assign(Reg::placementY, mFreeY);
        child->assign(Reg::placementWidth, mFreeWidth);
        child->assign(Reg::placementHeight, mFreeHeight);
        child->assign(Reg::availableWidth, availableWidth);
        child->assign(Reg::availableHeight, availableHeight);

        outerWidth.clear();
        CProgramWriter(c, outerWidth)
            .reg(child, Reg::width)
            .reg(child, Reg::outerBorderLeft)
            .op(Op::opAdd)
            .reg(child, Reg::outerBorderRight)
            .op(Op::opAdd);
        outerHeight.clear();
        CProgramWriter(c, outerHeight)
            .reg(child, Reg::height)
            .reg(child, Reg::outerBorderTop)
            .op(Op::opAdd)
            .reg(child, Reg::outerBorderBottom)
            .op(Op::opAdd);

        // The free box now reads this child's placement, so every later child
        // follows the earlier ones.
        CProgramWriter fx(c, mFreeX), fy(c, mFreeY), fw(c, mFreeWidth), fh(c, mFreeHeight);
        fx.clear().reg(child, Reg::placementX);
        if (left)
            fx.append(outerWidth).op(Op::opAdd);
        fy.clear().reg(child, Reg::placementY);
        if (top)
            fy.append(outerHeight).op(Op::opAdd);
        fw.clear().reg(child, Reg::placementWidth);
        if (left || right)
            fw.append(outerWidth).op(Op::opSub);
        fh.clear().reg(child, Reg::placementHeight);
        if (top || bottom)
            fh.append(outerHeight).op(Op::opSub);

        // Horizontal position.
        p.clear();
        CProgramWriter w(c, p);
        w.reg(child, Reg::placementX).reg(child, Reg::outerBorderLeft).op(Op::opAdd);
        if (right) {
            w.reg(child, Reg::placementWidth).append(outerWidth).op(Op::opRound).op(Op::opSub).op(Op::opAdd);
        } else if (!left && child->mAlignmentH != -1) {
            w.reg(child, Reg::placementWidth).append(outerWidth).op(Op::opSub);
            if (child->mAlignmentH == 0)
                w.op(Op::opHalf);
            w.op(Op::opAdd);
        }
        w.op(Op::opRound);
        child->assign(Reg::x, p);

        // Vertical position.
        p.clear();
        w.reg(child, Reg::placementY).reg(child, Reg::outerBorderTop).op(Op::opAdd);
        if (bottom) {
            w.reg(child, Reg::placementHeight).append(outerHeight).op(Op::opRound).op(Op::opSub).op(Op::opAdd);
        } else if (!top && child->mAlignmentV != -1) {
            w.reg(child, Reg::placementHeight).append(outerHeight).op(Op::opSub);
            if (child->mAlignmentV == 0)
                w.op(Op::opHalf);
            w.op(Op::opAdd);
        }
        w.op(Op::opRound);
        child->assign(Reg::y, p);
    }
}

} // namespace nrv
