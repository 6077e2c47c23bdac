/*
 * Shows one element of a UI parameter as text and writes typed text back to it. init() creates the
 * parameter child and, if asked, a controller child that turns drags and wheel steps into changes.
 * setElement() picks the element, and from then on the parameter's updates refresh the title
 * through showValue(). Typed text arrives by the edit box or by loss of focus, and both ways meet
 * in commitText(). With neither a bridge nor a shared attribute it is a plain text view.
 */
#include "UI/Controls/CReadOut.h"
#include "Core/CHandlerThunk.h"

#include "Core/CDebugLog.h"
#include "UI/Controls/CUIParamController.h"
#include "UI/Params/CUIParam.h"

#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/Controls/CReadOut";

void putText(CAttrMap& map, const char* name, const CTextString& text)
{
    map.obtain(CTextString(name))->value.setText(text);
}

constexpr CHandlerSite kElementSite{"libnrv/Sources/UI/Controls/CReadOut.h", CReadOut::kReadOutAttrsLine + 1};

} // namespace

CObject* CReadOut::create()
{
    return new CReadOut;
}

void CReadOut::registerHandlers(CClassRecord& record)
{
    CTextView::registerHandlers(record);
    record.addAttrHandler("element", &attrHandlerThunk<CReadOut, &CReadOut::attrElement, kElementSite>);
}

CError* CReadOut::attrElement(CAttrValue* value)
{
    std::int32_t e = 0;
    // A missing value, or one that is no integer, selects element 0.
    if (!value || !value->toInteger(e))
        e = 0;
    return setElement(e);
}

CError* CReadOut::located(CError* error, int line) const
{
    return passError(error, kSourcePath, line, getFullName());
}

CError* CReadOut::init()
{
    if (CError* error = CTextView::init())
        return located(error, __LINE__);
    // -1 stands for no element yet. setElement() skips an unchanged element, so starting at 0
    // would keep element 0 from being shown the first time.
    mElement = -1;
    mIsDragDisabled = getAttrBool(CTextString("is-ui-param-controller-drag-disabled"));
    const CTextString bridge = getAttrText(CTextString("bridge"));
    const CTextString shared = getAttrText(CTextString("shared-attribute"));
    mIsSharedAttributeMode = !shared.empty();
    if (bridge.empty() && shared.empty())
        return nullptr;
    CAttrMap attrs;
    putText(attrs, "bridge", bridge);
    putText(attrs, "group-selector", getAttrText(CTextString("group-selector")));
    putText(attrs, "shared-attribute", shared);
    const CTextString sharedName = getAttrText(CTextString("shared-attribute-name"));
    if (!sharedName.empty()) {
        CTextString reference("{*/");
        reference.append(shared);
        reference.append(CTextString(" "));
        reference.append(sharedName);
        reference.append(CTextString("}"));
        putText(attrs, "shared-attribute-value", reference);
    }
    // A run-time template of that name, else the class of that tag.
    CObject* param = nullptr;
    if (CError* error =
            createChild(param, getAttrText(CTextString("ui-param-tag")), CTextString("ui-param"), false, &attrs))
        return located(error, __LINE__);
    // onUIParamCreated() may have set the parameter already; the cast serves only when it has not.
    if (!mUiParam)
        mUiParam = dynamic_cast<CUIParam*>(param);
    if (!getAttrBool(CTextString("needs-ui-param-controller")))
        return nullptr;
    CAttrMap controllerAttrs;
    putText(controllerAttrs, "is-vertical",
            CTextString(getAttrBool(CTextString("is-vertical-controller")) ? "true" : "false"));
    // The controller gets the parameter by its full name, so the parameter has to be created
    // first.
    putText(controllerAttrs, "ui-param", param->getFullName());
    controllerAttrs.obtain(CTextString("update-fps"))->value.setReal(getAttrDouble(CTextString("update-fps")));
    CObject* controller = nullptr;
    if (CError* error = createChild(controller, getAttrText(CTextString("ui-param-controller-tag")),
                                    CTextString("ui-param-controller"), false, &controllerAttrs))
        return located(error, __LINE__);
    mController = dynamic_cast<CUIParamController*>(controller);
    return nullptr;
}

CError* CReadOut::initChilds()
{
    if (CError* error = CTextView::initChilds())
        return located(error, __LINE__);
    if (CError* error = setElement(getAttrInt(CTextString("element"))))
        return located(error, __LINE__);
    return nullptr;
}

CError* CReadOut::setElement(std::int32_t element)
{
    // Without a parameter mElement keeps its -1, and the title is not replaced by a value.
    if (!mUiParam || element == mElement)
        return nullptr;
    mElement = element;
    if (CError* error = updateDisabled())
        return located(error, __LINE__);
    if (CError* error = showValue())
        return located(error, __LINE__);
    return nullptr;
}

CError* CReadOut::updateDisabled()
{
    // A parameter that is not connected, or a negative element, leaves nothing to edit.
    return setDisabled((mUiParam && !mUiParam->getIsConnected()) || mElement < 0);
}

CTextString CReadOut::valueText()
{
    CTextString text;
    if (mUiParam && mElement >= 0)
        mUiParam->getText(mElement, text, -1);
    // Trimmed before the test, so a value of blanks alone also gives way to "default-value".
    text = text.trim();
    if (text.empty())
        text = getAttrText(CTextString("default-value"));
    return text;
}

CError* CReadOut::showValue()
{
    mText = valueText();
    if (CError* error = setAttrText(CTextString("title"), mText, true))
        return located(error, __LINE__);
    return nullptr;
}

CError* CReadOut::commitText(const CTextString& typed, bool raise)
{
    if (mUiParam) {
        const CTextString current = valueText();
        // Prepared the same way as valueText(), trimmed and with the default for an empty text, so
        // that the two compare fairly: " 12 " typed over "12" starts no edit.
        CTextString wanted = typed.trim();
        if (wanted.empty())
            wanted = getAttrText(CTextString("default-value"));
        // The title goes back to the present value before the write. A text the parameter does not
        // take therefore does not stay on show.
        if (CError* error = setAttrText(CTextString("title"), current, true))
            return located(error, __LINE__);
        // A text that does not parse is the converter's to settle; the
        // parameter's update shows what it made of it.
        if (!(wanted == current) && mElement >= 0) {
            // The write is bracketed as one edit, so beginEdit() and endEdit() must stay paired
            // around it.
            mUiParam->beginEdit(false, -1);
            mUiParam->setText(mElement, wanted, 0);
            mUiParam->endEdit();
        }
    } else if (!mIsSharedAttributeMode) {
        // With no parameter the typed text itself becomes the title, except in shared attribute
        // mode, where the title is left alone.
        if (CError* error = setAttrText(CTextString("title"), typed.trim(), true))
            return located(error, __LINE__);
    }
    if (raise)
        if (CError* error = notify(CTextString("text-changed")))
            return located(error, __LINE__);
    return nullptr;
}

CError* CReadOut::onEditboxTextChanged(CAttrMap& args)
{
    // A cancelled edit goes to the text view alone, and nothing is written.
    if (getMapBoolean(args, "is-cancelled"))
        return CTextView::onEditboxTextChanged(args);
    hideEditBox();
    CTextString text;
    if (auto* given = args.find(CTextString("text")))
        given->value.toText(text);
    return commitText(text);
}

CError* CReadOut::onBlur()
{
    // The edit state and the typed text are taken before the base call, which may end the edit and
    // with it the editor. There may be no editor at all, hence the tests.
    const bool wasEditing = isEditing;
    const bool cancelled = editor() && editor()->escapePressed;
    const CTextString typed = editor() ? editor()->paragraphText(0) : CTextString();
    // The text view raises "text-changed" itself; the value is written after.
    if (CError* error = CTextView::onBlur())
        return located(error, __LINE__);
    if (wasEditing && !cancelled)
        return commitText(typed, false);
    return nullptr;
}

CError* CReadOut::onMouseMove(CAttrMap& args)
{
    if (mController && !mIsDragDisabled)
        mController->dragMove(getMapBoolean(args, "is-shift"), false, true);
    if (CError* error = CTextView::onMouseMove(args))
        return located(error, __LINE__);
    return nullptr;
}

CError* CReadOut::onMousePress(CAttrMap& args)
{
    // The drag works on the one element shown now. The controller is told before the text view
    // handles the press.
    if (mController && !mIsDragDisabled)
        mController->beginDrag(CUIParamController::kModeOffset, mElement, 1, nullptr);
    if (CError* error = CTextView::onMousePress(args))
        return located(error, __LINE__);
    return nullptr;
}

CError* CReadOut::onMouseRelease(CAttrMap& args)
{
    if (mController && !mIsDragDisabled)
        mController->endDrag();
    if (CError* error = CTextView::onMouseRelease(args))
        return located(error, __LINE__);
    return nullptr;
}

CError* CReadOut::onMouseCancel()
{
    if (mController)
        mController->endDrag();
    if (CError* error = CTextView::onMouseCancel())
        return located(error, __LINE__);
    return nullptr;
}

CError* CReadOut::onMouseWheel(CAttrMap& args)
{
    // "is-ui-param-controller-drag-disabled" stops drags only; the wheel still steps the value.
    if (mController)
        mController->wheelStep(getMapFiniteReal(args, "delta"), mElement, 1, getMapBoolean(args, "is-shift"));
    if (CError* error = CTextView::onMouseWheel(args))
        return located(error, __LINE__);
    return nullptr;
}

void CReadOut::onUIParamCreated(CUIParam* param)
{
    // Replaces an earlier parameter without a test, so the last one reported is the one shown.
    mUiParam = param;
}

void CReadOut::onUIParamConnected(CUIParam* param)
{
    if (param == mUiParam)
        logAndDiscardError(updateDisabled());
}

void CReadOut::onUIParamDisconnected(CUIParam* param)
{
    if (param == mUiParam)
        logAndDiscardError(updateDisabled());
}

CError* CReadOut::onUIParamUpdate(CUIParam* param, std::int32_t, std::int32_t)
{
    // Updates of other parameters are ignored. The element range is not looked at, so a change to
    // another element of this parameter also refreshes the text.
    if (param != mUiParam)
        return nullptr;
    return showValue();
}

} // namespace nrv
