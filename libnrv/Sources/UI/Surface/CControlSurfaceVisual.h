#pragma once
// The drawing layer of the control surface, what the tag
// "ui:control-surface" creates in an editor: on every area update it lays
// out the plot rectangle, the drawn geometry and the ruled range of the
// rulers named by "ruler"; before each paint it builds the draw list
// (CSurfaceDrawList.h), resolves each operation's palette colour (or band
// tint) and places an image layer per operation (the crosshair lines where
// the read-out put them, the selection rectangle and its edges); the paint
// step fills those layers and strokes the segments' polylines with brushes
// of the shared CBrushCache, in list order. Frames come from the view's image set; without one, flat
// frames of fixed sizes stand in (knob 22 × 12, caps and track 6 wide,
// shadow 24 × 14, point 12 × 12).
//
// UI thread, but for drawContent (any drawing thread, only reading).
#include "Graphics/CColor.h"
#include "UI/Surface/CControlSurfaceEvents.h"
#include "UI/Surface/CSurfaceDrawList.h"
#include "UI/Surface/CSurfaceGeometry.h"

#include <memory>
#include <vector>

namespace nrv {

/// The number character of a point: point + numberBase as one 8-bit
/// character when 0 <= group < maxShownGroups and 0 <= point < maxShown,
/// else empty (with base '1', points 0 … 8 read "1" … "9").
CTextString surfacePointNumber(std::int32_t group, std::int32_t point, std::int32_t numberBase, std::int32_t maxShown,
                               std::int32_t maxShownGroups);

class CControlSurfaceVisual : public CControlSurfaceEvents {
public:
    static CObject* create() { return new CControlSurfaceVisual; }
    static void registerClass(CClassRecord& record) { CControlSurfaceEvents::registerClass(record); }

    /// The view's handling, the plot rectangle (and the rulers' ranges when
    /// it changed), then the geometry; "slider-count-changed" when the
    /// track count changed.
    CError* handleViewAreaUpdate(const CRealRect& total, const CRealRect& clip) override;
    CError* rebuildGraphPoints() override;
    /// Pending geometry, then the draw list; false when nothing is drawn.
    bool prepareDraw() override;
    void drawContent(CSectorDrawContext& context) const override;

    /// Tells every ruler of "ruler" and of the hairlines views the ruled
    /// range (plot top to bottom for a vertical ruler, plot right to left for
    /// a horizontal one).
    void updateRulerRanges();
    /// Slider mode: one hairlines view per track (template "hairlines-tag",
    /// given the surface's "min-max" and "ruler-stepping" and the track's
    /// width), created or released to match the tracks, each placed with
    /// its centre on its track and widened by the sizes of its left and
    /// right rulers so that their hairlines are not clipped.
    CError* updateHairlines();
    std::vector<CView*> hairlineViews;

    /// The point's number (surfacePointNumber of its layer's channel group),
    /// empty for the sweep's temporary band or a point that does not exist.
    virtual CTextString getPointLabel(const CPointRef& ref);
    /// With "max-point-number-shown" at least 1: a label view per graph
    /// point (template "point-num-tag", kept once made), titled with its
    /// number and centred on it (a 20 × 20 label), hidden without a number;
    /// views beyond the graph points hidden (CSurfacePointNumbers.cpp).
    CError* updatePointNumbers();
    std::vector<CView*> pointNumberViews;

    CSurfaceDrawState drawState;
    std::vector<CDrawOp> drawList;
    std::vector<CPointTint> pointTints;
    /// The snap marker's tint while coloured bands are on.
    CPointTint snapTint;
    /// Draw lists built so far (a frame that draws nothing new builds none).
    std::int32_t drawListBuilds = 0;

private:
    CSurfaceGeometryInput geometryInput();
    void frameSize(std::int32_t frame, double& width, double& height) const;
    const CColor* findColor(const CTextString& name) const;

    double mAreaLeft = 0.0, mAreaTop = 0.0;
    /// Per operation: its image layer and colour (owned when tinted or
    /// faded, else the palette's).
    std::vector<std::int32_t> mOpAreas;
    std::vector<const CColor*> mOpColors;
    std::vector<std::unique_ptr<CColor>> mOwnedColors;
    std::vector<std::int32_t> mAreaPool;
};

} // namespace nrv
