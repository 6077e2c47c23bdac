// The vocabulary of every view: the event and attribute-handler tables that
// CView::registerHandlers fills in their fixed order. Each entry is a thunk
// that calls the virtual operation, so a derived view changes an event by
// overriding the operation, never by registering the name again. An error
// gets the header of the declaring class and the declaration's line.
#include "UI/Views/CView.h"
#include "Core/CHandlerThunk.h"

namespace nrv {

namespace {

// These paths serve only as the place reported with an error. They name the header that declares
// the handler, not this source.
constexpr const char* kStateHeader = "libnrv/Sources/UI/Views/CViewBaseState.h";
constexpr const char* kCtlHeader = "libnrv/Sources/UI/Views/CViewBaseCtlEvents.h";
constexpr const char* kViewHeader = "libnrv/Sources/UI/Views/CView.h";

// The thunk adds no object name: runEvent and attribute setting add theirs.
CError* located(CError* error, const char* header, int line, const CObject*)
{
    // The thunks pass the handler's result on untested, so a null error, meaning success, comes
    // through here as well.
    return locateHandlerError(error, header, line);
}

// Handler, header, base line and index are all template arguments, so each entry becomes an
// ordinary function that needs no stored state. The reported line is the base plus 1 plus the
// index: index 0 is the line just below the base, index 3 the fourth line below it.
template <typename C, CError* (C::*Handler)(), const char* const* Header, const int* Base, int Index>
CError* plainThunk(CObject* object)
{
    // An object that is not a C is skipped and reported as success. The call through the member
    // pointer still dispatches virtually, which is how an override in a derived view is reached.
    auto* view = dynamic_cast<C*>(object);
    return view ? located((view->*Handler)(), *Header, *Base + 1 + Index, object) : nullptr;
}

// The same as plainThunk for handlers that take the event's arguments. The map is passed by
// reference, so what a handler writes into it is seen by whoever raised the event.
template <typename C, CError* (C::*Handler)(CAttrMap&), const char* const* Header, const int* Base, int Index>
CError* argThunk(CObject* object, CAttrMap& args)
{
    auto* view = dynamic_cast<C*>(object);
    return view ? located((view->*Handler)(args), *Header, *Base + 1 + Index, object) : nullptr;
}

template <typename C, CError* (C::*Handler)(CAttrValue*), const char* const* Header, const int* Base, int Index>
CError* attrThunk(CObject* object, CAttrValue* value)
{
    // A value set before init has no area to reach yet.
    auto* view = dynamic_cast<C*>(object);
    // The handler is skipped without an error, and nothing here calls it again later. A handler
    // may therefore count on area() being there.
    if (!view || !view->area())
        return nullptr;
    return located((view->*Handler)(value), *Header, *Base + 1 + Index, object);
}

// A string literal cannot be a template argument, but the address of a named constant with static
// storage can. That is why the thunks take pointers to these constants and dereference them.
constexpr const char* const kState = kStateHeader;
constexpr const char* const kCtl = kCtlHeader;
constexpr const char* const kView = kViewHeader;
// Each base is the line in its header just above the first handler declaration. The declarations
// have to follow it one per line in index order, or errors will report the wrong line.
constexpr int kStateLine = CViewBaseState::kStateEventsLine;
constexpr int kCtlLine = CViewBaseCtlEvents::kInputHandlersLine;
constexpr int kViewLine = CView::kViewHandlersLine;

using S = CViewBaseState;
using E = CViewBaseCtlEvents;
using V = CView;

// Each alias fixes the class, header and base line of one group, leaving the handler and its index
// to the table. Using an alias of the wrong group would not compile, as the handler's class is
// part of its type.
template <CError* (S::*H)(), int I> constexpr auto statePlain = &plainThunk<S, H, &kState, &kStateLine, I>;
template <CError* (S::*H)(CAttrMap&), int I> constexpr auto stateArgs = &argThunk<S, H, &kState, &kStateLine, I>;
template <CError* (E::*H)(), int I> constexpr auto ctlPlain = &plainThunk<E, H, &kCtl, &kCtlLine, I>;
template <CError* (E::*H)(CAttrMap&), int I> constexpr auto ctlArgs = &argThunk<E, H, &kCtl, &kCtlLine, I>;
template <CError* (V::*H)(), int I> constexpr auto viewPlain = &plainThunk<V, H, &kView, &kViewLine, I>;
template <CError* (V::*H)(CAttrMap&), int I> constexpr auto viewArgs = &argThunk<V, H, &kView, &kViewLine, I>;
template <CError* (V::*H)(CAttrValue*), int I> constexpr auto viewAttr = &attrThunk<V, H, &kView, &kViewLine, I>;

} // namespace

void CView::registerHandlers(CClassRecord& record)
{
    // The base class fills in its entries first, and the three groups below follow it. The index
    // starts again at 0 in each group because each counts from its own header's base line.
    CViewBasePlacement::registerHandlers(record);

    record.addArgEvent("set-state", stateArgs<&S::onSetState, 0>);
    record.addEvent("timer", statePlain<&S::onTimer, 1>);
    record.addArgEvent("unset-state", stateArgs<&S::onUnsetState, 2>);

    // The one attribute handler of this group, so it spells out attrThunk without an alias. It
    // takes index 0, which is why "blur" starts at 1.
    record.addAttrHandler("is-click-through", &attrThunk<E, &E::attrIsClickThrough, &kCtl, &kCtlLine, 0>);
    record.addEvent("blur", ctlPlain<&E::onBlur, 1>);
    record.addArgEvent("focus", ctlArgs<&E::onFocus, 2>);
    record.addArgEvent("key-press", ctlArgs<&E::onKeyPress, 3>);
    record.addArgEvent("key-release", ctlArgs<&E::onKeyRelease, 4>);
    record.addEvent("mouse-cancel", ctlPlain<&E::onMouseCancel, 5>);
    record.addEvent("mouse-cancel-r", ctlPlain<&E::onMouseCancelR, 6>);
    record.addEvent("mouse-enter", ctlPlain<&E::onMouseEnter, 7>);
    record.addEvent("mouse-enter-top", ctlPlain<&E::onMouseEnterTop, 8>);
    record.addEvent("mouse-exit", ctlPlain<&E::onMouseExit, 9>);
    record.addEvent("mouse-exit-top", ctlPlain<&E::onMouseExitTop, 10>);
    // This event and "mouse-exit-top" above are two separate names with separate operations, so
    // one cannot stand in for the other.
    record.addEvent("mouse-top-exit", ctlPlain<&E::onMouseTopExit, 11>);
    record.addArgEvent("mouse-move", ctlArgs<&E::onMouseMove, 12>);
    record.addArgEvent("mouse-press", ctlArgs<&E::onMousePress, 13>);
    record.addArgEvent("mouse-press-r", ctlArgs<&E::onMousePressR, 14>);
    record.addArgEvent("mouse-release", ctlArgs<&E::onMouseRelease, 15>);
    record.addArgEvent("mouse-release-r", ctlArgs<&E::onMouseReleaseR, 16>);
    record.addArgEvent("mouse-wheel", ctlArgs<&E::onMouseWheel, 17>);
    record.addArgEvent("mouse-xbutton-press", ctlArgs<&E::onMouseXButtonPress, 18>);
    record.addArgEvent("mouse-xbutton-release", ctlArgs<&E::onMouseXButtonRelease, 19>);

    // Attribute handlers and events share one run of indices here. "palette" has index 5 and
    // reports kViewHandlersLine + 6, and "close-window" goes on with 6. An entry put in the middle
    // moves the index of all those after it.
    record.addAttrHandler("color", viewAttr<&V::attrColor, 0>);
    record.addAttrHandler("debug-area", viewAttr<&V::attrDebugArea, 1>);
    record.addAttrHandler("image-set", viewAttr<&V::attrImageSet, 2>);
    record.addAttrHandler("image-set-range", viewAttr<&V::attrImageSetRange, 3>);
    record.addAttrHandler("is-gradient-animated", viewAttr<&V::attrIsGradientAnimated, 4>);
    record.addAttrHandler("palette", viewAttr<&V::attrPalette, 5>);
    record.addEvent("close-window", viewPlain<&V::onCloseWindow, 6>);
    record.addEvent("dynamic-palette-updated", viewPlain<&V::onDynamicPaletteUpdated, 7>);
    record.addEvent("gradient-timer", viewPlain<&V::onGradientTimer, 8>);
    record.addArgEvent("pre-close-window", viewArgs<&V::onPreCloseWindow, 9>);
    record.addEvent("popup-closed", viewPlain<&V::onPopupClosed, 10>);
    record.addArgEvent("popup-created", viewArgs<&V::onPopupCreated, 11>);
    record.addArgEvent("popup-result", viewArgs<&V::onPopupResult, 12>);
    record.addArgEvent("popup-toggle", viewArgs<&V::onPopupToggle, 13>);
    record.addEvent("request-view-area-updates", viewPlain<&V::onRequestViewAreaUpdates, 14>);
}

} // namespace nrv
