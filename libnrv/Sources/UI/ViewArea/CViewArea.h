#pragma once
// The geometry node of one view. An area keeps no coordinates of its own:
// every quantity (borders, compact, minimum and maximum sizes, size,
// position, the box its parent gives it, scroll values) is a register of the
// window's CViewAreaContext, which the root area creates and owns. Setters
// assign constants or programs to those registers and queue work; nothing is
// laid out until flushPendingUpdates runs the layout pass:
//   1. placement: the queued parents' children get their placement programs
//      (docked, inline rows and columns, layered, automatic compact size);
//   2. area update: every area whose registers changed gets its total and
//      clip rectangles, reported to its CViewAreaUpdateHandler;
//   3. compact size: views that asked measure their content, then the pass
//      runs again.
//
// Design lengths become pixels through the `scale` register: a length is
// stored as a program that multiplies a design constant by `scale`, so a new
// scale recomputes exactly what reads it.
//
// No locks: all areas of a window, their context and its queues are used by
// one thread at a time (setters, flush and pass never run concurrently).
// The view framework destroys every area itself; the root goes last.
#include "Core/CError.h"
#include "Core/CSmallArray.h"
#include "UI/ViewArea/CRealRect.h"
#include "UI/ViewArea/CViewAreaContext.h"
#include "UI/ViewArea/CViewAreaUpdateHandler.h"

#include <cstdint>

namespace nrv {

class CViewArea : public CCheckedObject {
public:
    using CProgram = CViewAreaContext::CProgram;
    using CAreaList = CViewAreaContext::CAreaList;

    /// The registers of an area, in allocation order; the last six exist only
    /// on scrollable areas.
    enum class Reg : std::uint8_t {
        x,
        y,
        width,
        height,
        innerBorderBottom,
        innerBorderLeft,
        innerBorderRight,
        innerBorderTop,
        outerBorderBottom,
        outerBorderLeft,
        outerBorderRight,
        outerBorderTop,
        flowChildCount,
        compactWidth,
        compactHeight,
        minWidth,
        minHeight,
        maxWidth,
        maxHeight,
        placementX,
        placementY,
        placementWidth,
        placementHeight,
        availableWidth,
        availableHeight,
        offsetX,
        offsetY,
        ratioX,
        ratioY,
        scrollerWidth,
        scrollerHeight
    };
    static constexpr std::uint32_t kRegisterCount = 25;
    static constexpr std::uint32_t kScrollableRegisterCount = 31;

    enum Placement : std::int32_t {
        placementNone = 0,
        placementInline = 1,
        placementFull = 2,
        placementTop = 3,
        placementBottom = 4,
        placementLeft = 5,
        placementRight = 6,
        placementOverlay = 7,
        placementWindowOverlay = 8,
        placementMatch = 9,
        placementScrollerH = 10,
        placementScrollerV = 11,
        placementScrollerP = 12
    };

    enum SizeMode : std::int32_t {
        modeNone = 0,
        modeBalanced = 1,
        modeCompact = 2,
        modeFullCompact = 3,
        modeFullSimple = 4,
        modeValue = 5,
        modeRatio = 6
    };

    /// One row (or column) of inline children and its two registers.
    struct CInlineRow {
        std::int32_t first = -1;
        std::int32_t last = -1;
        std::uint16_t lengthRegister = 0;
        std::uint16_t thicknessRegister = 0;
        float* length = nullptr;
        float* thickness = nullptr;
    };

    /// A root area (no parent) creates the context, `scale` and `pixelRatio`
    /// (both 1) and the scale pair; a child joins its parent's children and
    /// queues the parent for placement.
    CViewArea(CViewAreaUpdateHandler* handler, CViewArea* parent, bool isScrollable);
    CViewArea(const CViewArea&) = delete;
    CViewArea& operator=(const CViewArea&) = delete;
    /// Leaves every queue and running pass list, the parent's children
    /// (queueing the parent) and frees the registers; the root also ends the
    /// context. Children are not destroyed.
    ~CViewArea();
    /// The error of a register allocation that failed in the constructor
    /// (the context was full); the caller takes it. The area then works on
    /// the sink register and lays out nothing useful.
    CError* takeConstructionError();

    // ---- value setters ---------------------------------------------------

    void setCompactWidth(double v);
    void setCompactHeight(double v);
    void setInnerBorderBottom(double v);
    void setInnerBorderLeft(double v);
    void setInnerBorderRight(double v);
    void setInnerBorderTop(double v);
    void setOuterBorderBottom(double v);
    void setOuterBorderLeft(double v);
    void setOuterBorderRight(double v);
    void setOuterBorderTop(double v);
    void setMaxWidth(double v);
    void setMaxHeight(double v);
    void setMinWidth(double v);
    void setMinHeight(double v);
    void setScrollerWidth(double v);
    void setScrollerHeight(double v);

    // ---- program setters -------------------------------------------------

    void setMaxWidthRatio(double r);
    void setMaxHeightRatio(double r);
    void setMinWidthRatio(double r);
    void setMinHeightRatio(double r);
    void setMinWidthBalanced();
    void setMinHeightBalanced();
    void setMinWidthCompact();
    void setMinHeightCompact();
    void setWidthBalanced();
    void setHeightBalanced();
    void setWidthCompact();
    void setHeightCompact();
    /// On the root area these read the root's own (constant) compact size.
    void setWidthFullCompact();
    void setHeightFullCompact();
    void setWidthFullSimple();
    void setHeightFullSimple();
    /// v in pixels; on the root also the clip rectangle's width (unclamped).
    void setWidthFixed(double v);
    void setHeightFixed(double v);
    void setWidthRatio(double r);
    void setHeightRatio(double r);

    // ---- flags and fields ------------------------------------------------

    void setAlignmentH(std::int8_t a);
    void setAlignmentV(std::int8_t a);
    void setInlineAlignmentH(std::int8_t a);
    void setInlineAlignmentV(std::int8_t a);
    void setInlineVertical(bool b);
    void setNewInlineRow(bool b);
    /// Scroller placements under a parent that cannot scroll log "Invalid
    /// placement %i, parent view does not support scrolling" and fall back to
    /// inline. The root keeps placement full.
    void setPlacement(std::int32_t p);
    void setOffsetX(double v);
    void setOffsetY(double v);
    void setMinRatioX(double v);
    void setMinRatioY(double v);
    void setRatioX(double v);
    void setRatioY(double v);
    void setSpreadBottom(double v);
    void setSpreadLeft(double v);
    void setSpreadRight(double v);
    void setSpreadTop(double v);
    void setUnclipLevel(std::int32_t level);
    /// Marks the area changed and queues it, so that the next pass reports
    /// it to its handler even when its rectangles stay the same.
    void markChanged();
    void setVisible(bool shown);
    /// Root area: `scale` and `pixelRatio` as constants; every program that
    /// reads them follows, and the scale pair takes both.
    void setScale(double scale, double pixelRatio);
    /// The view whose geometry placement "match" follows (not owned).
    void setMatchTarget(CViewArea* target) { mMatchTarget = target; }

    /// Writes one register by the scaled-constant scheme: within 2^-52 of 0 it
    /// becomes the constant 0, else [0 k 13 scale 10 (12)] with k = v (divided
    /// by `scale` when asked), rounded when asked.
    void setScaledRegister(Reg reg, double v, bool rounding, bool divideByScale);

    // ---- layout ----------------------------------------------------------

    /// Runs the layout pass over the whole context; errors get this level's
    /// location.
    CError* flushPendingUpdates();
    CError* runLayoutPass();
    /// Whether an area of this context waits for its update marked changed
    /// (a scroll offset set, a layout that follows outside data): until the
    /// next pass its rectangles are still the last pass's.
    bool hasChangedAreaQueued() const;
    /// Code 0 to 7: a size of this area that reads its parent's size while
    /// the parent's automatic compact size reads this area's.
    std::int32_t getCompactConflict() const;
    /// Five debug-log lines about the geometry, each beginning with prefix.
    void dumpGeometry(const CTextString& prefix) const;

    // ---- reading ---------------------------------------------------------

    CViewAreaContext* context() const { return mContext; }
    CViewArea* parent() const { return mParent; }
    CViewArea* root() const { return mRoot; }
    CViewAreaUpdateHandler* handler() const { return mHandler; }
    std::uint32_t childCount() const { return mChildren.size(); }
    CViewArea* child(std::uint32_t i) const { return mChildren[i]; }
    bool isScrollable() const { return mIsScrollable; }
    std::uint32_t registerCount() const { return mIsScrollable ? kScrollableRegisterCount : kRegisterCount; }
    /// Index of a register (the sink for a scroller register of an area that
    /// does not scroll).
    std::uint16_t reg(Reg r) const { return mRegs[int(r)]; }
    float value(Reg r) const { return *mValues[int(r)]; }
    std::uint16_t scaleRegister() const { return mScaleReg; }
    std::uint16_t pixelRatioRegister() const { return mPixelRatioReg; }
    float scale() const { return *mScaleValue; }
    float pixelRatio() const { return *mPixelRatioValue; }
    /// The root's pair {pixel ratio, scale}, which the window renderer writes
    /// through setScale.
    double* scalePair() const { return mScalePair; }

    std::int32_t placement() const { return mPlacement; }
    std::int32_t widthMode() const { return mWidthMode; }
    std::int32_t heightMode() const { return mHeightMode; }
    std::int32_t minWidthMode() const { return mMinWidthMode; }
    std::int32_t minHeightMode() const { return mMinHeightMode; }
    std::int32_t maxWidthMode() const { return mMaxWidthMode; }
    std::int32_t maxHeightMode() const { return mMaxHeightMode; }
    double minRatioX() const { return mMinRatioX; }
    double minRatioY() const { return mMinRatioY; }
    std::int8_t alignmentH() const { return mAlignmentH; }
    std::int8_t alignmentV() const { return mAlignmentV; }
    std::int8_t inlineAlignmentH() const { return mInlineAlignmentH; }
    std::int8_t inlineAlignmentV() const { return mInlineAlignmentV; }
    bool compactWidthAuto() const { return mCompactWidthAuto; }
    bool compactHeightAuto() const { return mCompactHeightAuto; }
    bool isInlineVertical() const { return mIsInlineVertical; }
    bool isNewInlineRow() const { return mIsNewInlineRow; }
    bool inScroller() const { return mInScroller; }
    bool changed() const { return mChanged; }
    bool shown() const { return mShown; }
    bool effectiveShown() const { return mEffectiveShown; }
    std::int32_t unclipLevel() const { return mUnclipLevel; }
    /// Spread in design units: bottom, left, right, top.
    float spreadBottom() const { return mSpread[0]; }
    float spreadLeft() const { return mSpread[1]; }
    float spreadRight() const { return mSpread[2]; }
    float spreadTop() const { return mSpread[3]; }
    const CRealRect& totalRect() const { return mTotal; }
    const CRealRect& clipRect() const { return mClip; }
    CViewArea* matchTarget() const { return mMatchTarget; }
    std::uint32_t inlineRowCount() const { return mRows.size(); }
    const CInlineRow& inlineRow(std::uint32_t i) const { return mRows[i]; }

    /// The list of a running pass that holds this area (null otherwise).
    CAreaList* placementMarker() const { return mPlacementMarker; }
    CAreaList* compactSizeMarker() const { return mCompactSizeMarker; }
    /// Area-update lists of running passes that hold this area.
    std::uint32_t areaUpdateBatchCount() const { return mBatches.size(); }

private:
    friend class CViewAreaContext;

    void assign(Reg r, const CProgram& program);
    void assign(std::uint16_t index, const CProgram& program);
    void queueParent();
    void updateVisibility();
    void setValueRegister(Reg r, double v, bool limitAtZero, bool rounding, bool divideByScale);
    void setOffset(Reg r, double v);
    void setRatioProgram(Reg target, bool horizontal, double r);
    void setBalancedProgram(Reg target, bool horizontal);
    void setSizeProgram(bool horizontal, std::int32_t mode);

    // The layout pass (CViewAreaLayout*.cpp).
    CError* updateArea(CViewArea* area);
    CError* clipToAncestors(CViewArea* area, CRealRect& r, std::int32_t level, bool& repeat);
    CError* clipToScrollableAncestors(CViewArea* area, CRealRect& r, bool& repeat);
    void rebuild();
    void freeInlineRows();
    void buildFreeBox(bool withInnerBorders);
    void resetChildPlacement();
    void buildInlineRow(std::int32_t first, std::int32_t last);
    void buildAutoCompactWidth();
    void buildAutoCompactHeight();
    bool emitLongestRow(CProgram& program);
    bool emitRowThicknessSum(CProgram& program);
    void placeDockedChildren();
    void placeInlineChildren();
    void alignInlineRows();
    void placeLayeredChildren();
    void leaveBatches();

    CSmallArray<CViewArea*, 4> mChildren;
    CProgram mFreeX;
    CProgram mFreeY;
    CProgram mFreeWidth;
    CProgram mFreeHeight;
    CViewAreaContext* mContext = nullptr;
    CRealRect mClip;
    CSmallArray<CInlineRow, 1> mRows;
    CViewArea* mMatchTarget = nullptr;
    std::int32_t mMaxWidthMode = modeValue;
    std::int32_t mMaxHeightMode = modeValue;
    double mMinRatioX = 1e-4;
    double mMinRatioY = 1e-4;
    std::int32_t mMinWidthMode = modeNone;
    std::int32_t mMinHeightMode = modeNone;
    CViewAreaUpdateHandler* mHandler = nullptr;
    CViewArea* mParent = nullptr;
    std::int32_t mPlacement = placementNone;
    CViewArea* mRoot = nullptr;
    std::int32_t mWidthMode = modeNone;
    std::int32_t mHeightMode = modeNone;
    float mSpread[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    CRealRect mTotal;
    std::int32_t mUnclipLevel = 0;
    std::uint16_t mRegs[kScrollableRegisterCount];
    float* mValues[kScrollableRegisterCount];
    std::uint16_t mScaleReg = 0;
    std::uint16_t mPixelRatioReg = 0;
    float* mScaleValue = nullptr;
    float* mPixelRatioValue = nullptr;
    std::int8_t mAlignmentH = 0;
    std::int8_t mAlignmentV = 0;
    std::int8_t mInlineAlignmentH = 0;
    std::int8_t mInlineAlignmentV = 0;
    bool mIsScrollable = false;
    bool mCompactWidthAuto = true;
    bool mCompactHeightAuto = true;
    bool mIsInlineVertical = false;
    bool mIsNewInlineRow = false;
    bool mInScroller = false;
    bool mChanged = false;
    bool mShown = true;
    bool mEffectiveShown = true;
    CAreaList* mPlacementMarker = nullptr;
    CAreaList* mCompactSizeMarker = nullptr;
    CSmallArray<CAreaList*, 4> mBatches;
    double* mScalePair = nullptr;
    CError* mConstructionError = nullptr;
    /// The context queue list (placement, compact size, repaint, area update)
    /// that holds this area, so that queueing needs no search of the list.
    CAreaList* mQueuedIn[4] = {nullptr, nullptr, nullptr, nullptr};
};

} // namespace nrv
