// Inline rows and columns: children placed inline flow side by side in rows
// stacking downwards (columns stacking rightwards with isInlineVertical).
// Each row keeps its length and thickness in two registers of the parent.
#include "UI/CViewArea.h"

#include "Core/CDebugLog.h"
#include "UI/detail/CProgramWriter.h"

namespace nrv {

namespace {

using Op = CViewAreaContext::Op;
using Reg = CViewArea::Reg;

bool usedInRow(const CViewArea* c)
{
    return c->effectiveShown() && c->placement() == CViewArea::placementInline;
}

/// Writes size + border at the start + border at the end along one axis.
void writeOuter(CProgramWriter& w, const CViewArea* c, bool horizontal)
{
    if (horizontal)
        w.reg(c, Reg::width).reg(c, Reg::outerBorderLeft).op(Op::opAdd).reg(c, Reg::outerBorderRight).op(Op::opAdd);
    else
        w.reg(c, Reg::height).reg(c, Reg::outerBorderTop).op(Op::opAdd).reg(c, Reg::outerBorderBottom).op(Op::opAdd);
}

} // namespace

void CViewArea::buildInlineRow(std::int32_t first, std::int32_t last)
{
    CViewAreaContext& c = *mContext;
    bool rows = !mIsInlineVertical;
    CProgram length, thickness;
    CProgramWriter lw(c, length), tw(c, thickness);
    CMaxTerms widest(tw);
    bool any = false;
    for (std::int32_t i = first; i <= last; ++i) {
        CViewArea* child = mChildren[std::uint32_t(i)];
        if (!usedInRow(child))
            continue;
        // Sums add as they go, so the stack stays shallow in long rows.
        writeOuter(lw, child, rows);
        if (any)
            lw.op(Op::opAdd);
        any = true;
        writeOuter(tw, child, !rows);
        widest.term();
    }
    widest.finish();

    CInlineRow row;
    row.first = first;
    row.last = last;
    CError* error = c.allocRegister(this, row.lengthRegister, row.length);
    if (!error)
        error = c.allocRegister(this, row.thicknessRegister, row.thickness);
    if (error) {
        // A full context: the row lies on the sink register and measures 0.
        logError(error);
        discardError(error);
    }
    mRows.add(row);
    assign(row.lengthRegister, length);
    assign(row.thicknessRegister, thickness);
}

void CViewArea::alignInlineRows()
{
    bool columns = mIsInlineVertical;
    std::int8_t a = columns ? mInlineAlignmentH : mInlineAlignmentV;
    if (a == -1)
        return;
    CProgram t;
    CProgramWriter w(*mContext, t);
    w.append(columns ? mFreeWidth : mFreeHeight);
    for (const CInlineRow& row : mRows)
        w.reg(row.thicknessRegister).op(Op::opSub);
    if (a == 0)
        w.op(Op::opHalf).op(Op::opRound);
    CProgram& moved = columns ? mFreeX : mFreeY;
    CProgramWriter(*mContext, moved).append(t).op(Op::opAdd);
}

void CViewArea::placeInlineChildren()
{
    alignInlineRows();
    CViewAreaContext& c = *mContext;
    bool rows = !mIsInlineVertical;
    CProgram availableWidth(mFreeWidth), availableHeight(mFreeHeight);
    CProgram cursor, p;
    for (const CInlineRow& row : mRows) {
        // The cursor runs along the flow; the row is aligned along it by the
        // parent's main alignment. Not rounded.
        cursor.assign(rows ? mFreeX : mFreeY);
        std::int8_t main = rows ? mInlineAlignmentH : mInlineAlignmentV;
        if (main == 0 || main == 1) {
            CProgramWriter cw(c, cursor);
            cw.append(rows ? mFreeWidth : mFreeHeight).reg(row.lengthRegister).op(Op::opSub);
            if (main == 0)
                cw.op(Op::opHalf);
            cw.op(Op::opAdd);
        }
        CViewArea* lastPlaced = nullptr;
        for (std::int32_t i = row.first; i <= row.last; ++i) {
            CViewArea* child = mChildren[std::uint32_t(i)];
            if (!usedInRow(child))
                continue;
            child->assign(Reg::placementX, mFreeX);
            child->assign(Reg::placementY, mFreeY);
            child->assign(Reg::placementWidth, mFreeWidth);
            child->assign(Reg::placementHeight, mFreeHeight);
            child->assign(Reg::availableWidth, availableWidth);
            child->assign(Reg::availableHeight, availableHeight);

            // Along the flow: the cursor plus the leading border.
            p.clear();
            CProgramWriter w(c, p);
            w.append(cursor).reg(child, rows ? Reg::outerBorderLeft : Reg::outerBorderTop).op(Op::opAdd);
            w.op(Op::opRound);
            child->assign(rows ? Reg::x : Reg::y, p);

            // Across the flow: aligned within the row's thickness.
            p.clear();
            w.append(rows ? mFreeY : mFreeX).reg(child, rows ? Reg::outerBorderTop : Reg::outerBorderLeft);
            w.op(Op::opAdd);
            std::int8_t cross = rows ? child->mAlignmentV : child->mAlignmentH;
            if (cross != -1) {
                w.reg(row.thicknessRegister);
                writeOuter(w, child, !rows);
                w.op(Op::opSub);
                if (cross == 0)
                    w.op(Op::opHalf);
                w.op(Op::opAdd);
            }
            w.op(Op::opRound);
            child->assign(rows ? Reg::y : Reg::x, p);

            cursor.clear();
            CProgramWriter cw(c, cursor);
            if (rows)
                cw.reg(child, Reg::x).reg(child, Reg::width).op(Op::opAdd).reg(child, Reg::outerBorderRight);
            else
                cw.reg(child, Reg::y).reg(child, Reg::height).op(Op::opAdd).reg(child, Reg::outerBorderBottom);
            cw.op(Op::opAdd);
            lastPlaced = child;
        }
        if (!lastPlaced)
            continue;
        // The next row starts below (or right of) this one.
        CProgramWriter start(c, rows ? mFreeY : mFreeX), size(c, rows ? mFreeHeight : mFreeWidth);
        start.clear().reg(lastPlaced, rows ? Reg::placementY : Reg::placementX).reg(row.thicknessRegister);
        start.op(Op::opAdd);
        size.clear().reg(lastPlaced, rows ? Reg::placementHeight : Reg::placementWidth).reg(row.thicknessRegister);
        size.op(Op::opSub);
    }
}

} // namespace nrv
