#pragma once
// Paints a text snapshot into one sector: the selected and hovered
// paragraph rows, every run layer of the lines the sector meets, then the
// caret and the selection by inverting the pixels under them. The canvas
// is the view's drawing (clip areas, sector bitmap) or a test's recorder.
#include "UI/Text/CTextSnapshot.h"

namespace nrv {

class CImageLayer;

class CTextCanvas {
public:
    /// The rectangles the painter fills or inverts; a view keeps a clip area
    /// for each.
    enum Area { kSelectRow, kHoverRow, kSelection1, kSelection2, kSelection3, kCaret };

    virtual ~CTextCanvas() = default;
    /// Fills a rectangle of the view (view pixels) at full tone.
    virtual void fillRect(Area area, const CRealRect& rect, const CColor& color) = 0;
    /// Draws a layer as text with its top left corner at (x, y) (view pixels).
    virtual void drawLayer(const CImageLayer& layer, std::int32_t x, std::int32_t y, const CColor& color,
                           double opacity) = 0;
    /// Inverts the pixels of a rectangle of the view.
    virtual void invertRect(Area area, const CRealRect& rect) = 0;
};

/// The sector and the text's place, in view pixels: the sector's rectangle,
/// the text area's top left corner and the horizontal scroll (0 or less).
struct CTextPaintArea {
    CRealRect sector;
    double left = 0.0;
    double top = 0.0;
    double scrollX = 0.0;
    double right = 0.0; ///< the text area's right edge: where sub-list arrows end
    double scale = 1.0; ///< the display scale the layout used
};

/// Only reads the snapshot: several sectors may be painted at once.
void paintTextSnapshot(const CTextSnapshot& snapshot, const CTextPaintArea& area, CTextCanvas& canvas);

} // namespace nrv
