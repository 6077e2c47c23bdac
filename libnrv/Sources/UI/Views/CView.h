#pragma once
// nrv::CView, the base of everything drawn in a plug-in window ("ui:view": a
// plain container view). On top of the view base it links the view to its
// window's shared data (the window clock), its root and parent CView, runs
// the tree's pending area updates when the root view's children are ready,
// reports the compact-parent conflicts and binds the view's vocabulary:
// CView::registerHandlers fills the tables every view class runs first.
//
// UI thread only, but for the drawing half (CViewRender.h); popups open through CViewPopupService.
#include "Core/CTextStringArray.h"
#include "UI/Window/CInputState.h"
#include "UI/Views/CViewBase.h"
#include "UI/Views/CViewRender.h"

namespace nrv {

class CViewColorTable;
class CViewWindowClock;

class CView : public CViewBase {
public:
    /// The most views one "popup-result" passes through on a thread.
    static constexpr int kMaxPopupResultDepth = 64;

    static CObject* create();
    /// The placement registration, then the state events, "is-click-through",
    /// the input events, the view attributes and the view events in order.
    static void registerHandlers(CClassRecord& record);

    /// The view base's init, then the window link and the root and parent
    /// CView links.
    CError* init() override;
    /// The queued attribute handlers and the child views, then the area's
    /// children-created hook.
    CError* createChilds() override;
    /// Root view: the pending area updates at once and "content-ready" on
    /// the window; every view: "view-ready" and the compact-parent warnings.
    CError* initChilds() override;

    /// Releases the own colour table (a shared one stays with its owner),
    /// then leaves the tree.
    void detachFromParent() override;

    /// Stores a changed disabled state, ends hover effects ("mouse-exit"),
    /// redraws the view and its descendants, then onDisabledChanged.
    CError* setDisabled(bool disabled) override;
    /// Carries out the pending area updates of the view's tree at once;
    /// then, when the window's shared data offers the hover service
    /// (CViewHoverService.h) and this view is under the last mouse position,
    /// updates the hover state with it.
    CError* updateNow() override;
    /// onDisabledChanged of every child view in order; the first error stops.
    virtual CError* onDisabledChanged();
    /// The window clock (seconds); 0 without a window link.
    double getTime() const override;
    /// Writes an object subtree (null: this view) to the debug log as
    /// indented mark-up (CViewTreeDump.cpp): the header "<tag> // full name"
    /// and the extra lines at depth 0, a view's area geometry, the
    /// attributes in name order, the children between their tag lines
    /// (dumped by this view's operation), the closing tag at depth 0.
    virtual CError* dumpTree(CObject* object, std::int32_t depth, const CTextStringArray* extraLines);

    /// Shows a failure of something the user started in the popup the
    /// view's "win-error-message-tag" names, through "popup-toggle"
    /// (CViewErrorPopup.cpp). Takes the error over; false when there was
    /// none. The popup's own failure is only logged.
    static bool showErrorPopup(CView& view, CError* error, const CTextString& title, bool offerCopy);

    // ---- the window, mouse and cursor (CViewWindowServices.cpp) ----------
    /// The mouse in this view's coordinates (its clip or total rectangle);
    /// true when it lies inside (0.01 of slack). (-1, -1) and false
    /// without a created window.
    bool getMousePosition(double& x, double& y, bool useClipRect);
    /// The window's top-left corner on the screen; (0, 0) without a window.
    void getWindowOrigin(double& x, double& y);
    /// The window's owner handle; 0 without a window.
    std::uint64_t getWindowHandle();
    /// 1080 / the smaller side of the monitor under the mouse; 1 when none.
    double getScreenScale();
    /// The mouse record of the window's shared data; null without one.
    CInputState* getMouseState();
    /// Moves the pointer to a point of this view's total rectangle.
    void moveMouseCursorTo(double x, double y);
    /// Moves the pointer to a point in window coordinates.
    void moveMouseCursor(double x, double y);
    /// Counted hiding: the pointer is hidden while more hides than shows
    /// were asked for; a show too many is logged.
    void showCursor(bool show);

    // Declared one a line: the thunks report the declaration's line.
    static constexpr int kViewHandlersLine = __LINE__;
    virtual CError* attrColor(CAttrValue* value);
    virtual CError* attrDebugArea(CAttrValue* value);
    virtual CError* attrImageSet(CAttrValue* value);
    virtual CError* attrImageSetRange(CAttrValue* value);
    virtual CError* attrIsGradientAnimated(CAttrValue* value);
    virtual CError* attrPalette(CAttrValue* value);
    virtual CError* onCloseWindow();
    virtual CError* onDynamicPaletteUpdated();
    virtual CError* onGradientTimer();
    virtual CError* onPreCloseWindow(CAttrMap& args);
    virtual CError* onPopupClosed();
    virtual CError* onPopupCreated(CAttrMap& args);
    virtual CError* onPopupResult(CAttrMap& args);
    virtual CError* onPopupToggle(CAttrMap& args);
    virtual CError* onRequestViewAreaUpdates();

    // ---- windows and popups (CViewPopups.cpp) ----------------------------

    /// The object the root view's "window" attribute names (the window
    /// layer's renderer); null when it names nothing.
    CObject* findWindow() const;
    /// The root view of the outermost window: from a popup window out
    /// through the views that opened it. Null without a window.
    CView* outermostRootView() const;
    /// Answers the window closer named by "window-closer" with
    /// "confirm-close-window" ("queue-id" back, "window" this view).
    CError* answerCloseRequest(CAttrMap& args);
    /// A local popup opened from this view is open.
    bool hasPopup() const { return mHasPopup; }
    const CTextString& localPopupName() const { return mLocalPopupName; }
    /// The popup window opened under the tag (outermost root views only).
    CTextString popupWindowFor(const CTextString& tag) const;
    // ---- drawing (the view's rendering half is CViewRender) --------------
    /// The area's new rectangles: clip areas, sector map, the window's
    /// bounds, the listeners and a scrollable view's ratios.
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    /// A static view that becomes hidden leaves the sectors' caches first.
    CError* attrIsHidden(CAttrValue* value) override;
    /// Root view: binds the palette object "pal.<name>" of the shared tree
    /// to the colour tables (an empty name binds nothing); others: nothing.
    CError* updatePalette(const CTextString& name);
    /// Hands a "mouse-wheel" to the vertical scroller bar of a scrollable view.
    CError* forwardMouseWheel(CAttrMap& args);
    /// Whether the view has anything to draw this pass (pass thread); true.
    virtual bool prepareDraw();
    /// Draws the view into one sector, only reading the view (CViewPass.h);
    /// nothing here.
    virtual void drawContent(CSectorDrawContext& context) const;
    CViewRender& render() { return mRender; }
    const CViewRender& render() const { return mRender; }

    CViewWindowClock* windowClock() const { return mWindowClock; }
    /// The view's colour table: its own, or the one of the view its
    /// "shared-color" names.
    CViewColorTable* colorTable() const { return mColors; }
    bool sharesColors() const { return mSharesColors; }
    CView* rootCView() const { return mRootCView; }
    CView* parentCView() const { return mParentCView; }
    bool isAutoRatio() const { return mIsAutoRatio; }
    bool isDebugArea() const { return mIsDebugArea; }
    bool isWindowDraggable() const { return mIsWindowDraggable; }
    bool areaUpdatesRequested() const { return mAreaUpdatesRequested; }
    const CTextString& redirectGetViewAt() const { return mRedirectGetViewAt; }

private:
    bool mIsDebugArea = false;
    CViewWindowClock* mWindowClock = nullptr;
    CViewColorTable* mColors = nullptr;
    bool mIsAutoRatio = false;
    bool mSharesColors = false;
    bool mAreaUpdatesRequested = false;
    bool mIsWindowDraggable = false;
    CView* mParentCView = nullptr;
    CTextString mRedirectGetViewAt;
    CView* mRootCView = nullptr;
    bool mHasPopup = false;
    CTextString mLocalPopupName;
    /// Popup tag → object path of the popup window opened under it.
    CSortedMap<CTextString, CTextString> mPopupWindows;
    CViewRender mRender{*this};
};

} // namespace nrv
