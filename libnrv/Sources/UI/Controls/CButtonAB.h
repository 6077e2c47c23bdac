#pragma once
// The A/B switch of the plug-in editor (tag "ui:button-ab"): every completed
// click swaps between the plug-in's stored states A and B, writes the new
// state (0 for A, 1 for B) to the UI parameter ".ui-param-ab-state" and runs
// "on-ab" on the plug-in control "ui.plugin-control". A change of that
// parameter (rounded half away from zero: 0 A, anything else B) switches the
// look without writing back and without "on-ab". The look: the view state
// "b-state" on the button and on the copy button that "copy-button-path"
// names, and the colours "Selection" (current) and "ButtonAB" (other) of
// the labels ".labels.a" and ".labels.b", which shift with the pressed
// picture ("LT1 BR-1"). A copy button made after the switch is styled when
// it announces "view-ready".
//
// UI thread only.
#include "Core/CTarget.h"
#include "UI/Controls/CButton.h"
#include "UI/Params/CPluginControl.h"

namespace nrv {

class CButtonAB : public CButton {
public:
    static CObject* create();
    /// The button's tables plus "copy-button-ready".
    static void registerHandlers(CClassRecord& record);
    ~CButtonAB() override;

    /// The button's init, then the A/B slot (a missing parameter neither
    /// deactivates nor disables the button), the copy button and the plug-in
    /// control, which must exist.
    CError* init() override;
    /// The view's child initialisation, the three label views (required),
    /// then the look of the current state.
    CError* initChilds() override;

    /// Stores the state; fromUser also writes the parameter and runs "on-ab"
    /// when it changed. Then the look. The first error stops.
    CError* setAState(bool a, bool fromUser);
    /// Applies the look again to a copy button that has just become ready.
    static constexpr int kButtonABHandlersLine = __LINE__;
    virtual CError* onCopyButtonReady();

    CError* onMouseRelease(CAttrMap& args) override;
    CError* showPushed(bool pushed) override;
    CError* onUIParamChange(const Change& change) override;

    bool isA() const { return mIsA; }

private:
    CError* located(CError* error, int line) const;

    CTarget<CButton*> mCopyButton;
    bool mIsA = true;
    CView* mLabels = nullptr;
    CView* mLabelA = nullptr;
    CView* mLabelB = nullptr;
    CPluginControl* mPluginControl = nullptr;
    std::int32_t mAbSlot = -1;
};

} // namespace nrv
