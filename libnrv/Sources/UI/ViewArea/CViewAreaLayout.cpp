// The layout pass: placement stage (rebuild of queued parents), area-update
// stage (rectangles and reports), compact-size stage (measuring, then the
// pass again), and the parts of a rebuild shared by every placement kind.
#include "UI/ViewArea/CViewArea.h"

#include "Core/CDebugLog.h"
#include "UI/ViewArea/detail/CProgramWriter.h"

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewArea";

using Op = CViewAreaContext::Op;
using Reg = CViewArea::Reg;

CError* located(CError* error, int line)
{
    return passError(error, kSourcePath, line);
}

bool isFlow(std::int32_t p)
{
    return p >= CViewArea::placementInline && p <= CViewArea::placementRight;
}

} // namespace

CError* CViewArea::flushPendingUpdates()
{
    if (CError* error = runLayoutPass())
        return located(error, 1189);
    return nullptr;
}

bool CViewArea::hasChangedAreaQueued() const
{
    const CAreaList* queue = mContext ? mContext->areaUpdateQueue() : nullptr;
    for (std::uint32_t i = 0; queue && i < queue->size(); ++i)
        if ((*queue)[i]->mChanged)
            return true;
    return false;
}

CError* CViewArea::runLayoutPass()
{
    CViewAreaContext& context = *mContext;

    // 1. Placement: the areas are taken from the end of the detached list;
    // while they wait there their marker keeps them from being queued again.
    if (context.placementQueue() && !context.placementQueue()->empty()) {
        CAreaList* list = context.detachPlacementQueue();
        for (CViewArea* area : *list)
            area->mPlacementMarker = list;
        while (!list->empty()) {
            CViewArea* area = (*list)[list->size() - 1];
            list->removeAt(list->size() - 1);
            area->mPlacementMarker = nullptr;
            area->rebuild();
        }
        delete list;
    }

    // 2. Area update: each area leaves every list it is in when it is updated
    // (parents may be updated early, on behalf of a child).
    if (context.areaUpdateQueue() && !context.areaUpdateQueue()->empty()) {
        CAreaList* list = context.detachAreaUpdateQueue();
        for (CViewArea* area : *list)
            area->mBatches.add(list);
        // On an error the areas still listed forget the list before it goes,
        // so that no area keeps a batch entry pointing into freed memory.
        auto drop = [list]() {
            for (CViewArea* area : *list)
                for (std::uint32_t i = 0; i < area->mBatches.size(); ++i)
                    if (area->mBatches[i] == list) {
                        area->mBatches.removeAt(i);
                        break;
                    }
            delete list;
        };
        while (!list->empty()) {
            CViewArea* area = (*list)[0];
            if (CError* error = updateArea(area)) {
                drop();
                return located(error, 2081);
            }
            if (!list->empty() && (*list)[0] == area)
                list->removeAt(0);
        }
        if (context.areaUpdateQueue() && !context.areaUpdateQueue()->empty()) {
            delete list;
            if (CError* error = runLayoutPass())
                return located(error, 2099);
            return nullptr;
        }
        delete list;
    }

    // 3. Compact size: the views measure their content, then everything that
    // measuring changed is laid out by a further pass.
    if (context.compactSizeQueue() && !context.compactSizeQueue()->empty()) {
        CAreaList* list = context.detachCompactSizeQueue();
        for (CViewArea* area : *list)
            area->mCompactSizeMarker = list;
        while (!list->empty()) {
            CViewArea* area = (*list)[list->size() - 1];
            list->removeAt(list->size() - 1);
            area->mCompactSizeMarker = nullptr;
            CError* error = area->mHandler ? area->mHandler->updateCompactSize() : nullptr;
            if (error) {
                for (CViewArea* rest : *list)
                    rest->mCompactSizeMarker = nullptr;
                delete list;
                return located(error, 2125);
            }
        }
        delete list;
        if (CError* error = runLayoutPass())
            return located(error, 2128);
    }
    return nullptr;
}

void CViewArea::rebuild()
{
    freeInlineRows();

    // Inline children are grouped into rows; a child with the new-row flag
    // ends the running row (shown or not), other placements stay inside.
    std::int32_t first = -1, last = -1;
    bool newRow = true;
    for (std::uint32_t i = 0; i < mChildren.size(); ++i) {
        CViewArea* c = mChildren[i];
        if (c->mPlacement != placementInline)
            continue;
        if (c->mIsNewInlineRow)
            newRow = true;
        if (!c->mEffectiveShown)
            continue;
        if (newRow) {
            newRow = false;
            if (last != -1)
                buildInlineRow(first, last);
            first = last = std::int32_t(i);
        } else {
            last = std::int32_t(i);
        }
    }
    if (last != -1)
        buildInlineRow(first, last);

    if (mCompactWidthAuto)
        buildAutoCompactWidth();
    if (mCompactHeightAuto)
        buildAutoCompactHeight();

    std::int32_t flow = 0;
    for (CViewArea* c : mChildren)
        if (c->mEffectiveShown && isFlow(c->mPlacement))
            ++flow;
    mContext->setConstant(reg(Reg::flowChildCount), float(flow));

    buildFreeBox(true);
    resetChildPlacement();
    placeDockedChildren();
    placeInlineChildren();
    buildFreeBox(false);
    placeLayeredChildren();
}

void CViewArea::buildFreeBox(bool withInnerBorders)
{
    CViewAreaContext& c = *mContext;
    CProgramWriter fx(c, mFreeX), fy(c, mFreeY), fw(c, mFreeWidth), fh(c, mFreeHeight);
    fx.clear();
    fy.clear();
    fw.clear();
    fh.clear();
    if (!mIsScrollable) {
        fx.reg(this, Reg::x);
        fy.reg(this, Reg::y);
        fw.reg(this, Reg::width);
        fh.reg(this, Reg::height);
        if (withInnerBorders) {
            fx.reg(this, Reg::innerBorderLeft).op(Op::opAdd);
            fy.reg(this, Reg::innerBorderTop).op(Op::opAdd);
            fw.reg(this, Reg::innerBorderLeft).op(Op::opSub).reg(this, Reg::innerBorderRight).op(Op::opSub);
            fh.reg(this, Reg::innerBorderTop).op(Op::opSub).reg(this, Reg::innerBorderBottom).op(Op::opSub);
        }
        fx.op(Op::opRound);
        fy.op(Op::opRound);
        fw.op(Op::opRound);
        fh.op(Op::opRound);
        return;
    }
    // The content box: the visible box divided by the view ratio, shifted by
    // the scroll offset times the content size. Not rounded.
    fx.reg(this, Reg::x).reg(this, Reg::offsetX).reg(this, Reg::width).reg(this, Reg::scrollerWidth).op(Op::opSub);
    fx.op(Op::opMul).reg(this, Reg::ratioX).op(Op::opDiv).op(Op::opSub);
    fy.reg(this, Reg::y).reg(this, Reg::offsetY).reg(this, Reg::height).reg(this, Reg::scrollerHeight).op(Op::opSub);
    fy.op(Op::opMul).reg(this, Reg::ratioY).op(Op::opDiv).op(Op::opSub);
    fw.reg(this, Reg::width).reg(this, Reg::scrollerWidth).op(Op::opSub).reg(this, Reg::ratioX).op(Op::opDiv);
    fh.reg(this, Reg::height).reg(this, Reg::scrollerHeight).op(Op::opSub).reg(this, Reg::ratioY).op(Op::opDiv);
    if (withInnerBorders) {
        fx.reg(this, Reg::innerBorderLeft).op(Op::opAdd);
        fy.reg(this, Reg::innerBorderTop).op(Op::opAdd);
        fw.reg(this, Reg::innerBorderLeft).op(Op::opSub).reg(this, Reg::innerBorderRight).op(Op::opSub);
        fh.reg(this, Reg::innerBorderTop).op(Op::opSub).reg(this, Reg::innerBorderBottom).op(Op::opSub);
    }
}

void CViewArea::resetChildPlacement()
{
    static constexpr Reg kPlaced[] = {Reg::x,
                                      Reg::y,
                                      Reg::placementX,
                                      Reg::placementY,
                                      Reg::placementWidth,
                                      Reg::placementHeight,
                                      Reg::availableWidth,
                                      Reg::availableHeight};
    for (CViewArea* child : mChildren) {
        for (Reg r : kPlaced)
            mContext->clearProgram(child->reg(r));
        mContext->queueAreaUpdate(child);
    }
}

} // namespace nrv
