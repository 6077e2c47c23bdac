#pragma once
// The control surface created for the tag "ui:control-surface": the model
// (CControlSurfaceBase) as a view of the editor. Its layers are children of
// tag "ui:control-surface-layer" that register in their own init.
//
// Threads: the user-interface thread only.
#include "Audio/Interface/CAudioInterfaceClient.h"
#include "Core/CTarget.h"
#include "UI/Resources/CColorSwatch.h"
#include "UI/Palette/CDynamicPalette.h"
#include "UI/Surface/CControlSurfaceBase.h"
#include "UI/Surface/CGraph.h"
#include "UI/Text/CTextView.h"

#include <memory>
#include <vector>

namespace nrv {

class CSurfaceRuler;

class CControlSurface : public CControlSurfaceBase {
public:
    /// The view's init, the selection of the empty key, the references to
    /// the objects the surface works with (bound by path, resolved at first
    /// use), the undo group on the "interface-client", the rulers of
    /// "ruler", the switches and sizes read once, "unhold-time", the
    /// read-out attributes' starting values, the image-layer colour slots
    /// and "add-band-auto-types".
    CError* init() override;
    /// The view's children (the layers build their points), the sweep, the
    /// zoom label when zooming is enabled, then "control-surface-ready" and
    /// "colorized-bands-enable-changed".
    CError* initChilds() override;
    void requestRedraw() override;
    /// Marks the read-out for the next paint and, while any read-out group
    /// is exported, asks for that paint: the texts and the crosshair follow
    /// the pointer over a surface where nothing else changed. Without an
    /// exported group nothing is shown, so nothing is redrawn.
    void requestReadout() override;
    void movePointerTo(double x, double y) override;
    /// A palette change refreshes the read-out; the view's own re-reading
    /// of its colour slots is not wanted here.
    CError* onDynamicPaletteUpdated() override;
    /// A layer's axis range changed: the layers mapped through it reload
    /// their positions. A sender that names no range is only logged.
    static constexpr int kControlSurfaceHandlersLine = __LINE__;
    virtual CError* onMinMaxUpdate(CAttrMap& args);
    /// The hold timer's tick: the held band is released.
    virtual CError* onUnholdTimer();
    /// A change refreshes the read-out and, once set up, raises
    /// "colorized-bands-enable-changed".
    virtual CError* attrColorizedBandsEnable(CAttrValue* value);
    virtual CError* attrGluedMode(CAttrValue* value);
    /// The drawing switches: "is-band-hiding-enabled" and
    /// "is-crosshair-shown" redraw (the crosshair also refreshes the
    /// read-out that places its lines), "is-slider-mode" lays the surface
    /// out again, "ui-style-shadow-hidden" redraws on every write. A value
    /// that does not parse reads as false; an unchanged one does nothing.
    virtual CError* attrBandHidingEnabled(CAttrValue* value);
    virtual CError* attrCrosshairShown(CAttrValue* value);
    virtual CError* attrSliderMode(CAttrValue* value);
    virtual CError* attrShadowHidden(CAttrValue* value);

    /// The rulers that resolve get the plot's extent along their axis.
    void updateRulerRanges();
    /// The rulers of "ruler", in order; ruler(i) is null while it does not
    /// resolve to a ruled scale.
    std::size_t rulerCount() const { return hairlineRulers.size(); }
    CSurfaceRuler* ruler(std::size_t i);
    /// initChilds has run (the surface is fully set up).
    bool isSurfaceSetUp() const { return isSetUp; }

    /// Replaces a layer's point records, keeping the surviving points'
    /// free axes and filter types, then reloads the layer.
    CError* setLayerPoints(std::int32_t layer, std::vector<CPointData> points);

    static CObject* create() { return new CControlSurface; }
    static void registerClass(CClassRecord& record);

    // References bound at init (paths; each resolves on use).
    CTarget<CObject*> globalSettings;
    CTarget<CGraph*> graph;
    CTarget<CAudioInterfaceClient*> interfaceClient;
    CTarget<CColorSwatch*> surfaceColorSwatch;
    CTarget<CDynamicPalette*> palette;
    CTarget<CView*> scrollerBaseViewX, scrollerBaseViewY, scrollerBaseViewYAlt;
    CTarget<CSpectrumContainer*> spectrumContainer;
    CTarget<CObject*> autoScrollTimer;
    CTarget<CObject*> readoutTimer;
    CTarget<CTextView*> zoomInLabel;

    // Read once at init.
    double segmentBrush = 0.0, hoveredSegmentBrush = 0.0, horizonBrush = 0.0;
    double freehandRightButtonDelta = 0.0;
    bool isCopyFreqToClipboard = false, isDblClickAddPoint = false, isDrawSegments = false;
    bool isExportX = false, isExportY = false, isExportBW = false, isExportDyn = false;
    bool isFreehandModeAllowed = false, isGainShown = false, isReadoutPositionFixed = false;
    bool isScaleMultiplePoints = false, isSelectionAreaEnabled = false;
    bool isSnapAddBandToCurrent = false, isSweepingEnabled = false, isZoomingEnabled = false;
    bool isShowHairlines = false;
    // The drawing switches (their handlers keep them current); shadows stay
    // hidden until a definition or style asks for them.
    bool isCrosshairShown = false, isBandHidingEnabled = false, isShadowHidden = true;
    /// "is-glued-mode" (its handler keeps it current).
    bool isGluedMode = false;
    std::int32_t maxPointNumberShown = 0, maxPointNumberShownGroups = 0;

    /// The image-layer colour slots named at init.
    static constexpr std::uint32_t kColorSlotCount = 7;

private:
    bool isViewReady = false;
    /// initChilds has run.
    bool isSetUp = false;
    std::vector<std::unique_ptr<CTarget<CObject*>>> hairlineRulers;
};

} // namespace nrv
