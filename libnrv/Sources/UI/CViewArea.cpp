// Construction, destruction and the debug dump of a view area, and the
// scaled-constant scheme every value setter uses.
#include "UI/CViewArea.h"

#include "Core/CDebugLog.h"
#include "UI/detail/CProgramWriter.h"

#include <cmath>
#include <cstdio>

namespace nrv {

namespace {

constexpr double kZero = 2.220446049250313e-16;
// Starting maximum for width and height, large enough to act as no limit.
constexpr double kUnbounded = 999999.0;

// Removes one occurrence at most, and accepts a null list because an area need not be in a marker
// list.
void removeFirst(CViewArea::CAreaList* list, CViewArea* area)
{
    if (!list)
        return;
    for (std::uint32_t i = 0; i < list->size(); ++i)
        if ((*list)[i] == area) {
            list->removeAt(i);
            return;
        }
}

} // namespace

// A child borrows its parent's context and scale pair and its root's scale and pixel ratio
// registers; an area without a parent creates them. The destructor still uses the parent and the
// context, so a child must be destroyed before its parent.
CViewArea::CViewArea(CViewAreaUpdateHandler* handler, CViewArea* parent, bool isScrollable)
    : mHandler(handler), mParent(parent), mIsScrollable(isScrollable)
{
    if (parent) {
        mRoot = parent->mRoot;
        mScalePair = parent->mScalePair;
        mContext = parent->mContext;
        mScaleReg = mRoot->mScaleReg;
        mPixelRatioReg = mRoot->mPixelRatioReg;
        mScaleValue = mRoot->mScaleValue;
        mPixelRatioValue = mRoot->mPixelRatioValue;
        parent->mChildren.add(this);
        mContext->queuePlacement(parent);
        mInScroller = parent->mInScroller;
        mEffectiveShown = parent->mEffectiveShown;
    } else {
        mPlacement = placementFull;
        mRoot = this;
        mScalePair = new double[2]{1.0, 1.0};
        mContext = new CViewAreaContext();
        // The first allocation error is kept and stops further register allocation. The
        // constructor cannot return it, so the creator collects it with takeConstructionError.
        mConstructionError = mContext->allocRegister(this, mScaleReg, mScaleValue);
        if (!mConstructionError)
            mConstructionError = mContext->allocRegister(this, mPixelRatioReg, mPixelRatioValue);
        mContext->setConstant(mScaleReg, 1.0f);
        mContext->setConstant(mPixelRatioReg, 1.0f);
    }
    // Every slot first points at the shared sink, so slots that a plain area does not use, or that
    // a failed allocation leaves behind, still name a register and a value that can be read.
    for (std::uint32_t i = 0; i < kScrollableRegisterCount; ++i) {
        mRegs[i] = CViewAreaContext::kSinkRegister;
        mValues[i] = mContext->sinkValue();
    }
    for (std::uint32_t i = 0; i < registerCount() && !mConstructionError; ++i)
        mConstructionError = mContext->allocRegister(this, mRegs[i], mValues[i]);
    setScaledRegister(Reg::maxWidth, kUnbounded, true, true);
    mMaxWidthMode = modeValue;
    setScaledRegister(Reg::maxHeight, kUnbounded, true, true);
    mMaxHeightMode = modeValue;
    if (mIsScrollable) {
        // The ratio starts at 1 or more: a minimum of 0.5 gives 1, a minimum of 2 gives 2.
        mContext->setConstant(reg(Reg::ratioX), float(std::fmax(mMinRatioX, 1.0)));
        mContext->setConstant(reg(Reg::ratioY), float(std::fmax(mMinRatioY, 1.0)));
    }
}

CViewArea::~CViewArea()
{
    // The area leaves every list that holds its pointer before its memory goes, since a later walk
    // through such a list would reach a dead object.
    removeFirst(mPlacementMarker, this);
    removeFirst(mCompactSizeMarker, this);
    leaveBatches();
    mContext->forget(this);
    if (mParent) {
        CSmallArray<CViewArea*, 4>& siblings = mParent->mChildren;
        for (std::uint32_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == this) {
                siblings.removeAt(i);
                break;
            }
        // The siblings may need new places once this area is gone.
        mContext->queuePlacement(mParent);
    }
    // The row registers and the area's own go back while the context still exists; for a root it
    // is deleted just below.
    freeInlineRows();
    for (std::uint32_t i = 0; i < registerCount(); ++i)
        mContext->freeRegister(mRegs[i]);
    if (!mParent) {
        delete mContext;
        delete[] mScalePair;
    }
    delete mConstructionError;
}

// Hands the error to the caller, who then owns it; a second call returns null. An error nobody
// takes is deleted by the destructor.
CError* CViewArea::takeConstructionError()
{
    CError* error = mConstructionError;
    mConstructionError = nullptr;
    return error;
}

void CViewArea::leaveBatches()
{
    for (CAreaList* list : mBatches)
        removeFirst(list, this);
    mBatches.reset();
}

void CViewArea::freeInlineRows()
{
    for (const CInlineRow& row : mRows) {
        mContext->freeRegister(row.lengthRegister);
        mContext->freeRegister(row.thicknessRegister);
    }
    mRows.clear();
}

void CViewArea::assign(std::uint16_t index, const CProgram& program)
{
    // Our own programs are valid by construction; a refusal is a bug and is
    // logged rather than hidden.
    if (CError* error = mContext->setProgram(index, program)) {
        logError(error);
        discardError(error);
    }
}

void CViewArea::assign(Reg r, const CProgram& program)
{
    assign(reg(r), program);
}

void CViewArea::queueParent()
{
    if (mParent)
        mContext->queuePlacement(mParent);
}

// Stores a program, not a number, so the register follows later scale changes without another call
// to the setter. With divideByScale the value counts as already scaled: 300 at scale 1.5 is stored
// as 200, which gives 300 now and 400 at scale 2.
void CViewArea::setScaledRegister(Reg r, double v, bool rounding, bool divideByScale)
{
    // Zero is the same at every scale, so a plain constant replaces the program. This also skips
    // the division.
    if (std::fabs(v) <= kZero) {
        mContext->setConstant(reg(r), 0.0f);
        return;
    }
    if (divideByScale)
        v /= double(scale());
    CProgram program;
    CProgramWriter w(*mContext, program);
    // The steps are in postfix order: constant, scale register, multiply. Rounding comes last so
    // that it acts on the scaled result: 10.3 at scale 1.5 is 15.45 and rounds to 15.
    w.k(double(float(v))).reg(mScaleReg).op(CViewAreaContext::opMul);
    if (rounding)
        w.op(CViewAreaContext::opRound);
    assign(r, program);
}

void CViewArea::dumpGeometry(const CTextString& prefix) const
{
    // The prefix is const, so a copy is narrowed. The pointer below refers to that copy, which
    // must live until the last line is written.
    CTextString narrow(prefix);
    narrow.narrow();
    const char* p = narrow.narrowChars();
    auto v = [this](Reg r) { return double(value(r)); };
    char line[1024];
    // A long prefix is cut at the buffer's size, which may drop the numbers after it.
    std::snprintf(line, sizeof line, "%s* COMPACT-SIZE: %.1f %.1f (AUTO %i %i)", p, v(Reg::compactWidth),
                  v(Reg::compactHeight), int(mCompactWidthAuto), int(mCompactHeightAuto));
    logText(line, true);
    std::snprintf(line, sizeof line, "%s* CLIP-AREA: %.1f %.1f %.1f %.1f", p, v(Reg::x), v(Reg::y), v(Reg::width),
                  v(Reg::height));
    logText(line, true);
    std::snprintf(line, sizeof line, "%s* INNER-BORDER: %.1f %.1f %.1f %.1f", p, v(Reg::innerBorderTop),
                  v(Reg::innerBorderRight), v(Reg::innerBorderBottom), v(Reg::innerBorderLeft));
    logText(line, true);
    std::snprintf(line, sizeof line, "%s* OUTER-BORDER: %.1f %.1f %.1f %.1f", p, v(Reg::outerBorderTop),
                  v(Reg::outerBorderRight), v(Reg::outerBorderBottom), v(Reg::outerBorderLeft));
    logText(line, true);
    std::snprintf(line, sizeof line, "%s* PLACEMENT: %.1f %.1f %.1f %.1f | %.1f %.1f", p, v(Reg::placementX),
                  v(Reg::placementY), v(Reg::placementWidth), v(Reg::placementHeight), v(Reg::availableWidth),
                  v(Reg::availableHeight));
    logText(line, true);
}

} // namespace nrv
