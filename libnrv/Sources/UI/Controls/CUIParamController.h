#pragma once
// "ui:ui-param-controller": the invisible, click-through view that turns
// mouse gestures into edits of a run of elements of one UI parameter
// ("ui-param"), in normalized values (0..1) of its value slot (the second
// one when the parameter has exactly two values per element):
// - an offset drag moves every element of the run by the same amount,
//   proportional to the mouse travel; a scale drag moves them away from or
//   towards a centre by a factor that follows the travel (with an optional
//   percentage read-out, "scale-readout"); a radial drag (the knob's) sets
//   the run to the positions its owner hands over;
// - a one-shot scale by a factor (-1 mirrors the values about the middle of
//   their range); wheel steps (one whole step on a discrete converter); a
//   reset to the defaults.
// Its owner (the simple slider, the read-out) calls the operations from its
// mouse handlers, or view commands run its events ("start-scale",
// "advance-scale", "finish-scale", "start-shift", "advance-shift",
// "finish-shift", "scale"). A drag is one edit of the UI parameter, opened at
// its first write; a wheel step and a one-shot scale are each one edit; a
// reset makes one undo step per element. Bound to a control surface
// ("control-surface"), a scale drag changes only the selected bands and its
// writes wait for the update timer at the surface's "update-fps".
//
// Links are resolved lazily and never re-resolved once bound; a missing UI
// parameter makes every operation a no-op. Errors inside the operations are
// logged and swallowed. UI thread only.
#include "Core/CTarget.h"
#include "UI/Views/CDragInfo.h"
#include "UI/Views/CGlobalSettings.h"
#include "UI/Views/CView.h"

#include <cstdint>
#include <map>
#include <vector>

namespace nrv {

class CControlSurfaceExtern;
class CDragModifier;
class CUIParam;

class CUIParamController : public CView {
public:
    static constexpr std::int32_t kModeScale = 0;
    static constexpr std::int32_t kModeOffset = 1;
    /// A knob's drag by the pointer's angle: the owner hands the position.
    static constexpr std::int32_t kModeRadial = 2;

    static CObject* create();
    /// The view's tables plus "update-fps" and the eight events.
    static void registerHandlers(CClassRecord& record);

    /// The view's init, the four switches, "sensitivity" and the references.
    CError* init() override;

    // ---- for the owner control -------------------------------------------
    /// Captures the run's start values and the scale centre, starts the drag
    /// record on the parent view (linked to the master's), value per pixel
    /// from the drag precision. First or count -1: all elements.
    void beginDrag(std::int32_t mode, std::int32_t first, std::int32_t count, CUIParamController* master);
    /// One step of the drag; stopAtLimit pins the travel where an element
    /// reaches an end of 0..1, so turning back moves at once. Ignored in a
    /// radial drag.
    void dragMove(bool isFine, bool invert, bool stopAtLimit);
    /// A radial drag's step: every element of the drag to the normalized
    /// position p, pending for the timer when the controller paces its
    /// writes, else written inside the drag's edit. Nothing outside a radial
    /// drag or without a UI parameter.
    void setPositionValue(double p);
    /// Writes what waits for the timer, closes the edit, stops the drag.
    void endDrag();
    /// Ignored while a drag is writing.
    void wheelStep(double delta, std::int32_t first, std::int32_t count, bool isFine);
    /// Each element of the run to its parameter's default, one edit (without
    /// a bridge: the UI parameter's own reset).
    void resetElements(std::int32_t first, std::int32_t count);
    void scaleElements(double factor, std::int32_t first, std::int32_t count);
    bool isDragActive() const { return mIsDragActive; }
    /// Owners that show one element by number (a knob on one band of a
    /// parameter) write that element even when the group stores fewer: a
    /// program may carry fewer elements than the module has, and the bridge
    /// fills the gap with defaults. Runs of all elements still follow the
    /// stored count.
    void setElementsFixed(bool fixed) { mIsElementsFixed = fixed; }
    bool isElementsFixed() const { return mIsElementsFixed; }
    bool isEditBegun() const { return mIsEditBegun; }
    /// Set while the owner shows its multichange panel, the view that lists
    /// the value of every active audio group.
    void setMultiGroup(bool on) { mIsMultiGroup = on; }
    bool isMultiGroup() const { return mIsMultiGroup; }
    /// Open to owners: the slider replaces the value-per-pixel factor (the
    /// first item's factors) right after beginDrag.
    CDragInfo dragInfo;

    CUIParam* uiParam() const { return mUiParam; }
    CObject* updateTimer() const { return mUpdateTimer; }
    /// Elements whose values wait for the next timer tick.
    const std::map<std::int32_t, double>& pendingValues() const { return mPendingValues; }

    // Handlers (one a line).
    static constexpr int kUIParamControllerHandlersLine = __LINE__;
    virtual CError* attrUpdateFps(CAttrValue* value);
    virtual CError* onAdvance(CAttrMap& args);
    virtual CError* onFinishScale();
    virtual CError* onFinishShift();
    virtual CError* onScale(CAttrMap& args);
    virtual CError* onStartScale(CAttrMap& args);
    virtual CError* onStartShift(CAttrMap& args);
    virtual CError* onUpdateTimer();

    /// Creates, retunes or (fps <= 0) destroys the child update timer.
    CError* setUpdateFps(std::int32_t fps);
    /// Writes the pending values in element order, then forgets them.
    CError* flushPending();

private:
    void resolveLinks();
    std::int32_t slot() const { return mIsSecondValue ? 1 : 0; }
    std::int32_t getElementCount();
    double getElementValue(std::int32_t element);
    void setElementValue(std::int32_t element, double value);
    void beginEditOnce();
    double getScaleCenter(bool invert);
    /// The run of elements first/count stands for (-1: all).
    void runOf(std::int32_t first, std::int32_t count, std::int32_t& start, std::int32_t& n);
    /// The main-axis offset of the drag as the change d of a value.
    double dragOffset(bool invert) const;
    CError* located(CError* error, int line) const;

    double mScaleCenter = 0.0;
    std::int32_t mMode = 0;
    CControlSurfaceExtern* mControlSurface = nullptr;
    std::map<std::int32_t, double> mPendingValues;
    CDragModifier* mDragModifier = nullptr;
    std::vector<double> mStartValues;
    std::int32_t mFirstElement = 0;
    // Of CObject: the class is incomplete here; cast on use.
    CTarget<CObject*> mForcedMaster;
    CTarget<CGlobalSettings*> mGlobalSettings;
    bool mIsAxisZero = false;
    bool mIsEditBegun = false;
    bool mIsDragActive = false;
    bool mIsElementsFixed = false;
    bool mIsMultiGroup = false;
    bool mIsParamMinMaxEnabled = false;
    bool mIsSecondValue = false;
    bool mUseFirstElementReset = false;
    bool mIsVertical = false;
    CUIParamController* mMaster = nullptr;
    CObject* mScaleReadout = nullptr;
    double mSensitivity = 1.0;
    CUIParam* mUiParam = nullptr;
    CUIParam* mUiParamCount = nullptr;
    CObject* mUpdateTimer = nullptr;
};

} // namespace nrv
