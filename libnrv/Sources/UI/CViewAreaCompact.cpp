// Automatic compact size: while a view has not set its compact size, the
// layout pass derives it from the children (inline rows, the stack of docked
// children, and edge children that span the area on their own), and the
// compact-conflict check the view framework runs on it.
#include "UI/CViewArea.h"

#include "UI/detail/CProgramWriter.h"

namespace nrv {

namespace {

using Op = CViewAreaContext::Op;
using Reg = CViewArea::Reg;

// This range test, like isLayered below, relies on the numeric order of the placement constants:
// the four edges must stay between placementFull and placementRight, with no other kind of
// placement among them.
bool isDocked(std::int32_t p)
{
    return p >= CViewArea::placementFull && p <= CViewArea::placementRight;
}
bool isLayered(std::int32_t p)
{
    return p >= CViewArea::placementOverlay && p <= CViewArea::placementScrollerP;
}
// Children in these modes are left out of the spanning terms in buildAutoCompact, and they are
// what getCompactConflict reports.
bool balancedOrRatio(std::int32_t mode)
{
    return mode == CViewArea::modeBalanced || mode == CViewArea::modeRatio;
}

// The registers of one axis, so that buildAutoCompact serves width and height with the same steps.
// The flag also selects which size mode is read and which edges stack.
struct CCompactAxis {
    Reg compact, size, innerStart, innerEnd, outerStart, outerEnd;
    bool horizontal;
};
constexpr CCompactAxis kWidth{
    Reg::compactWidth,     Reg::width, Reg::innerBorderLeft, Reg::innerBorderRight, Reg::outerBorderLeft,
    Reg::outerBorderRight, true};
constexpr CCompactAxis kHeight{
    Reg::compactHeight,     Reg::height, Reg::innerBorderTop, Reg::innerBorderBottom, Reg::outerBorderTop,
    Reg::outerBorderBottom, false};

/// A child's size term: its own content plus inner borders when it takes its
/// size from the parent (full-compact, full-simple), else its size.
void writeSizeTerm(CProgramWriter& w, const CViewArea* child, const CCompactAxis& a)
{
    std::int32_t mode = a.horizontal ? child->widthMode() : child->heightMode();
    if (mode == CViewArea::modeFullCompact || mode == CViewArea::modeFullSimple)
        w.reg(child, a.compact).reg(child, a.innerStart).op(Op::opAdd).reg(child, a.innerEnd).op(Op::opAdd);
    else
        w.reg(child, a.size);
}

/// Placements stacked along the axis (they add up) and those spanning it.
bool stacks(std::int32_t p, bool horizontal)
{
    // A full child stacks on both axes. An edge child stacks on one and spans the other: a left
    // child adds to the width but is a candidate for the largest height.
    if (p == CViewArea::placementFull)
        return true;
    return horizontal ? p == CViewArea::placementLeft || p == CViewArea::placementRight
                      : p == CViewArea::placementTop || p == CViewArea::placementBottom;
}

bool spans(std::int32_t p, bool horizontal)
{
    return horizontal ? p == CViewArea::placementTop || p == CViewArea::placementBottom
                      : p == CViewArea::placementLeft || p == CViewArea::placementRight;
}

} // namespace

// Leaves one value in the program in either case, the longest row or 0, because buildAutoCompact
// adds to what is already there. The result tells it whether rows exist.
bool CViewArea::emitLongestRow(CProgram& program)
{
    CProgramWriter w(*mContext, program);
    w.clear();
    if (mRows.empty()) {
        w.k(0.0);
        return false;
    }
    CMaxTerms longest(w);
    for (const CInlineRow& row : mRows) {
        w.reg(row.lengthRegister);
        longest.term();
    }
    longest.finish();
    return true;
}

bool CViewArea::emitRowThicknessSum(CProgram& program)
{
    CProgramWriter w(*mContext, program);
    w.clear();
    if (mRows.empty()) {
        w.k(0.0);
        return false;
    }
    // Adding from the second row on keeps the running sum in one place: three rows give t0 t1 + t2
    // +.
    for (std::uint32_t i = 0; i < mRows.size(); ++i) {
        w.reg(mRows[i].thicknessRegister);
        if (i > 0)
            w.op(Op::opAdd);
    }
    return true;
}

namespace {

// Expects the program to hold one value already, the extent of the inline rows or 0, and turns it
// into the larger of the stacked sum and the spanning children.
void buildAutoCompact(CViewArea* area, CViewAreaContext& c, CViewArea::CProgram& program, bool foundRows,
                      const CCompactAxis& a)
{
    CProgramWriter w(c, program);
    const CViewArea* centre = nullptr;
    // Without rows, the last shown docked child joins the sum even if its edge spans this axis,
    // since it sits in the space the earlier ones left. For the width, a left child of 30 followed
    // by a top child of 50 gives 80; in the opposite order the left child is the centre and the
    // result is max(30, 50) = 50.
    if (!foundRows)
        for (std::uint32_t i = 0; i < area->childCount(); ++i) {
            const CViewArea* child = area->child(i);
            if (child->effectiveShown() && isDocked(child->placement()))
                centre = child;
        }
    for (std::uint32_t i = 0; i < area->childCount(); ++i) {
        const CViewArea* child = area->child(i);
        if (!child->effectiveShown() || !(stacks(child->placement(), a.horizontal) || child == centre))
            continue;
        // The sum runs along: starting from 0, a size of 30 with borders 2 and 3 is written as 0
        // 30 + 2 + 3 +, which is 35.
        writeSizeTerm(w, child, a);
        w.op(Op::opAdd).reg(child, a.outerStart).op(Op::opAdd).reg(child, a.outerEnd).op(Op::opAdd);
    }
    CMaxTerms largest(w);
    largest.term();
    for (std::uint32_t i = 0; i < area->childCount(); ++i) {
        const CViewArea* child = area->child(i);
        std::int32_t mode = a.horizontal ? child->widthMode() : child->heightMode();
        if (!child->effectiveShown() || !spans(child->placement(), a.horizontal) || balancedOrRatio(mode))
            continue;
        writeSizeTerm(w, child, a);
        w.reg(child, a.outerStart).op(Op::opAdd).reg(child, a.outerEnd).op(Op::opAdd);
        largest.term();
    }
    largest.finish();
}

} // namespace

// Reads mRows, so the rows must already be built for the current children. Ordinary rows give the
// width by the longest one; with mIsInlineVertical they are columns side by side and their
// thicknesses add up.
void CViewArea::buildAutoCompactWidth()
{
    // The constant also drops a program left over from earlier children.
    if (mChildren.empty()) {
        mContext->setConstant(reg(Reg::compactWidth), 0.0f);
        return;
    }
    CProgram p;
    bool found = mIsInlineVertical ? emitRowThicknessSum(p) : emitLongestRow(p);
    buildAutoCompact(this, *mContext, p, found, kWidth);
    assign(Reg::compactWidth, p);
}

void CViewArea::buildAutoCompactHeight()
{
    if (mChildren.empty()) {
        mContext->setConstant(reg(Reg::compactHeight), 0.0f);
        return;
    }
    CProgram p;
    bool found = mIsInlineVertical ? emitLongestRow(p) : emitRowThicknessSum(p);
    buildAutoCompact(this, *mContext, p, found, kHeight);
    assign(Reg::compactHeight, p);
}

// Returns the first conflict found, or 0. Codes 1, 3 and 5 concern the width, 2, 4 and 6 the
// height, in the order size, minimum, maximum. Width comes first, so a child balanced on both axes
// yields 1 if the parent is automatic on both.
std::int32_t CViewArea::getCompactConflict() const
{
    // Layered children add no term to the parent's compact size, so their modes cannot clash with
    // it.
    if (!mParent || isLayered(mPlacement))
        return 0;
    if (mParent->mWidthMode == modeCompact && mParent->mCompactWidthAuto) {
        if (balancedOrRatio(mWidthMode))
            return 1;
        if (balancedOrRatio(mMinWidthMode))
            return 3;
        if (balancedOrRatio(mMaxWidthMode))
            return 5;
    }
    if (mParent->mHeightMode == modeCompact && mParent->mCompactHeightAuto) {
        if (balancedOrRatio(mHeightMode))
            return 2;
        if (balancedOrRatio(mMinHeightMode))
            return 4;
        if (balancedOrRatio(mMaxHeightMode))
            return 6;
    }
    if (mPlacement == placementFull && mCompactWidthAuto)
        return 7;
    return 0;
}

} // namespace nrv
