#pragma once
// The first view class: the tree links (parent view, root view), the view's
// node of the view-area tree, opacity and draw opacity with their products
// over the tree, the z-index, invalidation and the 31 placement attribute
// handlers that turn attribute texts into area settings. Every view derives
// from it; it is the update handler of its own area.
//
// UI thread only. Errors are returned (null = success), never thrown.
#include "Core/CClassRecord.h"
#include "Core/CObject.h"
#include "Core/CSmallArray.h"
#include "UI/ViewArea/CRealRect.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/ViewArea/CViewAreaUpdateHandler.h"

#include <cstdint>
#include <memory>

namespace nrv {

class CViewBasePlacement : public CObject, public CViewAreaUpdateHandler {
public:
    /// Texts of the placement words with their area codes, in match order.
    struct CPlacementWord {
        const char* word;
        std::int32_t code;
    };
    static const CPlacementWord kPlacementWords[12];

    // Both bases bring the framework's allocation operators; one set serves.
    using CObject::operator new;
    using CObject::operator delete;

    CViewBasePlacement() = default;
    ~CViewBasePlacement() override;

    /// The CObject registration, then the 31 placement attributes in order.
    static void registerHandlers(CClassRecord& record);

    // ---- life cycle ----------------------------------------------------

    /// Links the view into the view tree and creates its area; a view that
    /// is not the root fails when its parent object is no view.
    CError* init() override;
    /// Stores the disabled state; the view reacts in CView.
    virtual CError* setDisabled(bool disabled);

    // ---- placement attribute handlers (in slot order) ------------------

    // One declaration a line: the handler thunks report the line of the
    // declaration (this line plus the handler's position) with an error.
    static constexpr int kPlacementHandlersLine = __LINE__;
    virtual CError* attrAlignmentH(CAttrValue* value);
    virtual CError* attrAlignmentV(CAttrValue* value);
    virtual CError* attrCompactWidth(CAttrValue* value);
    virtual CError* attrCompactHeight(CAttrValue* value);
    virtual CError* attrDrawOpacity(CAttrValue* value);
    virtual CError* attrInlineAlignmentH(CAttrValue* value);
    virtual CError* attrInlineAlignmentV(CAttrValue* value);
    virtual CError* attrInnerBorder(CAttrValue* value);
    virtual CError* attrIsDisabled(CAttrValue* value);
    virtual CError* attrIsHidden(CAttrValue* value);
    virtual CError* attrIsInlineVertical(CAttrValue* value);
    virtual CError* attrIsNewInlineRow(CAttrValue* value);
    virtual CError* attrIsVisible(CAttrValue* value);
    virtual CError* attrMaxWidth(CAttrValue* value);
    virtual CError* attrMaxHeight(CAttrValue* value);
    virtual CError* attrMinRatioX(CAttrValue* value);
    virtual CError* attrMinRatioY(CAttrValue* value);
    virtual CError* attrMinWidth(CAttrValue* value);
    virtual CError* attrMinHeight(CAttrValue* value);
    virtual CError* attrOffsetX(CAttrValue* value);
    virtual CError* attrOffsetY(CAttrValue* value);
    virtual CError* attrOpacity(CAttrValue* value);
    virtual CError* attrOuterBorder(CAttrValue* value);
    virtual CError* attrPlacement(CAttrValue* value);
    virtual CError* attrRatioX(CAttrValue* value);
    virtual CError* attrRatioY(CAttrValue* value);
    virtual CError* attrScrollerWidth(CAttrValue* value);
    virtual CError* attrScrollerHeight(CAttrValue* value);
    virtual CError* attrSpread(CAttrValue* value);
    virtual CError* attrWidth(CAttrValue* value);
    virtual CError* attrHeight(CAttrValue* value);

    /// Carries out the pending area updates at once (CView's is the real one).
    virtual CError* updateNow() = 0;

    // ---- operations ----------------------------------------------------

    /// Marks the whole view for redraw and queues its area once.
    void invalidate();
    /// invalidate() on every descendant view, depth first, child order.
    void invalidateTree();
    /// Adds a rectangle (view coordinates) to the dirty list; see the body.
    void invalidateRect(const CRealRect& rect);
    /// Store a changed value (beyond 2^-52), recompute the products, invalidate.
    void setDrawOpacity(double value);
    void setOpacity(double value);
    /// Recompute the product over the parent chain; recurse into the child
    /// views when it changed.
    void updateDrawOpacityInTree();
    void updateOpacityInTree();
    /// True when this view or a view on its parent chain is disabled.
    bool isDisabledInTree() const;

    /// Border syntax of "inner-border", "outer-border" and "spread": tokens
    /// of "*" (add), side letters L R T B (either case) and a number. A bad
    /// token logs "Invalid border syntax: '<text>' (2)" and stops parsing;
    /// the results keep what earlier tokens gave. Results: left, top, right,
    /// bottom.
    void parseBorder(const CTextString& text, double out[4], bool rounding, bool scaling) const;
    /// The layout scale: window pixels per definition unit of the area tree.
    double layoutScale() const;

    // ---- state read by the other view parts and the tests --------------

    CViewArea* area() const { return mArea.get(); }
    CViewBasePlacement* parentView() const { return mParentView; }
    CViewBasePlacement* rootView() const { return mRootView; }
    std::int32_t zIndex() const { return mZIndex; }
    double drawOpacity() const { return mDrawOpacity; }
    double drawOpacityInTree() const { return mDrawOpacityInTree; }
    double opacity() const { return mOpacity; }
    double opacityInTree() const { return mOpacityInTree; }
    bool isDecorative() const { return mIsDecorative; }
    bool isDisabled() const { return mIsDisabled; }
    bool isDynamic() const { return mIsDynamic; }
    bool isInvalid() const { return mIsInvalid; }
    bool isScrollable() const { return mIsScrollable; }
    std::int32_t preparedPass() const { return mPreparedPass; }
    void setPreparedPass(std::int32_t pass) { mPreparedPass = pass; }
    std::uint32_t dirtyRectCount() const { return mDirtyRects.size(); }
    const CRealRect& dirtyRect(std::uint32_t i) const { return *mDirtyRects[i]; }
    /// Forgets the dirty rectangles and the invalid mark (after a redraw).
    void clearDirty();

protected:
    // The fields CView fills or reads.
    bool mIsDisabled = false;

private:
    void computeZIndex();
    /// Shared bodies of the width and height handlers.
    CError* applySize(CAttrValue* value, bool horizontal);
    CError* applyMinSize(CAttrValue* value, bool horizontal);
    CError* applyMaxSize(CAttrValue* value, bool horizontal);
    CError* applyAlignment(CAttrValue* value, int which);
    void queueArea();

    std::int32_t mPreparedPass = 0;
    CSmallArray<CRealRect*, 3> mDirtyRects;
    double mDrawOpacity = 1.0;
    double mDrawOpacityInTree = 1.0;
    bool mIsDecorative = false;
    bool mIsDynamic = false;
    bool mIsInvalid = false;
    bool mIsScrollable = false;
    double mOpacity = 1.0;
    double mOpacityInTree = 1.0;
    CViewBasePlacement* mParentView = nullptr;
    CViewBasePlacement* mRootView = nullptr;
    std::unique_ptr<CViewArea> mArea;
    std::int32_t mZIndex = 0;
};

} // namespace nrv
