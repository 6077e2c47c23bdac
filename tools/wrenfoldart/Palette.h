#pragma once
// The dark panel's colours, shared by every picture of the art set, and the
// small drawing helpers they all use. Colours are straight RGB in 0 … 1.
#include <cairo.h>

namespace wrenfoldart {

struct Rgb {
    double r, g, b;
};

constexpr Rgb kPanelTop{0.145, 0.153, 0.176};    // the ground, top
constexpr Rgb kPanelBottom{0.094, 0.098, 0.114}; // the ground, bottom
constexpr Rgb kSection{0.176, 0.184, 0.212};     // a section's face
constexpr Rgb kEdge{0.275, 0.290, 0.333};        // raised edges
constexpr Rgb kInset{0.063, 0.067, 0.078};       // wells, read-outs, the graph
constexpr Rgb kAccent{0.933, 0.631, 0.235};      // amber: values, lit lamps
constexpr Rgb kAccentDim{0.365, 0.267, 0.137};   // amber, unlit
constexpr Rgb kMetalLight{0.420, 0.435, 0.475};  // knob caps
constexpr Rgb kMetalDark{0.184, 0.192, 0.212};
constexpr Rgb kGlyph{0.820, 0.835, 0.870}; // icons
constexpr Rgb kGlyphHover{1.0, 0.906, 0.741};

constexpr double kPi = 3.141592653589793;

inline void setRgb(cairo_t* cr, Rgb c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

/// A rounded rectangle path.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

/// A vertical gradient between two colours filling the current path.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);

} // namespace wrenfoldart
