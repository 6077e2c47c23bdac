#pragma once
// The rotary knob (tag "ui:knob"): one element ("element"; below 0 disables
// the knob) of the UI parameter child "ui-param", shown as a knob picture
// whose pointer turns over 270 degrees, and edited through the UI-parameter
// controller child "ui-param-controller":
// - a press inside "inner-radius" always drags linearly; a press on the ring
//   up to "outer-radius" (strict) drags linearly, or radially when the global
//   setting "radial-knob-mode" is on (the value follows the pointer's angle
//   over the arc "zone-start" … "zone-end"); a press outside does nothing;
// - a double click resets the element to its default; the wheel steps it;
// - "linked-knob" names other knob containers (their ".knob-base") edited
//   together with this one while the right button or Ctrl is held
//   ("is-link-inversed" swaps the sense of Ctrl for inverse linking);
// - with Alt held on a press, the view "knob-multichange" lists the value of
//   every group of the "active-audio-groups" list and the controller edits
//   them together;
// - while the pointer is over it and "show-knob-labels" is on, its labels
//   child ".knob-labels" is centred over it and gets the state "show";
// - "knob-path-label-min" / "-max" get the first and last texts of the list
//   "knob-path-label-values" as their titles.
// Drawing: a strip of frames, one per value step (the view's image range),
// two layers each and a third on the first frame; or, when the image set
// has a range "BG", a stack of parts (KnobMath.h gives each choice).
//
// UI thread, but for prepareDraw (the pass's thread while the UI thread
// waits) and drawContent (drawing threads, only reading).
#include "Core/CTarget.h"
#include "Graphics/CColor.h"
#include "UI/Resources/CColorSwatch.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/Views/CView.h"
#include "UI/Params/CUIParamUpdateHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace nrv {

class CImage;
class CImageSet;
class CKnobLabels;
class CUIParam;
class CUIParamController;

class CKnob : public CView, public CUIParamUpdateHandler {
public:
    using CView::operator new;
    using CView::operator delete;
    static constexpr std::int32_t kDragIdle = 0;
    static constexpr std::int32_t kDragLinear = 1;
    static constexpr std::int32_t kDragRadial = 2;
    static constexpr std::int32_t kDrawStrip = 1;
    static constexpr std::int32_t kDrawParts = 2;

    struct Range {
        std::int32_t first = 0;
        std::int32_t last = -1;
    };

    static CObject* create();
    /// The view's tables, then "element" and "knob-label-values-change".
    static void registerHandlers(CClassRecord& record);
    ~CKnob() override;

    CError* init() override;
    /// Binds the controller (required), the labels and the multichange view.
    CError* initChilds() override;
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;

    CError* onMouseEnter() override;
    CError* onMouseExit() override;
    CError* onMouseMove(CAttrMap& args) override;
    CError* onMousePress(CAttrMap& args) override;
    CError* onMousePressR(CAttrMap& args) override;
    CError* onMouseRelease(CAttrMap& args) override;
    CError* onMouseReleaseR(CAttrMap& args) override;
    CError* onMouseWheel(CAttrMap& args) override;
    /// Chooses the images for the current value; false draws nothing.
    bool prepareDraw() override;
    void drawContent(CSectorDrawContext& context) const override;

    // Handlers (one a line).
    static constexpr int kKnobHandlersLine = __LINE__;
    virtual CError* onElementChanged(CAttrValue* value);
    virtual CError* onLabelValuesChange();

    void onUIParamCreated(CUIParam* param) override;
    void onUIParamConnected(CUIParam* param) override;
    void onUIParamDisconnected(CUIParam* param) override;
    CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count) override;

    // ---- the gestures, also driven by a leading knob ---------------------
    CError* beginEdit(bool forceLinear, double x, double y, bool isDoubleClick, CKnob* leader);
    void endEdit();
    /// The radial drag: the value from the pointer's angle around the centre.
    void setValueFromPosition(double x, double y);
    CError* showMultichange(bool on);
    CError* updateMultichange();

    std::int32_t dragMode() const { return mDragMode; }
    std::int32_t drawMode() const { return mDrawMode; }
    std::int32_t element() const { return mElement; }
    double currentValue() const { return mCurrentValue; }
    bool isHover() const { return mIsHover; }
    bool isLinksActive() const { return mIsLinksActive; }
    bool isMultichangeShown() const { return mIsMultichangeShown; }
    double hoverOpacity() const { return mHoverOpacity; }
    double centreX() const { return mCentreX; }
    double centreY() const { return mCentreY; }
    double innerRadiusPx() const { return mInnerRadiusPx; }
    double outerRadiusPx() const { return mOuterRadiusPx; }
    const Range& baseRange() const { return mRanges[0]; }
    /// Positions of the chosen images in the view's range (-1: none): the
    /// value image (strip frame or body), the pointer and the LED.
    std::int32_t valueImage() const { return mValuePos; }
    std::int32_t indicatorImage() const { return mIndicatorPos; }
    std::int32_t ledImage() const { return mLedPos; }
    CUIParamController* controller() const { return mController; }
    CUIParam* uiParam() const { return mUiParam; }
    std::uint32_t linkedKnobCount() const { return std::uint32_t(mLinked.size()); }
    const std::uint8_t* pointerRamp() const { return mPointerColor.ramp(); }

private:
    CError* located(CError* error, int line) const;
    CError* updateDisabled();
    CError* setLinksActive(bool on, double x, double y, bool isDoubleClick);
    CError* press(CAttrMap& args, bool linkRequest);
    void setHover(bool hover);
    void resolveLinkedKnobs();
    std::vector<CKnob*> linkedKnobs();
    CGlobalSettings* settings();
    const CImage* imageAt(std::int32_t position) const;
    /// The draw mode and the six ranges from the view's image set.
    void updateRanges();

    double mCenterX = 0;
    double mCenterY = 0;
    std::int32_t mDragMode = kDragIdle;
    CTarget<CColorSwatch*> mSwatch;
    std::int32_t mColorIndex = 0;
    double mCurrentValue = -1.0;
    double mCentreX = 0;
    double mCentreY = 0;
    double mInnerRadiusPx = 0;
    double mOuterRadiusPx = 0;
    /// Base, Indicator, LED, Color, ColorHover, Hairlines.
    Range mRanges[6];
    const CImageSet* mRangesSet = nullptr;
    double mDragStartX = 0;
    double mDragStartY = 0;
    /// Draw list: one prepared colour per drawn layer.
    const CColor* mDrawColors[6] = {};
    std::int32_t mValuePos = -1;
    std::int32_t mIndicatorPos = -1;
    std::int32_t mLedPos = -1;
    std::int32_t mColorPos = -1;
    std::int32_t mColorHoverPos = -1;
    std::int32_t mHairlinesPos = -1;
    double mHoverOpacity = 0;
    std::int32_t mDrawMode = kDrawStrip;
    std::int32_t mElement = 0;
    CTarget<CGlobalSettings*> mGlobalSettings;
    double mHoverChangeTime = -1.0;
    double mInnerRadius = 0;
    bool mIsHover = false;
    bool mIsLinkInversed = false;
    bool mIsMultichangeShown = false;
    bool mLinkInversion = false;
    bool mIsUsePointerColor = false;
    bool mIsLinksActive = false;
    bool mIsLinkedResolved = false;
    bool mIsReady = false;
    CTarget<CView*> mMinLabel;
    CTarget<CView*> mMaxLabel;
    CTarget<CObject*> mLabelValues;
    CTarget<CView*> mLabels;
    CTarget<CView*> mMultichange;
    CColor mPointerColor;
    std::int32_t mPointerColorId = -1;
    std::vector<std::unique_ptr<CTarget<CKnob*>>> mLinked;
    double mOuterRadius = 0;
    CUIParam* mUiParam = nullptr;
    CUIParamController* mController = nullptr;
    double mZoneStart = 0;
    double mZoneEnd = 0;
};

} // namespace nrv
