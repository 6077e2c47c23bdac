// The life of a view: init links it to its window and its root and parent
// CView, createChilds adds the children, initChilds lays the tree out once
// the root view's children are ready.
#include "UI/Views/CView.h"

#include "Core/CDebugLog.h"
#include "Graphics/CPaletteObject.h"
#include "UI/Views/CViewColorSource.h"
#include "UI/Resources/CImageSetObject.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CViewHoverService.h"
#include "UI/Views/CViewStateData.h"
#include "UI/Views/CViewWindowClock.h"

#include <cstdio>

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CView";

CError* located(CError* error, int line, const CObject* object)
{
    return addError(error, kSourcePath, line, object->getFullName(), sharedEmptyString());
}

} // namespace

CObject* CView::create()
{
    return new CView;
}

CError* CView::init()
{
    if (CError* error = CViewBaseCtlEvents::init())
        return located(error, __LINE__, this);
    if (CError* error = findObjectChecked(CTextString("ui.window-shared-data"), mWindowClock))
        return located(error, __LINE__, this);
    const CTextString redirect = getAttrText(CTextString("redirect-get-view-at"));
    if (!redirect.empty())
        mRedirectGetViewAt.assign(redirect);
    mIsAutoRatio = getAttrBool(CTextString("is-auto-ratio"));
    mIsDebugArea = false;

    // The colour table: borrowed from the view "shared-color" names, or own.
    const CTextString sharedColor = getAttrText(CTextString("shared-color"));
    if (parentView() && !sharedColor.empty()) {
        auto* owner = dynamic_cast<CView*>(findObject(sharedColor));
        if (!owner || !owner->mColors)
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CView_init_NoSharedColor Unable to find shared color."));
        mColors = owner->mColors;
        mSharesColors = true;
    } else {
        delete mColors;
        mColors = new CViewColorTable(getFullName());
    }
    const CTextString disabledColor = getAttrText(CTextString("disabled-color"));
    if (!disabledColor.empty())
        mColors->setDisabledColorNames(disabledColor);

    mRootCView = dynamic_cast<CView*>(rootView());
    if (!mRootCView)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CView_init_NoRootView Unable to find root view."));
    if (parentView()) {
        mParentCView = dynamic_cast<CView*>(getParent());
        if (!mParentCView)
            return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                            CTextString("@nrvstr_CView_init_NoSectorMap Unable to find sector map."));
    } else {
        mIsWindowDraggable = getAttrBool(CTextString("is-window-draggable"));
        mParentCView = nullptr;
    }
    mRender.attach();
    if (mSharesColors)
        return nullptr;

    // The editor's colour scheme: the root table draws from it while no
    // static palette is bound, and every table prepares again when it
    // announces new colours.
    CObject* scheme = findObject(CTextString("ui.palette"));
    if (auto* source = dynamic_cast<CViewColorSource*>(scheme)) {
        if (!parentView())
            mColors->setDynamicPalette(source);
        listenObject(scheme->getFullName(), CTextString("dynamic-palette-updated"),
                     CTextString("dynamic-palette-updated"));
    }

    mColors->setRootTable(mRootCView->mColors);
    mColors->setName(CTextString("Panel"));
    // The row of the view's colour state (the unnamed row without states).
    mColors->selectRow(stateData() ? stateData()->baseVisual.colorState : CTextString());
    const CTextString slots = getAttrText(CTextString("color-slots"));
    if (!slots.empty()) {
        CTextStringArray parts;
        slots.split(parts, '|', true, true);
        for (std::uint32_t i = 0; i < parts.count(); ++i)
            mColors->setSlotName(i, parts[i] == "." ? CTextString() : parts[i]);
    }
    return nullptr;
}

void CView::detachFromParent()
{
    if (!mSharesColors)
        delete mColors;
    mColors = nullptr;
    mRender.detach();
    CViewBase::detachFromParent();
}

CError* CView::createChilds()
{
    if (CError* error = CViewBase::createChilds())
        return located(error, __LINE__, this);
    // The area's second hook: views that measure their content set their
    // compact size once their children exist.
    if (CError* error = updateCompactSize())
        return located(error, __LINE__, this);
    return nullptr;
}

CError* CView::initChilds()
{
    if (CError* error = CViewBase::initChilds())
        return located(error, __LINE__, this);
    if (!parentView()) {
        if (CError* error = area()->flushPendingUpdates())
            return located(error, __LINE__, this);
        const CTextString windowName = getAttrText(CTextString("window"));
        if (!windowName.empty())
            if (CObject* window = findObject(windowName))
                if (CError* error = window->runEvent(CTextString("content-ready")))
                    return located(error, __LINE__, this);
    }
    if (CError* error = notify(CTextString("view-ready")))
        return located(error, __LINE__, this);

    // Size attributes that wait on a compact parent are warnings only.
    static const char* const kAttrs[] = {"width", "height", "min-width", "min-height", "max-width", "max-height"};
    const std::int32_t conflict = area()->getCompactConflict();
    char line[512];
    if (conflict >= 1 && conflict <= 6) {
        std::snprintf(line, sizeof line, "!!!  %s=%s in compact parent", kAttrs[conflict - 1],
                      getAttrText(CTextString(kAttrs[conflict - 1])).toUtf8().c_str());
        logLine(line, getFullName());
    } else if (conflict == 7 || conflict == 8) {
        std::snprintf(line, sizeof line, "!!!  auto compact-%s enabled in full placement view",
                      conflict == 7 ? "width" : "height");
        logLine(line, getFullName());
    }
    return nullptr;
}

CError* CView::setDisabled(bool disabled)
{
    if (disabled == isDisabled())
        return nullptr;
    mIsDisabled = disabled;
    if (CError* error = runEvent(CTextString("mouse-exit")))
        return located(error, __LINE__, this);
    invalidate();
    invalidateTree();
    if (CError* error = onDisabledChanged())
        return located(error, __LINE__, this);
    return nullptr;
}

CError* CView::onDisabledChanged()
{
    for (std::uint32_t i = 0; i < childCount(); ++i)
        if (auto* child = dynamic_cast<CView*>(getChild(i)))
            if (CError* error = child->onDisabledChanged())
                return located(error, __LINE__, this);
    return nullptr;
}

CError* CView::updateNow()
{
    if (CError* error = area()->flushPendingUpdates()) {
        error = addError(error, "libnrv/Sources/UI/CViewBasePlacement", __LINE__, getFullName(), sharedEmptyString());
        return located(error, __LINE__, this);
    }
    // The layout may have moved this view under the resting pointer: hover
    // it now instead of at the next mouse move. A pointer over another view
    // leaves the hover state alone.
    auto* hover = dynamic_cast<CViewHoverService*>(mWindowClock);
    if (!hover)
        return nullptr;
    double x = 0, y = 0;
    hover->lastMousePosition(x, y);
    if (hover->getViewAt(x, y) != this)
        return nullptr;
    if (CError* error = hover->updateHover(this))
        return located(error, __LINE__, this);
    return nullptr;
}

double CView::getTime() const
{
    return mWindowClock ? mWindowClock->windowTime() : 0.0;
}

// ---- view attributes and events ---------------------------------------------
// Colours, image sets and gradients join with the drawing layer; until then
// these entries only bind the names, so derived views and the definition
// data can rely on them. Popups and window closing: CViewPopups.cpp.

CError* CView::attrColor(CAttrValue* value)
{
    // A borrowed table keeps the name its owner gives it.
    if (mSharesColors || !mColors)
        return nullptr;
    mColors->setName(value ? value->getText() : CTextString());
    invalidate();
    return nullptr;
}
CError* CView::attrDebugArea(CAttrValue* value)
{
    bool flag = false;
    const bool next = value && value->toBoolean(flag) && flag;
    if (next != mIsDebugArea) {
        mIsDebugArea = next;
        invalidate();
    }
    return nullptr;
}
CError* CView::attrImageSet(CAttrValue*)
{
    const CTextString attr("image-set");
    CImageSetObject* holder = nullptr;
    if (!getAttrText(attr).empty())
        if (CError* error = findObjectByAttr(attr, holder))
            return located(error, __LINE__, this);
    mRender.setImageSet(holder ? holder->imageSet() : nullptr);
    invalidate();
    return nullptr;
}
CError* CView::attrImageSetRange(CAttrValue*)
{
    if (CError* error = updateCompactSize())
        return located(error, __LINE__, this);
    invalidate();
    return nullptr;
}
CError* CView::attrIsGradientAnimated(CAttrValue* value)
{
    bool flag = false;
    const bool animated = value && value->toBoolean(flag) && flag;
    if (CError* error = mRender.gradient().setAnimated(mRender, animated))
        return located(error, __LINE__, this);
    return nullptr;
}
CError* CView::attrPalette(CAttrValue* value)
{
    // Only the root view binds the palette; every table of the tree follows
    // the root view's table.
    if (parentView() || !mColors)
        return nullptr;
    if (CError* error = updatePalette(value ? value->getText() : getAttrText(CTextString("palette"))))
        return located(error, __LINE__, this);
    return nullptr;
}
CError* CView::updatePalette(const CTextString& name)
{
    // "none" names no static palette (as an empty name does): the window
    // draws from the editor's dynamic palette. It is what a shared window
    // definition can be given where empty attributes are not kept.
    if (parentView() || !mColors || name.empty() || name == "none")
        return nullptr;
    CTextString path("shared::pal.");
    path.append(name);
    auto* holder = dynamic_cast<CPaletteObject*>(findObject(path));
    if (!holder)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CView_updatePalette_NoPaletteObj Unable to find palette object '%1'."),
                        name);
    if (!holder->palette())
        return addError(
            nullptr, kSourcePath, __LINE__, getFullName(),
            CTextString("@nrvstr_CView_updatePalette_NoPalette Unable to find palette in palette object '%1'."), name);
    // The same palette again only redraws (setPalette marks a change dirty).
    mColors->setPalette(holder->palette());
    invalidate();
    return nullptr;
}
CError* CView::onDynamicPaletteUpdated()
{
    if (mColors)
        mColors->markDirty();
    invalidate();
    return nullptr;
}
CError* CView::onGradientTimer()
{
    mRender.gradient().onTimer(mRender);
    return nullptr;
}
CError* CView::onPopupClosed()
{
    return nullptr;
}
CError* CView::onPopupResult(CAttrMap& args)
{
    const CTextString fullName = getFullName();
    auto* source = args.find(CTextString("source"));
    if (source && source->value.getText() == fullName) {
        logLine("Infinite loop caused by popup-result-target", fullName);
        return nullptr;
    }
    // A chain of views that forward the result to one another in a longer
    // cycle than the one above would never end: a depth per thread stops it.
    thread_local int depth = 0;
    if (depth >= kMaxPopupResultDepth)
        return addError(nullptr, kSourcePath, __LINE__, fullName,
                        CTextString("@nrvstr_CView_onPopupResult_TooDeep popup-result forwarded through more than %1 "
                                    "views."),
                        CTextString::fromInteger(kMaxPopupResultDepth, 0, 10));
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(v) { ++d; }
        ~Depth() { --d; }
    } hold(depth);

    if (CError* error = runCommand(CTextString("popup-result"), &args))
        return located(error, __LINE__, this);
    const CTextString targetPath = getAttrText(CTextString("popup-result-target"));
    if (!targetPath.empty())
        if (CObject* target = findObject(targetPath)) {
            CAttrMap forwarded;
            for (auto* e = args.first(); e; e = args.next(e))
                forwarded.obtain(e->key)->value.assign(e->value);
            forwarded.obtain(CTextString("source"))->value.setText(fullName);
            if (CError* error = target->runEvent(CTextString("popup-result"), forwarded))
                return located(error, __LINE__, this);
        }
    // The popup closes once its result is delivered.
    const CTextString windowName = mRootCView ? mRootCView->getAttrText(CTextString("window")) : CTextString();
    if (!windowName.empty())
        if (CObject* window = findObject(windowName))
            if (CError* error = window->runEvent(CTextString("popup-close")))
                return located(error, __LINE__, this);
    return nullptr;
}
CError* CView::onRequestViewAreaUpdates()
{
    mAreaUpdatesRequested = true;
    return nullptr;
}

} // namespace nrv
