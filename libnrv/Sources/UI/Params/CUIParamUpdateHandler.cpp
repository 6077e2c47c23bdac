/*
 * Routes the announcements of UI parameters either straight to the virtual operations or through
 * declared slots. In slot mode, binding, connection, disconnection and value changes all run
 * checkUIParamActivity, which recomputes isActive from the required slots, updates the disabled
 * state of a view and reports a flip of the activity. A value change is passed on only after that
 * check finds the handler active.
 */
#include "UI/Params/CUIParamUpdateHandler.h"

#include "Core/CDebugLog.h"
#include "UI/Views/CViewBasePlacement.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CUIParam.h"

#include <cstdio>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CUIParamUpdateHandler";

/// A debug line cut to the 1023 characters of its buffer.
template <typename... Args> void debugLine(const char* format, Args... args)
{
    char line[1024];
    std::snprintf(line, sizeof line, format, args...);
    logText(line, true);
}

std::string narrow(const CTextString& text)
{
    // The string is returned by value; a c_str() taken from it in a debugLine call stays valid
    // until that call ends.
    return text.toUtf8();
}
} // namespace

std::int32_t CUIParamUpdateHandler::registerUIParam(const CTextString& name, bool isRequired)
{
    // The first declared slot turns direct mode off, and nothing here turns it on again, so the
    // direct operations are no longer called from then on.
    hasSlots = true;
    const std::int32_t index = nextSlotIndex++;
    Slot& slot = uiParamSlots.obtain(index)->value;
    slot.index = index;
    slot.isRequired = isRequired;
    slot.name.assign(name);
    if (isDebug)
        debugLine("registerUIParam %i %s", int(index), narrow(name).c_str());
    return index;
}

CError* CUIParamUpdateHandler::registerUIParam(CUIParam* param)
{
    if (!hasSlots) {
        onUIParamCreated(param);
        return nullptr;
    }
    // The handler is a base beside CObject, not derived from it, so the object is reached by a
    // dynamic cast across the bases.
    const CObject* self = dynamic_cast<const CObject*>(this);
    if (!self)
        return NRV_NEW_ERROR(CTextString("@nrvstr_CUIParamUpdateHandler_registerUIParam_NotObject Not an object."));
    const CTextString full = param->getFullName();
    for (auto* e = uiParamSlots.first(); e; e = uiParamSlots.next(e)) {
        // Slot paths are resolved against this object at each registration and compared as full
        // names. The search ends at the first match; a parameter that matches no slot is left
        // unbound without an error.
        if (self->resolveFullName(e->value.name) != full)
            continue;
        e->value.param = param;
        if (isDebug)
            debugLine("performRegisterUIParam %i %s %p", int(e->key), narrow(e->value.name).c_str(),
                      static_cast<void*>(param));
        if (CError* error = checkUIParamActivity())
            return passError(error, kSourcePath, __LINE__, self->getFullName());
        return nullptr;
    }
    if (isDebug)
        debugLine("performRegisterUIParam NOT HANDLED %s", narrow(full).c_str());
    return nullptr;
}

CError* CUIParamUpdateHandler::handleUIParamConnected(CUIParam* param)
{
    if (!hasSlots) {
        onUIParamConnected(param);
        return nullptr;
    }
    return checkUIParamActivity();
}

CError* CUIParamUpdateHandler::handleUIParamDisconnected(CUIParam* param)
{
    if (!hasSlots) {
        onUIParamDisconnected(param);
        return nullptr;
    }
    return checkUIParamActivity();
}

CError* CUIParamUpdateHandler::handleUIParam(CUIParam* param, std::int32_t first, std::int32_t count)
{
    if (!hasSlots)
        return onUIParamUpdate(param, first, count);
    // The activity is refreshed first, so onUIParamActivityChange can run before the change itself
    // is delivered.
    if (CError* error = checkUIParamActivity())
        return error;
    if (isDebug)
        debugLine("handleUIParam active=%i", int(isActive));
    if (!isActive)
        return nullptr;
    for (auto* e = uiParamSlots.first(); e; e = uiParamSlots.next(e)) {
        if (e->value.param != param)
            continue;
        Change change;
        change.first = first;
        change.count = count;
        change.param = param;
        change.slot = e->key;
        return onUIParamChange(change);
    }
    return nullptr;
}

// The first loop decides isActive, the second the disabled state of a view. They differ: with
// isDisableOnInactive off, a disconnected required parameter makes the handler inactive but leaves
// the view enabled. Optional slots affect neither, so a handler with optional slots alone becomes
// active at its first check.
CError* CUIParamUpdateHandler::checkUIParamActivity()
{
    const bool wasActive = isActive;
    isActive = true;
    for (auto* e = uiParamSlots.first(); e; e = uiParamSlots.next(e)) {
        const Slot& slot = e->value;
        if (!slot.isRequired)
            continue;
        // An empty required slot passes only when isIgnoreMissing is set; a filled one must be
        // connected.
        const bool fine = slot.param ? slot.param->checkConnected() : isIgnoreMissing;
        if (!fine) {
            if (isDebug)
                debugLine("param %s is absent or inactive", narrow(slot.name).c_str());
            isActive = false;
            break;
        }
    }
    CViewBasePlacement* view = dynamic_cast<CViewBasePlacement*>(this);
    if (view && (isDisableOnMissing || isDisableOnInactive)) {
        // The start value comes from the definition's attribute; when it is true, the loop is
        // skipped and the view stays disabled.
        bool disable = view->getAttrBool(CTextString("is-disabled"));
        for (auto* e = uiParamSlots.first(); e && !disable; e = uiParamSlots.next(e)) {
            const Slot& slot = e->value;
            if (!slot.isRequired)
                continue;
            if (!slot.param) {
                if (!isIgnoreMissing && isDisableOnMissing)
                    disable = true;
                continue;
            }
            if (isDisableOnInactive && !slot.param->checkConnected()) {
                disable = true;
                if (isDebug) {
                    const CParamBridge* bridge = slot.param->getBridge();
                    debugLine("param %s is inactive", bridge ? narrow(bridge->getFullName()).c_str() : "");
                }
            }
        }
        if (isDebug)
            debugLine("checkUIParamActivity active=%i disable=%i", int(isActive), int(disable));
        if (CError* error = view->setDisabled(disable))
            return passError(error, kSourcePath, __LINE__, view->getFullName());
    }
    // Only a flip is reported, after the view has its new state. isActive starts as false, so the
    // first successful check counts as one.
    if (isActive != wasActive)
        return onUIParamActivityChange(isActive);
    return nullptr;
}

CUIParam* CUIParamUpdateHandler::getUIParam(std::int32_t slot) const
{
    // A bound parameter is withheld while the handler is inactive, so callers must expect null
    // even for a valid slot index.
    if (!hasSlots || !isActive)
        return nullptr;
    auto* e = uiParamSlots.find(slot);
    return e ? e->value.param : nullptr;
}

} // namespace nrv
