// The view's place in the view tree: init links the view to its parent and
// root views and creates its area; opacity products, invalidation and the
// z-index rule.
#include "UI/Views/CViewBasePlacement.h"

#include "Core/CDebugLog.h"
#include "Core/NumberText.h"
#include "UI/ViewArea/CViewAreaContext.h"
#include "UI/Views/CViewRepaintRequests.h"
#include "UI/Views/CViewWindowClock.h"

#include <atomic>
#include <cmath>

namespace nrv {

namespace {

// Places a view in its tree and keeps what depends on that place: root and parent links, area,
// z-index, opacity products and the record of what needs redrawing. A parent must be initialised
// before its children, because init copies or derives the child's root, area, dynamic flag and
// z-index from the parent's. Later opacity changes run down the tree through the child lists,
// while the disabled state is looked up towards the root on demand. Redraw requests mark the view,
// raise one counter shared by all views and queue the view's area for an update.
constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewBasePlacement";
// The distance from 1.0 to the next larger double, used as an absolute tolerance when opacities
// are compared.
constexpr double kEpsilon = 2.220446049250313e-16;

CTextString attrName(const char* name)
{
    return CTextString(name);
}

} // namespace

CViewBasePlacement::~CViewBasePlacement()
{
    // The area goes before the dirty list, as it may still name this view.
    mArea.reset();
    // The list owns its rectangles through raw pointers, made in invalidateRect.
    for (CRealRect* rect : mDirtyRects)
        delete rect;
}

CError* CViewBasePlacement::init()
{
    if (CError* error = CObject::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    mDrawOpacity = mDrawOpacityInTree = mOpacity = mOpacityInTree = 1.0;
    debug = getAttrBool(attrName("debug"));
    name = getFullName();
    const bool isRoot = getAttrBool(attrName("is-root-view"));

    // The window's shared data must exist; CView keeps the object found.
    CViewWindowClock* windowData = nullptr;
    if (CError* error = findObjectChecked(CTextString("ui.window-shared-data"), windowData))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());

    if (isRoot) {
        mArea = std::make_unique<CViewArea>(this, nullptr, false);
        mRootView = this;
        mParentView = nullptr;
        mIsDecorative = getAttrBool(attrName("is-decorative"));
        mIsDynamic = false;
        mZIndex = 0;
    } else {
        // The cast gives null both without a parent and with a parent that is not a view; either
        // ends init with a new error.
        mParentView = dynamic_cast<CViewBasePlacement*>(getParent());
        if (!mParentView)
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CViewBasePlacement_init_NoParentView Unable to locate parent view."));
        mRootView = mParentView->mRootView;
        if (!mRootView)
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CViewBasePlacement_init_NoRootView Unable to locate root view."));
        mIsScrollable = getAttrBool(attrName("is-scrollable"));
        mArea = std::make_unique<CViewArea>(this, mParentView->area(), mIsScrollable);
        const std::int32_t unclip = getAttrInt(attrName("unclip-level"));
        if (unclip != 0) {
            mArea->setUnclipLevel(unclip);
        } else {
            // Unclipping spreads down the tree one level further per generation.
            const std::int32_t inherited = mParentView->area()->unclipLevel();
            // A view's own non-zero level wins over the inherited one. Otherwise a parent at 2
            // gives 3 here and 4 to the next generation, while a negative level such as -1 is
            // passed on unchanged.
            if (inherited > 0)
                mArea->setUnclipLevel(inherited + 1);
            else if (inherited < 0)
                mArea->setUnclipLevel(inherited);
        }
        mIsDecorative = getAttrBool(attrName("is-decorative"));
        // Being dynamic is inherited, but "is-force-non-dynamic" beats both the parent and the
        // view's own attribute. Children read the resulting flag, so the views below start as
        // static again.
        mIsDynamic = mParentView->mIsDynamic || getAttrBool(attrName("is-dynamic"));
        if (getAttrBool(attrName("is-force-non-dynamic")))
            mIsDynamic = false;
        // Must follow the dynamic flag, which selects the base attribute and the offset of the
        // z-index.
        computeZIndex();
    }
    if (CError* error = mArea->takeConstructionError())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The stored products start at 1, so under a parent whose product is 0.5 this first walk
    // stores 0.5.
    updateOpacityInTree();
    updateDrawOpacityInTree();
    return nullptr;
}

// The attribute is either "offset target", which places the view relative to another one, or a
// plain number added to a computed default. A target that is not found is logged, and the default
// calculation follows.
void CViewBasePlacement::computeZIndex()
{
    const CTextString text = getAttrText(attrName("z-index"));
    mZIndex = -1;
    const int blank = text.indexOf(' ');
    if (blank >= 0) {
        const CTextString targetName = text.mid(blank + 1);
        if (auto* target = dynamic_cast<CViewBasePlacement*>(findObject(targetName))) {
            // The target's index is read once, so the target must have computed its own by now.
            // With "5 name" and a target at 1002 the result is 1007.
            mZIndex = target->mZIndex + parseInt(text.mid(0, blank));
            return;
        }
        CTextString line("Z-index target not found: ");
        line.append(targetName);
        logLine(line.toUtf8().c_str(), getFullName());
    }
    const bool dynamicView = mIsDynamic;
    std::int32_t base =
        mParentView->getAttrInt(attrName(dynamicView ? "z-index-dynamic-childs" : "z-index-static-childs"));
    // A base of 0 counts as not given, and the parent's own index takes its place.
    if (base == 0)
        base = mParentView->mZIndex;
    // Children are attached and initialised one after the other, so the
    // parent's child count is this view's position among its siblings.
    const std::int32_t position = std::int32_t(getParent()->childCount());
    const std::int32_t k = base + position + (dynamicView ? 1500 : 1000);
    // Direct children of the root lie 100000 apart, which leaves room for their subtrees. With
    // base 0, a static child at position 2 gets 200000 + 1002 = 201002, a dynamic one 201502. A
    // static view at position 1 below the first gets 201002 + 1 + 1000 = 202003.
    std::int32_t z = mParentView == mRootView ? position * 100000 + k : k;
    bool ok = false;
    const std::int32_t own = parseInt(text, &ok);
    if (ok)
        z += own;
    mZIndex = z;
}

// Stores only this view's own flag; descendants see it through isDisabledInTree.
CError* CViewBasePlacement::setDisabled(bool disabled)
{
    mIsDisabled = disabled;
    return nullptr;
}

double CViewBasePlacement::layoutScale() const
{
    // The area tree's shared `scale` register: what the area's scaled
    // setters divide by again, so a value keeps its definition units.
    return mArea ? double(mArea->scale()) : 1.0;
}

void CViewBasePlacement::queueArea()
{
    if (mArea)
        mArea->context()->queueAreaUpdate(mArea.get());
}

namespace {
std::atomic<std::uint64_t> gRepaintRequests{0};
} // namespace

std::uint64_t viewRepaintRequests()
{
    return gRepaintRequests.load(std::memory_order_acquire);
}

void detail::countViewRepaintRequest()
{
    // The release half pairs with the acquire load above: a thread that sees the new count also
    // sees the marks written before it.
    gRepaintRequests.fetch_add(1, std::memory_order_acq_rel);
}

// Marks this view alone for a whole redraw; invalidateTree covers the views below it. Before init
// has made the area, the mark and the count are still set but nothing is queued.
void CViewBasePlacement::invalidate()
{
    mPreparedPass = 0;
    mIsInvalid = true;
    detail::countViewRepaintRequest();
    queueArea();
}

// Leaves this view itself unmarked. A child that is not a view is skipped together with everything
// below it.
void CViewBasePlacement::invalidateTree()
{
    for (std::uint32_t i = 0; i < childCount(); ++i)
        if (auto* child = dynamic_cast<CViewBasePlacement*>(getChild(i))) {
            child->invalidate();
            child->invalidateTree();
        }
}

// Takes a rectangle relative to the view. Empty, negative or nearly empty sizes are dropped
// without a request.
void CViewBasePlacement::invalidateRect(const CRealRect& rect)
{
    if (rect.width < 0.00001 || rect.height < 0.00001)
        return;
    // A view already waiting for a whole redraw needs no further rectangle.
    if (!mDirtyRects.empty() && mIsInvalid)
        return;
    mPreparedPass = 0;
    auto* moved = new CRealRect(rect);
    if (mArea) {
        // Moves the rectangle by the area's origin: with the total rectangle at (100, 50), a
        // rectangle at (10, 5) is stored at (110, 55).
        moved->x += mArea->totalRect().x;
        moved->y += mArea->totalRect().y;
    }
    mDirtyRects.add(moved);
    detail::countViewRepaintRequest();
    queueArea();
}

void CViewBasePlacement::clearDirty()
{
    // Clearing the list drops only the pointers, so the rectangles are freed first.
    for (CRealRect* rect : mDirtyRects)
        delete rect;
    mDirtyRects.clear();
    mIsInvalid = false;
}

void CViewBasePlacement::setDrawOpacity(double value)
{
    if (std::fabs(value - mDrawOpacity) <= kEpsilon)
        return;
    mDrawOpacity = value;
    updateDrawOpacityInTree();
    invalidate();
}

// A change within the tolerance costs no redraw. The views below receive new products, but only
// this view is marked invalid here.
void CViewBasePlacement::setOpacity(double value)
{
    if (std::fabs(value - mOpacity) <= kEpsilon)
        return;
    mOpacity = value;
    updateOpacityInTree();
    invalidate();
}

void CViewBasePlacement::updateOpacityInTree()
{
    double product = 1.0;
    for (const CViewBasePlacement* v = this; v; v = v->mParentView)
        product *= v->mOpacity;
    // The product is rebuilt from the whole parent chain, so 0.5 under a parent at 0.8 gives 0.4.
    // If it has not changed, the products below cannot have changed through this view either, and
    // the walk stops here.
    if (std::fabs(product - mOpacityInTree) <= kEpsilon)
        return;
    mOpacityInTree = product;
    for (std::uint32_t i = 0; i < childCount(); ++i)
        if (auto* child = dynamic_cast<CViewBasePlacement*>(getChild(i)))
            child->updateOpacityInTree();
}

// Works as updateOpacityInTree does, on the separate draw opacity; the two products never mix.
void CViewBasePlacement::updateDrawOpacityInTree()
{
    double product = 1.0;
    for (const CViewBasePlacement* v = this; v; v = v->mParentView)
        product *= v->mDrawOpacity;
    if (std::fabs(product - mDrawOpacityInTree) <= kEpsilon)
        return;
    mDrawOpacityInTree = product;
    for (std::uint32_t i = 0; i < childCount(); ++i)
        if (auto* child = dynamic_cast<CViewBasePlacement*>(getChild(i)))
            child->updateDrawOpacityInTree();
}

// Looks from the view up to the root and stops at the first disabled one. Nothing is cached, so
// enabling an ancestor again takes effect at once for its descendants.
bool CViewBasePlacement::isDisabledInTree() const
{
    for (const CViewBasePlacement* v = this; v; v = v->mParentView)
        if (v->mIsDisabled)
            return true;
    return false;
}

} // namespace nrv
