#pragma once
// What the parent of every UI parameter implements (a secondary base beside
// CObject or CView): the UI parameter announces itself, its connection state
// and each change of its values here. Two modes:
// - direct (no slot declared): every UI parameter child reaches the virtual
//   operations; the handler tells its children apart itself;
// - slots: the handler declares named slots (object paths relative to
//   itself, such as ".ui-param-group") in its init, before its children
//   register; each UI parameter binds to the slot naming it. The handler is
//   active while every required slot holds a connected UI parameter, a view
//   handler is disabled while required ones are missing or disconnected,
//   and changes reach onUIParamChange only while active.
//
// Threads: the user-interface thread only; no lock.
#include "Core/CError.h"
#include "Core/CObject.h"
#include "Core/CSortedMap.h"

#include <cstdint>

namespace nrv {

class CUIParam;

class CUIParamUpdateHandler : public CCheckedObject {
public:
    /// A change of a bound slot's UI parameter (count 0: the whole parameter).
    struct Change {
        std::int32_t first = 0;
        std::int32_t count = 0;
        CUIParam* param = nullptr;
        std::int32_t slot = -1;
    };
    struct Slot {
        std::int32_t index = 0;
        bool isRequired = true;
        CTextString name;
        CUIParam* param = nullptr;
    };

    virtual ~CUIParamUpdateHandler() = default;
    // Direct mode.
    virtual void onUIParamCreated(CUIParam* param) { (void)param; }
    virtual void onUIParamConnected(CUIParam* param) { (void)param; }
    virtual void onUIParamDisconnected(CUIParam* param) { (void)param; }
    virtual CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count)
    {
        (void)param, (void)first, (void)count;
        return nullptr;
    }
    // Slot mode.
    virtual CError* onUIParamChange(const Change& change)
    {
        (void)change;
        return nullptr;
    }
    virtual CError* onUIParamActivityChange(bool active)
    {
        (void)active;
        return nullptr;
    }

    /// Declares a slot and returns its index; switches to slot mode.
    std::int32_t registerUIParam(const CTextString& name, bool isRequired = true);
    /// Called by every UI parameter during its init: direct mode announces
    /// it, slot mode binds it to the first slot whose path names it.
    CError* registerUIParam(CUIParam* param);
    CError* handleUIParamConnected(CUIParam* param);
    CError* handleUIParamDisconnected(CUIParam* param);
    CError* handleUIParam(CUIParam* param, std::int32_t first, std::int32_t count);
    /// Recomputes the activity and, for a view, its disabled state (a view
    /// its definition disables stays disabled).
    CError* checkUIParamActivity();
    /// The slot's UI parameter while active in slot mode, else null.
    CUIParam* getUIParam(std::int32_t slot) const;

    bool getIsActive() const { return isActive; }
    bool getHasSlots() const { return hasSlots; }

    bool isActive = false;
    bool isDebug = false;
    bool isDisableOnMissing = true;
    bool isDisableOnInactive = true;
    bool isIgnoreMissing = false;

private:
    bool hasSlots = false;
    std::int32_t nextSlotIndex = 0;
    CSortedMap<std::int32_t, Slot> uiParamSlots;
};

} // namespace nrv
