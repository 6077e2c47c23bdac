#pragma once
// "ui:readout": a text view showing one element of a UI parameter as text
// and letting the user change it by typing (the edit box or in place), by
// dragging and with the wheel. It creates its UI parameter as the child
// "ui-param" (from "ui-param-tag", bound to its "bridge", "group-selector"
// or "shared-attribute") and, with "needs-ui-param-controller", a child
// controller "ui-param-controller" (from "ui-param-controller-tag") that does
// the drags and wheel steps. A typed text is written through the
// parameter's text-to-value conversion as one edit; an empty text, shown or
// typed, stands for "default-value". Without bridge and shared attribute it
// is a plain editable text whose edits only raise "text-changed".
//
// Disabled while its parameter is not connected or no element is chosen.
// UI thread only (drawing as the text view).
#include "UI/Params/CUIParamUpdateHandler.h"
#include "UI/Text/CTextView.h"

#include <cstdint>

namespace nrv {

class CUIParam;
class CUIParamController;

class CReadOut : public CTextView, public CUIParamUpdateHandler {
public:
    // Both bases are checked objects; the tree's allocation is the view's.
    using CTextView::operator new;
    using CTextView::operator delete;

    static CObject* create();
    /// The text view's tables plus "element".
    static void registerHandlers(CClassRecord& record);

    /// The text view's init, then the parameter and controller children.
    CError* init() override;
    /// The text view's, then the element of "element" (0 when absent).
    CError* initChilds() override;

    /// Shows another element: the text and the disabled state follow.
    CError* setElement(std::int32_t element);
    /// Handler of "element": setElement with the integer (0 when not one).
    static constexpr int kReadOutAttrsLine = __LINE__;
    virtual CError* attrElement(CAttrValue* value);
    /// Writes a typed text (trimmed; empty is "default-value") when it
    /// differs from the shown value, then raises "text-changed" when asked.
    CError* commitText(const CTextString& typed, bool raise = true);

    CError* onEditboxTextChanged(CAttrMap& args) override;
    CError* onBlur() override;
    /// A cancelled press ends the controller's drag.
    CError* onMouseCancel() override;
    CError* onMouseMove(CAttrMap& args) override;
    CError* onMousePress(CAttrMap& args) override;
    CError* onMouseRelease(CAttrMap& args) override;
    CError* onMouseWheel(CAttrMap& args) override;

    void onUIParamCreated(CUIParam* param) override;
    void onUIParamConnected(CUIParam* param) override;
    void onUIParamDisconnected(CUIParam* param) override;
    CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count) override;

    CUIParam* uiParam() const { return mUiParam; }
    CUIParamController* controller() const { return mController; }
    std::int32_t element() const { return mElement; }

private:
    CError* located(CError* error, int line) const;
    CError* updateDisabled();
    CError* showValue();
    /// The element's text, trimmed, or "default-value" when empty.
    CTextString valueText();

    CUIParam* mUiParam = nullptr;
    std::int32_t mElement = -1;
    CTextString mText;
    bool mIsSharedAttributeMode = false;
    bool mIsDragDisabled = false;
    CUIParamController* mController = nullptr;
};

} // namespace nrv
