#pragma once
// The layout half of the control surface's drawing: the plot rectangle
// inside the area (room for slider knobs at its edges) and the drawn
// geometry rebuilt from the model's points: one graph point per visible
// point, the segments joining points of layers that drag segments, and the
// slider tracks of slider mode. The tables grow with the band count: any
// number of bands the parameters allow lays out.
//
// Threads: the user-interface thread only.
#include "Core/CError.h"
#include "UI/Surface/CControlSurfaceBase.h"

#include <functional>
#include <vector>

namespace nrv {

class CColorSwatch;

struct CSurfaceGeometryInput {
    /// Window-scaled size of an image-set frame (0 × 0 when it has none).
    std::function<void(std::int32_t frame, double& width, double& height)> frameSize;
    /// The colour swatch of each layer (null: the surface's).
    std::vector<const CColorSwatch*> layerSwatches;
    const CColorSwatch* surfaceSwatch = nullptr;
    /// The area's window position (the graph points' pixels are absolute).
    double areaLeft = 0.0;
    double areaTop = 0.0;
};

/// Sets the plot rectangle from the area size and the knob frames; true
/// when it changed by more than 2^-52 (the rulers then need new ranges).
bool updateSurfacePlotRect(CControlSurfaceBase& surface, const CSurfaceGeometryInput& input);

/// Rebuilds graphPoints, graphSegments and sliderTracks (and the track of
/// each drawn point state); fails with "Unable to locate color swatch" when
/// a layer has no swatch, keeping what the layers before it built.
/// sliderCountChanged tells whether the track count differs from before.
CError* rebuildSurfaceGeometry(CControlSurfaceBase& surface, const CSurfaceGeometryInput& input,
                               bool& sliderCountChanged);

} // namespace nrv
