#pragma once
// The push button (tag "ui:button-base"): a frame that turns mouse events
// into view states ("pushed", "hover", "active", "temp-pushed") and into runs
// of its own view commands, with
// - a toggle state ("is-active", shown as "active", inverted by
//   "is-inverse"), optionally bound to the UI parameter ".ui-param-activity"
//   among its children (written 1.0 or 0.0; its value, rounded half away
//   from zero, comes back without echo);
// - checkbox behaviour: "shared-attr-toggle" flips the boolean kept by the
//   shared attribute that "shared-attribute" names;
// - drop-down behaviour over the dynamic list or value list "item-list":
//   with one or two items a click switches to the next item, with three or
//   more a press opens the popup (the button shows "active" while it is
//   open); the wheel (when the global settings allow it) and the X buttons
//   step through the selectable items, wrapping, skipping items marked not
//   available, "[N/A]" entries and the separator;
// - a picture mode drawing one image of its image set aligned inside it;
// - disabling while its list is empty (no item, or only "---") or its
//   activity parameter is missing, and a computed "is-shadow-hidden".
// Results leave as "popup-result" on the button ("index", "text",
// "combine-changes").
//
// UI thread, but for prepareDraw (the pass's thread while the UI thread
// waits) and drawContent (any drawing thread, only reading).
#include "Core/CSharedAttribute.h"
#include "Core/CTarget.h"
#include "UI/Views/CFrame.h"
#include "UI/Params/CDynListObject.h"
#include "UI/Params/CUIParamUpdateHandler.h"

namespace nrv {

class CButton : public CFrame, public CUIParamUpdateHandler {
public:
    // Both bases are checked objects; the tree's allocation is the view's.
    using CFrame::operator new;
    using CFrame::operator delete;

    static CObject* create();
    /// The frame's tables plus the button's seven attribute handlers and
    /// four events.
    static void registerHandlers(CClassRecord& record);

    CError* init() override;

    // Attribute handlers, one per line after the anchor.
    static constexpr int kButtonAttrsLine = __LINE__;
    virtual CError* attrImageSetIndex(CAttrValue* value);
    virtual CError* attrIsItemListEmpty(CAttrValue* value);
    virtual CError* attrIsActive(CAttrValue* value);
    virtual CError* attrIsTempPushed(CAttrValue* value);
    virtual CError* attrSelectedItem(CAttrValue* value);
    virtual CError* attrTitle(CAttrValue* value);
    virtual CError* attrUiStyleShadowHidden(CAttrValue* value);
    CError* attrIsDisabled(CAttrValue* value) override;

    // Events, one per line after the anchor.
    /// onPopupToggleCheckPress: "popup-toggle" unless one or two items switch
    /// on release; the popup's rows from "dropdown-text-source" unless args
    /// name a source.
    static constexpr int kButtonEventsLine = __LINE__;
    virtual CError* onItemListUpdated();
    virtual CError* onPopupToggleCheckPress(CAttrMap& args);
    virtual CError* onPopupToggleCheckRelease();
    virtual CError* onSharedAttrToggle();
    /// The next selectable item step away from "selected-item", wrapping;
    /// "popup-result" when it differs from the current one.
    virtual CError* selectAdjacentItem(std::int32_t step, bool combineChanges);
    /// Called as the pushed look comes and goes; nothing here.
    virtual CError* showPushed(bool pushed);

    CError* onMouseCancel() override;
    CError* onMouseCancelR() override;
    CError* onMouseEnterTop() override;
    CError* onMouseExitTop() override;
    CError* onMousePress(CAttrMap& args) override;
    CError* onMousePressR(CAttrMap& args) override;
    CError* onMouseRelease(CAttrMap& args) override;
    CError* onMouseReleaseR(CAttrMap& args) override;
    CError* onMouseWheel(CAttrMap& args) override;
    CError* onMouseXButtonRelease(CAttrMap& args) override;
    CError* onPopupClosed() override;
    CError* onPopupToggle(CAttrMap& args) override;

    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    CError* updateCompactSize() override;
    bool prepareDraw() override;
    void drawContent(CSectorDrawContext& context) const override;

    CError* onUIParamChange(const Change& change) override;

    /// Disabled when isDisabled, when the activity parameter is missing or
    /// not connected, or else when the list is empty.
    CError* updateDisabled(bool isDisabled);
    /// "is-shadow-hidden": the style hides it, or pushed, or active and not
    /// a checkbox.
    CError* updateShadow(bool pushed);
    CError* setActive(bool value, bool writeParam);
    /// "is-value-undefined" and "is-item-list-empty" from the title and list.
    CError* updateTitleState();

    /// Neither the separator nor a text that begins "[N/A]".
    static bool isSelectableItem(const CTextString& text);

    bool isActive() const { return mIsActive; }
    bool isPushed() const { return mIsPushed; }
    bool isTempPushed() const { return mIsTempPushed; }
    std::int32_t imageSetIndex() const { return mImageSetIndex; }

private:
    /// The items of list 0 of the item list; false when it does not resolve.
    bool readItems(CTextStringArray& items);
    CError* push(const char* commands);
    CError* release(const char* commands);
    CError* runPopupResult(std::int32_t index, const CTextString* text, bool withCombine, bool combineChanges);
    CError* located(CError* error, int line) const;

    // The settings object is read through its attribute, which its handler
    // keeps equal to the setting: the button needs no window layer.
    CTarget<CObject*> mGlobalSettings;
    std::int32_t mPicAlignH = -1;
    std::int32_t mPicAlignV = -1;
    CViewRender::CPreparedColors mPictureColors;
    std::int32_t mImageSetIndex = 0;
    bool mIsActive = false;
    bool mIsInverse = false;
    bool mIsCheckbox = false;
    bool mIsMouseWheelDisabled = false;
    bool mIsPicture = false;
    bool mIsPushed = false;
    bool mIsRightClickAllowed = false;
    bool mIsTempPushed = false;
    bool mIsXButtonAllowed = true;
    CTarget<CDynListObject*> mItemList;
    std::int32_t mPictureX = 0, mPictureY = 0;
    CTarget<CSharedAttribute*> mSharedAttribute;
    std::int32_t mActivitySlot = -1;
};

} // namespace nrv
