/*
 * Extends the button with a two-way A/B switch whose state is kept in mIsA and mirrored in a
 * parameter, in view states and in the colours of two labels. Everything meets in setAState: a
 * mouse release flips the state as a user change, while parameter changes and start-up only bring
 * the look up to date. A second button named by "copy-button-path" shows the same state and may
 * become available later than this one.
 */
#include "UI/Controls/CButtonAB.h"
#include "Core/CHandlerThunk.h"

#include "UI/Params/CUIParam.h"

#include <cmath>

namespace nrv {
namespace {
// A handler's declaration: the anchor line plus its offset.
template <int Offset> constexpr CHandlerSite kHandlerSite{"libnrv/Sources/UI/Controls/CButtonAB.h",
                                                          CButtonAB::kButtonABHandlersLine + 1 + Offset};

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CButtonAB";

} // namespace

CObject* CButtonAB::create()
{
    return new CButtonAB;
}

void CButtonAB::registerHandlers(CClassRecord& record)
{
    CButton::registerHandlers(record);
    // Offset 0 stands for the first line after the anchor in the class's header, so the
    // declaration has to stay there.
    record.addEvent("copy-button-ready", &plainHandlerThunk<CButtonAB, &CButtonAB::onCopyButtonReady, kHandlerSite<0>>);
}

CButtonAB::~CButtonAB()
{
    // Runs before the members and the base classes are destroyed.
    mCopyButton.reset();
}

// Separate from the base's function of the same name so that the position recorded is in this
// source; an error from CButton gets both.
CError* CButtonAB::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

CError* CButtonAB::init()
{
    if (CError* error = CButton::init())
        return located(error, __LINE__);
    // Set before the lookups of the control and the labels. Their pointers may stay null, and
    // later code tests them before use.
    isIgnoreMissing = true;
    mAbSlot = registerUIParam(CTextString(".ui-param-ab-state"));
    mCopyButton.init(this, CTextString(), CTextString(), nullptr, CTextString("copy-button-path"));
    const CTextString copyPath = getAttrText(CTextString("copy-button-path"));
    // The copy button may come later in the definition: it is styled when
    // its children are ready.
    if (!copyPath.empty() && !mCopyButton.resolve())
        listenObject(resolveFullName(copyPath), CTextString("view-ready"), CTextString("copy-button-ready"));
    if (CError* error = findObjectChecked(CTextString("ui.plugin-control"), mPluginControl))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButtonAB::initChilds()
{
    if (CError* error = CView::initChilds())
        return located(error, __LINE__);
    if (CError* error = findObjectChecked(CTextString(".labels"), mLabels))
        return located(error, __LINE__);
    if (CError* error = findObjectChecked(CTextString(".labels.a"), mLabelA))
        return located(error, __LINE__);
    if (CError* error = findObjectChecked(CTextString(".labels.b"), mLabelB))
        return located(error, __LINE__);
    // Passes the state already held, so nothing is written or announced and only the look is
    // applied, now that the labels are known.
    if (CError* error = setAState(mIsA, false))
        return located(error, __LINE__);
    return nullptr;
}

CError* CButtonAB::setAState(bool a, bool fromUser)
{
    // Only the write and the announcement depend on a real change. The look below is applied on
    // each call, which lets initChilds and onCopyButtonReady use the current state to restyle.
    if (a != mIsA) {
        mIsA = a;
        if (fromUser) {
            // No edit bracket: the bridge carries the switch as one write.
            if (getHasSlots() && getIsActive())
                if (CUIParam* param = getUIParam(mAbSlot)) {
                    CUIParam::Values values;
                    // A is written as 0.0 and B as 1.0, the inverse of the flag; onUIParamChange
                    // reads it back the same way.
                    values.v[0] = a ? 0.0 : 1.0;
                    param->setValues(0, values);
                }
            if (mPluginControl)
                if (CError* error = mPluginControl->runEvent(CTextString("on-ab")))
                    return located(error, __LINE__);
        }
    }
    const CTextString bState("b-state");
    CButton* copy = mCopyButton.resolve();
    for (CView* view : {static_cast<CView*>(this), static_cast<CView*>(copy)}) {
        // The copy is null while it is unset or not yet created.
        if (!view)
            continue;
        if (CError* error = a ? view->unsetStates(bState, false) : view->setStates(bState, false))
            return located(error, __LINE__);
    }
    if (mLabelA && mLabelB) {
        const CTextString selection("Selection"), other("ButtonAB");
        // The selected side gets "Selection": with a false, label A takes "ButtonAB" and label B
        // "Selection".
        if (CError* error = mLabelA->setAttrText(CTextString("color"), a ? selection : other, true))
            return located(error, __LINE__);
        if (CError* error = mLabelB->setAttrText(CTextString("color"), a ? other : selection, true))
            return located(error, __LINE__);
    }
    return nullptr;
}

CError* CButtonAB::onCopyButtonReady()
{
    return setAState(mIsA, false);
}

CError* CButtonAB::onMouseRelease(CAttrMap& args)
{
    // The flip comes before the base's release, so the "mouse-release" command already finds the
    // new state.
    if (CError* error = setAState(!mIsA, true))
        return located(error, __LINE__);
    if (CError* error = CButton::onMouseRelease(args))
        return located(error, __LINE__);
    return nullptr;
}

// Called by the base's push, release, enter and exit paths, so the labels' border follows the
// pushed look, also when the pointer leaves a held button.
CError* CButtonAB::showPushed(bool pushed)
{
    if (!mLabels)
        return nullptr;
    const CTextString border(pushed ? "LT1 BR-1" : "");
    for (CView* label : {mLabelA, mLabelB})
        if (label)
            if (CError* error = label->setAttrText(CTextString("outer-border"), border, true))
                return located(error, __LINE__);
    return nullptr;
}

CError* CButtonAB::onUIParamChange(const Change& change)
{
    // The base goes first, as it handles the activity slot and ignores this one.
    if (CError* error = CButton::onUIParamChange(change))
        return located(error, __LINE__);
    if (change.slot != mAbSlot || !change.param)
        return nullptr;
    const double first = change.param->getValues(0).v[0];
    const double rounded = first >= 0 ? std::floor(first + 0.5) : -std::floor(0.5 - first);
    // 0.4 rounds to 0 and selects A; 0.5 rounds to 1 and selects B, as does any other non-zero
    // result. Passing false keeps the value from being written back.
    return setAState(rounded == 0, false);
}

} // namespace nrv
