#pragma once
// The scale selector (tag "ui:selector-scale"): shows the user-interface
// scale as a percentage on its drop-down button ("dropdown-button-path";
// 1.25 shows "125%") and, on "select-scale" with a list entry
// "<title>;<scale>", stores the scale with four decimals in the shared
// attribute of the active scale ("shared-attribute", or
// "shared-attribute2" while "scale-usesr" is set). While the host imposes
// no "VisualScale" every open window renderer rescales around the store
// ("update-window-scale" mode 1 before, mode 2 after; renderers that are
// closing are skipped); with a host scale the stored value takes effect
// when the editor opens again.
//
// The UI thread only; no lock.
#include "Core/CClassRecord.h"
#include "Core/CSharedAttribute.h"
#include "Core/CTarget.h"
#include "UI/Views/CView.h"
#include "UI/Controls/CButton.h"

namespace nrv {

class CSelectorScale : public CView {
public:
    static CObject* create();
    /// The view's tables plus "scale", "scale2", "scale-usesr" and
    /// "select-scale".
    static void registerHandlers(CClassRecord& record);
    ~CSelectorScale() override;

    CError* init() override;
    /// Binds the button and both shared attributes, then shows the title.
    CError* initChilds() override;

    static constexpr int kSelectorScaleHandlersLine = __LINE__;
    virtual CError* attrScale(CAttrValue* value);
    virtual CError* attrScale2(CAttrValue* value);
    virtual CError* attrScaleUseSecond(CAttrValue* value);
    virtual CError* onSelectScale(CAttrMap& args);

    /// The button's title := the active scale in percent and "%".
    CError* updateTitle();
    /// Stores scale for the active slot and rescales the open windows
    /// unless the host fixed the scale.
    CError* applyScale(double scale);

    /// "125%" of 1.25: percent rounded half away from zero.
    static CTextString percentText(double scale);
    /// "1.2500" of 1.25: four decimals, rounded half away from zero.
    static CTextString storedText(double scale);
    /// The scale of a list entry "<title>;<scale>"; false unless the text
    /// has exactly two ";"-separated parts (a part that is no number is 0).
    static bool scaleOfEntry(const CTextString& text, double& scale);

    bool isUsingSecond() const { return mIsUsingSecond; }

private:
    CError* located(CError* error, int line) const;
    CError* tellWindows(std::int32_t mode);

    CTarget<CButton*> mDropdownButton;
    bool mIsUsingSecond = false;
    CTarget<CSharedAttribute*> mSharedAttribute;
    CTarget<CSharedAttribute*> mSharedAttribute2;
};

} // namespace nrv
