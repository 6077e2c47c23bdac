#pragma once
// The record types of the control surface: a point reference (layer and
// point index), one band's point, one layer, a pending relative move and the
// drawn points and segments the layout builds. A point mirrors element i of
// its layer's UI parameters; the records are a cache, never the truth.
//
// Threads: the user-interface thread only.
#include "Core/CTextString.h"
#include "UI/Surface/CControlSurfaceExtern.h"

#include <cstdint>
#include <vector>

namespace nrv {

class CMinMax;
class CUIParam;

class CControlSurfaceStructs : public CControlSurfaceExtern {
public:
    /// (-1, -1) is none; valid when the layer exists and the point is below
    /// its point count.
    struct CPointRef {
        std::int32_t layer = -1;
        std::int32_t point = -1;
        bool isNone() const { return layer == -1 || point == -1; }
        bool operator==(const CPointRef& o) const { return layer == o.layer && point == o.point; }
        bool operator!=(const CPointRef& o) const { return !(*this == o); }
    };

    struct CPointData {
        double bw = 0.0;
        /// The label of point i is the single character numberBase + i.
        std::int32_t numberBase = '1';
        std::int32_t colorIndex = 0;
        double dyn = 0.0;
        /// -1 until the filter-mode parameter has reported.
        std::int32_t filterMode = -1;
        double slopeFactor = 1.0;
        double curveY = 0.0;
        /// 0 "point", 3 "anchor".
        std::int32_t kind = 0;
        bool isCreated = true;
        bool isFixedX = false;
        bool isFixedY = false;
        bool isMoved = false;
        // Surface positions: x, y clamped to 0..1 (y = 0 at the bottom);
        // editX, editY unclamped, and what is written back.
        double x = 0.0;
        double y = 0.0;
        double editX = 0.0;
        double editY = 0.0;
    };

    /// The thirteen UI parameters of a layer, in their child-name order.
    enum ParamRole : std::int32_t {
        kParamCount,
        kParamXY,
        kParamX,
        kParamY,
        kParamBW,
        kParamDyn,
        kParamFilterMode,
        kParamPrevFilterMode,
        kParamSel,
        kParamHover,
        kParamReset,
        kParamFreeformDrawing,
        kParamHidePoints,
        kParamRoleCount
    };
    /// The child name of a role ("ui-param-count" ...); null beyond the table.
    static const char* paramChildName(std::int32_t role);

    struct CLayerData {
        CTextString colorSwatchName;
        CPointData pointDefaults;
        CTextString filterModeValueList;
        double freeformThreshold = 0.05;
        std::int32_t freeformPointCount = 60;
        bool isDisconnected = false;
        bool isDragSegments = false;
        bool isEditable = false;
        bool isFreeformDrawing = false;
        bool isPointsHidden = false;
        bool isSorted = false;
        bool isVertical = false;
        bool isVisible = true;
        CTextString linkedLayerName;
        double minDistance = -1.0;
        CMinMax* minMaxX = nullptr;
        CMinMax* minMaxY = nullptr;
        CMinMax* minMaxYAlt = nullptr;
        CTextString name;
        std::int32_t pointCount = 0;
        /// Point indices in drawing order.
        std::vector<std::int32_t> order;
        CUIParam* params[kParamRoleCount] = {};
        /// Grows on demand, never shrinks; pointCount says how many live.
        std::vector<CPointData> points;

        CUIParam* param(ParamRole role) const { return params[role]; }
    };

    /// A relative move of one point in normalized parameter units.
    struct CPointMove {
        double dx = 0.0;
        double dy = 0.0;
        bool moveX = false;
        bool moveY = false;
        CPointRef ref;
    };

    struct CHitRect {
        double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
        /// Left and top inclusive, right and bottom exclusive.
        bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
    };

    /// A drawn point (pixel position relative to the view's area).
    struct CGraphPoint {
        double x = 0.0;
        double y = 0.0;
        CPointRef ref;
        CHitRect hitRect;
        // What the drawing needs: the swatch colour's name, the whole-pixel
        // window position, the image-set frame, and the point's looks.
        CTextString colorName;
        std::int32_t pixelX = 0;
        std::int32_t pixelY = 0;
        std::int32_t frameBase = 0;
        bool hasBar = false;
        bool isOff = false;
        bool isInRange = false;
    };

    struct CGraphSegment {
        CPointRef from;
        CPointRef to;
        double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    };

    /// A slider track of the layout: its rectangle and the point it shows.
    struct CSliderTrack {
        CHitRect rect;
        CPointRef ref;
        // For drawing: the frame base (100 vertical, 200 horizontal), the
        // knob and both end caps in window pixels, and the body's rectangle
        // relative to the area.
        std::int32_t frameBase = 0;
        std::int32_t knobX = 0, knobY = 0;
        std::int32_t farX = 0, farY = 0;
        std::int32_t nearX = 0, nearY = 0;
        CHitRect body;
    };
};

} // namespace nrv
