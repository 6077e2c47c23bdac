#pragma once
// The pointer side of the control surface: the left button's press, move
// and release turned into edits of the selected points, and through them
// into range writes of the layers' UI parameters, one undo step a gesture.
//
//   press on a point      selects it (Shift toggles) and grabs it; a drag
//                         moves every selected point ("Control point
//                         position change", with two or more selected
//                         "Control points group position change")
//   press on empty space  clears the selection; a drag draws a selection
//                         area (Shift adds); Ctrl with sweeping enabled
//                         sweeps a temporary band (no undo step)
//   Shift / Ctrl / Ctrl+Alt during a drag: fine / vertical only /
//                         horizontal only
//   Alt drag, left+right  band widths by horizontal movement; with Ctrl
//                         and both buttons the dynamics values
//   Ctrl + double click   the selected points' heights to their defaults;
//                         the release that follows does nothing
//   click on empty space  with nothing selected before and after: the
//                         current layer's reset parameter gets 0
//   right press on a band without freehand strokes: the point menu of
//                         filter types; a pick retypes the selected bands
//
// A move never writes a parameter: it changes the point records and marks
// them; the marks are written at each "update-timer" tick and at the
// release. The drag itself is an nrv::CDragInfo (fine factor, pointer
// hiding and wrap are the framework's).
//
// Threads: the user-interface thread only.
#include "UI/Views/CDragInfo.h"
#include "UI/Surface/CControlSurface.h"

#include <string>
#include <utility>
#include <vector>

namespace nrv {

class CGlobalSettings;

class CControlSurfaceEvents : public CControlSurface {
public:
    static CObject* create() { return new CControlSurfaceEvents; }
    /// The surface's handlers and "update-timer" (writes the marked edits).
    static void registerClass(CClassRecord& record);
    /// The surface's init, then its answers to the file dialog's results.
    CError* init() override;

    /// "update-fps": a positive rate creates the child "update-timer" (of
    /// "timer-tag", "ui:update-timer" without one) or re-times it; 0 or
    /// less removes it. Its "tick" is answered while a button is held.
    static constexpr int kControlSurfaceEventsHandlersLine = __LINE__;
    virtual CError* attrUpdateFps(CAttrValue* value);
    /// The held button's tick: the pending edits are committed.
    virtual CError* onUpdateTimer();
    /// The next and the previous band selected (onSelStep).
    virtual CError* onSelNext();
    virtual CError* onSelPrev();
    /// Freeform drawing of the current layer off, or switched over.
    virtual CError* onDisableFreeformDrawing();
    virtual CError* onToggleFreeformDrawing(CAttrMap& args);
    /// The file dialog for loading or saving the bands as CSV.
    virtual CError* onCsvLoad();
    virtual CError* onCsvSave();
    CObject* updateTimerObject = nullptr;

    CError* onMousePress(CAttrMap& args) override;
    CError* onMouseMove(CAttrMap& args) override;
    CError* onMouseRelease(CAttrMap& args) override;
    /// A right press begins a freehand stroke ("is-freehand-mode-allowed";
    /// Ctrl: every crossed point to its default), or else opens the point
    /// menu (openBandTypePopup); with "copy-freq-to-clipboard" it only
    /// copies the frequency (copyFrequencyWithNotice). Its release submits
    /// "Control point position change" and, when the stroke stayed below
    /// "freehand-right-button-delta" pixels (or strokes are not allowed),
    /// selects every point of the current layer.
    CError* onMousePressR(CAttrMap& args) override;
    CError* onMouseReleaseR(CAttrMap& args) override;
    /// Slider mode: the value of the slider under the pointer; otherwise the
    /// band width of the hovered point (of the selected ones while the left
    /// button is held). Shift: fine. Values stay within 0..1.
    CError* onMouseWheel(CAttrMap& args) override;
    /// Extra button 1 / 2 over a point: its next / previous filter type,
    /// wrapping at the ends of the layer's filter-type list.
    CError* onMouseXButtonPress(CAttrMap& args) override;
    /// One step of a freehand stroke: every point whose stripe the pointer
    /// is over, or which the segment since the last step crossed, takes the
    /// stroke's height there. Outside slider mode nothing is drawn before
    /// the stroke is "freehand-right-button-delta" pixels long.
    void strokeStep(double x, double y, bool resetToDefault);
    bool isPointDragActive() const override { return pointDrag.isActive; }

    // The drag operations the pointer handlers call.
    /// Starts pointDrag as if the pointer were at (startX, startY), finds
    /// the grabbed point (given, the sweep's, hit, or a segment) and records
    /// the selected points' start positions and the drag limits.
    CError* startPointDrag(double x, double y, double startX, double startY, const CPointRef* point);
    void recordDragStart(bool withGrabOffset);
    /// One step of the point drag; nothing below 1 pixel from the start.
    CError* dragStep(bool sliderGroupMove, bool fine);
    /// One step of a band-width (or dynamics) drag of the selected points.
    CError* valueDragStep(bool isDyn, bool fine);
    void endPointDrag();
    void endValueDrag(bool isDyn);
    /// Holds (or frees) an axis of pointDrag at its current offset.
    void lockX(bool on);
    void lockY(bool on);

    // The current layer's bands as a CSV file ("csv-table-format" 1 or 2;
    // see CSurfaceCsv.h). "csv-load" / "csv-save" open the file dialog,
    // whose result ("on-csv-load" / "on-csv-save", also "perform-csv-load" /
    // "perform-csv-save") carries "path" and "filename".
    CError* openCsvDialog(bool save);
    virtual CError* performCsvLoad(CAttrMap& args);
    virtual CError* performCsvSave(CAttrMap& args);
    /// Replaces the layer's bands by the file's as one "CSV file load" undo
    /// step. Nothing is written when the file cannot be read or holds more
    /// bands than the layer can take: the view command "error-csv-load"
    /// runs with the reason as "message" (also kept in csvMessage).
    CError* loadCsvFile(const CTextString& file);
    /// Writes the layer's bands sorted by frequency through a temporary
    /// beside the file; "error-csv-save" on a failure. Nothing without both
    /// axis ranges.
    CError* saveCsvFile(const CTextString& file);
    /// Why the last CSV command failed; empty after a success.
    CTextString csvMessage;

    // Band on/off (a layer with "ui-param-filter-mode" and
    // "ui-param-prev-filter-mode").
    /// Switches a band off (remembering its type), back on, or on with its
    /// automatic type; onlySwitchOn leaves a band that is on alone. With
    /// submitUndo the step is "Filter type change". Notifies
    /// "band-mode-changed" with "index".
    CError* toggleBandType(const CPointRef& ref, bool onlySwitchOn, bool submitUndo, bool& gluedChanged);
    /// A double click on a band: the selected bands in its on/off state
    /// switch, as one step.
    CError* toggleSelectedBands(const CPointRef& hit);
    /// A layer without a filter mode counts as on.
    bool isBandOn(const CPointRef& ref);

    // The point menu: the popup list of filter types (CControlSurfacePopup.cpp).
    /// Outside slider and simple XY modes, on an editable band whose layer
    /// names a filter-type value list: the band becomes the only selected
    /// one and the surface runs "popup-toggle" for the template of
    /// "popup-list-tag" at the pointer, the list as "popup-text-source" and,
    /// with one band selected, its type (plus the list's index offset) as
    /// "selected-item". Nothing elsewhere.
    CError* openBandTypePopup(double pixelX, double pixelY);
    /// The pick of the point menu ("index"): each selected band with a
    /// filter-type list takes the type index - the list's index offset, one
    /// undo step each; the entry just before the types (-2, in simple XY
    /// mode -1) removes the first such band instead.
    CError* onPopupResult(CAttrMap& args) override;
    /// From the menu's opening to its result or the next paint.
    bool isTypePopupOpen = false;

    // The frequency notice (CControlSurfaceNotice.cpp).
    /// "copy-freq-to-clipboard": the frequency under the pointer, with two
    /// decimals, goes to the clipboard; then a notice of the template
    /// "freq-notify-tag" named "freq-notify" appears under the object
    /// "freq-notify-parent", replacing the previous one, until the first
    /// "tick" of its child "timer". The text is copied even when the notice
    /// cannot be made.
    CError* copyFrequencyWithNotice();
    /// "freq-notify-timer": the notice goes.
    virtual CError* onFreqNotifyTimer();
    /// The frequency at an area pixel x through the current layer's x range;
    /// 1 without a range.
    double frequencyAtPixel(double x);
    CObject* freqNotice = nullptr;
    CTarget<CObject*> freqNoticeTimer;

    // Commands by event name.
    /// "reset" ("title", "group"): every editable, connected layer's band
    /// parameters to their defaults as one step, named "<title> (<group
    /// name>) reset" or "Control surface reset".
    virtual CError* onReset(CAttrMap& args);
    /// "copy-group" ("text": a 1-based group): each layer's first band
    /// parameter copied from the current group into that one.
    virtual CError* onCopyGroup(CAttrMap& args);
    /// "sel-next" / "sel-prev": the next or previous band becomes the
    /// selection (not in simple XY mode).
    CError* onSelStep(std::int32_t step);
    /// "disable-freeform-drawing" / "toggle-freeform-drawing" on the
    /// current layer (CControlSurfaceFreeform.cpp). Switching on replaces
    /// the layer's (x, y) list by the curve through it at
    /// "freeform-drawing-point-count" evenly spaced x (2 to
    /// kMaxFreeformPoints); switching off thins the list back
    /// (thinFreeformPoints). One "Freeform drawing mode toggle" step; the
    /// selection is cleared; nothing when the mode is already so.
    CError* setFreeformDrawing(std::int32_t layer, bool on);
    static constexpr std::int32_t kMaxFreeformPoints = 1024;
    /// The distance of p from the line through a and b (from a when a and b
    /// coincide).
    static double distanceToLine(double px, double py, double ax, double ay, double bx, double by);
    /// Drops every inner point that lies closer than threshold to the line
    /// through its neighbours, testing the same place again after a drop;
    /// the ends always stay.
    static void thinFreeformPoints(std::vector<std::pair<double, double>>& points, double threshold);

    // The read-out of what lies under the pointer.
    /// Publishes "curpos-x" (the frequency through the layer's x range),
    /// "curpos-note" and "curpos-detune", "curpos-x-norm", "curpos-y" and
    /// its opacity (with "is-gain-shown" or Shift), "curpos-bw" and
    /// "curpos-dyn" with their opacities, and "curpos-hide-labels" /
    /// "curpos-hide-spectrum" (1 while the pointer is outside), for the
    /// export groups switched on; all four "curpos-hide-" attributes 1 and
    /// no lines while a parameter or range read out lost its audio side;
    /// "curpos-alignment" (placeReadout), "curpos-hide-values" /
    /// "curpos-hide-td-values" (the current band is of the current layer /
    /// of another), "curpos-active-color" (the band's colour, "#rrggbb"
    /// from its hue with coloured bands) and the current layer's
    /// "ui-param-hover" (the band under the pointer, 1-based; 0 none).
    /// Runs at the paint after a change. Places
    /// the crosshair lines: the vertical one at the read-out's x with the
    /// frequency group, the horizontal one at its y with the gain group
    /// (an anchor's 15 pixels above the plot's bottom), each out of sight
    /// at -1 otherwise; both hidden without any export group.
    CError* updateReadout();
    /// "curpos-alignment": with "is-readout-position-fixed" a "bottom"
    /// read-out moves to the top; otherwise a read-out height (0..1 up the
    /// area) within 30 pixels of the visible bottom moves a bottom panel to
    /// the top, one within 30 pixels of the visible top moves a top panel
    /// to the bottom. Written only when it changes.
    CError* placeReadout(bool hasHeight, double height);
    /// The crosshair lines, relative to the view's area, as the read-out
    /// places them; a line without width or height is hidden (as both start).
    CRealRect crosshairH{0.0, 0.0, 0.0, 0.0};
    CRealRect crosshairV{0.0, 0.0, 0.0, 0.0};
    /// The note name with its octave (A4 at 440 Hz) and the detune in
    /// cents; both empty, and false, for a frequency of 0 or less or one
    /// too far from any note.
    static bool noteOf(double frequency, std::string& note, std::string& detune);
    /// A release that went elsewhere ends the gesture at the last pointer
    /// position, as a release there would.
    CError* onMouseCancel() override;
    CError* onMouseCancelR() override;
    CError* onMouseEnter() override;
    CError* onMouseExit() override;
    /// The pointer (area pixels) at the last move; Shift held then.
    double pointerX = 0.0, pointerY = 0.0;
    bool isShiftHeld = false;

    // The selection area, zooming and panning. The scroller views are the
    // surface's "scroller-base-view-x" and "scroller-base-view-y-alt"
    // ("offset-x"/"ratio-x"/"min-ratio-x" and the y forms).
    /// The rubber band from the press to the pointer (covering the pixel
    /// under it); the zoom label hidden while its diagonal is below 10.
    void updateSelectionArea(double x, double y);
    /// Zooms to the rectangle from the press to end (plot fractions);
    /// nothing below a 10-pixel diagonal; a side narrower than the view's
    /// minimum ratio grows about its centre; offsets stay within 0..1 - ratio.
    CError* applyZoomRect(double endX, double endY);
    /// Offset 0 and ratio 1 on both views (Alt + double click).
    CError* resetZoom();
    /// Moves both views' offsets by a fraction, within 0..1 - ratio.
    CError* panBy(double dx, double dy);

    // Automatic scrolling (CControlSurfaceScroll.cpp) over
    // "scroller-base-view-x" and "scroller-base-view-y".
    /// Once set up: the scroll targets start at the views' offsets and the
    /// scrolling is armed.
    void updateScrollers() override;
    /// Moves the scroll targets so that the surface position (x, y) lies at
    /// least 20 pixels inside the visible part; fromCurrent starts from the
    /// views' offsets instead of the targets.
    void scrollToShow(double x, double y, bool fromCurrent);
    /// Moves each view 15 % of the way to its target; the scrolling ends
    /// when neither moved.
    CError* applyScrollTarget();
    /// "auto-scroll-timer": a rubber band follows the pointer past the
    /// visible part (and grows while the view scrolls under it); otherwise
    /// an armed scrolling keeps the selected points and the current one in
    /// view. Nothing in slider mode or during a band-width drag or a stroke.
    virtual CError* onAutoScrollTimer();
    double scrollTargetX = 0.0, scrollTargetY = 0.0;
    bool isScrollPending = false;

    /// The grabbed point's pixel position: with a grabbed segment whose two
    /// ends are selected, its point at the grab's fraction between them;
    /// else the dragged point's. False without one.
    bool grabbedPointPosition(double& x, double& y);
    /// The point of a drawn segment nearest to (x, y) (area pixels) into
    /// (outX, outY); returns its distance from the segment's first point as
    /// a fraction of the segment's length, 0 for a segment shorter than
    /// 0.001 pixel.
    double projectOnSegment(double x, double y, const CGraphSegment& segment, double& outX, double& outY) const;
    /// Where along the grabbed segment the press took it (0..1).
    double dragSegmentFraction = 0.0;

    CDragInfo pointDrag;
    CDragInfo bandwidthDrag;
    CDragInfo dynDrag;
    /// Start position (surface) of each selected point, in selection order.
    std::vector<std::pair<double, double>> dragStart;
    /// The point of each start.
    std::vector<CPointRef> dragStartRefs;
    std::vector<double> bandwidthStart, dynStart;
    std::vector<CUIParam*> gestureParams;
    double grabOffsetX = 0.0, grabOffsetY = 0.0;
    double pressX = 0.0, pressY = 0.0;
    CPointRef scaleReference;
    double scaleDirection = 1.0;
    bool isDoubleClickPress = false;
    bool isButtonDown = false;
    bool isShiftPress = false;
    bool isAreaSelecting = false;
    bool isClickConsumed = false;
    bool hadSelectionAtPress = false;
    bool restoreCursor = false;
    bool isBandwidthDragging = false;
    bool isDynDragging = false;
    bool isSweepRunning = false;
    bool isRightDown = false;
    bool isZoomDragging = false;
    bool isPanning = false;
    /// The press as fractions of the plot, for the zoom rectangle.
    double zoomStartX = 0.0, zoomStartY = 0.0;
    bool isStroking = false;
    bool strokeResets = false;
    double strokeLastX = 0.0, strokeLastY = 0.0, strokeLength = 0.0;
    /// The selection area (area pixels) while isAreaSelecting.
    CHitRect selectionArea;
    /// The text of the last undo step a gesture submitted ("" for a sweep,
    /// which submits none).
    CTextString lastUndoText;
    /// Undo steps submitted by gestures.
    std::int32_t gestureUndoCount = 0;

private:
    CError* pressSelect(double x, double y, bool shift);
    CError* resetSelectedHeights();
    CError* finishGesture(bool sweepEnded);
    void addAreaPoints();
    CGlobalSettings* settings();
    void listenUpdateTimer(bool on);
    bool isListeningToTimer = false;
    CError* publishText(const char* name, const std::string& text);
    CError* csvFailure(const char* event, const std::string& why);
    // Declared here, below the handlers, whose error sites count the lines
    // of the declarations above.
    /// "curpos-y-alt" of the read-out: the read-out height on the layer's
    /// alternate range ("min-max-y-alt"), measured in
    /// "scroller-base-view-y-alt"; empty without either.
    std::string alternateY(const CLayerData& data, const CPointData* point, double sy);
    /// Starts a freehand stroke at (x, y) with its first step, the hover
    /// state cleared, while listening to the update timer.
    void beginStroke(double x, double y, bool resetToDefault);
    /// Simple XY mode's double click on a point: every selected point
    /// removed, as one undo step.
    CError* removeSelectedListPoints();
    CError* located(CError* error, int line);
};

} // namespace nrv
