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
#include "UI/Render/CGradientAnimation.h"
#include "UI/Render/CSectorRegistry.h"
#include "UI/Render/CSectorView.h"
#include "UI/Render/CViewClipArea.h"
#include "UI/Render/CViewPass.h"

#include <memory>

namespace nrv {

class CColor;
class CImage;
class CImageLayer;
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

    /// The view's repaint requests to the sector map, as the renderer
    /// collects them each pass: the last clip rectangle when the whole view
    /// is invalid or lists no rectangle, else each dirty rectangle; then the
    /// view forgets them.
    void reportDirty();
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
    /// The cross-fade as the pass captured it from the visual states
    /// (captureVisualStates); morph() hands it out once the view has a state
    /// record.
    const CViewMorph& morphRecord() const { return mMorph; }
    const CImageSet* imageSet() const { return mImageSet; }
    void setImageSet(const CImageSet* set) { mImageSet = set; }

    // ---- images and drawing (CViewImage.cpp) ----------------------------
    /// The prepared colours of one image, a link per layer.
    using CPreparedColors = CSmallArray<const CColor*, 4>;
    /// The window scale: window pixels per definition unit (1 without a tree).
    double windowScale() const;
    /// The image at index (plus the start of the view's range when useRange),
    /// or null without image set or beyond the list.
    const CImage* getImage(std::int32_t index, bool useRange) const;
    /// The first layer's (width + pad) and (height + pad) × s × its inverse
    /// density, each truncated; s the window scale when asked, else 1. 0, 0
    /// without image or layer.
    void getImageSize(std::int32_t index, bool useRange, bool windowScaled, double& width, double& height) const;
    /// Where the first layer sits in the clip area: codes 0 centre (half the
    /// spare space, rounded away from zero), 1 right or bottom, others left
    /// or top. x and y stay as they are without image or layer.
    void getAlignedImageCoords(std::int32_t index, bool useRange, std::int32_t alignH, std::int32_t alignV,
                               std::int32_t areaIndex, std::int32_t& x, std::int32_t& y) const;
    /// The colour of the first layer's colour number in the selected row and
    /// the layer's shade scaled to 0 … 255; null and 0 without image or layer.
    const CColor* getImageColor(std::int32_t index, bool useRange, std::int32_t& tone) const;
    /// One colour per layer: the disabled colour while the view is disabled
    /// in its tree (as the pass found it), else the slot colour of the
    /// layer's colour number. Pass thread (prepares the colour table).
    void prepareImageColors(std::int32_t index, bool useRange, CPreparedColors& colors) const;
    /// The colours of the state the context draws, for drawContent: the
    /// colour (colour list) or slot colour (slot list) at the index in the
    /// context's colour row, the default colour beyond the lists; null
    /// without a colour table. Reads prepared rows only (any thread).
    const CColor* colorFor(const CSectorDrawContext& context, std::uint32_t index) const;
    const CColor* slotColorFor(const CSectorDrawContext& context, std::uint32_t index) const;
    /// prepareImageColors for the state the context draws: the image as
    /// drawLayers finds it (the context's range), a colour per layer from
    /// the context's row, the disabled colour while disabled in the tree.
    /// Reads prepared rows only (any thread).
    void prepareImageColors(const CSectorDrawContext& context, std::int32_t index, bool useRange,
                            CPreparedColors& colors) const;
    /// Every layer of the image at (x, y) in window pixels, each layer over
    /// every tile before the next; nothing when the prepared colours do not
    /// match the layers ("PreparedColors mismatch").
    void drawLayers(CSectorDrawContext& context, std::int32_t index, bool useRange, const CPreparedColors& colors,
                    std::int32_t x, std::int32_t y, std::int32_t areaIndex, double opacity, bool tileH, bool tileV,
                    bool opaque) const;
    /// One layer; while disabled in the tree the disabled (text) colour.
    void drawLayer(CSectorDrawContext& context, const CImageLayer& layer, std::int32_t x, std::int32_t y,
                   std::int32_t areaIndex, const CColor& color, double opacity, bool isText, bool opaque) const;
    /// The area's cell in the sector, in the colour's shade tone.
    void fillClipArea(CSectorDrawContext& context, std::int32_t areaIndex, const CColor& color,
                      std::int32_t tone) const;
    /// Bytes 3, 2, 1 of each pixel of the cell XOR 255, byte 0 XOR 64.
    void invertClipArea(CSectorDrawContext& context, std::int32_t areaIndex) const;
    /// A one-pixel vertical (equal x) or horizontal line inside the total area.
    void drawLine(CSectorDrawContext& context, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                  double opacity, const CColor& color, std::int32_t tone) const;
    /// The polyline through count (x, y) pairs inside the total area with a
    /// round pen; trimmed to the columns near the sector when asked.
    void drawCurve(CSectorDrawContext& context, const double* points, std::int32_t count, double penWidth,
                   double opacity, const CColor& color, std::int32_t tone, bool trim) const;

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
    void captureVisualStates() override;
    const CViewMorph* morph() const override;
    bool sharesColors() const override;
    std::int32_t prepareColorRow(const CTextString& state) override;
    std::int32_t selectColorRow(const CTextString& state) override;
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
    /// The start of the named range of the image set (0 for an empty name;
    /// 0 with "Range not found <name>" for a missing one).
    std::int32_t rangeStart(const CTextString& name) const;
    /// The range of getImage: the shown visual state's, else the attribute's.
    CTextString queryRangeName() const;
    /// The image drawLayers draws: the context's range, else the attribute
    /// the pass found.
    const CImage* imageForDrawing(const CSectorDrawContext& context, std::int32_t index, bool useRange) const;

    CView& mView;
    CSmallArray<CViewClipArea*, 3> mClipAreas;
    std::int32_t mTotalAreaIndex = 1;
    CRealRect mClipRect;
    CRealRect mTotalRect;
    /// Registered in the sector map by an area update since the last detach.
    bool mIsPlaced = false;
    CViewPassState mPassState;
    CViewMorph mMorph;
    CGradientAnimation mGradient;
    const CImageSet* mImageSet = nullptr;
    /// The "image-set-range" text as the pass found it: drawing threads read
    /// this copy, never the attribute map.
    CTextString mRangeAttr;
    std::unique_ptr<CSectorRegistry> mSectorMap;
};

} // namespace nrv
