// The input flags and the base input handlers of every view.
#include "UI/Views/CViewBaseCtlEvents.h"

namespace nrv {

namespace {

// Reads the input flags at init and gives every input event a base handler that derived views can
// override. Handlers of pointer presses, releases, moves, cancels, entering and leaving go through
// runFor, which runs the command attached under the event's name and puts this class's location on
// an error. Entering and leaving also switch the "hover" state afterwards. The remaining event
// handlers return null, which counts as success, so a view without an override ignores those
// events.
constexpr const char* kSourcePath = "libnrv/Sources/UI/CViewBaseCtlEvents";

} // namespace

// The base init comes first; if it fails, the flags keep their construction values. Apart from
// click-through, which has an attribute handler below, the flags are written only here, so a later
// attribute change does not reach them.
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

double CViewBaseCtlEvents::getTime() const
{
    return 0.0;
}

// A missing root view, an empty "window" attribute and a name that finds no object all end quietly
// with success; only a failing "focus-lost" handler gives an error.
CError* CViewBaseCtlEvents::killFocus()
{
    const CViewBasePlacement* root = rootView();
    const CTextString path = root ? root->getAttrText(CTextString("window")) : CTextString();
    CObject* window = path.empty() ? nullptr : findObject(path);
    if (!window)
        return nullptr;
    if (CError* error = window->runEvent(CTextString("focus-lost")))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CViewBaseCtlEvents::attrIsClickThrough(CAttrValue* value)
{
    bool flag = false;
    // A null value, a failed conversion and a converted false all turn click-through off.
    mIsClickThrough = value && value->toBoolean(flag) && flag;
    return nullptr;
}

// The keyboard, focus, wheel, extra-button and top-level hover events are
// hooks for derived views: the base does nothing.
CError* CViewBaseCtlEvents::onBlur()
{
    return nullptr;
}
CError* CViewBaseCtlEvents::onFocus(CAttrMap&)
{
    return nullptr;
}
CError* CViewBaseCtlEvents::onKeyPress(CAttrMap&)
{
    return nullptr;
}
CError* CViewBaseCtlEvents::onKeyRelease(CAttrMap&)
{
    return nullptr;
}
CError* CViewBaseCtlEvents::onMouseEnterTop()
{
    return nullptr;
}
CError* CViewBaseCtlEvents::onMouseExitTop()
{
    return nullptr;
}
CError* CViewBaseCtlEvents::onMouseTopExit()
{
    return nullptr;
}
CError* CViewBaseCtlEvents::onMouseWheel(CAttrMap&)
{
    return nullptr;
}
CError* CViewBaseCtlEvents::onMouseXButtonPress(CAttrMap&)
{
    return nullptr;
}
CError* CViewBaseCtlEvents::onMouseXButtonRelease(CAttrMap&)
{
    return nullptr;
}

// The pointer events run the commands the definition attaches to them;
// entering and leaving also switch the state "hover".
CError* CViewBaseCtlEvents::runFor(const char* event, CAttrMap* args)
{
    // Args may be null, for events that carry none. Every event shares this line in its error
    // location, so the location alone does not tell which event failed.
    if (CError* error = runCommand(CTextString(event), args))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CViewBaseCtlEvents::onMouseCancel()
{
    return runFor("mouse-cancel", nullptr);
}
CError* CViewBaseCtlEvents::onMouseCancelR()
{
    return runFor("mouse-cancel-r", nullptr);
}
CError* CViewBaseCtlEvents::onMouseEnter()
{
    // The command runs before the state changes, so it still sees the view without "hover"; if it
    // fails, the state is not touched.
    NRV_RETURN_IF_ERROR(runFor("mouse-enter", nullptr));
    NRV_RETURN_IF_ERROR(setStates(CTextString("hover"), false));
    return nullptr;
}
CError* CViewBaseCtlEvents::onMouseExit()
{
    NRV_RETURN_IF_ERROR(runFor("mouse-exit", nullptr));
    NRV_RETURN_IF_ERROR(unsetStates(CTextString("hover"), false));
    return nullptr;
}
CError* CViewBaseCtlEvents::onMouseMove(CAttrMap& args)
{
    return runFor("mouse-move", &args);
}
CError* CViewBaseCtlEvents::onMousePress(CAttrMap& args)
{
    return runFor("mouse-press", &args);
}
CError* CViewBaseCtlEvents::onMousePressR(CAttrMap& args)
{
    return runFor("mouse-press-r", &args);
}
CError* CViewBaseCtlEvents::onMouseRelease(CAttrMap& args)
{
    return runFor("mouse-release", &args);
}
CError* CViewBaseCtlEvents::onMouseReleaseR(CAttrMap& args)
{
    return runFor("mouse-release-r", &args);
}

} // namespace nrv
