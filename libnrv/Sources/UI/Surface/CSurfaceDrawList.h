#pragma once
// The drawing half of the control surface: before each paint the drawn
// geometry becomes an ordered list of image, layer-fill and polyline
// operations, each with the colour selected when it was queued, its
// image-set frame, opacity and band tint; the paint step replays the list.
//
// Threads: the list is built on the user-interface thread and only read
// while a frame is drawn.
#include "Core/CTextString.h"
#include "UI/Surface/CControlSurfaceBase.h"

#include <cstdint>
#include <vector>

namespace nrv {

/// A band's colour from its place along the surface (hue 0 … 1), made as
/// bright as a reference grey and combined with a modifier colour.
struct CPointTint {
    double opacity = 1.0;
    std::uint8_t red = 0, green = 0, blue = 0;
    /// The inputs of the last computation (-1: none yet).
    double lastHue = -1.0;
    std::int64_t lastModifierChange = -1;
    bool hasLastModifier = false;
    double lastModifier[4] = {-1.0, -1.0, -1.0, -1.0};
    std::int32_t computeCount = 0;

    /// The modifier colour: red, green, blue 0 … 1 and its opacity, with the
    /// change count of its palette slot. Recomputes only on a changed input.
    void compute(double hue, bool hasModifier, const double (&modifier)[4], std::int64_t modifierChange);

    /// The pure hue colour of h in 0 … 1 (six linear pieces).
    static void hueColor(double h, double& r, double& g, double& b);
    /// Divides by (0.299 r^2.2 + 0.587 g^2.2 + 0.114 b^2.2)^(1/2.2), clamped to 0 … 1.
    static void normalise(double& r, double& g, double& b);
    static void toHsv(double r, double g, double b, double& h, double& s, double& v);
    static void fromHsv(double h, double s, double v, double& r, double& g, double& b);
};

struct CDrawOp {
    enum Kind : std::int32_t { kImage = 0, kLayerFill = 1, kPolyline = 2 };
    /// Which of the view's image layers places (and clips) the operation.
    enum Layer : std::int32_t {
        kMainLayer = 0,
        kTrackBody = 1, // index: the track
        kBar = 2,       // index: the graph point
        kCrosshairH = 3,
        kCrosshairV = 4,
        kSelectionArea = 5
    };
    Kind kind = kImage;
    std::int32_t frame = 0;
    /// The colour selected when queued (images), else empty.
    CTextString colorName;
    /// The palette colour slot (fills and polylines), else -1.
    std::int32_t colorSlot = -1;
    std::int32_t x = 0, y = 0;
    Layer layer = kMainLayer;
    std::int32_t layerIndex = 0;
    double opacity = 1.0;
    bool tileH = false, tileV = false;
    bool hasTint = false;
    CPointTint tint;
    std::vector<double> points;
    double brushWidth = 0.0;
};

/// What the surface's attributes and gestures add to the model's state.
struct CSurfaceDrawState {
    bool isDrawSegments = false;
    bool isCrosshairShown = false;
    bool isPanning = false;
    bool isAreaSelecting = false;
    bool isZoomDragging = false;
    bool isBandHidingEnabled = false;
    bool isPointDragging = false;
    bool isStroking = false;
    bool isShadowHidden = false;
    bool isDragSegmentStale = false;
    bool isButtonDown = false;
    bool isSnapAddPending = false;
    double brushSegment = 2.0;
    double brushHoveredSegment = 3.0;
    /// The width of the simple-XY horizon line (before the window scale).
    double brushHorizon = 1.5;
    /// The selection rectangle (area pixels) while isAreaSelecting.
    CControlSurfaceBase::CHitRect selectionRect;
    double areaLeft = 0.0, areaTop = 0.0;
    /// The band-tint modifier (palette slot 6): red, green, blue, opacity.
    bool hasModifier = false;
    double modifier[4] = {0.0, 0.0, 0.0, 1.0};
    std::int64_t modifierChange = 0;
};

/// Whether a graph point is drawn highlighted (selected, current, or under
/// a selection rectangle being dragged).
bool isSurfacePointHighlighted(const CControlSurfaceBase& surface, const CSurfaceDrawState& state,
                               const CControlSurfaceBase::CGraphPoint& point);

/// Rebuilds ops from the drawn geometry; false (ops kept) when there is
/// nothing to draw. tints holds one cached tint per graph point, snapTint
/// the snap marker's: with coloured bands on, both are taken from the
/// place along the surface (the marker's hue is its x, 0 … 1).
bool buildSurfaceDrawList(const CControlSurfaceBase& surface, const CSurfaceDrawState& state,
                          std::vector<CPointTint>& tints, CPointTint& snapTint, std::vector<CDrawOp>& ops);

} // namespace nrv
