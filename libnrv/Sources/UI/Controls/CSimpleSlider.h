#pragma once
// "ui:simple-slider": a plain linear slider showing the normalized value of
// element 0 of its UI parameter (the child "ui-param"): a track of three
// pieces and a thumb. Dragging the thumb moves it one to one with the mouse
// (finer with Shift), the wheel steps the value, a double click on the thumb
// resets it to its default. The slider does no editing arithmetic: every
// gesture goes to its child controller ".ui-param-controller", and the thumb
// follows the value the parameter reports back.
//
// Image-set entries: 0 thumb, 1 thumb while dragged, 2 start cap, 3 middle
// piece, 4 end cap, 5 shadow under the thumb. "is-vertical" (read at init)
// puts value 0 at the top (its controller is then vertical too, and the
// slider inverts the travel so the thumb follows the mouse down);
// "ui-style-shadow-hidden" hides the shadow.
// Colours (the window palette's): the track "CSSliderBarPit", the shadow
// "Shadow", the thumb "CSSliderBar", in its state "Hover" while the mouse is
// over the thumb.
// Only the central 80 % of the thumb image takes presses; a press beside
// the thumb does nothing. UI thread, but for prepareDraw (the pass's thread
// while the UI thread waits) and drawContent (drawing threads, reading).
#include "UI/Views/CView.h"
#include "UI/Params/CUIParamUpdateHandler.h"

#include <cstdint>

namespace nrv {

class CUIParamController;

class CSimpleSlider : public CView, public CUIParamUpdateHandler {
public:
    // Both bases are checked objects; the tree's allocation is the view's.
    using CView::operator new;
    using CView::operator delete;

    static CObject* create();
    /// The view's tables plus "ui-style-shadow-hidden".
    static void registerHandlers(CClassRecord& record);

    CError* init() override;
    /// Binds ".ui-param-controller" (required, of the controller's class).
    CError* initChilds() override;

    /// A cancelled press (Escape, the capture lost) ends the drag as a
    /// release does.
    CError* onMouseCancel() override;
    CError* onMouseExit() override;
    CError* onMouseMove(CAttrMap& args) override;
    CError* onMousePress(CAttrMap& args) override;
    CError* onMouseRelease(CAttrMap& args) override;
    CError* onMouseWheel(CAttrMap& args) override;

    bool prepareDraw() override;
    void drawContent(CSectorDrawContext& context) const override;
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    CError* updateCompactSize() override;

    static constexpr int kSimpleSliderHandlersLine = __LINE__;
    virtual CError* attrUiStyleShadowHidden(CAttrValue* value);

    void onUIParamConnected(CUIParam* param) override;
    void onUIParamDisconnected(CUIParam* param) override;
    CError* onUIParamUpdate(CUIParam* param, std::int32_t first, std::int32_t count) override;

    /// Whether a point in view coordinates is on the thumb.
    bool isOnThumb(double x, double y) const;
    /// The thumb centre along the slider for a value, window coordinates.
    double thumbCenterAlong(double value) const;

    double value() const { return mValue; }
    double valuePerPixel() const { return mValuePerPixel; }
    double travel() const { return mTravel; }
    bool isHovered() const { return mIsHovered; }
    bool isVertical() const { return mIsVertical; }
    bool isShadowHidden() const { return mIsShadowHidden; }
    CUIParamController* controller() const { return mController; }

private:
    CError* located(CError* error, int line) const;
    /// The thumb centre for the current value (window coordinates).
    void thumbCenterNow(double& x, double& y) const;
    /// The colours of an image in a palette colour and colour state of the
    /// slider's own, whatever the view's "color".
    void prepareInColor(std::int32_t index, const char* color, const char* state, CViewRender::CPreparedColors& colors);

    double mValuePerPixel = 0.0;
    double mGrabOffsetX = 0.0, mGrabOffsetY = 0.0;
    CViewRender::CPreparedColors mThumbColors;
    std::int32_t mThumbCenterX = 0, mThumbCenterY = 0;
    std::int32_t mThumbOriginX = 0, mThumbOriginY = 0;
    double mThumbWidth = 0.0, mThumbHeight = 0.0;
    double mTravel = 0.0;
    CViewRender::CPreparedColors mTrackColors[3];
    std::int32_t mTrackX[3] = {0, 0, 0}, mTrackY[3] = {0, 0, 0};
    std::int32_t mTrackLayers[3] = {0, 0, 0};
    CViewRender::CPreparedColors mShadowColors;
    bool mIsHovered = false;
    bool mIsShadowHidden = false;
    bool mIsVertical = false;
    double mValue = 0.0;
    CUIParamController* mController = nullptr;
};

} // namespace nrv
