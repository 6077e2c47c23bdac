// The panel's ground (a dark vertical gradient with a fine brushed grain,
// the top bar's band and four screws), the raised section faces with their
// title bands, and the sunken wells behind read-outs, the preset name and
// the modulation graph. Sizes are those the default skin lays out.
#include "ArtSet.h"
#include "Palette.h"

#include <cmath>
#include <cstdint>

namespace wrenfoldart {
namespace {

constexpr double kWidth = 640, kHeight = 342;
constexpr double kBarHeight = 50;

void drawScrew(cairo_t* cr, double x, double y)
{
    cairo_arc(cr, x, y, 3.5, 0, 2 * kPi);
    fillVertical(cr, y - 3.5, y + 3.5, kMetalLight, kMetalDark);
    cairo_set_line_width(cr, 1.0);
    setRgb(cr, kInset);
    cairo_move_to(cr, x - 2, y - 2);
    cairo_line_to(cr, x + 2, y + 2);
    cairo_stroke(cr);
}

void drawGround(cairo_t* cr)
{
    cairo_rectangle(cr, 0, 0, kWidth, kHeight);
    fillVertical(cr, 0, kHeight, kPanelTop, kPanelBottom);
    // A fine brushed grain: faint lines of a fixed pseudo-random brightness,
    // the same on every build.
    std::uint32_t seed = 0x2545F491u;
    cairo_set_line_width(cr, 0.5);
    for (double y = 0.25; y < kHeight; y += 1.0) {
        seed = seed * 1664525u + 1013904223u;
        const double shade = double(seed >> 8) / double(1u << 24);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.012 + 0.02 * shade);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kWidth, y);
        cairo_stroke(cr);
    }
    // The top bar: a darker band with a bright hairline under it.
    cairo_rectangle(cr, 0, 0, kWidth, kBarHeight);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
    cairo_move_to(cr, 0, kBarHeight + 0.5);
    cairo_line_to(cr, kWidth, kBarHeight + 0.5);
    cairo_stroke(cr);
    setRgb(cr, kAccent, 0.7);
    cairo_rectangle(cr, 0, kBarHeight - 1.5, kWidth, 1.5);
    cairo_fill(cr);
    for (double x : {6.0, kWidth - 6.0})
        for (double y : {kBarHeight + 8.0, kHeight - 6.0})
            drawScrew(cr, x, y);
}

/// A raised section face with a title band along its top.
Drawing section(double w, double h)
{
    return [w, h](cairo_t* cr) {
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
        fillVertical(cr, 0, h, kSection, kPanelBottom);
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 6);
        cairo_set_line_width(cr, 1.0);
        setRgb(cr, kEdge);
        cairo_stroke(cr);
        // The title band.
        cairo_save(cr);
        roundedRect(cr, 1, 1, w - 2, h - 2, 5.5);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, w, 18);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.045);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_rectangle(cr, 6, 18, w - 12, 1);
        cairo_fill(cr);
    };
}

/// A sunken well: dark, with a shadow along its top edge.
Drawing well(double w, double h, double radius)
{
    return [w, h, radius](cairo_t* cr) {
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius);
        setRgb(cr, kInset);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.0);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
        cairo_stroke(cr);
        cairo_save(cr);
        roundedRect(cr, 1, 1, w - 2, h - 2, radius);
        cairo_clip(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 5);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    };
}

} // namespace

void addPanelArt(std::vector<ArtPiece>& pieces)
{
    pieces.push_back({"background.png", kWidth, kHeight, drawGround});
    pieces.push_back({"section_mix.png", 228, 156, section(228, 156)});
    pieces.push_back({"section_delay.png", 378, 156, section(378, 156)});
    pieces.push_back({"section_graph.png", 470, 116, section(470, 116)});
    pieces.push_back({"section_lfo.png", 136, 116, section(136, 116)});
    pieces.push_back({"readout_well.png", 64, 18, well(64, 18, 4)});
    pieces.push_back({"name_well.png", 232, 24, well(232, 24, 5)});
    pieces.push_back({"graph_well.png", 454, 84, well(454, 84, 4)});
}

} // namespace wrenfoldart
