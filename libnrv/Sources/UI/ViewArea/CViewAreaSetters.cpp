// The attribute setters of a view area: each stores a flag or a mode and
// queues an area, or turns a value into a constant or a program of one
// register. None lays anything out.
#include "UI/ViewArea/CViewArea.h"

#include "Core/CDebugLog.h"
#include "UI/ViewArea/detail/CProgramWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nrv {

namespace {

using Op = CViewAreaContext::Op;
using Reg = CViewArea::Reg;

// Tolerance within which setWidthRatio() and setHeightRatio() treat a limited ratio as exactly 1.
// A ratio of 0.9999 is far outside it and still gets its multiplication.
constexpr double kZero = 2.220446049250313e-16;

// Limits r to 0..1: 1.7 gives 1 and -0.2 gives 0. With 0.0 as the first argument of std::max a NaN
// gives 0 too, because 0.0 < NaN is false and the first argument is returned.
double limit01(double r)
{
    return std::min(1.0, std::max(0.0, r));
}

/// The registers of one axis, so that width and height setters share one body.
struct CAxis {
    // Start means left or top, end means right or bottom. All fields have the type Reg, so the
    // compiler cannot notice two registers swapped in the positional initialisers below; their
    // order must follow this line.
    Reg size, compact, innerStart, innerEnd, outerStart, outerEnd, min, max, available, scroller;
};

constexpr CAxis kHorizontal{Reg::width,           Reg::compactWidth,     Reg::innerBorderLeft, Reg::innerBorderRight,
                            Reg::outerBorderLeft, Reg::outerBorderRight, Reg::minWidth,        Reg::maxWidth,
                            Reg::availableWidth,  Reg::scrollerWidth};
constexpr CAxis kVertical{Reg::height,          Reg::compactHeight,     Reg::innerBorderTop, Reg::innerBorderBottom,
                          Reg::outerBorderTop,  Reg::outerBorderBottom, Reg::minHeight,      Reg::maxHeight,
                          Reg::availableHeight, Reg::scrollerHeight};

const CAxis& axis(bool horizontal)
{
    return horizontal ? kHorizontal : kVertical;
}

} // namespace

// ---- value setters ----------------------------------------------------------

void CViewArea::setValueRegister(Reg r, double v, bool limitAtZero, bool rounding, bool divideByScale)
{
    // The limit acts on the value as passed in, before any rounding or scaling: -5 goes on as 0.
    // Borders and scroller sizes pass false here, so a negative value of theirs is handed on
    // unchanged.
    if (limitAtZero)
        v = std::max(0.0, v);
    setScaledRegister(r, v, rounding, divideByScale);
}

void CViewArea::setCompactWidth(double v)
{
    // While this flag is set, rebuild() calls buildAutoCompactWidth() on each run; clearing it
    // stops that, so the width given here is not derived again by a later layout pass.
    mCompactWidthAuto = false;
    setValueRegister(Reg::compactWidth, v, true, true, true);
}

void CViewArea::setCompactHeight(double v)
{
    mCompactHeightAuto = false;
    setValueRegister(Reg::compactHeight, v, true, true, true);
}

// Inner borders arrive in design units and stay unrounded.
void CViewArea::setInnerBorderBottom(double v)
{
    setValueRegister(Reg::innerBorderBottom, v, false, false, false);
}
void CViewArea::setInnerBorderLeft(double v)
{
    setValueRegister(Reg::innerBorderLeft, v, false, false, false);
}
void CViewArea::setInnerBorderRight(double v)
{
    setValueRegister(Reg::innerBorderRight, v, false, false, false);
}
void CViewArea::setInnerBorderTop(double v)
{
    setValueRegister(Reg::innerBorderTop, v, false, false, false);
}
void CViewArea::setOuterBorderBottom(double v)
{
    setValueRegister(Reg::outerBorderBottom, v, false, true, true);
}
void CViewArea::setOuterBorderLeft(double v)
{
    setValueRegister(Reg::outerBorderLeft, v, false, true, true);
}
void CViewArea::setOuterBorderRight(double v)
{
    setValueRegister(Reg::outerBorderRight, v, false, true, true);
}
void CViewArea::setOuterBorderTop(double v)
{
    setValueRegister(Reg::outerBorderTop, v, false, true, true);
}

void CViewArea::setMaxWidth(double v)
{
    setValueRegister(Reg::maxWidth, v, true, true, true);
    // The mode only records which kind of setter gave the limit last. The size programs read the
    // limit's register, so they work the same for a value, a ratio, a balanced or a compact limit.
    mMaxWidthMode = modeValue;
}

void CViewArea::setMaxHeight(double v)
{
    setValueRegister(Reg::maxHeight, v, true, true, true);
    mMaxHeightMode = modeValue;
}

void CViewArea::setMinWidth(double v)
{
    setValueRegister(Reg::minWidth, v, true, true, true);
    mMinWidthMode = modeValue;
}

void CViewArea::setMinHeight(double v)
{
    setValueRegister(Reg::minHeight, v, true, true, true);
    mMinHeightMode = modeValue;
}

void CViewArea::setScrollerWidth(double v)
{
    // The free box and the size programs include the scroller registers only for a scrollable
    // area, so for other areas the call is dropped.
    if (mIsScrollable)
        setValueRegister(Reg::scrollerWidth, v, false, true, true);
}

void CViewArea::setScrollerHeight(double v)
{
    if (mIsScrollable)
        setValueRegister(Reg::scrollerHeight, v, false, true, true);
}

// ---- program setters --------------------------------------------------------

void CViewArea::setRatioProgram(Reg target, bool horizontal, double r)
{
    // Builds available × r − outerStart − outerEnd. With 800 available, r = 0.5 and outer borders
    // of 10 each the limit is 400 − 10 − 10 = 380. As a program it follows later changes of the
    // available size and the borders; it is neither rounded nor kept above 0.
    const CAxis& a = axis(horizontal);
    CProgram p;
    CProgramWriter(*mContext, p)
        .reg(this, a.available)
        .k(limit01(r))
        .op(Op::opMul)
        .reg(this, a.outerStart)
        .op(Op::opSub)
        .reg(this, a.outerEnd)
        .op(Op::opSub);
    assign(target, p);
}

void CViewArea::setMaxWidthRatio(double r)
{
    setRatioProgram(Reg::maxWidth, true, r);
    mMaxWidthMode = modeRatio;
}

void CViewArea::setMaxHeightRatio(double r)
{
    setRatioProgram(Reg::maxHeight, false, r);
    mMaxHeightMode = modeRatio;
}

void CViewArea::setMinWidthRatio(double r)
{
    setRatioProgram(Reg::minWidth, true, r);
    mMinWidthMode = modeRatio;
}

void CViewArea::setMinHeightRatio(double r)
{
    setRatioProgram(Reg::minHeight, false, r);
    mMinHeightMode = modeRatio;
}

void CViewArea::setBalancedProgram(Reg target, bool horizontal)
{
    // An equal share of the available size among the parent's shown flow children, less the own
    // outer borders: 900 available and 3 children give 300 − 10 − 10 = 280. The available size is
    // pushed a second time as the fallback of opSafeDiv, so a count of 0 yields the whole
    // available size instead of a division by zero. The count is written by the parent's
    // rebuild(), and the change then reaches this register without another call of the setter.
    const CAxis& a = axis(horizontal);
    CProgram p;
    if (mParent)
        CProgramWriter(*mContext, p)
            .reg(this, a.available)
            .reg(mParent, Reg::flowChildCount)
            .reg(this, a.available)
            .op(Op::opSafeDiv)
            .reg(this, a.outerStart)
            .op(Op::opSub)
            .reg(this, a.outerEnd)
            .op(Op::opSub);
    // Without a parent the program stays empty: the register keeps its value.
    assign(target, p);
}

void CViewArea::setMinWidthBalanced()
{
    setBalancedProgram(Reg::minWidth, true);
    mMinWidthMode = modeBalanced;
}

void CViewArea::setMinHeightBalanced()
{
    setBalancedProgram(Reg::minHeight, false);
    mMinHeightMode = modeBalanced;
}

void CViewArea::setMinWidthCompact()
{
    CProgram p;
    CProgramWriter w(*mContext, p);
    w.reg(this, Reg::compactWidth).reg(this, Reg::innerBorderLeft).op(Op::opAdd);
    w.reg(this, Reg::innerBorderRight).op(Op::opAdd);
    // The flag is read while the program is built, not when it runs: a later change of
    // mIsScrollable alone does not add or remove the scroller term.
    if (mIsScrollable)
        w.reg(this, Reg::scrollerWidth).op(Op::opAdd);
    assign(Reg::minWidth, p);
    mMinWidthMode = modeCompact;
}

void CViewArea::setMinHeightCompact()
{
    CProgram p;
    CProgramWriter w(*mContext, p);
    w.reg(this, Reg::compactHeight).reg(this, Reg::innerBorderTop).op(Op::opAdd);
    w.reg(this, Reg::innerBorderBottom).op(Op::opAdd);
    if (mIsScrollable)
        w.reg(this, Reg::scrollerHeight).op(Op::opAdd);
    assign(Reg::minHeight, p);
    mMinHeightMode = modeCompact;
}

// Builds the size program for the four modes that take no number; the fixed and ratio sizes have
// setters of their own. Each case leaves one value on the stack, already clamped, because a run
// stores its result only if exactly one value is left.
void CViewArea::setSizeProgram(bool horizontal, std::int32_t mode)
{
    const CAxis& a = axis(horizontal);
    CProgram p;
    CProgramWriter w(*mContext, p);
    bool snapToPixelRatio = false;
    switch (mode) {
    case modeBalanced:
        if (mParent)
            w.reg(this, a.available)
                .reg(mParent, Reg::flowChildCount)
                .reg(this, a.available)
                .op(Op::opSafeDiv)
                .reg(this, a.outerStart)
                .op(Op::opSub)
                .reg(this, a.outerEnd)
                .op(Op::opSub);
        else
            w.k(0.0);
        // opClamp computes min(max, max(min, v)), so the maximum wins when the two limits
        // contradict each other: v = 50 with min 200 and max 100 gives 100. The limits are
        // registers, so changing one re-evaluates the size.
        w.reg(this, a.min).reg(this, a.max).op(Op::opClamp).op(Op::opRound);
        break;
    case modeCompact:
        // Content plus inner borders, without reading the available size: a compact area follows
        // its content, and only min and max bound it.
        w.reg(this, a.compact).reg(this, a.innerStart).op(Op::opAdd).reg(this, a.innerEnd).op(Op::opAdd);
        if (mIsScrollable)
            w.reg(this, a.scroller).op(Op::opAdd);
        w.reg(this, a.min).reg(this, a.max).op(Op::opClamp);
        snapToPixelRatio = true;
        break;
    case modeFullCompact:
        // The root has no parent to read: it takes its own compact size.
        w.reg(mParent ? mParent : this, a.compact);
        // The second operand for opMax, which keeps the larger of the compact size and the
        // available size less outer borders. A compact size of 500 against 400 − 10 − 10 = 380
        // gives 500.
        w.reg(this, a.available).reg(this, a.outerStart).op(Op::opSub).reg(this, a.outerEnd).op(Op::opSub);
        w.op(Op::opMax);
        if (mIsScrollable)
            w.reg(this, a.scroller).op(Op::opAdd);
        w.reg(this, a.min).reg(this, a.max).op(Op::opClamp).op(Op::opRound);
        break;
    case modeFullSimple:
        w.reg(this, a.available).reg(this, a.outerStart).op(Op::opSub).reg(this, a.outerEnd).op(Op::opSub);
        // The scroller is added before the clamp, so the limits bound the size including it: 380 +
        // 12 with a maximum of 390 gives 390.
        if (mIsScrollable)
            w.reg(this, a.scroller).op(Op::opAdd);
        w.reg(this, a.min).reg(this, a.max).op(Op::opClamp).op(Op::opRound);
        break;
    default:
        // Leaves both the register's program and the stored mode as they were.
        return;
    }
    // For the root, 101 at a pixel ratio of 2 becomes 50.5, rounds to 51 and is multiplied back to
    // 102. The closing round matters for fractional ratios, where the product need not be whole:
    // 67 × 1.5 = 100.5 becomes 101.
    if (snapToPixelRatio) {
        // The root snaps to whole device pixels of its pixel ratio.
        if (!mParent)
            w.reg(mPixelRatioReg).op(Op::opDiv).op(Op::opRound).reg(mPixelRatioReg).op(Op::opMul);
        w.op(Op::opRound);
    }
    assign(a.size, p);
    (horizontal ? mWidthMode : mHeightMode) = mode;
}

void CViewArea::setWidthBalanced()
{
    setSizeProgram(true, modeBalanced);
}
void CViewArea::setHeightBalanced()
{
    setSizeProgram(false, modeBalanced);
}
void CViewArea::setWidthCompact()
{
    setSizeProgram(true, modeCompact);
}
void CViewArea::setHeightCompact()
{
    setSizeProgram(false, modeCompact);
}
void CViewArea::setWidthFullCompact()
{
    setSizeProgram(true, modeFullCompact);
}
void CViewArea::setHeightFullCompact()
{
    setSizeProgram(false, modeFullCompact);
}
void CViewArea::setWidthFullSimple()
{
    setSizeProgram(true, modeFullSimple);
}
void CViewArea::setHeightFullSimple()
{
    setSizeProgram(false, modeFullSimple);
}

void CViewArea::setWidthFixed(double v)
{
    // The root's clip takes the width as passed in, before the limit at zero, the min and max
    // clamp and the rounding that the register's program applies.
    if (!mParent)
        mClip.width = v;
    CProgram p;
    CProgramWriter w(*mContext, p);
    // The value is divided by the scale of this moment and the program multiplies by the scale
    // register, so the size follows later scale changes: 300 set at scale 1.5 is stored as 200 and
    // becomes 400 at scale 2.
    w.k(std::max(0.0, v) / double(scale())).reg(mScaleReg).op(Op::opMul);
    w.reg(this, Reg::minWidth).reg(this, Reg::maxWidth).op(Op::opClamp);
    if (!mParent)
        w.reg(mPixelRatioReg).op(Op::opDiv).op(Op::opRound).reg(mPixelRatioReg).op(Op::opMul);
    w.op(Op::opRound);
    assign(Reg::width, p);
    mWidthMode = modeValue;
}

void CViewArea::setHeightFixed(double v)
{
    if (!mParent)
        mClip.height = v;
    CProgram p;
    CProgramWriter w(*mContext, p);
    w.k(std::max(0.0, v) / double(scale())).reg(mScaleReg).op(Op::opMul);
    w.reg(this, Reg::minHeight).reg(this, Reg::maxHeight).op(Op::opClamp);
    if (!mParent)
        w.reg(mPixelRatioReg).op(Op::opDiv).op(Op::opRound).reg(mPixelRatioReg).op(Op::opMul);
    w.op(Op::opRound);
    assign(Reg::height, p);
    mHeightMode = modeValue;
}

void CViewArea::setWidthRatio(double r)
{
    double m = limit01(r);
    CProgram p;
    CProgramWriter w(*mContext, p);
    w.reg(this, Reg::availableWidth);
    // Multiplying by 1 would change nothing, so a full ratio gets a program shorter by that step.
    // Unlike the other size programs this one does not round: half of 801 stays 400.5 before
    // borders and limits.
    if (std::fabs(m - 1.0) > kZero)
        w.k(m).op(Op::opMul);
    w.reg(this, Reg::outerBorderLeft).op(Op::opSub).reg(this, Reg::outerBorderRight).op(Op::opSub);
    w.reg(this, Reg::minWidth).reg(this, Reg::maxWidth).op(Op::opClamp);
    assign(Reg::width, p);
    mWidthMode = modeRatio;
}

void CViewArea::setHeightRatio(double r)
{
    double m = limit01(r);
    CProgram p;
    CProgramWriter w(*mContext, p);
    w.reg(this, Reg::availableHeight);
    if (std::fabs(m - 1.0) > kZero)
        w.k(m).op(Op::opMul);
    w.reg(this, Reg::outerBorderTop).op(Op::opSub).reg(this, Reg::outerBorderBottom).op(Op::opSub);
    w.reg(this, Reg::minHeight).reg(this, Reg::maxHeight).op(Op::opClamp);
    assign(Reg::height, p);
    mHeightMode = modeRatio;
}

// ---- flags and fields -------------------------------------------------------

void CViewArea::setAlignmentH(std::int8_t a)
{
    // A child is positioned by its parent's rebuild(), so the parent is queued, and only for a
    // real change.
    bool differs = a != mAlignmentH;
    mAlignmentH = a;
    if (differs)
        queueParent();
}

void CViewArea::setAlignmentV(std::int8_t a)
{
    bool differs = a != mAlignmentV;
    mAlignmentV = a;
    if (differs)
        queueParent();
}

void CViewArea::setInlineAlignmentH(std::int8_t a)
{
    // Here the area itself is queued, since its own rebuild() places its inline children. Repeated
    // calls cost little because the queue holds an area once.
    mInlineAlignmentH = a;
    mContext->queuePlacement(this);
}

void CViewArea::setInlineAlignmentV(std::int8_t a)
{
    mInlineAlignmentV = a;
    mContext->queuePlacement(this);
}

void CViewArea::setInlineVertical(bool b)
{
    mIsInlineVertical = b;
    mContext->queuePlacement(this);
}

void CViewArea::setNewInlineRow(bool b)
{
    // Rows are formed in the parent's rebuild(), which reads this flag from its children.
    mIsNewInlineRow = b;
    queueParent();
}

void CViewArea::setPlacement(std::int32_t p)
{
    if (!mParent)
        return;
    mPlacement = p;
    if (p == placementScrollerH || p == placementScrollerV || p == placementScrollerP) {
        mInScroller = true;
        // Scroller placements need a scrollable parent; under any other the area is logged and
        // falls back to inline, and the parent is still queued below.
        if (!mParent->mIsScrollable) {
            char line[1024];
            std::snprintf(line, sizeof line, "Invalid placement %i, parent view does not support scrolling", int(p));
            logText(line, true);
            mPlacement = placementInline;
        }
    } else if (p == placementFull) {
        // From here on rebuild() skips buildAutoCompactWidth() for this area.
        mCompactWidthAuto = false;
    }
    queueParent();
}

void CViewArea::setOffsetX(double v)
{
    if (!mIsScrollable)
        return;
    setOffset(Reg::offsetX, v);
}

void CViewArea::setOffsetY(double v)
{
    if (!mIsScrollable)
        return;
    setOffset(Reg::offsetY, v);
}

void CViewArea::setOffset(Reg r, double v)
{
    // Must be read before the store. setConstant() ignores a change of up to 1e-4, so comparing
    // the stored values, not v, applies the same tolerance: 0.5 followed by 0.50005 leaves 0.5 and
    // marks nothing.
    const float before = value(r);
    mContext->setConstant(reg(r), float(v));
    // The area's own rectangles read the offset directly, not through a
    // program, and a scroll comes from code as often as from an input event
    // (whose end lays out what it queued): marked changed, the area is laid
    // out before the next frame draws, with the content where the offset
    // now puts it. An offset the area already has (within the context's
    // 1e-4) moves nothing and is not reported again.
    if (std::fabs(double(value(r)) - double(before)) > 0.0)
        markChanged();
}

void CViewArea::setMinRatioX(double v)
{
    // The floor of 1e-4 keeps the ratio above zero, because buildFreeBox() divides by it. A new
    // minimum does not touch the current ratio; it applies from the next setRatioX() on.
    mMinRatioX = std::max(1e-4, limit01(v));
}
void CViewArea::setMinRatioY(double v)
{
    mMinRatioY = std::max(1e-4, limit01(v));
}

void CViewArea::setRatioX(double v)
{
    if (mIsScrollable)
        mContext->setConstant(reg(Reg::ratioX), float(std::max(mMinRatioX, v)));
}

void CViewArea::setRatioY(double v)
{
    if (mIsScrollable)
        mContext->setConstant(reg(Reg::ratioY), float(std::max(mMinRatioY, v)));
}

void CViewArea::setSpreadBottom(double v)
{
    // Kept as a plain field without the scale, so 12 at scale 1.5 is stored as 8. The four spread
    // setters use the slots 0 to 3 for bottom, left, right and top. No register changes, so the
    // area has to be queued by hand.
    mSpread[0] = float(v / double(scale()));
    mContext->queueAreaUpdate(this);
}

void CViewArea::setSpreadLeft(double v)
{
    mSpread[1] = float(v / double(scale()));
    mContext->queueAreaUpdate(this);
}

void CViewArea::setSpreadRight(double v)
{
    mSpread[2] = float(v / double(scale()));
    mContext->queueAreaUpdate(this);
}

void CViewArea::setSpreadTop(double v)
{
    mSpread[3] = float(v / double(scale()));
    mContext->queueAreaUpdate(this);
}

void CViewArea::setUnclipLevel(std::int32_t level)
{
    mUnclipLevel = level;
    mChanged = true;
    mContext->queueAreaUpdate(this);
}

void CViewArea::markChanged()
{
    // Flag and queue entry belong together: hasChangedAreaQueued() looks for the flag only among
    // queued areas.
    mChanged = true;
    mContext->queueAreaUpdate(this);
}

void CViewArea::setVisible(bool shown)
{
    if (!mParent)
        return;
    // The own wish is stored even while an ancestor is hidden. The effective state then stays
    // false, and updateVisibility() picks the wish up once the parent is shown again.
    mShown = shown;
    bool e = mParent->mEffectiveShown && mShown;
    if (e == mEffectiveShown)
        return;
    // Has to be set before the loop, since each child computes its own state from this field.
    mEffectiveShown = e;
    for (CViewArea* c : mChildren)
        c->updateVisibility();
    // The parent's rows and its flow child count depend on which children are effectively shown,
    // so it must be rebuilt.
    mContext->queuePlacement(mParent);
}

void CViewArea::updateVisibility()
{
    // Reads mParent without a test, so it may run only on areas that have a parent; the calls here
    // go to entries of mChildren.
    bool e = mParent->mEffectiveShown && mShown;
    // Ends the descent early: a child hidden by its own flag stays hidden whatever the parent
    // does, and so does everything below it.
    if (e == mEffectiveShown)
        return;
    mEffectiveShown = e;
    for (CViewArea* c : mChildren)
        c->updateVisibility();
    mContext->queuePlacement(mParent);
}

void CViewArea::setScale(double scale, double pixelRatio)
{
    // Each store re-evaluates the programs reading that register at once, so a program that reads
    // both first runs with the new scale and the old pixel ratio, then again if the pixel ratio
    // changes too.
    mContext->setConstant(mScaleReg, float(scale));
    mContext->setConstant(mPixelRatioReg, float(pixelRatio));
    // The pair the views draw by (images, text, popup offsets): without it
    // they kept drawing at 1 while the geometry followed the window scale,
    // so a retina window showed its pictures and text at half size.
    if (mRoot == this && mScalePair) {
        // The pair holds the pixel ratio first and the scale second, the reverse of the parameter
        // order.
        mScalePair[0] = pixelRatio;
        mScalePair[1] = scale;
    }
}

} // namespace nrv
