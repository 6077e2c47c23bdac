#pragma once
// The rendering half of a view: every CView owns one. It is what the sector
// map (CSectorView), the rendering pass (CPassView) and the gradient
// animation (CGradientHost) see of the view, so the renderer never includes
// the view classes; it holds the view's clip areas, the geometry of the last
// area update, the per-pass cache, the visual-state cross-fade record, the
// gradient animation, the bound image set and, in the root view, the
// window's sector map (which the window layer makes and hands over).
//
// Threads: everything but drawContent and the read-only queries runs on the
// user-interface thread or, for prepareDraw and the gradient timer, on the
// pass's thread while the user-interface thread waits. drawContent may run
// for several sectors at once and only reads (CViewPass.h).
#include "Core/CSmallArray.h"
#include "UI/CGradientAnimation.h"
#include "UI/CSectorRegistry.h"
#include "UI/CSectorView.h"
#include "UI/CViewClipArea.h"
#include "UI/CViewPass.h"

#include <memory>

namespace nrv {

class CImageSet;
class CView;

class CViewRender final : public CSectorView, public CPassView, public CGradientHost {
public:
    explicit CViewRender(CView& view) : mView(view) {}
    ~CViewRender();
    CViewRender(const CViewRender&) = delete;
    CViewRender& operator=(const CViewRender&) = delete;

    /// The view behind a face the sector map or a pass hands back; null for
    /// faces that are no view's.
    static CView* viewOf(CSectorView* face);
    static const CView* viewOf(const CPassView* face);
    CView& view() const { return mView; }

    // ---- life cycle (called by CView) -----------------------------------
    /// At init: the clip area of the clip rectangle (0) and the total area
    /// (1).
    void attach();
    /// When the view leaves its tree: out of the root view's sector map.
    void detach();
    /// A static view about to be hidden drops out of the sectors' caches.
    void markHidden();

    /// The window's sector map (the root view's), or null.
    CSectorRegistry* sectorMap() const;
    /// Root view: takes the window's map (a CSectorMap the window layer
    /// makes); other views ignore it. The map is then resized with the
    /// root's face, which registers the tree.
    void setSectorMap(std::unique_ptr<CSectorRegistry> map);

    // ---- area updates ----------------------------------------------------
    /// True when a component differs by more than 2^-52 (NaN differs).
    static bool rectsDiffer(const CRealRect& a, const CRealRect& b);
    /// Moves the clip areas to the new rectangles, re-registers the view in
    /// the sector map and stores the rectangles; true when they changed.
    bool applyAreaUpdate(const CRealRect& total, const CRealRect& clip);
    const CRealRect& lastClipRect() const { return mClipRect; }
    const CRealRect& lastTotalRect() const { return mTotalRect; }

    // ---- clip areas ------------------------------------------------------
    /// Appends an empty area (clipped by area 0 unless it is area 0).
    std::int32_t addClipArea();
    /// Rectangle relative to the view, snapped and moved by the snapped
    /// origin of the view's total rectangle; indices up to the total area's
    /// are left alone.
    void setClipAreaRect(std::int32_t index, const CRealRect& rect);
    void clearClipAreaRect(std::int32_t index);
    /// The area at the index, or null beyond the list.
    const CViewClipArea* clipArea(std::int32_t index) const;
    std::int32_t clipAreaCount() const { return std::int32_t(mClipAreas.size()); }
    std::int32_t totalAreaIndex() const { return mTotalAreaIndex; }

    // ---- state the view's handlers set ---------------------------------
    CGradientAnimation& gradient() { return mGradient; }
    const CGradientAnimation& gradient() const { return mGradient; }
    /// The cross-fade the visual states run; morph() hands it to the pass
    /// once the view has a state record.
    CViewMorph& morphRecord() { return mMorph; }
    const CImageSet* imageSet() const { return mImageSet; }
    void setImageSet(const CImageSet* set) { mImageSet = set; }

    // ---- CSectorView -----------------------------------------------------
    std::int32_t zIndex() const override;
    bool isDecorative() const override;
    bool isDynamic() const override;
    bool isVisibleInTree() const override;
    /// The clip rectangle of the last area update.
    CRealRect clipRect() const override { return mClipRect; }
    CSectorView* parentView() const override;
    bool hasHint() const override;
    CSectorView* redirectedView() const override;
    /// Child views in child order (also the gradient host's count).
    std::int32_t childViewCount() const override;
    CSectorView* childView(std::int32_t index) const override;

    // ---- CPassView -------------------------------------------------------
    CViewPassState& passState() override { return mPassState; }
    const CViewPassState& passState() const override { return mPassState; }
    bool prepareDraw() override;
    bool isDisabledInTree() const override;
    double opacityInTree() const override;
    CRealRect visibleClip() const override;
    const CViewMorph* morph() const override;
    bool sharesColors() const override;
    std::int32_t prepareColorRow(const CTextString& state) override;
    void drawContent(CSectorDrawContext& context) const override;
    bool isDebugArea() const override;
    const CViewClipArea* totalClipArea() const override { return clipArea(mTotalAreaIndex); }

    // ---- CGradientHost ---------------------------------------------------
    double windowClock() const override;
    double gradientPhase() const override;
    void setGradientPhase(double phase) override;
    void listenRender() override;
    void unlistenRender() override;
    void invalidate() override;
    CError* setChildGradientAnimated(std::int32_t index, bool animated) override;

private:
    CView* childCView(std::int32_t index) const;

    CView& mView;
    CSmallArray<CViewClipArea*, 3> mClipAreas;
    std::int32_t mTotalAreaIndex = 1;
    CRealRect mClipRect;
    CRealRect mTotalRect;
    CViewPassState mPassState;
    CViewMorph mMorph;
    CGradientAnimation mGradient;
    const CImageSet* mImageSet = nullptr;
    std::unique_ptr<CSectorRegistry> mSectorMap;
};

} // namespace nrv
