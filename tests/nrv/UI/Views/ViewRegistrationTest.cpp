// The vocabulary of every view: the names, kinds and takes-arguments flags
// of the "ui:view" tables, that an override is reached through the base
// entry, and the declaring header and line an entry's error carries.
#include "ViewTreeSupport.h"

#include "NrvTagRegistration.h"
#include "Audio/Interface/CAudioInterfaceBase.h"
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "Audio/Params/Converters/CAudioParamConverterEnum.h"
#include "UI/Controls/CButton.h"
#include "Core/CSharedAttribute.h"
#include "Core/CTimer.h"
#include "UI/Params/CParamBridge.h"
#include "UI/Params/CControlArray.h"
#include "UI/Params/CDynListValueList.h"
#include "UI/Params/CParamGroupSelector.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CValueList.h"
#include "UI/Params/CValueListAudio.h"
#include "UI/Params/CVizExchange.h"
#include "UI/Controls/CColorPicker.h"
#include "UI/Views/CCaption.h"
#include "UI/Surface/CControlSurfaceEvents.h"
#include "UI/Surface/CControlSurfaceLayer.h"
#include "UI/Controls/CInstancePresetSelector.h"
#include "UI/Controls/CReadOut.h"
#include "UI/Text/CTextViewAutoScroll.h"
#include "UI/Presets/CPresetManager.h"
#include "UI/Window/CStyle.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Controls/CButtonAB.h"
#include "UI/Controls/CButtonOK.h"
#include "UI/Controls/CGroupLabel.h"
#include "UI/Controls/CHistory.h"
#include "UI/Controls/CKnob.h"
#include "UI/Controls/CKnobLabels.h"
#include "UI/Controls/CLastCheckDate.h"
#include "UI/Controls/CParamGroupController.h"
#include "UI/Controls/CQuickPresetSelector.h"
#include "UI/Controls/CScreenshotSaver.h"
#include "UI/Controls/CScrollerBar.h"
#include "UI/Controls/CSelector.h"
#include "UI/Controls/CSelectorFPS.h"
#include "UI/Controls/CSelectorGroup.h"
#include "UI/Controls/CSelectorScale.h"
#include "UI/Controls/CSimpleSlider.h"
#include "UI/Controls/CUIParamController.h"
#include "UI/Palette/CDynamicColor.h"
#include "UI/Params/CDynListPresets.h"
#include "UI/Ruler/CRuler.h"
#include "UI/Views/CPluginInfoList.h"
#include "UI/Views/CWinDrag.h"
#include "UI/Views/CWinErrorMessage.h"
#include "UI/Views/CWinKeyboard.h"
#include "UI/Window/CURLOpener.h"
#include "UI/Window/CWindowCloser.h"
#include "UI/Window/CWindowOpener.h"
#include "UI/Params/CMinMax.h"
#include "UI/Params/CPluginControl.h"
#include "UI/Window/CIntervalTimer.h"
#include "UI/Window/CUpdateTimer.h"
#include "UI/Window/CUpdateTimerGroup.h"

#include <fstream>
#include <type_traits>
#include <set>

using namespace nrv;
using viewtest::ViewTree;

namespace {

// The kind decides both where a name is looked up and how it is triggered: attributes are in
// attrHandlers and run through setAttrText, events are in the events table and run through
// runEvent. The two event kinds differ in whether the handler receives the argument map.
enum Kind { attribute, plainEvent, argEvent };

// One expected name of the "ui:view" tables. The first two fields are checked against the class
// record; the last two serve to find the source line that an error from this entry has to carry.
struct Entry {
    const char* name;
    Kind kind;
    const char* header; // the declaring class's header
    const char* declaration;
};

// Bare file names, because declarationLine and the expected location text both put the views
// directory in front of them.
constexpr const char* kPlacement = "CViewBasePlacement.h";
constexpr const char* kState = "CViewBaseState.h";
constexpr const char* kCtl = "CViewBaseCtlEvents.h";
constexpr const char* kView = "CView.h";

// The order of the rows matters: ErrorsCarryTheDeclaringHeaderAndLine picks rows by index, such as
// 30 for "height" and 59 for "palette". A row inserted before those shifts them onto handlers that
// CFailingView does not override. The rows must also be complete, since the number of distinct
// names is compared with the size of the registered tables.
const Entry kEntries[] = {
    {"alignment-h", attribute, kPlacement, "attrAlignmentH"},
    {"alignment-v", attribute, kPlacement, "attrAlignmentV"},
    {"compact-width", attribute, kPlacement, "attrCompactWidth"},
    {"compact-height", attribute, kPlacement, "attrCompactHeight"},
    {"draw-opacity", attribute, kPlacement, "attrDrawOpacity"},
    {"inline-alignment-h", attribute, kPlacement, "attrInlineAlignmentH"},
    {"inline-alignment-v", attribute, kPlacement, "attrInlineAlignmentV"},
    {"inner-border", attribute, kPlacement, "attrInnerBorder"},
    {"is-disabled", attribute, kPlacement, "attrIsDisabled"},
    {"is-hidden", attribute, kPlacement, "attrIsHidden"},
    {"is-inline-vertical", attribute, kPlacement, "attrIsInlineVertical"},
    {"is-new-inline-row", attribute, kPlacement, "attrIsNewInlineRow"},
    {"is-visible", attribute, kPlacement, "attrIsVisible"},
    {"max-width", attribute, kPlacement, "attrMaxWidth"},
    {"max-height", attribute, kPlacement, "attrMaxHeight"},
    {"min-ratio-x", attribute, kPlacement, "attrMinRatioX"},
    {"min-ratio-y", attribute, kPlacement, "attrMinRatioY"},
    {"min-width", attribute, kPlacement, "attrMinWidth"},
    {"min-height", attribute, kPlacement, "attrMinHeight"},
    {"offset-x", attribute, kPlacement, "attrOffsetX"},
    {"offset-y", attribute, kPlacement, "attrOffsetY"},
    {"opacity", attribute, kPlacement, "attrOpacity"},
    {"outer-border", attribute, kPlacement, "attrOuterBorder"},
    {"placement", attribute, kPlacement, "attrPlacement"},
    {"ratio-x", attribute, kPlacement, "attrRatioX"},
    {"ratio-y", attribute, kPlacement, "attrRatioY"},
    {"scroller-width", attribute, kPlacement, "attrScrollerWidth"},
    {"scroller-height", attribute, kPlacement, "attrScrollerHeight"},
    {"spread", attribute, kPlacement, "attrSpread"},
    {"width", attribute, kPlacement, "attrWidth"},
    {"height", attribute, kPlacement, "attrHeight"},
    {"set-state", argEvent, kState, "onSetState"},
    {"timer", plainEvent, kState, "onTimer"},
    {"unset-state", argEvent, kState, "onUnsetState"},
    {"is-click-through", attribute, kCtl, "attrIsClickThrough"},
    {"blur", plainEvent, kCtl, "onBlur"},
    {"focus", argEvent, kCtl, "onFocus"},
    {"key-press", argEvent, kCtl, "onKeyPress"},
    {"key-release", argEvent, kCtl, "onKeyRelease"},
    {"mouse-cancel", plainEvent, kCtl, "onMouseCancel"},
    {"mouse-cancel-r", plainEvent, kCtl, "onMouseCancelR"},
    {"mouse-enter", plainEvent, kCtl, "onMouseEnter"},
    {"mouse-enter-top", plainEvent, kCtl, "onMouseEnterTop"},
    {"mouse-exit", plainEvent, kCtl, "onMouseExit"},
    {"mouse-exit-top", plainEvent, kCtl, "onMouseExitTop"},
    {"mouse-top-exit", plainEvent, kCtl, "onMouseTopExit"},
    {"mouse-move", argEvent, kCtl, "onMouseMove"},
    {"mouse-press", argEvent, kCtl, "onMousePress"},
    {"mouse-press-r", argEvent, kCtl, "onMousePressR"},
    {"mouse-release", argEvent, kCtl, "onMouseRelease"},
    {"mouse-release-r", argEvent, kCtl, "onMouseReleaseR"},
    {"mouse-wheel", argEvent, kCtl, "onMouseWheel"},
    {"mouse-xbutton-press", argEvent, kCtl, "onMouseXButtonPress"},
    {"mouse-xbutton-release", argEvent, kCtl, "onMouseXButtonRelease"},
    {"color", attribute, kView, "attrColor"},
    {"debug-area", attribute, kView, "attrDebugArea"},
    {"image-set", attribute, kView, "attrImageSet"},
    {"image-set-range", attribute, kView, "attrImageSetRange"},
    {"is-gradient-animated", attribute, kView, "attrIsGradientAnimated"},
    {"palette", attribute, kView, "attrPalette"},
    {"close-window", plainEvent, kView, "onCloseWindow"},
    {"dynamic-palette-updated", plainEvent, kView, "onDynamicPaletteUpdated"},
    {"gradient-timer", plainEvent, kView, "onGradientTimer"},
    {"pre-close-window", argEvent, kView, "onPreCloseWindow"},
    {"popup-closed", plainEvent, kView, "onPopupClosed"},
    {"popup-created", argEvent, kView, "onPopupCreated"},
    {"popup-result", argEvent, kView, "onPopupResult"},
    {"popup-toggle", argEvent, kView, "onPopupToggle"},
    {"request-view-area-updates", plainEvent, kView, "onRequestViewAreaUpdates"},
};

/// The line of "virtual CError* <operation>(" in the header of the view sources.
int declarationLine(const char* header, const char* operation)
{
    // The header is read when the test runs, so the source tree has to be present at
    // LMX_SOURCE_DIR. A file that cannot be opened makes the first getline fail, and the function
    // returns -1.
    std::ifstream in((std::string(LMX_SOURCE_DIR) + "/libnrv/Sources/UI/Views/") + header);
    // The closing parenthesis keeps a name from matching a longer one: "onMousePress(" does not
    // match the declaration of onMousePressR. The return type, the name and the parenthesis must
    // stand on one line with single spaces for the search to find them.
    const std::string needle = std::string("virtual CError* ") + operation + "(";
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.find(needle) != std::string::npos)
            return n;
    // The caller puts this number straight into the expected text, so a declaration that was not
    // found gives "( -1 )" and the comparison fails there.
    return -1;
}

/// The line of "virtual CError* <operation>(" in a header of the tree, or of
/// "CError* <operation>() override" where a class overrides a base's handler.
int lineInTree(const std::string& header, const char* operation)
{
    // Unlike in declarationLine, the header is a path from the source root, since the classes
    // checked with this function live in several directories.
    std::ifstream in(std::string(LMX_SOURCE_DIR) + "/" + header);
    const std::string declared = std::string("virtual CError* ") + operation + "(";
    // The override form is matched more strictly than the virtual one: the line must begin with
    // exactly these four spaces and the return type, and must also contain ") override;". An
    // override that is indented differently or wrapped onto a second line is not found.
    const std::string overridden = std::string("    CError* ") + operation + "(";
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.find(declared) != std::string::npos ||
            (line.rfind(overridden, 0) == 0 && line.find(") override;") != std::string::npos))
            return n;
    // Callers assert that the result is above zero before using it, so a declaration that was
    // renamed or reformatted is reported by its name and not as a mismatched location.
    return -1;
}

// Looks up the record the application holds for "ui:view". The check is an EXPECT because the
// ASSERT macros return without a value and cannot be used in a function that returns one.
const CClassRecord& viewRecord()
{
    CCreatorFunction creator = nullptr;
    const CClassRecord* record = nullptr;
    EXPECT_TRUE(CApplication::findCreator(CTextString("ui:view"), creator, record));
    // Returned when the lookup gives no record, so that callers can go on and fail on their own
    // checks instead of following a null pointer. It is static because a reference to it leaves
    // the function.
    static CClassRecord empty;
    return record ? *record : empty;
}

// A view whose every handler fails, so that each entry's location shows.
class CFailingView : public CView {
public:
    // The factory handed to registerTags along with CView::registerHandlers. The class adds no
    // registration of its own, so its overrides can only be reached through the entries that every
    // view has.
    static CObject* create() { return new CFailingView; }
    CError* fail() const { return addError(nullptr, "test", 1, getFullName(), CTextString("failed")); }
    // The overridden handlers are those behind the indices listed in
    // ErrorsCarryTheDeclaringHeaderAndLine. Together they touch all four declaring headers and all
    // three kinds of entry. A new index there needs an override here, or its handler will not
    // return "failed".
    CError* attrAlignmentH(CAttrValue*) override { return fail(); }
    CError* attrHeight(CAttrValue*) override { return fail(); }
    CError* attrIsClickThrough(CAttrValue*) override { return fail(); }
    CError* attrPalette(CAttrValue*) override { return fail(); }
    CError* onTimer() override { return fail(); }
    CError* onSetState(CAttrMap&) override { return fail(); }
    CError* onKeyPress(CAttrMap&) override { return fail(); }
    CError* onBlur() override { return fail(); }
    CError* onPopupResult(CAttrMap&) override { return fail(); }
    CError* onRequestViewAreaUpdates() override { return fail(); }
};

// The counterpart of CFailingView::fail for classes of any base. It passes an empty object name,
// so its location reads exactly "test( 1 )", which the thunk test compares in full. The only
// object name in the whole list is then the one that the caller adds.
CError* failure()
{
    return addError(nullptr, "test", 1, sharedEmptyString(), CTextString("failed"));
}

// A button and a plain object whose handlers fail.
class CFailingButton : public CButton {
public:
    static CObject* create() { return new CFailingButton; }
    // Attributes, plain events and an event with arguments are all overridden, so one class covers
    // each form of thunk. Every override here has a row under the object "b".
    CError* attrImageSetIndex(CAttrValue*) override { return failure(); }
    CError* attrUiStyleShadowHidden(CAttrValue*) override { return failure(); }
    CError* onItemListUpdated() override { return failure(); }
    CError* onPopupToggleCheckPress(CAttrMap&) override { return failure(); }
    CError* onSharedAttrToggle() override { return failure(); }
};

// Covers the one event that comes from the CObject registration itself. It is registered as
// "release-child-bridged" although the method is releaseChild.
class CFailingObject : public CObject {
public:
    static CObject* create() { return new CFailingObject; }
    CError* releaseChild(CAttrMap&) override { return failure(); }
};

// The classes' own start (templates, bound parameters) is not what the
// thunks are about: these start as their base does.
class CFailingControlArray : public CControlArray {
public:
    static CObject* create() { return new CFailingControlArray; }
    // The qualified call skips CControlArray's own init and runs the view's. The same is done for
    // initChilds, so neither stage of the class's start runs in this test.
    CError* init() override { return CView::init(); }
    CError* initChilds() override { return CView::initChilds(); }
    CError* attrElement(CAttrValue*) override { return failure(); }
    CError* attrSelectedObject(CAttrValue*) override { return failure(); }
    CError* onObjectValueListUpdate() override { return failure(); }
    CError* onToggleDefaultValue(CAttrMap&) override { return failure(); }
};

// Replaces only the handler and keeps the start of CMinMax, unlike the classes around it that also
// override init or initChilds.
class CFailingMinMax : public CMinMax {
public:
    static CObject* create() { return new CFailingMinMax; }
    CError* attrMax(CAttrValue*) override { return failure(); }
};

class CFailingPluginControl : public CPluginControl {
public:
    static CObject* create() { return new CFailingPluginControl; }
    // Falls back to CObject's start where the control array used CView's. The base named in such a
    // call has to be a real base of the class, or the call does not compile.
    CError* init() override { return CObject::init(); }
    CError* initChilds() override { return CObject::initChilds(); }
    // This handler answers the event "on-reset", while the onReset of CParamBridge answers "reset"
    // and takes arguments. The rows below keep the two apart.
    CError* onReset() override { return failure(); }
    CError* onDefaultPresetUpdate() override { return failure(); }
};

class CFailingUpdateTimer : public CUpdateTimer {
public:
    static CObject* create() { return new CFailingUpdateTimer; }
    // "fps" and "interval" each have their own handler and their own declaration, so each row must
    // find a different line of the same header.
    CError* attrFps(CAttrValue*) override { return failure(); }
    CError* attrInterval(CAttrValue*) override { return failure(); }
};

class CFailingTimerGroup : public CUpdateTimerGroup {
public:
    static CObject* create() { return new CFailingTimerGroup; }
    // Only init is replaced; initChilds stays the one the class inherits or defines.
    CError* init() override { return CObject::init(); }
    CError* onSystemTimerTick() override { return failure(); }
};

class CFailingIntervalTimer : public CIntervalTimer {
public:
    static CObject* create() { return new CFailingIntervalTimer; }
    // The reverse of the timer group: here initChilds is replaced and init stays as it is.
    CError* initChilds() override { return CObject::initChilds(); }
    CError* attrInterval(CAttrValue*) override { return failure(); }
    CError* onUpdateTimer() override { return failure(); }
};

class CFailingInterfaceBase : public CAudioInterfaceBase {
public:
    static CObject* create() { return new CFailingInterfaceBase; }
    CError* init() override { return CObject::init(); }
    CError* onCreateUndoData() override { return failure(); }
    CError* onUpdateShadowPreset() override { return failure(); }
    CError* onRequestSampleRate() override { return failure(); }
};

// Split between two headers like the interface base: onUpdateParam is expected in
// CParamInterfaceClient.h, the other two in CAudioInterfaceClient.h.
class CFailingInterfaceClient : public CAudioInterfaceClient {
public:
    static CObject* create() { return new CFailingInterfaceClient; }
    CError* init() override { return CObject::init(); }
    CError* onUpdateParam() override { return failure(); }
    CError* onUpdateSampleRate() override { return failure(); }
    CError* onImportChannelLabels() override { return failure(); }
};

class CFailingEnum : public CAudioParamConverterEnum {
public:
    static CObject* create() { return new CFailingEnum; }
    // This attribute handler takes the text itself instead of a CAttrValue pointer. The row still
    // sets it through setAttrText like any other attribute, so the thunk has to bridge the two
    // signatures without losing the error.
    CError* attrStateNames(const CTextString&) override { return failure(); }
};

// Needs no replacement of its start. Its two handlers have the same names as those of
// CFailingUpdateTimer but are expected in Core/CTimer.h, so the rows tell the two timer classes
// apart by header.
class CFailingTimer : public CTimer {
public:
    static CObject* create() { return new CFailingTimer; }
    CError* attrFps(CAttrValue*) override { return failure(); }
    CError* attrInterval(CAttrValue*) override { return failure(); }
};

// One attribute and one plain event of the list; only initChilds is replaced by CObject's.
class CFailingValueList : public CValueList {
public:
    static CObject* create() { return new CFailingValueList; }
    CError* initChilds() override { return CObject::initChilds(); }
    CError* attrMaxCapacity(CAttrValue*) override { return failure(); }
    CError* onUpdateValues() override { return failure(); }
};

class CFailingDynListValueList : public CDynListValueList {
public:
    static CObject* create() { return new CFailingDynListValueList; }
    CError* init() override { return CObject::init(); }
    // Reached by the event "values-changed". The expected header is CDynListValueList.h, separate
    // from that of CValueList above.
    CError* onValuesChanged() override { return failure(); }
};

// Both stages of the start are replaced, so the object can stand in the test's tree without any
// group parameters set up for it.
class CFailingGroupSelector : public CParamGroupSelector {
public:
    static CObject* create() { return new CFailingGroupSelector; }
    CError* init() override { return CObject::init(); }
    CError* initChilds() override { return CObject::initChilds(); }
    CError* attrGroupIndex(CAttrValue*) override { return failure(); }
    CError* onUpdateGroupCount() override { return failure(); }
};

class CFailingUIParam : public CUIParam {
public:
    static CObject* create() { return new CFailingUIParam; }
    CError* init() override { return CObject::init(); }
    CError* initChilds() override { return CObject::initChilds(); }
    // The three overrides are two attributes and an event with arguments. The rows give each its
    // own line in CUIParam.h.
    CError* attrBridge(CAttrValue*) override { return failure(); }
    CError* attrSharedAttributeValue(CAttrValue*) override { return failure(); }
    CError* onParamChange(CAttrMap&) override { return failure(); }
};

class CFailingSharedAttribute : public CSharedAttribute {
public:
    static CObject* create() { return new CFailingSharedAttribute; }
    CError* init() override { return CObject::init(); }
    // load is not named like a handler, yet it is what the event "update" runs. Renaming it means
    // changing the row as well, because the row searches the header for the method's name.
    CError* load() override { return failure(); }
};

// Setting the attribute "value" runs copyValue, which takes no parameter, so its thunk returns the
// error of a call that never receives the value. The declaration is expected in
// CSharedAttribute.h, where that of CSharedAttribute::load is too.
class CFailingDoubler : public CAttrDoubler {
public:
    static CObject* create() { return new CFailingDoubler; }
    CError* init() override { return CObject::init(); }
    CError* copyValue() override { return failure(); }
};

class CFailingBridge : public CParamBridge {
public:
    static CObject* create() { return new CFailingBridge; }
    CError* init() override { return CObject::init(); }
    CError* initChilds() override { return CObject::initChilds(); }
    // A second attribute handler that takes text, beside the one of CFailingEnum, here in a class
    // that also has an event with arguments.
    CError* attrParam(const CTextString&) override { return failure(); }
    CError* onReset(CAttrMap&) override { return failure(); }
};

// The same pair of forms as the bridge, but with a CAttrValue pointer for the attribute.
class CFailingAudioValueList : public CValueListAudio {
public:
    static CObject* create() { return new CFailingAudioValueList; }
    CError* init() override { return CObject::init(); }
    CError* initChilds() override { return CObject::initChilds(); }
    CError* attrValueCount(CAttrValue*) override { return failure(); }
    CError* onGroupChange(CAttrMap&) override { return failure(); }
};

class CFailingVizExchange : public CVizExchange {
public:
    static CObject* create() { return new CFailingVizExchange; }
    CError* init() override { return CObject::init(); }
    CError* initChilds() override { return CObject::initChilds(); }
    // Another "fps" attribute. The name recurs in several classes, and what sets this row apart is
    // the header CVizExchange.h.
    CError* attrFps(CAttrValue*) override { return failure(); }
};

class CFailingColorPicker : public CColorPicker {
public:
    static CObject* create() { return new CFailingColorPicker; }
    // The picker is a view, so its start falls back to CView's, as with the control array.
    CError* init() override { return CView::init(); }
    CError* initChilds() override { return CView::initChilds(); }
    CError* onContrastUpdate() override { return failure(); }
    CError* onUpdateTimer() override { return failure(); }
};

// Starts as its base view or object does: a class's own start (targets,
// templates, timers) is not what the thunks are about.
template <typename C> class Quiet : public C {
public:
    CError* init() override
    {
        // The choice must be made with if constexpr. With a plain if both branches would have to
        // compile for every C, and CView::init() cannot be called on an object whose class does
        // not derive from CView.
        if constexpr (std::is_base_of_v<CView, C>)
            return CView::init();
        else
            return CObject::init();
    }
    // Has to be replaced together with init, because either of the two may hold a part of the
    // class's own start.
    CError* initChilds() override
    {
        if constexpr (std::is_base_of_v<CView, C>)
            return CView::initChilds();
        else
            return CObject::initChilds();
    }
};

// The primary template is declared but never defined, so naming Failing<C>::create for a class
// that has no specialisation is a compile error and not a silent object without a failing handler.
template <typename C> class Failing;
// A class whose one handler fails.
#define FAILING_HANDLER(C, Handler, Signature)                                                                         \
    template <> class Failing<C> : public Quiet<C> {                                                                   \
    public:                                                                                                            \
        static CObject* create() { return new Failing<C>; }                                                            \
        CError* Handler Signature override { return failure(); }                                                       \
    }
// Each use defines one specialisation with its create function and a single override. The
// parameter list is passed in its own parentheses and must match a virtual of the class, since the
// macro writes override after it. A changed signature in the library therefore stops the build
// here.
FAILING_HANDLER(CButtonAB, onCopyButtonReady, ());
FAILING_HANDLER(CButtonOK, onShowOkTitle, ());
FAILING_HANDLER(CGroupLabel, onAudioRoutingChange, ());
FAILING_HANDLER(CHistory, onUndoClicked, ());
// The event for this handler is "knob-label-values-change", with a prefix that the method name
// lacks.
FAILING_HANDLER(CKnob, onLabelValuesChange, ());
FAILING_HANDLER(CKnobLabels, onScaleValuesChange, ());
FAILING_HANDLER(CLastCheckDate, onCheck, ());
FAILING_HANDLER(CParamGroupController, onResetGroup, ());
// Answers "shared-banks-update", as do reloadStores of CDynListPresets and onSharedBanksUpdate of
// CPresetManager. One event name leads to three differently named methods, so each row spells out
// its own.
FAILING_HANDLER(CQuickPresetSelector, reloadLists, ());
FAILING_HANDLER(CScreenshotSaver, onTakeScreenshot, ());
FAILING_HANDLER(CScrollerBar, onUpdateScroller, ());
FAILING_HANDLER(CSelector, onRebuildButtons, ());
// The first use of the macro with a CAttrValue pointer; the two lines after it pass a CAttrMap
// reference. The kind in the matching row must agree with this signature.
FAILING_HANDLER(CSelectorFPS, attrValue, (CAttrValue*));
FAILING_HANDLER(CSelectorGroup, onGroupChange, (CAttrMap&));
FAILING_HANDLER(CSelectorScale, onSelectScale, (CAttrMap&));
// CButton has an attribute of the same name with a handler of the same name. The row for the
// slider expects CSimpleSlider.h, so an entry that carried the button's location would fail.
FAILING_HANDLER(CSimpleSlider, attrUiStyleShadowHidden, (CAttrValue*));
FAILING_HANDLER(CUIParamController, onUpdateTimer, ());
// Tested through the attribute "tone3", whose name does not show in the handler's.
FAILING_HANDLER(CDynamicColor, attrColorValue, (CAttrValue*));
FAILING_HANDLER(CDynListPresets, reloadStores, ());
FAILING_HANDLER(CRuler, onUpdateRuler, ());
FAILING_HANDLER(CPluginInfoList, onSelPrev, ());
// The event "confirmed" belongs to the window drag; the test of the error message's record checks
// that it is absent there.
FAILING_HANDLER(CWinDrag, onConfirmed, ());
FAILING_HANDLER(CWinErrorMessage, onCopyToClipboard, ());
FAILING_HANDLER(CWinKeyboard, onKeyEnter, ());
FAILING_HANDLER(CURLOpener, onOpenUrl, ());
FAILING_HANDLER(CWindowCloser, onDenyCloseWindow, (CAttrMap&));
// Several classes here have an onUpdateTimer behind the event "update-timer". Only the header in
// the row tells whose declaration the error must name.
FAILING_HANDLER(CWindowOpener, onUpdateTimer, ());
FAILING_HANDLER(CCaption, attrTitle, (CAttrValue*));
FAILING_HANDLER(CPresetManager, onSharedBanksUpdate, ());
FAILING_HANDLER(CStyle, attrUiTextures, (CAttrValue*));
FAILING_HANDLER(CInstancePresetSelector, onPrevPreset, ());
FAILING_HANDLER(CReadOut, attrElement, (CAttrValue*));
FAILING_HANDLER(CTextViewAutoScroll, onAutoScrollTimer, ());

// The renderer's handlers are declared far apart: one near the anchor and
// two far from it ("x" and "y" share one).
template <> class Failing<CWindowRenderer> : public Quiet<CWindowRenderer> {
public:
    // Written out by hand because the macro overrides one handler only. The rows for "x" and "y"
    // both expect the single line of attrXY, so two names may lead to one location.
    static CObject* create() { return new Failing<CWindowRenderer>; }
    CError* attrIsRetinaMode(CAttrValue*) override { return failure(); }
    CError* attrXY(CAttrValue*) override { return failure(); }
    CError* onPerformCloseWindow() override { return failure(); }
};

// The surface's entries come from two headers: the model's and the pointer side's.
template <> class Failing<CControlSurfaceEvents> : public Quiet<CControlSurfaceEvents> {
public:
    static CObject* create() { return new Failing<CControlSurfaceEvents>; }
    // attrSliderMode, onUnholdTimer and onDynamicPaletteUpdated are expected in CControlSurface.h,
    // the other three in CControlSurfaceEvents.h. The event behind onDynamicPaletteUpdated also
    // exists in the view tables with CView.h as its header, so this row checks that the surface's
    // entry carries the surface's location.
    CError* attrSliderMode(CAttrValue*) override { return failure(); }
    CError* onUnholdTimer() override { return failure(); }
    CError* onUpdateTimer() override { return failure(); }
    CError* onToggleFreeformDrawing(CAttrMap&) override { return failure(); }
    CError* onReset(CAttrMap&) override { return failure(); }
    CError* onDynamicPaletteUpdated() override { return failure(); }
};
// The layer's first and last declarations.
template <> class Failing<CControlSurfaceLayer> : public Quiet<CControlSurfaceLayer> {
public:
    static CObject* create() { return new Failing<CControlSurfaceLayer>; }
    CError* attrBasePointNum(CAttrValue*) override { return failure(); }
    // The view tables have an "is-hidden" of their own, declared in CViewBasePlacement.h. For the
    // layer the error must name CControlSurfaceLayer.h.
    CError* attrIsHidden(CAttrValue*) override { return failure(); }
    CError* attrMinMaxYAlt(CAttrValue*) override { return failure(); }
};
#undef FAILING_HANDLER

// onProcessBaseData is expected in CParamInterfaceClientConnector.h, the other two in the header
// of the Uni class. Only init is replaced.
class CFailingConnector : public CParamInterfaceClientConnectorUni {
public:
    static CObject* create() { return new CFailingConnector; }
    CError* init() override { return CObject::init(); }
    CError* onProcessBaseData() override { return failure(); }
    CError* attrFps(CAttrValue*) override { return failure(); }
    CError* onTimer() override { return failure(); }
};

void registerFailingView()
{
    // Two tests call this, and the static makes the registration happen once per process. The call
    // must come before the tree is built, as its XML uses the tag.
    static const std::string refused =
        nrvtest::registerTags({{"test:failing-view", &CFailingView::create, &CView::registerHandlers}});
    ASSERT_EQ(refused, "");
}

} // namespace

TEST(ViewRegistration, NamesKindsAndArgumentFlags)
{
    const CClassRecord& record = viewRecord();
    // Sets, so a name listed twice in the table counts once and the sizes below compare distinct
    // names.
    std::set<std::string> attrs, events;
    for (const Entry& e : kEntries) {
        if (e.kind == attribute) {
            // A name missing here is only noted and the loop goes on, because the result is not
            // used further. The event branch asserts instead, since it reads through the pointer
            // it finds.
            EXPECT_NE(record.attrHandlers.find(CTextString(e.name)), nullptr) << e.name;
            attrs.insert(e.name);
        } else {
            const auto* found = record.events.find(CTextString(e.name));
            ASSERT_NE(found, nullptr) << e.name;
            // The flag and the two handler pointers are compared with the kind separately, so an
            // entry whose flag says one form while the other handler is filled in does not pass.
            EXPECT_EQ(found->value.takesArgs, e.kind == argEvent) << e.name;
            // Exactly one of the two handlers, as the flag says.
            EXPECT_EQ(found->value.plain != nullptr, e.kind == plainEvent) << e.name;
            EXPECT_EQ(found->value.withArgs != nullptr, e.kind == argEvent) << e.name;
            events.insert(e.name);
        }
    }
    // Nothing else beyond the CObject registration's one event.
    EXPECT_EQ(record.attrHandlers.size(), attrs.size());
    // The extra one is "release-child-bridged", checked in the next line. Together with the
    // lookups in the loop, equal sizes mean that the record holds no name that the table lacks.
    EXPECT_EQ(record.events.size(), events.size() + 1);
    EXPECT_NE(record.events.find(CTextString("release-child-bridged")), nullptr);
    // 31 attributes from the placement header, one from the control events and six from CView make
    // 38. This pins the table itself: an attribute dropped from both the table and the
    // registration would still pass the size comparison above.
    EXPECT_EQ(attrs.size(), 31u + 1 + 6);
}

TEST(ViewRegistration, TheErrorMessageAnswersTheViewEventsAndCopyToClipboard)
{
    // The error window's root takes the view tables and its one event, not
    // the window drag's confirmation answer.
    CCreatorFunction creator = nullptr;
    // Starts as null, so the assertion below also catches a lookup that succeeds without giving a
    // record.
    const CClassRecord* record = nullptr;
    ASSERT_TRUE(CApplication::findCreator(CTextString("ui:win-error-message"), creator, record));
    ASSERT_NE(record, nullptr);
    const CClassRecord& view = viewRecord();
    // The sizes are taken from the view's record at run time, so a new view entry does not disturb
    // this test. Equal attribute counts mean the error window adds none, and one more event leaves
    // room only for "copy-to-clipboard".
    EXPECT_EQ(record->attrHandlers.size(), view.attrHandlers.size());
    EXPECT_EQ(record->events.size(), view.events.size() + 1);
    // An entry left over from the window drag would fail here by name, as well as in the count
    // above.
    EXPECT_EQ(record->events.find(CTextString("confirmed")), nullptr);
    const auto* copy = record->events.find(CTextString("copy-to-clipboard"));
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->value.takesArgs);
}

TEST(ViewRegistration, ErrorsCarryTheDeclaringHeaderAndLine)
{
    // Has to come first, or the parser would meet a tag that nobody has registered.
    registerFailingView();
    ViewTree tree("RegFailing.xml", R"(<ui:view name="root" is-root-view="true">
        <test:failing-view name="f"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* view = tree.find("ui.root.f");
    ASSERT_NE(view, nullptr);
    // The rows are, in order: "alignment-h", "height", "is-click-through", "palette", "timer",
    // "set-state", "key-press", "blur", "popup-result" and "request-view-area-updates". These are
    // exactly the handlers that CFailingView overrides, so any change to the order of kEntries has
    // to be carried over to these numbers.
    const Entry* const failing[] = {&kEntries[0],  &kEntries[30], &kEntries[34], &kEntries[59], &kEntries[32],
                                    &kEntries[31], &kEntries[37], &kEntries[35], &kEntries[66], &kEntries[68]};
    for (const Entry* e : failing) {
        CError* error = nullptr;
        if (e->kind == attribute) {
            // The value "x" has no meaning here, since the overridden handlers ignore it and fail
            // at once.
            error = view->setAttrText(CTextString(e->name), CTextString("x"), true);
        } else {
            // An empty map is passed for both kinds of event. "timer" and "blur" take no
            // arguments, so this also runs plain events through the form of runEvent that has a
            // map.
            CAttrMap args;
            error = view->runEvent(CTextString(e->name), args);
        }
        const auto entries = nrvtest::entries(error);
        // Guards the index below. The list reads from the inside out: the message, the operation's
        // own location, the thunk's location, and then the location that the caller adds.
        ASSERT_GE(entries.size(), 3u) << e->name;
        EXPECT_EQ(entries[0], "failed") << e->name;
        // The thunk's location names no object; the caller's, next, does.
        const std::string location = std::string("libnrv/Sources/UI/Views/") + e->header + "( " +
                                     std::to_string(declarationLine(e->header, e->declaration)) + " )";
        // For "timer" the text is "libnrv/Sources/UI/Views/CViewBaseState.h( N )", with N the line
        // where onTimer is declared in that header. As N is read from the file, moving a
        // declaration does not break the test as long as the library is built from the same
        // sources.
        EXPECT_EQ(entries[2], location) << e->name;
        ASSERT_GE(entries.size(), 4u) << e->name;
        // 13 is the length of " // ui.root.f": four characters of separator and nine of name.
        // Renaming the view in the XML changes this number.
        EXPECT_EQ(entries[3].substr(entries[3].size() - 13), " // ui.root.f") << e->name;
    }
}

TEST(ViewRegistration, OverridesArriveThroughTheBaseEntry)
{
    registerFailingView();
    ViewTree tree("RegOverride.xml", R"(<ui:view name="root" is-root-view="true">
        <test:failing-view name="f"/><ui:view name="plain"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    // The plain view takes "key-press" and does nothing; the derived one fails.
    CAttrMap args;
    // Both views are registered with the same handlers, so the entry is the same and only the
    // virtual call behind it differs. That the plain view gives no message shows that the failure
    // comes from the override.
    EXPECT_EQ(nrvtest::message(tree.find("ui.root.plain")->runEvent(CTextString("key-press"), args)), "");
    EXPECT_EQ(nrvtest::message(tree.find("ui.root.f")->runEvent(CTextString("key-press"), args)), "failed");
    // "request-view-area-updates" turns the flag on in the plain view.
    EXPECT_FALSE(tree.find("ui.root.plain")->areaUpdatesRequested());
    // The flag is read before and after, because reading it only afterwards could not tell the
    // event's effect from an initial value.
    EXPECT_EQ(nrvtest::message(tree.find("ui.root.plain")->runEvent(CTextString("request-view-area-updates"))), "");
    EXPECT_TRUE(tree.find("ui.root.plain")->areaUpdatesRequested());
}

// Every class's thunk does the same: an operation's error comes back with the
// declaring header and the declaration's line after the operation's own
// entries, and no object name, which the caller's location adds next; a
// success stays null.
TEST(HandlerThunks, AFailureIsLocatedAtTheDeclarationAndASuccessStaysNull)
{
    // Every tag pairs a failing class with the registration function of the class it derives from.
    // What gets tested is therefore the registered thunk, and only the virtual method it calls is
    // replaced. A class added here also needs an object in the tree and at least one row below to
    // be tested.
    static const std::string refused = nrvtest::registerTags({
        {"test:failing-button", &CFailingButton::create, &CButton::registerHandlers},
        {"test:failing-object", &CFailingObject::create, &registerObjectClass},
        {"test:failing-control-array", &CFailingControlArray::create, &CControlArray::registerClass},
        {"test:failing-min-max", &CFailingMinMax::create, &CMinMax::registerClass},
        {"test:failing-plugin-control", &CFailingPluginControl::create, &CPluginControl::registerClass},
        {"test:failing-update-timer", &CFailingUpdateTimer::create, &CUpdateTimer::registerHandlers},
        {"test:failing-timer-group", &CFailingTimerGroup::create, &CUpdateTimerGroup::registerHandlers},
        {"test:failing-interval-timer", &CFailingIntervalTimer::create, &CIntervalTimer::registerHandlers},
        {"test:failing-interface-base", &CFailingInterfaceBase::create, &CAudioInterfaceBase::registerClass},
        {"test:failing-interface-client", &CFailingInterfaceClient::create, &CAudioInterfaceClient::registerClass},
        {"test:failing-connector", &CFailingConnector::create, &CParamInterfaceClientConnectorUni::registerClass},
        {"test:failing-enum", &CFailingEnum::create, &CAudioParamConverterEnum::registerClass},
        {"test:failing-timer", &CFailingTimer::create, &CTimer::registerClass},
        {"test:failing-value-list", &CFailingValueList::create, &CValueList::registerClass},
        {"test:failing-dyn-value-list", &CFailingDynListValueList::create, &CDynListValueList::registerClass},
        {"test:failing-group-selector", &CFailingGroupSelector::create, &CParamGroupSelector::registerClass},
        {"test:failing-ui-param", &CFailingUIParam::create, &CUIParam::registerClass},
        {"test:failing-shared-attribute", &CFailingSharedAttribute::create, &CSharedAttribute::registerClass},
        {"test:failing-doubler", &CFailingDoubler::create, &CAttrDoubler::registerClass},
        {"test:failing-bridge", &CFailingBridge::create, &CParamBridge::registerClass},
        {"test:failing-audio-value-list", &CFailingAudioValueList::create, &CValueListAudio::registerClass},
        {"test:failing-viz-exchange", &CFailingVizExchange::create, &CVizExchange::registerClass},
        {"test:failing-color-picker", &CFailingColorPicker::create, &CColorPicker::registerHandlers},
        {"test:failing-caption", &Failing<CCaption>::create, &CCaption::registerHandlers},
        {"test:failing-presetmanager", &Failing<CPresetManager>::create, &CPresetManager::registerHandlers},
        {"test:failing-style", &Failing<CStyle>::create, &CStyle::registerHandlers},
        {"test:failing-controlsurfaceevents", &Failing<CControlSurfaceEvents>::create,
         &CControlSurfaceEvents::registerClass},
        {"test:failing-instancepresetselector", &Failing<CInstancePresetSelector>::create,
         &CInstancePresetSelector::registerHandlers},
        {"test:failing-readout", &Failing<CReadOut>::create, &CReadOut::registerHandlers},
        {"test:failing-textviewautoscroll", &Failing<CTextViewAutoScroll>::create,
         &CTextViewAutoScroll::registerHandlers},
        {"test:failing-windowrenderer", &Failing<CWindowRenderer>::create, &CWindowRenderer::registerHandlers},
        {"test:failing-controlsurfacelayer", &Failing<CControlSurfaceLayer>::create,
         &CControlSurfaceLayer::registerClass},
        {"test:failing-buttonab", &Failing<CButtonAB>::create, &CButtonAB::registerHandlers},
        {"test:failing-buttonok", &Failing<CButtonOK>::create, &CButtonOK::registerHandlers},
        {"test:failing-grouplabel", &Failing<CGroupLabel>::create, &CGroupLabel::registerHandlers},
        {"test:failing-history", &Failing<CHistory>::create, &CHistory::registerHandlers},
        {"test:failing-knob", &Failing<CKnob>::create, &CKnob::registerHandlers},
        {"test:failing-knoblabels", &Failing<CKnobLabels>::create, &CKnobLabels::registerHandlers},
        {"test:failing-lastcheckdate", &Failing<CLastCheckDate>::create, &CLastCheckDate::registerHandlers},
        {"test:failing-paramgroupcontroller", &Failing<CParamGroupController>::create,
         &CParamGroupController::registerClass},
        {"test:failing-quickpresetselector", &Failing<CQuickPresetSelector>::create,
         &CQuickPresetSelector::registerHandlers},
        {"test:failing-screenshotsaver", &Failing<CScreenshotSaver>::create, &CScreenshotSaver::registerClass},
        {"test:failing-scrollerbar", &Failing<CScrollerBar>::create, &CScrollerBar::registerHandlers},
        {"test:failing-selector", &Failing<CSelector>::create, &CSelector::registerHandlers},
        {"test:failing-selectorfps", &Failing<CSelectorFPS>::create, &CSelectorFPS::registerHandlers},
        {"test:failing-selectorgroup", &Failing<CSelectorGroup>::create, &CSelectorGroup::registerHandlers},
        {"test:failing-selectorscale", &Failing<CSelectorScale>::create, &CSelectorScale::registerHandlers},
        {"test:failing-simpleslider", &Failing<CSimpleSlider>::create, &CSimpleSlider::registerHandlers},
        {"test:failing-uiparamcontroller", &Failing<CUIParamController>::create, &CUIParamController::registerHandlers},
        {"test:failing-dynamiccolor", &Failing<CDynamicColor>::create, &CDynamicColor::registerClass},
        {"test:failing-dynlistpresets", &Failing<CDynListPresets>::create, &CDynListPresets::registerClass},
        {"test:failing-ruler", &Failing<CRuler>::create, &CRuler::registerHandlers},
        {"test:failing-plugininfolist", &Failing<CPluginInfoList>::create, &CPluginInfoList::registerHandlers},
        {"test:failing-windrag", &Failing<CWinDrag>::create, &CWinDrag::registerHandlers},
        {"test:failing-winerrormessage", &Failing<CWinErrorMessage>::create, &CWinErrorMessage::registerHandlers},
        {"test:failing-winkeyboard", &Failing<CWinKeyboard>::create, &CWinKeyboard::registerHandlers},
        {"test:failing-urlopener", &Failing<CURLOpener>::create, &CURLOpener::registerHandlers},
        {"test:failing-windowcloser", &Failing<CWindowCloser>::create, &CWindowCloser::registerHandlers},
        {"test:failing-windowopener", &Failing<CWindowOpener>::create, &CWindowOpener::registerHandlers},
    });
    // Stops the test if a tag was refused, since the tree built below uses all of these tags.
    ASSERT_EQ(refused, "");
    // One object of each class with a single failing handler.
    std::string failingXml;
    // Each name is the end of a tag registered above and also forms the object's name: "knob"
    // becomes <test:failing-knob name="f-knob"/>, which the rows call "f-knob". All three places
    // have to agree.
    for (const char* name : {"buttonab",
                             "buttonok",
                             "grouplabel",
                             "history",
                             "knob",
                             "knoblabels",
                             "lastcheckdate",
                             "paramgroupcontroller",
                             "quickpresetselector",
                             "screenshotsaver",
                             "scrollerbar",
                             "selector",
                             "selectorfps",
                             "selectorgroup",
                             "selectorscale",
                             "simpleslider",
                             "uiparamcontroller",
                             "dynamiccolor",
                             "dynlistpresets",
                             "ruler",
                             "plugininfolist",
                             "windrag",
                             "winerrormessage",
                             "winkeyboard",
                             "urlopener",
                             "windowcloser",
                             "windowopener",
                             "caption",
                             "windowrenderer",
                             "presetmanager",
                             "style",
                             "instancepresetselector",
                             "readout",
                             "textviewautoscroll",
                             "controlsurfaceevents",
                             "controlsurfacelayer"})
        failingXml += std::string("<test:failing-") + name + " name=\"f-" + name + "\"/>";
    // The short names are the first column of the rows. "plain", "p" and its child "c" are
    // ordinary objects without failing handlers, kept for the success checks at the end of the
    // test.
    ViewTree tree("RegThunks.xml", R"(<ui:view name="root" is-root-view="true">
        <test:failing-button name="b"/><ui:button-base name="plain"/>
        <test:failing-object name="o"/><core:object name="p"><core:object name="c"/></core:object>
        <test:failing-control-array name="ca"/><test:failing-min-max name="mm"/>
        <test:failing-plugin-control name="pc"/><test:failing-update-timer name="ut"/>
        <test:failing-timer-group name="tg"/><test:failing-interval-timer name="it"/>
        <test:failing-interface-base name="ib"/><test:failing-interface-client name="ic"/>
        <test:failing-connector name="cc"/><test:failing-enum name="en"/>
        <test:failing-timer name="ti"/><test:failing-value-list name="vl"/>
        <test:failing-dyn-value-list name="dv"/><test:failing-group-selector name="gs"/>
        <test:failing-ui-param name="up"/><test:failing-shared-attribute name="sa"/>
        <test:failing-doubler name="ad"/><test:failing-bridge name="pb"/>
        <test:failing-audio-value-list name="av"/><test:failing-viz-exchange name="vx"/>
        <test:failing-color-picker name="cp"/>)" +
                                       failingXml + "</ui:view>");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    // Like Entry, but with the object to act on, and with the header as a path from the source
    // root, because these classes are spread over many directories.
    struct Row {
        const char* object;
        const char* name;
        Kind kind;
        const char* header;
        const char* declaration;
    };
    // These paths are used twice: lineInTree opens them under LMX_SOURCE_DIR, and the same text is
    // compared with the location in the error. They must therefore be spelled exactly as the error
    // prints them.
    const char* const button = "libnrv/Sources/UI/Controls/CButton.h";
    const char* const object = "libnrv/Sources/Core/CObject.h";
    const char* const controlArray = "libnrv/Sources/UI/Params/CControlArray.h";
    const char* const minMax = "libnrv/Sources/UI/Params/CMinMax.h";
    const char* const pluginControl = "libnrv/Sources/UI/Params/CPluginControl.h";
    const char* const updateTimer = "libnrv/Sources/UI/Window/CUpdateTimer.h";
    const char* const timerGroup = "libnrv/Sources/UI/Window/CUpdateTimerGroup.h";
    const char* const intervalTimer = "libnrv/Sources/UI/Window/CIntervalTimer.h";
    // The header of a base class. It is expected for two of the "ib" rows even though the object
    // is registered through CAudioInterfaceBase.
    const char* const paramBase = "libnrv/Sources/Audio/Interface/CParamInterfaceBase.h";
    const char* const audioBase = "libnrv/Sources/Audio/Interface/CAudioInterfaceBase.h";
    const char* const paramClient = "libnrv/Sources/Audio/Interface/CParamInterfaceClient.h";
    const char* const audioClient = "libnrv/Sources/Audio/Interface/CAudioInterfaceClient.h";
    // Used only by the "process-base-data" row; the other two rows of "cc" expect the Uni header
    // in the next line.
    const char* const connector = "libnrv/Sources/Audio/Interface/CParamInterfaceClientConnector.h";
    const char* const connectorUni = "libnrv/Sources/Audio/Interface/CParamInterfaceClientConnectorUni.h";
    const char* const enumConverter = "libnrv/Sources/Audio/Params/Converters/CAudioParamConverterEnum.h";
    const char* const timer = "libnrv/Sources/Core/CTimer.h";
    const char* const valueList = "libnrv/Sources/UI/Params/CValueList.h";
    const char* const dynValueList = "libnrv/Sources/UI/Params/CDynListValueList.h";
    const char* const groupSelector = "libnrv/Sources/UI/Params/CParamGroupSelector.h";
    const char* const uiParam = "libnrv/Sources/UI/Params/CUIParam.h";
    // Serves both "sa" and "ad", since the shared attribute and the doubler are declared in the
    // same header.
    const char* const sharedAttribute = "libnrv/Sources/Core/CSharedAttribute.h";
    const char* const paramBridge = "libnrv/Sources/UI/Params/CParamBridge.h";
    const char* const audioValueList = "libnrv/Sources/UI/Params/CValueListAudio.h";
    const char* const vizExchange = "libnrv/Sources/UI/Params/CVizExchange.h";
    const char* const colorPicker = "libnrv/Sources/UI/Controls/CColorPicker.h";
    // The second column is the registered name and the last the C++ method, and one cannot be
    // derived from the other: "update" runs load, "value" of "ad" runs copyValue, "tone3" runs
    // attrColorValue. The kind must match the registration, because it chooses between setting an
    // attribute and running an event.
    const Row rows[] = {
        {"b", "image-set-index", attribute, button, "attrImageSetIndex"},
        {"b", "ui-style-shadow-hidden", attribute, button, "attrUiStyleShadowHidden"},
        {"b", "item-list-updated", plainEvent, button, "onItemListUpdated"},
        {"b", "popup-toggle-check-press", argEvent, button, "onPopupToggleCheckPress"},
        {"b", "shared-attr-toggle", plainEvent, button, "onSharedAttrToggle"},
        {"o", "release-child-bridged", argEvent, object, "releaseChild"},
        {"ca", "element", attribute, controlArray, "attrElement"},
        {"ca", "selected-object", attribute, controlArray, "attrSelectedObject"},
        {"ca", "object-value-list-update", plainEvent, controlArray, "onObjectValueListUpdate"},
        {"ca", "toggle-default-value", argEvent, controlArray, "onToggleDefaultValue"},
        {"mm", "max", attribute, minMax, "attrMax"},
        {"pc", "on-reset", plainEvent, pluginControl, "onReset"},
        {"pc", "default-preset-update", plainEvent, pluginControl, "onDefaultPresetUpdate"},
        {"ut", "fps", attribute, updateTimer, "attrFps"},
        {"ut", "interval", attribute, updateTimer, "attrInterval"},
        {"tg", "system-timer-tick", plainEvent, timerGroup, "onSystemTimerTick"},
        {"it", "interval", attribute, intervalTimer, "attrInterval"},
        {"it", "update-timer", plainEvent, intervalTimer, "onUpdateTimer"},
        {"ib", "create-undo-data", plainEvent, paramBase, "onCreateUndoData"},
        {"ib", "update-shadow-preset", plainEvent, paramBase, "onUpdateShadowPreset"},
        {"ib", "request-sample-rate", plainEvent, audioBase, "onRequestSampleRate"},
        {"ic", "update-param", plainEvent, paramClient, "onUpdateParam"},
        {"ic", "update-sample-rate", plainEvent, audioClient, "onUpdateSampleRate"},
        {"ic", "import-channel-labels", plainEvent, audioClient, "onImportChannelLabels"},
        {"cc", "process-base-data", plainEvent, connector, "onProcessBaseData"},
        {"cc", "fps", attribute, connectorUni, "attrFps"},
        {"cc", "timer", plainEvent, connectorUni, "onTimer"},
        {"en", "state-names", attribute, enumConverter, "attrStateNames"},
        {"ti", "fps", attribute, timer, "attrFps"},
        {"ti", "interval", attribute, timer, "attrInterval"},
        {"vl", "max-capacity", attribute, valueList, "attrMaxCapacity"},
        {"vl", "update-values", plainEvent, valueList, "onUpdateValues"},
        {"dv", "values-changed", plainEvent, dynValueList, "onValuesChanged"},
        {"gs", "group-index", attribute, groupSelector, "attrGroupIndex"},
        {"gs", "update-group-count", plainEvent, groupSelector, "onUpdateGroupCount"},
        {"up", "bridge", attribute, uiParam, "attrBridge"},
        {"up", "shared-attribute-value", attribute, uiParam, "attrSharedAttributeValue"},
        {"up", "param-change", argEvent, uiParam, "onParamChange"},
        {"sa", "update", plainEvent, sharedAttribute, "load"},
        {"ad", "value", attribute, sharedAttribute, "copyValue"},
        {"pb", "param", attribute, paramBridge, "attrParam"},
        {"pb", "reset", argEvent, paramBridge, "onReset"},
        {"av", "value-count", attribute, audioValueList, "attrValueCount"},
        {"av", "group-change", argEvent, audioValueList, "onGroupChange"},
        {"vx", "fps", attribute, vizExchange, "attrFps"},
        {"cp", "contrast-update", plainEvent, colorPicker, "onContrastUpdate"},
        {"cp", "update-timer", plainEvent, colorPicker, "onUpdateTimer"},
        {"f-caption", "title", attribute, "libnrv/Sources/UI/Views/CCaption.h", "attrTitle"},
        {"f-presetmanager", "shared-banks-update", plainEvent, "libnrv/Sources/UI/Presets/CPresetManager.h",
         "onSharedBanksUpdate"},
        {"f-style", "ui-textures", attribute, "libnrv/Sources/UI/Window/CStyle.h", "attrUiTextures"},
        {"f-instancepresetselector", "prev-preset", plainEvent, "libnrv/Sources/UI/Controls/CInstancePresetSelector.h",
         "onPrevPreset"},
        {"f-readout", "element", attribute, "libnrv/Sources/UI/Controls/CReadOut.h", "attrElement"},
        {"f-controlsurfaceevents", "is-slider-mode", attribute, "libnrv/Sources/UI/Surface/CControlSurface.h",
         "attrSliderMode"},
        {"f-controlsurfaceevents", "unhold-timer", plainEvent, "libnrv/Sources/UI/Surface/CControlSurface.h",
         "onUnholdTimer"},
        {"f-controlsurfaceevents", "update-timer", plainEvent, "libnrv/Sources/UI/Surface/CControlSurfaceEvents.h",
         "onUpdateTimer"},
        {"f-controlsurfaceevents", "toggle-freeform-drawing", argEvent,
         "libnrv/Sources/UI/Surface/CControlSurfaceEvents.h", "onToggleFreeformDrawing"},
        {"f-controlsurfaceevents", "reset", argEvent, "libnrv/Sources/UI/Surface/CControlSurfaceEvents.h", "onReset"},
        {"f-controlsurfaceevents", "dynamic-palette-updated", plainEvent, "libnrv/Sources/UI/Surface/CControlSurface.h",
         "onDynamicPaletteUpdated"},
        {"f-textviewautoscroll", "auto-scroll-timer", plainEvent, "libnrv/Sources/UI/Text/CTextViewAutoScroll.h",
         "onAutoScrollTimer"},
        {"f-windowrenderer", "is-retina-mode", attribute, "libnrv/Sources/UI/Window/CWindowRenderer.h",
         "attrIsRetinaMode"},
        {"f-windowrenderer", "perform-close-window", plainEvent, "libnrv/Sources/UI/Window/CWindowRenderer.h",
         "onPerformCloseWindow"},
        {"f-windowrenderer", "x", attribute, "libnrv/Sources/UI/Window/CWindowRenderer.h", "attrXY"},
        {"f-windowrenderer", "y", attribute, "libnrv/Sources/UI/Window/CWindowRenderer.h", "attrXY"},
        {"f-controlsurfacelayer", "base-point-num", attribute, "libnrv/Sources/UI/Surface/CControlSurfaceLayer.h",
         "attrBasePointNum"},
        {"f-controlsurfacelayer", "is-hidden", attribute, "libnrv/Sources/UI/Surface/CControlSurfaceLayer.h",
         "attrIsHidden"},
        {"f-controlsurfacelayer", "min-max-y-alt", attribute, "libnrv/Sources/UI/Surface/CControlSurfaceLayer.h",
         "attrMinMaxYAlt"},
        {"f-buttonab", "copy-button-ready", plainEvent, "libnrv/Sources/UI/Controls/CButtonAB.h", "onCopyButtonReady"},
        {"f-buttonok", "show-ok-title", plainEvent, "libnrv/Sources/UI/Controls/CButtonOK.h", "onShowOkTitle"},
        {"f-grouplabel", "audio-routing-change", plainEvent, "libnrv/Sources/UI/Controls/CGroupLabel.h",
         "onAudioRoutingChange"},
        {"f-history", "undo-clicked", plainEvent, "libnrv/Sources/UI/Controls/CHistory.h", "onUndoClicked"},
        {"f-knob", "knob-label-values-change", plainEvent, "libnrv/Sources/UI/Controls/CKnob.h", "onLabelValuesChange"},
        {"f-knoblabels", "scale-values-change", plainEvent, "libnrv/Sources/UI/Controls/CKnobLabels.h",
         "onScaleValuesChange"},
        {"f-lastcheckdate", "check", plainEvent, "libnrv/Sources/UI/Controls/CLastCheckDate.h", "onCheck"},
        {"f-paramgroupcontroller", "reset-group", plainEvent, "libnrv/Sources/UI/Controls/CParamGroupController.h",
         "onResetGroup"},
        {"f-quickpresetselector", "shared-banks-update", plainEvent,
         "libnrv/Sources/UI/Controls/CQuickPresetSelector.h", "reloadLists"},
        {"f-screenshotsaver", "take-screenshot", plainEvent, "libnrv/Sources/UI/Controls/CScreenshotSaver.h",
         "onTakeScreenshot"},
        {"f-scrollerbar", "update-scroller", plainEvent, "libnrv/Sources/UI/Controls/CScrollerBar.h",
         "onUpdateScroller"},
        {"f-selector", "rebuild-buttons", plainEvent, "libnrv/Sources/UI/Controls/CSelector.h", "onRebuildButtons"},
        {"f-selectorfps", "value", attribute, "libnrv/Sources/UI/Controls/CSelectorFPS.h", "attrValue"},
        {"f-selectorgroup", "group-change", argEvent, "libnrv/Sources/UI/Controls/CSelectorGroup.h", "onGroupChange"},
        {"f-selectorscale", "select-scale", argEvent, "libnrv/Sources/UI/Controls/CSelectorScale.h", "onSelectScale"},
        {"f-simpleslider", "ui-style-shadow-hidden", attribute, "libnrv/Sources/UI/Controls/CSimpleSlider.h",
         "attrUiStyleShadowHidden"},
        {"f-uiparamcontroller", "update-timer", plainEvent, "libnrv/Sources/UI/Controls/CUIParamController.h",
         "onUpdateTimer"},
        {"f-dynamiccolor", "tone3", attribute, "libnrv/Sources/UI/Palette/CDynamicColor.h", "attrColorValue"},
        {"f-dynlistpresets", "shared-banks-update", plainEvent, "libnrv/Sources/UI/Params/CDynListPresets.h",
         "reloadStores"},
        {"f-ruler", "update-ruler", plainEvent, "libnrv/Sources/UI/Ruler/CRuler.h", "onUpdateRuler"},
        {"f-plugininfolist", "sel-prev", plainEvent, "libnrv/Sources/UI/Views/CPluginInfoList.h", "onSelPrev"},
        {"f-windrag", "confirmed", plainEvent, "libnrv/Sources/UI/Views/CWinDrag.h", "onConfirmed"},
        {"f-winerrormessage", "copy-to-clipboard", plainEvent, "libnrv/Sources/UI/Views/CWinErrorMessage.h",
         "onCopyToClipboard"},
        {"f-winkeyboard", "key-enter", plainEvent, "libnrv/Sources/UI/Views/CWinKeyboard.h", "onKeyEnter"},
        {"f-urlopener", "open-url", plainEvent, "libnrv/Sources/UI/Window/CURLOpener.h", "onOpenUrl"},
        {"f-windowcloser", "deny-close-window", argEvent, "libnrv/Sources/UI/Window/CWindowCloser.h",
         "onDenyCloseWindow"},
        {"f-windowopener", "update-timer", plainEvent, "libnrv/Sources/UI/Window/CWindowOpener.h", "onUpdateTimer"},
    };
    for (const Row& r : rows) {
        // Looked up as CObject because the rows mix views with objects that are not views.
        // "f-knob" becomes ui.root.f-knob, and the assertion catches a row whose object is not in
        // the tree.
        CObject* target = tree.find<CObject>(std::string("ui.root.") + r.object);
        ASSERT_NE(target, nullptr) << r.object;
        CError* error = nullptr;
        if (r.kind == attribute) {
            // The text "1" reaches handlers that ignore it, so one value does for every attribute,
            // whatever type it normally takes.
            error = target->setAttrText(CTextString(r.name), CTextString("1"), true);
        } else {
            CAttrMap args;
            error = target->runEvent(CTextString(r.name), args);
        }
        const auto entries = nrvtest::entries(error);
        // Stricter than the view test: exactly four entries, namely the message, the operation's
        // location, the thunk's and the caller's. A thunk that added its location twice or not at
        // all would change the count, and so would one that dropped the operation's own entries.
        ASSERT_EQ(entries.size(), 4u) << r.name;
        EXPECT_EQ(entries[0], "failed") << r.name;
        // Exact equality works because failure() passes an empty object name, so no " // " part
        // follows the line number.
        EXPECT_EQ(entries[1], "test( 1 )") << r.name;
        const int line = lineInTree(r.header, r.declaration);
        // Checked before the comparison, so a declaration the search could not find is reported by
        // its method name.
        ASSERT_GT(line, 0) << r.declaration;
        // The whole entry is compared, so an object name added by the thunk would fail here. The
        // name may only appear in the entry after it.
        EXPECT_EQ(entries[2], std::string(r.header) + "( " + std::to_string(line) + " )") << r.name;
        const std::string caller = " // " + target->getFullName().toUtf8();
        // Only the end is compared, because the front part is the location of the calling code,
        // which this test does not fix.
        EXPECT_EQ(entries[3].substr(entries[3].size() - caller.size()), caller) << r.name;
    }
    // The same entries succeeding: null, nothing located.
    CAttrMap release;
    // The event names its child by full path, here "ui.root.p.c", under the key "sender". The path
    // is taken from the object while it still exists, as the next line releases it.
    setMapText(release, "sender", tree.find<CObject>("ui.root.p.c")->getFullName());
    // Compared with null directly and not through the message, so an error object with an empty
    // message would not pass as a success.
    EXPECT_EQ(tree.find<CObject>("ui.root.p")->runEvent(CTextString("release-child-bridged"), release), nullptr);
    EXPECT_EQ(tree.find<CObject>("ui.root.p.c"), nullptr) << "the child named by sender is gone";
    // The same attribute fails on "b" above and gives null here. Both buttons use CButton's
    // handlers, so this shows that the thunk adds a location only when the operation has returned
    // an error.
    EXPECT_EQ(tree.find("ui.root.plain")->setAttrText(CTextString("ui-style-shadow-hidden"), CTextString("1"), true),
              nullptr);
}
