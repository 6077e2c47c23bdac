// The faces a view shows the renderer, and its clip areas.
#include "UI/Views/CViewRender.h"

#include "UI/Views/CView.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CViewStateData.h"

#include <cmath>
#include <limits>

namespace nrv {
namespace {

// Window pixels stay in 16 bits: an origin added to a snapped rectangle
// clamps at the range's ends instead of wrapping.
std::int16_t addClamped(std::int16_t a, std::int16_t b)
{
    // The sum is taken in 32 bits, where two 16-bit values cannot overflow: 32000 + 1000 gives
    // 33000 and comes back as 32767, while -32000 - 1000 comes back as -32768.
    const std::int32_t sum = std::int32_t(a) + b;
    if (sum > std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    if (sum < std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    return std::int16_t(sum);
}

bool componentDiffers(double a, double b)
{
    const double d = std::fabs(a - b);
    // The limit is the double epsilon, taken as an absolute distance, so at pixel-sized
    // coordinates practically any change counts. The negated comparison makes a NaN count as
    // different, where a plain "d > limit" would call it equal.
    return !(d <= 2.220446049250313e-16);
}

} // namespace

// The clip areas are created with new in addClipArea and belong to this object, so they are
// released here.
CViewRender::~CViewRender()
{
    for (std::uint32_t i = 0; i < mClipAreas.size(); ++i)
        delete mClipAreas[i];
}

// Leads from a face back to its view. The answer is null for a null face or one that is not a
// CViewRender.
CView* CViewRender::viewOf(CSectorView* face)
{
    auto* render = dynamic_cast<CViewRender*>(face);
    return render ? &render->mView : nullptr;
}

const CView* CViewRender::viewOf(const CPassView* face)
{
    auto* render = dynamic_cast<const CViewRender*>(face);
    return render ? &render->mView : nullptr;
}

void CViewRender::attach()
{
    // Does its work only while there are no areas, so it can be called again. The order fixes the
    // numbering: area 0 is the clip and the parent of every later one, area 1 is the total
    // rectangle.
    if (mClipAreas.size() == 0) {
        addClipArea();
        mTotalAreaIndex = addClipArea();
    }
}

void CViewRender::setSectorMap(std::unique_ptr<CSectorRegistry> map)
{
    // Only a view without a parent keeps a map. For any other view the map passed in is destroyed
    // when the call returns.
    if (!mView.parentView())
        mSectorMap = std::move(map);
}

void CViewRender::detach()
{
    // The root view's own map goes with it; every other view leaves the
    // sectors it was registered in, so no sector keeps a link to it.
    CSectorRegistry* map = sectorMap();
    // The rectangle passed is the clip last given to moveView, which is the one the view was
    // registered with.
    if (map && map != mSectorMap.get())
        map->removeView(this, mClipRect);
    // Makes the next applyAreaUpdate register the view again even if its rectangles have not
    // changed since.
    mIsPlaced = false;
}

void CViewRender::markHidden()
{
    // Dynamic views and views without an area are left out. The rectangle comes from the area
    // itself, not from the mClipRect copy kept here.
    if (CSectorRegistry* map = sectorMap(); map && !mView.isDynamic() && mView.area())
        map->markHidden(mView.area()->clipRect(), this);
}

void CViewRender::reportDirty()
{
    if (CSectorRegistry* map = sectorMap()) {
        // Without single dirty rectangles, or when the view is invalid as a whole, the entire clip
        // is reported. Otherwise each rectangle is reported by itself.
        if (mView.isInvalid() || mView.dirtyRectCount() == 0)
            map->invalidateRect(mClipRect, this);
        else
            for (std::uint32_t i = 0; i < mView.dirtyRectCount(); ++i)
                map->invalidateRect(mView.dirtyRect(i), this);
    }
    // Runs even when there is no map, so dirt gathered meanwhile is dropped and not carried over
    // to a later map.
    mView.clearDirty();
}

CSectorRegistry* CViewRender::sectorMap() const
{
    if (mSectorMap)
        return mSectorMap.get();
    // A view without its own map uses the root's. The test against mView covers a root that has no
    // map yet, for which the answer is null.
    CView* root = mView.rootCView();
    return root && root != &mView ? root->render().mSectorMap.get() : nullptr;
}

bool CViewRender::rectsDiffer(const CRealRect& a, const CRealRect& b)
{
    return componentDiffers(a.x, b.x) || componentDiffers(a.y, b.y) || componentDiffers(a.width, b.width) ||
           componentDiffers(a.height, b.height);
}

bool CViewRender::applyAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    // Areas 0 and 1 are written by index below, so they must exist even if attach was not called
    // before.
    if (mClipAreas.size() < 2)
        attach();
    // Area 0 goes first because the other areas are clipped by it and would otherwise work with
    // the old clip.
    mClipAreas[0]->setRect(snapToPixels(clip));
    mClipAreas[std::uint32_t(mTotalAreaIndex)]->setRect(snapToPixels(total));
    // Every further area is clipped by area 0: its own rectangle stays, its
    // cells follow the new clip (derived views move them afterwards).
    for (std::uint32_t i = 2; i < mClipAreas.size(); ++i)
        mClipAreas[i]->refresh();
    // Must be worked out before mClipRect and mTotalRect are overwritten below. The moveView call
    // needs the old clip too, to know where the view is leaving from.
    const bool changed = rectsDiffer(mClipRect, clip) || rectsDiffer(mTotalRect, total);
    // An update that leaves both rectangles where they were (a ruler laid
    // out again as a band moves) dirties nothing: what the view shows
    // changed, if at all, through its own invalidation.
    if (CSectorRegistry* map = sectorMap(); map && (changed || !mIsPlaced))
        map->moveView(this, mClipRect, clip);
    // Until this is set, moveView is called even without a change. A view whose first rectangles
    // equal the initial ones is thus still registered.
    mIsPlaced = true;
    mClipRect = clip;
    mTotalRect = total;
    return changed;
}

std::int32_t CViewRender::addClipArea()
{
    // The first area gets no parent and each later one gets area 0. The index returned stays
    // valid, since areas are added at the end and removed only in the destructor.
    const CViewClipArea* parent = mClipAreas.size() ? mClipAreas[0] : nullptr;
    mClipAreas.add(new CViewClipArea(parent));
    return std::int32_t(mClipAreas.size() - 1);
}

void CViewRender::setClipAreaRect(std::int32_t index, const CRealRect& rect)
{
    // The clip and total areas belong to applyAreaUpdate, so after attach indices 0 and 1 are
    // refused along with negative ones and those past the end.
    if (index <= mTotalAreaIndex || index >= clipAreaCount())
        return;
    // The rectangle is relative to the view's total rectangle. It and the origin are snapped
    // separately and then added as whole pixels, so the area's pixel size does not change when the
    // view moves by a fraction of a pixel.
    CPixelRect r = snapToPixels(rect);
    if (mView.area()) {
        r.x = addClamped(r.x, snapCoordinate(mView.area()->totalRect().x));
        r.y = addClamped(r.y, snapCoordinate(mView.area()->totalRect().y));
    }
    mClipAreas[std::uint32_t(index)]->setRect(r);
}

void CViewRender::clearClipAreaRect(std::int32_t index)
{
    if (index <= mTotalAreaIndex || index >= clipAreaCount())
        return;
    // Only the rectangle is emptied. The area stays in the list, so its index and those after it
    // remain valid.
    mClipAreas[std::uint32_t(index)]->setRect(CPixelRect{});
}

const CViewClipArea* CViewRender::clipArea(std::int32_t index) const
{
    // The signed index is checked before the cast, as -1 would otherwise turn into a huge unsigned
    // index.
    return index >= 0 && index < clipAreaCount() ? mClipAreas[std::uint32_t(index)] : nullptr;
}

// ---- the sector map's face ----------------------------------------------------

std::int32_t CViewRender::zIndex() const
{
    return mView.zIndex();
}

bool CViewRender::isDecorative() const
{
    return mView.isDecorative();
}

bool CViewRender::isDynamic() const
{
    return mView.isDynamic();
}

bool CViewRender::isVisibleInTree() const
{
    // A view whose area does not exist yet counts as not visible.
    return mView.area() && mView.area()->effectiveShown();
}

CSectorView* CViewRender::parentView() const
{
    CView* parent = mView.parentCView();
    return parent ? &parent->render() : nullptr;
}

bool CViewRender::hasHint() const
{
    return !mView.getAttrText(CTextString("hint")).empty();
}

CSectorView* CViewRender::redirectedView() const
{
    // The path is looked up on each call, so the target may come and go. Null means either no
    // redirection or a target that was not found or is not a view.
    if (mView.redirectGetViewAt().empty())
        return nullptr;
    auto* target = dynamic_cast<CView*>(mView.findObject(mView.redirectGetViewAt()));
    return target ? &target->render() : nullptr;
}

std::int32_t CViewRender::childViewCount() const
{
    // Children that are not views are left out, and childCView numbers them the same way. With
    // children view, other object, view the count is 2 and index 1 is the third child.
    std::int32_t count = 0;
    for (std::uint32_t i = 0; i < mView.childCount(); ++i)
        if (dynamic_cast<CView*>(mView.getChild(i)))
            ++count;
    return count;
}

// Each lookup scans from the first child. An index that is negative or not below childViewCount
// gives null.
CView* CViewRender::childCView(std::int32_t index) const
{
    std::int32_t seen = 0;
    for (std::uint32_t i = 0; i < mView.childCount(); ++i)
        if (auto* child = dynamic_cast<CView*>(mView.getChild(i)))
            if (seen++ == index)
                return child;
    return nullptr;
}

CSectorView* CViewRender::childView(std::int32_t index) const
{
    CView* child = childCView(index);
    return child ? &child->render() : nullptr;
}

// ---- the pass's face ---------------------------------------------------------

bool CViewRender::prepareDraw()
{
    // The range text is read again before each draw, ahead of the view's own preparation.
    mRangeAttr = mView.getAttrText(CTextString("image-set-range"));
    return mView.prepareDraw();
}

bool CViewRender::isDisabledInTree() const
{
    return mView.isDisabledInTree();
}

double CViewRender::opacityInTree() const
{
    return mView.opacityInTree();
}

CRealRect CViewRender::visibleClip() const
{
    return mView.area() ? mView.area()->clipRect() : CRealRect{};
}

void CViewRender::captureVisualStates()
{
    const CViewStateData* data = mView.stateData();
    // Without state data the copy is reset, so nothing of an earlier morph is left in it.
    if (!data) {
        mMorph = CViewMorph{};
        return;
    }
    mMorph.isVisualMorphing = data->isVisualMorphing;
    mMorph.morphProgress = data->morphProgress;
    mMorph.fromColorState.assign(data->fromVisual.colorState);
    mMorph.fromImageSetRange.assign(data->fromVisual.imageSetRange);
    mMorph.toColorState.assign(data->toVisual.colorState);
    mMorph.toImageSetRange.assign(data->toVisual.imageSetRange);
}

const CViewMorph* CViewRender::morph() const
{
    // Whether there is a morph is decided by the state data at this moment, but the contents are
    // those of the last captureVisualStates. Call that first to get current values.
    return mView.stateData() ? &mMorph : nullptr;
}

bool CViewRender::sharesColors() const
{
    // A view without a colour table counts as sharing colours, since it has none of its own.
    return mView.sharesColors() || !mView.colorTable();
}

std::int32_t CViewRender::selectColorRow(const CTextString& state)
{
    // The frame's fill, the knob's pointer and the text view's colours ask
    // the table outside the sector drawing: they follow the state shown.
    CViewColorTable* colors = mView.colorTable();
    if (!colors)
        return -1;
    // Selecting changes the row the table answers with from then on, which is the difference from
    // prepareColorRow. The result is the prepared row, or -1 without a table.
    colors->selectRow(state);
    return colors->prepareRow(state);
}

std::int32_t CViewRender::prepareColorRow(const CTextString& state)
{
    CViewColorTable* colors = mView.colorTable();
    return colors ? colors->prepareRow(state) : -1;
}

void CViewRender::drawContent(CSectorDrawContext& context) const
{
    mView.drawContent(context);
}

bool CViewRender::isDebugArea() const
{
    return mView.isDebugArea();
}

// ---- the gradient animation's face -------------------------------------------

double CViewRender::windowClock() const
{
    return mView.getTime();
}

double CViewRender::gradientPhase() const
{
    return mView.colorTable() ? mView.colorTable()->gradientPhase() : 0.0;
}

void CViewRender::setGradientPhase(double phase)
{
    // Without a colour table the phase is dropped, and gradientPhase goes on answering 0.
    if (CViewColorTable* colors = mView.colorTable())
        colors->setGradientPhase(phase);
}

void CViewRender::listenRender()
{
    const CView* root = mView.rootCView();
    // The window's "render" event is delivered to this view as "gradient-timer", the event
    // registered for CView::onGradientTimer. Without a root view the window name is empty.
    mView.listenObject(root ? root->getAttrText(CTextString("window")) : CTextString(), CTextString("render"),
                       CTextString("gradient-timer"));
}

void CViewRender::unlistenRender()
{
    const CView* root = mView.rootCView();
    // The window name is read anew from the root view, so it must still be the one listenRender
    // used for the two calls to match.
    mView.unlistenObject(root ? root->getAttrText(CTextString("window")) : CTextString(), CTextString("render"));
}

void CViewRender::invalidate()
{
    mView.invalidate();
}

CError* CViewRender::setChildGradientAnimated(std::int32_t index, bool animated)
{
    // The index counts child views only, as in childCView. A child that is no longer there is not
    // an error.
    CView* child = childCView(index);
    if (!child)
        return nullptr;
    // Goes through the attribute, so the value is stored under the same name that the attribute
    // handler is registered for. An error carries the child's full name, not this view's.
    if (CError* error = child->setAttrInt(CTextString("is-gradient-animated"), animated ? 1 : 0))
        return addError(error, "libnrv/Sources/UI/../Core/CObject", __LINE__, child->getFullName(),
                        sharedEmptyString());
    return nullptr;
}

} // namespace nrv
