/*
 * Builds rounded-rectangle paths and fills the current path with a vertical gradient.
 */
#include "Palette.h"

#include <algorithm>

namespace wrenfoldart {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // Limited to half the shorter side: a 24 x 6 bar with radius 5 gets 3.
    const double r = std::min({radius, w / 2, h / 2});
    // Otherwise the first arc would be joined by a line to the current point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

} // namespace wrenfoldart
