/*
 * Swaps a button's title for a confirmation text and back, driven by two events. The show handler
 * saves title and width, then creates a timer child whose tick raises the hide event. The hide
 * handler drops the timer and puts both saved texts back. mIsOkTitleShown is set last in the one
 * and cleared last in the other.
 */
#include "UI/Controls/CButtonOK.h"
#include "Core/CHandlerThunk.h"

#include "UI/ViewArea/CViewArea.h"

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CButtonOK.h",
                                                          CButtonOK::kButtonOKHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CButtonOK";

} // namespace

CObject* CButtonOK::create()
{
    return new CButtonOK;
}

void CButtonOK::registerHandlers(CClassRecord& record)
{
    CButton::registerHandlers(record);
    // The kHandlerSite number counts header lines below the anchor: onHideOkTitle comes first (0),
    // and two comment lines put onShowOkTitle at 3. Moving lines there means changing these
    // offsets.
    record.addEvent("hide-ok-title", &plainHandlerThunk<CButtonOK, &CButtonOK::onHideOkTitle, kHandlerSite<0>>);
    record.addEvent("show-ok-title", &plainHandlerThunk<CButtonOK, &CButtonOK::onShowOkTitle, kHandlerSite<3>>);
}

CButtonOK::~CButtonOK()
{
    mOkWaitTimer.reset();
}

CError* CButtonOK::onShowOkTitle()
{
    if (mIsOkTitleShown)
        return nullptr;
    mSavedTitle = getAttrText(CTextString("title"));
    mSavedWidth = getAttrText(CTextString("width"));
    // Dividing the pixel width by the window scale gives the attribute's unit: 180 pixels at scale
    // 1.5 become 120. Without an area the width attribute stays as it is.
    if (area()) {
        const double scale = area()->scale();
        const double width = area()->totalRect().width / (scale > 0 ? scale : 1.0);
        if (CError* error = setAttrDouble(CTextString("width"), width))
            return passError(error, kSourcePath, __LINE__, getFullName());
    }
    if (CError* error = setAttrText(CTextString("title"), getAttrText(CTextString("ok-title")), true))
        return passError(error, kSourcePath, __LINE__, getFullName());
    CAttrMap init;
    init.obtain(CTextString("interval"))->value.setReal(getAttrDouble(CTextString("ok-title-timeout")));
    CObject* timer = nullptr;
    if (CError* error =
            createChild(timer, getAttrText(CTextString("timer-tag")), CTextString("ok-wait-timer"), true, &init))
        return passError(error, kSourcePath, __LINE__, getFullName());
    mOkWaitTimer.init(this, timer->getFullName(), CTextString(), nullptr, CTextString());
    mOkWaitTimer.isRequired = true;
    mOkWaitTimer.listenTargetEvent(CTextString("tick"), CTextString("hide-ok-title"));
    mIsOkTitleShown = true;
    return nullptr;
}

CError* CButtonOK::onHideOkTitle()
{
    if (CObject* timer = mOkWaitTimer.resolve()) {
        // The reference lets go first, so it does not still point at the timer while that is being
        // released.
        mOkWaitTimer.reset();
        CObject::releaseBridged(timer);
    }
    if (CError* error = setAttrText(CTextString("title"), mSavedTitle, true))
        return passError(error, kSourcePath, __LINE__, getFullName());
    if (CError* error = setAttrText(CTextString("width"), mSavedWidth, true))
        return passError(error, kSourcePath, __LINE__, getFullName());
    mIsOkTitleShown = false;
    return nullptr;
}

} // namespace nrv
