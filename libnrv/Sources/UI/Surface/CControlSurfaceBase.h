#pragma once
// The control surface's model: its layers and their points, the mapping
// between area pixels, surface positions (0..1, y = 0 at the bottom) and
// normalized parameter values, the loading of points from the layers' UI
// parameters, the write path (pending moves and marked points become range
// writes collected in one undo group), the hold of the layers' parameters
// during a gesture, and what lies under the pointer.
//
// The surface keeps no band values of its own: point i of a layer is element
// i of the layer's UI parameters, and every per-point table grows with the
// band count (up to whatever the parameters allow), never to a fixed size.
//
// Threads: the user-interface thread only; no lock.
#include "Core/CTarget.h"
#include "UI/Params/CUIParam.h"
#include "UI/Params/CUIParamUndoGroup.h"
#include "UI/Surface/CControlSurfaceStructs.h"
#include "UI/Surface/CControlSurfaceSweep.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace nrv {

class CControlSurfaceSelection;

class CControlSurfaceBase : public CControlSurfaceStructs {
public:
    CControlSurfaceBase();
    ~CControlSurfaceBase() override;

    // The outward operations.
    bool isElementSelected(CUIParam* param, std::int32_t element) override;
    bool isColorizedBands() override { return isColorizedBandsOn; }
    double getPointX(std::int32_t point) override;
    bool getActiveBands(std::int32_t extra, std::vector<std::int32_t>& current,
                        std::vector<std::int32_t>& previous) override;
    CError* updateGraphTracking() override;
    /// Called after points were reloaded; the mouse side scrolls.
    virtual void updateScrollers() {}
    /// Rebuilds graphPoints and graphSegments; the drawing side does it.
    virtual CError* rebuildGraphPoints() { return nullptr; }

    // Layers and points.
    /// Appends a layer with every default; returns its index.
    std::int32_t addLayer(const CTextString& name);
    std::int32_t findLayerByName(const CTextString& name) const;
    CLayerData* layerAt(std::int32_t layer) const;
    std::int32_t layerCount() const { return std::int32_t(layers.size()); }
    /// Grows the layer's records to point + 1 from its defaults; the point
    /// count is left alone. Null for a bad layer or a negative index.
    CPointData* getPoint(std::int32_t layer, std::int32_t point);
    CPointData* getPointByRef(const CPointRef& ref);
    bool isValidPointRef(const CPointRef& ref) const;
    /// The channel group of the x, else y, else xy parameter; -1 without.
    std::int32_t getLayerGroup(std::int32_t layer) const;
    double clampPosition(double value) const;
    void setLayerEditable(std::int32_t layer, bool on);
    void setLayerVisible(std::int32_t layer, bool on);
    void setLayerSorted(std::int32_t layer, bool on);
    void setLayerVertical(std::int32_t layer, bool on);
    void setLayerDragSegments(std::int32_t layer, bool on);
    void setLayerFreeformThreshold(std::int32_t layer, double value);
    void setLayerFreeformPointCount(std::int32_t layer, std::int32_t value);
    /// Binds the layer's colour swatch by the object's full name (none for
    /// null); a change redraws.
    void setLayerColorSwatch(std::int32_t layer, CObject* swatch);

    // Coordinates. A range's scale power is a root taken of the position;
    // one that is 0 (a range without "scale-power"), negative or not finite
    // maps linearly, as 1 does, instead of collapsing every position onto
    // one end.
    static double positionToValue(double p, double lo, double hi, bool isLog, double power);
    static double valueToPosition(double v, double lo, double hi, bool isLog, double power);
    double paramToSurface(double value, std::int32_t axis, std::int32_t layer) const;
    double surfaceToParam(double position, std::int32_t axis, std::int32_t layer) const;
    /// Surface position to area pixel (width - 1 across, for drawing) and
    /// area pixel to surface position (the full width, for adding).
    double surfaceToPixelX(double x) const { return plotLeft + (plotWidth - 1.0) * x; }
    double surfaceToPixelY(double y) const { return plotTop + (1.0 - y) * plotHeight; }
    double pixelToSurfaceX(double px) const { return (px - plotLeft) / plotWidth; }
    double pixelToSurfaceY(double py) const { return 1.0 - (py - plotTop) / plotHeight; }
    /// Keeps the plot size at least 0.001 pixels.
    void setPlotRect(double left, double top, double width, double height);

    // Loading.
    /// A layer's UI parameter changed (count 0: all of it). In simple XY
    /// mode, when the current channel group holds no list and the (x, y)
    /// parameter is bridged and connected, the points are the first group
    /// that holds one, read as they are (isDirectXYList).
    CError* onLayerParamUpdate(std::int32_t layer, CUIParam* param, std::int32_t start, std::int32_t count);
    void onLayerParamConnected(std::int32_t layer);
    void onLayerParamDisconnected(std::int32_t layer);
    CError* setPointCount(std::int32_t layer, std::int32_t n);
    /// The count parameter's value and maximum; in simple XY mode without
    /// one, the element count of the first position parameter and
    /// kSimpleXYMaxPoints. An error for a counted layer without one.
    CError* getPointCount(std::int32_t layer, std::int32_t& count, std::int32_t& max, std::int32_t group = -1);
    static constexpr std::int32_t kSimpleXYMaxPoints = 999;
    CError* reloadLayer(std::int32_t layer);
    void readPointValues(const CPointRef& ref, CUIParam* param, bool& xChanged);
    void updateOrder(std::int32_t layer);
    std::int32_t getPointFilterMode(const CPointRef& ref);
    CError* updateCurrentGraphPoint(bool force);

    // Committing.
    void markPointForRewrite(const CPointRef& ref);
    void markLayerForRewrite(std::int32_t layer);
    void queueMove(const CPointMove& move) { pendingMoves.push_back(move); }
    /// Writes every queued move and marked point as range writes, each
    /// written parameter joining undoGroup; the caller submits.
    CError* commitEdits();
    /// Simple XY mode: writes the layer's (x, y) list sorted by x from
    /// element 0 (with extra inserted when given), the points and the
    /// references to moved points following; nothing when nothing moved.
    CError* rewriteXYList(std::int32_t layer, bool enabled, std::int32_t group, const CUIParam::Values* extra);
    /// Simple XY mode: an end point's y back to its default, committed.
    CError* resetEndPointY(const CPointRef& ref);
    /// A point drag is under way (the mouse side knows).
    virtual bool isPointDragActive() const { return false; }
    void holdLayerParams();
    /// Ends the hold: every held update of the editable layers is delivered.
    CError* releaseHold();
    /// Called at each release of a gesture: a hold still pending is released
    /// at once, and the new one ends unholdTime seconds later.
    CError* startUnholdTimer();
    /// The timer's tick: releases the hold once its time has come.
    CError* onUnholdTick();
    bool isUnholdPending() const { return unholdDeadline >= 0.0; }
    /// The interval timer child made from "interval-timer-tag" that ends
    /// the hold with its "tick" (event "unhold-timer"); unbound without one.
    CTarget<CObject*> unholdTimer;
    /// Seconds between the end of a gesture and the release of its hold.
    double unholdTime = 0.2;
    /// The clock of the unhold timer (the window clock unless replaced).
    std::function<double()> clock;

    // Adding, removing and resetting bands (band mode: a counted layer).
    /// Appends a band at a pixel position; isTemp marks the sweep's band
    /// (no undo step). The new band becomes current.
    CError* addPoint(std::int32_t layer, double pixelX, double pixelY, bool isTemp, std::int32_t group = -1);
    /// Moves the last band into the removed one's place and lowers the
    /// count (never below 0), in group or in each of groups.
    CError* removePoint(const CPointRef& ref, bool isTemp, std::int32_t group, bool submitUndo,
                        const std::vector<std::int32_t>* groups = nullptr);
    void resetPoint(const CPointRef& ref);
    /// Simple XY mode: a user add between the list's ends, entered in x
    /// order; lastAddedPoint is the point nearest to it afterwards.
    CError* addListPoint(std::int32_t layer, double x, double y, std::int32_t group);
    /// Simple XY mode: the list without the point, written from element 0.
    CError* removeListPoint(const CPointRef& ref, bool isTemp, bool submitUndo,
                            const std::vector<std::int32_t>& groups);
    /// Slider mode: resets the band under the pointer (and with withLinked
    /// the same band of the linked layer).
    void resetPointAt(double pixelX, double pixelY, bool withLinked);
    /// The type of the first auto-type entry whose range holds the band's
    /// frequency (rounded Hz); 0 without one.
    std::int32_t getAutoBandType(std::int32_t layer, double normalizedX) const;
    /// Octaves from the new band to the nearest active band, 0.25..2.5.
    double getSnapBandwidth(std::int32_t layer, double x, double fallback);

    /// One automatic band type: bands from minHz to maxHz get type.
    struct CAutoBandType {
        std::int32_t type = 0;
        std::int32_t minHz = 0;
        std::int32_t maxHz = 0;
        bool operator==(const CAutoBandType& o) const { return type == o.type && minHz == o.minHz && maxHz == o.maxHz; }
    };
    /// "min,max,type,min,max,type...": empty pieces dropped, a trailing
    /// group of one or two pieces ignored, numbers outside 32 bits clamped,
    /// anything that is not a number read as 0.
    static std::vector<CAutoBandType> parseAutoBandTypes(const std::string& text);

    // Hit testing.
    std::int32_t hitTest(double x, double y, bool editableOnly, bool byXOnly, double radius, bool ignoreRects) const;
    void updateHover(double x, double y);
    /// The nearest drawn segment within 6 pixels of (x, y) (area pixels),
    /// away from its ends; -1 none.
    std::int32_t hitTestSegment(double x, double y, bool editableOnly) const;
    static double segmentHitDistance(double px, double py, double ax, double ay, double bx, double by,
                                     bool excludeEnds);
    static double distanceToSegment(double px, double py, double ax, double ay, double bx, double by,
                                    double* nearestX = nullptr, double* nearestY = nullptr);
    void updateSnapMarker() { snapMarkerX = snapMarkerY = 0.0; }
    /// Refreshes "curpos-db-delta" and its opacity from the spectrum under
    /// the pointer: no spectrum container is ever bound to the surface, so
    /// there is nothing to show and nothing fails.
    CError* updateDbDelta() { return nullptr; }
    /// Slider mode: redraws only the tracks whose point moved or changed
    /// its hover or selection state; otherwise rebuilds the drawn states and
    /// redraws the whole area.
    void trackDrawnPointChanges();
    /// What a change of one slider track's knob repaints (area coordinates).
    CHitRect trackRedrawRect(std::int32_t track, const CLayerData* data) const;
    /// A track's column (or row) to redraw, in area pixels.
    virtual void requestTrackRedraw(const CHitRect& rect);

    /// What was last drawn of a point.
    struct CDrawnPointState {
        double x = 0.0;
        double y = 0.0;
        CPointRef ref;
        bool isHovered = false;
        bool isSelected = false;
        /// The slider track showing the point; -1 none.
        std::int32_t trackIndex = -1;
    };
    std::vector<CDrawnPointState> drawnPointStates;
    /// The view's area size in pixels (the layout sets it).
    double areaWidth = 0.0, areaHeight = 0.0;
    /// The area's corner in window pixels (the layout sets it): the frame
    /// of the drawn segments' lines.
    double areaLeft = 0.0, areaTop = 0.0;
    /// The track redraws of a surface outside a window, kept until the
    /// caller clears them (a surface in a window invalidates instead).
    std::vector<CHitRect> trackRedraws;

    // Selection.
    /// Makes the selection of selectionKey current, carrying picked points
    /// of layers whose current-band parameter is shared by every group.
    CError* switchSelection();
    CControlSurfaceSelection* getSelection() const { return selection; }
    /// The point that becomes current at the selection's next update.
    void setPendingCurrent(const CPointRef& ref) { pendingCurrentPoint = ref; }

    /// Moves the mouse pointer to a pixel of the view's area; nothing on a
    /// surface outside a window.
    virtual void movePointerTo(double x, double y) { (void)x, (void)y; }

    /// Marks the read-out of the position for the next paint.
    virtual void requestReadout() { isReadoutDirty = true; }

    /// Redraw requests; counted so that a headless surface can be asked.
    virtual void requestRedraw();
    std::int32_t redrawCount = 0;

    // Model state (read and written by the surface's other sides).
    std::vector<std::unique_ptr<CLayerData>> layers;
    std::int32_t currentLayer = 0;
    double plotLeft = 0.0, plotTop = 0.0, plotWidth = 0.001, plotHeight = 0.001;
    double windowScale = 1.0;
    std::vector<CGraphPoint> graphPoints;
    std::vector<CGraphSegment> graphSegments;
    std::vector<CSliderTrack> sliderTracks;
    CPointRef hoverPoint;
    std::vector<CPointRef> hoverPoints;
    std::int32_t hoverSegment = -1;
    CPointRef hoverTrackPoint;
    CPointRef dragPoint;
    std::int32_t dragSegment = -1;
    CPointRef currentPoint;
    CPointRef lastAddedPoint;
    CPointRef previousCurrentPoint;
    CPointRef pendingCurrentPoint;
    CPointRef anchorPoint;
    CControlSurfaceSelection* selection = nullptr;
    CTextString selectionKey;
    CUIParamUndoGroup undoGroup;
    std::vector<CPointMove> pendingMoves;
    std::set<std::int32_t> layersToRewrite;
    std::map<std::int32_t, std::set<std::int32_t>> pointsToRewrite;
    double snapMarkerX = 0.0, snapMarkerY = 0.0;
    std::vector<CAutoBandType> autoBandTypes;
    bool isSnapAddBand = false;
    /// The temporary band swept across the spectrum.
    CControlSurfaceSweep sweep;
    /// One "ui-param-xy" list of (x, y) pairs kept sorted by x instead of a
    /// counted list of bands ("is-simple-xy-param-mode").
    bool isSimpleXYMode = false;
    /// In simple XY mode the axis ranges are not applied
    /// ("is-simple-xy-ignore-minmax").
    bool isSimpleXYIgnoreMinMax = false;
    /// Simple XY mode took its points straight from the bridged parameter.
    bool isDirectXYList = false;
    /// The first real step of a point drag was taken: the points, not the
    /// parameter, are then the source of a simple XY list.
    bool isDragStarted = false;
    /// After re-sorting, the dragged segment no longer joins the two
    /// selected points.
    bool isDragSegmentStale = false;
    bool layoutDirty = false;
    bool isReadoutDirty = false;
    bool tracksChanged = false;
    bool isGluedToCurve = false;
    bool isPointerOutside = true;
    bool isColorizedBandsOn = false;
    bool isSliderMode = false;
    /// The last value written to "current-graph-point" (-1 none).
    std::int32_t currentGraphPoint = -1;
    /// The last value written to "curpos-band-sel" (-1 none).
    std::int32_t currentBandSel = -1;

protected:
    /// Writes a published attribute with its handlers when the surface is
    /// in a tree; headless surfaces only keep the value.
    CError* publishInt(const char* name, std::int32_t value);

private:
    std::map<std::string, std::unique_ptr<CControlSurfaceSelection>> selections;
    std::string currentSelectionKey;
    /// When the pending hold ends (window-clock seconds); -1 none.
    double unholdDeadline = -1.0;
    bool hasSelection = false;
};

} // namespace nrv
