/*
 * Draws one sector of a laid-out text from a snapshot, sending each fill, layer and inversion to
 * the canvas. Row highlights go down first, then the glyph layers and arrows of the lines that
 * meet the sector; selection and caret are inverted last, over the finished pixels. No state is
 * kept between calls.
 */
#include "UI/Text/CTextPainter.h"

#include "Graphics/CImage.h"

#include <algorithm>
#include <cmath>

namespace nrv {

void paintTextSnapshot(const CTextSnapshot& s, const CTextPaintArea& area, CTextCanvas& canvas)
{
    // Without a hover colour neither row is filled, not even the selected one. The hover row comes
    // second and covers the selected row where both are the same.
    if (s.hoverColor) {
        if (s.selectedParagraph >= 0 && !s.isDisabledInTree)
            canvas.fillRect(CTextCanvas::kSelectRow, s.selectRect, *s.selectColor);
        canvas.fillRect(CTextCanvas::kHoverRow, s.hoverRect, *s.hoverColor);
    }

    // The first line the sector meets: the greatest top not below the
    // sector's top relative to the area, else the first line.
    const double sectorTop = area.sector.y - area.top;
    const double sectorBottom = sectorTop + area.sector.height;
    const double sectorLeft = area.sector.x;
    const double sectorRight = area.sector.x + area.sector.width;
    // Needs the lines sorted by y. With tops 0, 20 and 40 and a sector top of 25, above is the
    // line at 40 and first the one at 20, which may reach into the sector.
    auto above = std::upper_bound(s.lines.begin(), s.lines.end(), sectorTop,
                                  [](double y, const CTextSnapshot::Line& line) { return y < line.y; });
    auto first = above == s.lines.begin() ? above : above - 1;
    const double top = std::round(area.top);
    for (auto it = first; it != s.lines.end() && it->y < sectorBottom; ++it) {
        const CTextSnapshot::Line& line = *it;
        if (line.paragraph == s.editedParagraph)
            continue;
        const double opacity = line.isDisabled ? s.disabledOpacity : 1.0;
        const bool selected = line.paragraph == s.selectedParagraph;
        double x = area.left + area.scrollX + line.x;
        for (std::uint32_t k = 0; k < line.runCount; ++k) {
            const CTextSnapshot::Run& run = s.runs[line.firstRun + k];
            if (x + run.advance >= sectorLeft || run.isRule) {
                const auto y = std::int32_t(std::round(top + line.y + line.baselineShift + run.yOffset));
                const std::uint32_t layers = run.image ? run.image->layerCount() : 0;
                for (std::uint32_t l = 0; l < layers; ++l) {
                    const CColor& color =
                        selected && !run.isLinked ? *s.selectTextColor : *s.colors[run.firstColor + l];
                    // Only the drawn position is rounded; x keeps its fraction, so rounding errors
                    // do not add up along the line.
                    canvas.drawLayer(run.image->layer(l), std::int32_t(std::round(x)), y, color, opacity);
                }
            }
            x += run.advance + (run.isSpace ? line.justifyExtra : 0.0);
            if (x > sectorRight)
                break;
        }
        if (line.hasArrow && s.arrow && s.arrow->layerCount() > 0) {
            // At the area's right end, centred on the line, in the colour
            // of the line's plain text (the selected text's when selected),
            // else the hover colour.
            const CImageLayer& layer = s.arrow->layer(0);
            const double ls = layer.data.inverseDensity * area.scale;
            // A layer 20 wide with origin 0, inverse density 0.5 and scale 1 gives w 10, so the
            // arrow starts 10 pixels left of area.right.
            const double w = std::trunc((double(layer.data.originX) + layer.data.width) * ls);
            const double h = std::trunc((double(layer.data.originY) + layer.data.height) * ls);
            const CColor* color = selected && line.hasPlainText ? s.selectTextColor : line.plainColor;
            if (!color)
                color = s.hoverColor ? s.hoverColor : s.fallbackColor;
            // With no colour at all the arrow is left out; on a disabled line it still has full
            // opacity.
            if (color)
                canvas.drawLayer(layer, std::int32_t(std::round(area.right - w)),
                                 std::int32_t(std::round(top + line.y + (line.height - h) * 0.5 + line.baselineShift)),
                                 *color, 1.0);
        }
    }

    // This must come last, because inverting works on the pixels already drawn.
    if (s.invertSelection) {
        canvas.invertRect(CTextCanvas::kSelection1, s.selectionRects[0]);
        canvas.invertRect(CTextCanvas::kSelection2, s.selectionRects[1]);
        canvas.invertRect(CTextCanvas::kSelection3, s.selectionRects[2]);
        canvas.invertRect(CTextCanvas::kCaret, s.caretRect);
    }
}

} // namespace nrv
