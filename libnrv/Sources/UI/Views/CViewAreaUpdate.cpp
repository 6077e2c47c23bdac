// What a view does with the geometry its area hands it: the clip areas and
// the sector map follow first, then the window and the listeners hear of it,
// then a scrollable view fits its ratios and offsets to the new size. Also
// hiding (the sector caches) and the wheel hand-over to a scroller bar.
#include "UI/Views/CView.h"

#include <algorithm>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CView";

CError* located(CError* error, int line, const CObject* object)
{
    return addError(error, kSourcePath, line, object->getFullName(), sharedEmptyString());
}

/// The visible fraction of content of that compact size: 1 for content
/// below one pixel, else clip / compact limited to 0 .. 1.
double visibleRatio(double clip, double compact)
{
    if (compact < 1)
        return 1;
    return std::clamp(clip / compact, 0.0, 1.0);
}

} // namespace

CError* CView::handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip)
{
    if (CError* error = CViewAreaUpdateHandler::handleViewAreaUpdate(total, clip))
        return located(error, __LINE__, this);
    const bool changed = mRender.applyAreaUpdate(total, clip);

    // The window hears of its root view's bounds before any listener does.
    if (!parentView()) {
        const CTextString windowName = getAttrText(CTextString("window"));
        if (!windowName.empty())
            if (CObject* window = findObject(windowName))
                if (CError* error = window->runEvent(CTextString("update-window-bounds")))
                    return located(error, __LINE__, this);
    }
    if (changed && mAreaUpdatesRequested)
        if (CError* error = notify(CTextString("view-area-update")))
            return located(error, __LINE__, this);
    if (!isScrollable())
        return nullptr;

    if (mIsAutoRatio) {
        double ratioX = visibleRatio(area()->clipRect().width, area()->value(CViewArea::Reg::compactWidth));
        double ratioY = visibleRatio(area()->clipRect().height, area()->value(CViewArea::Reg::compactHeight));
        // The offsets are read before the ratios are stored: storing a ratio
        // runs its handler, which may move the offsets.
        const double offsetX = getAttrDouble(CTextString("offset-x"));
        const double offsetY = getAttrDouble(CTextString("offset-y"));
        if (ratioX > 0.99)
            ratioX = 1;
        if (ratioY > 0.99)
            ratioY = 1;
        if (CError* error = setAttrDouble(CTextString("ratio-x"), ratioX))
            return located(error, __LINE__, this);
        if (CError* error = setAttrDouble(CTextString("ratio-y"), ratioY))
            return located(error, __LINE__, this);
        if (offsetX > 1 - ratioX)
            if (CError* error = setAttrDouble(CTextString("offset-x"), 1 - ratioX))
                return located(error, __LINE__, this);
        if (offsetY > 1 - ratioY)
            if (CError* error = setAttrDouble(CTextString("offset-y"), 1 - ratioY))
                return located(error, __LINE__, this);
    }
    if (CError* error = notify(CTextString("update-scroller"))) {
        error = located(error, __LINE__, this);
        return located(error, __LINE__, this);
    }
    return nullptr;
}

CError* CView::attrIsHidden(CAttrValue* value)
{
    bool flag = false;
    const bool hidden = value && value->toBoolean(flag) && flag;
    // Drawn once into the sectors' caches, a static view would stay there.
    if (hidden && area() && area()->shown())
        mRender.markHidden();
    return CViewBase::attrIsHidden(value);
}

CError* CView::forwardMouseWheel(CAttrMap& args)
{
    if (!isScrollable())
        return nullptr;
    auto* bar = dynamic_cast<CView*>(findObject(CTextString(".scroller-v.bar")));
    if (!bar)
        return nullptr;
    if (CError* error = bar->runEvent(CTextString("mouse-wheel"), args))
        return located(error, __LINE__, this);
    return nullptr;
}

bool CView::prepareDraw()
{
    return true;
}

void CView::drawContent(CSectorDrawContext&) const {}

} // namespace nrv
