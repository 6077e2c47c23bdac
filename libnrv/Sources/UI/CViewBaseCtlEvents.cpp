// The input flags and the base input handlers of every view.
#include "UI/CViewBaseCtlEvents.h"

namespace nrv {

namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewBaseCtlEvents";

} // namespace

CError* CViewBaseCtlEvents::init()
{
    if (CError* error = CViewBaseState::init())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    mIsClickThrough = getAttrBool(CTextString("is-click-through"));
    mIsFocusable = getAttrBool(CTextString("is-focusable"));
    mIsIntercepting = getAttrBool(CTextString("is-intercepting"));
    mIsInterceptingAllowChilds = getAttrBool(CTextString("is-intercepting-allow-childs"));
    mIsInterceptingHoverOther = getAttrBool(CTextString("is-intercepting-hover-other"));
    return nullptr;
}

double CViewBaseCtlEvents::getTime() const { return 0.0; }

CError* CViewBaseCtlEvents::attrIsClickThrough(CAttrValue* value)
{
    bool flag = false;
    mIsClickThrough = value && value->toBoolean(flag) && flag;
    return nullptr;
}

// The keyboard, focus, wheel, extra-button and top-level hover events are
// hooks for derived views: the base does nothing.
CError* CViewBaseCtlEvents::onBlur() { return nullptr; }
CError* CViewBaseCtlEvents::onFocus(CAttrMap&) { return nullptr; }
CError* CViewBaseCtlEvents::onKeyPress(CAttrMap&) { return nullptr; }
CError* CViewBaseCtlEvents::onKeyRelease(CAttrMap&) { return nullptr; }
CError* CViewBaseCtlEvents::onMouseEnterTop() { return nullptr; }
CError* CViewBaseCtlEvents::onMouseExitTop() { return nullptr; }
CError* CViewBaseCtlEvents::onMouseTopExit() { return nullptr; }
CError* CViewBaseCtlEvents::onMouseWheel(CAttrMap&) { return nullptr; }
CError* CViewBaseCtlEvents::onMouseXButtonPress(CAttrMap&) { return nullptr; }
CError* CViewBaseCtlEvents::onMouseXButtonRelease(CAttrMap&) { return nullptr; }

// The commands the definition attaches to these events run here once the
// view commands join; until then the events only reach derived views.
CError* CViewBaseCtlEvents::onMouseCancel() { return nullptr; }
CError* CViewBaseCtlEvents::onMouseCancelR() { return nullptr; }
CError* CViewBaseCtlEvents::onMouseEnter() { return nullptr; }
CError* CViewBaseCtlEvents::onMouseExit() { return nullptr; }
CError* CViewBaseCtlEvents::onMouseMove(CAttrMap&) { return nullptr; }
CError* CViewBaseCtlEvents::onMousePress(CAttrMap&) { return nullptr; }
CError* CViewBaseCtlEvents::onMousePressR(CAttrMap&) { return nullptr; }
CError* CViewBaseCtlEvents::onMouseRelease(CAttrMap&) { return nullptr; }
CError* CViewBaseCtlEvents::onMouseReleaseR(CAttrMap&) { return nullptr; }

} // namespace nrv
