// The rotary knob's strip: a dark ring with a faint track and the amber arc
// of the value round a brushed cap with its pointer, turning 270 degrees
// from the lower left to the lower right; and the bypass lamp.
#include "ArtSet.h"
#include "Palette.h"

#include <cmath>

namespace wrenfoldart {
namespace {

constexpr double kCentre = kKnobSize / 2;
constexpr double kArcRadius = 24;
constexpr double kCapRadius = 17;

/// Screen angle (radians, clockwise from the right) of a value 0 … 1.
double angleOf(double value)
{
    return (135.0 + kKnobSweepDegrees * value) * kPi / 180.0;
}

void drawKnob(cairo_t* cr, double value, bool hover)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The track, then the value over it.
    cairo_set_line_width(cr, 3.5);
    setRgb(cr, kInset);
    cairo_arc(cr, kCentre, kCentre, kArcRadius, angleOf(0), angleOf(1));
    cairo_stroke(cr);
    if (value > 0) {
        setRgb(cr, kAccent);
        cairo_arc(cr, kCentre, kCentre, kArcRadius, angleOf(0), angleOf(value));
        cairo_stroke(cr);
    }
    // A soft shadow under the cap.
    cairo_pattern_t* shadow =
        cairo_pattern_create_radial(kCentre, kCentre + 2, kCapRadius - 2, kCentre, kCentre + 2, kCapRadius + 4);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
    cairo_set_source(cr, shadow);
    cairo_arc(cr, kCentre, kCentre + 2, kCapRadius + 4, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    // The cap: lit from above, with a thin bright rim.
    cairo_arc(cr, kCentre, kCentre, kCapRadius, 0, 2 * kPi);
    fillVertical(cr, kCentre - kCapRadius, kCentre + kCapRadius, kMetalLight, kMetalDark);
    // Under the pointer the rim lights up amber.
    cairo_set_line_width(cr, hover ? 1.5 : 1.0);
    setRgb(cr, hover ? kAccent : kEdge, hover ? 0.8 : 1.0);
    cairo_arc(cr, kCentre, kCentre, kCapRadius - 0.5, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_arc(cr, kCentre, kCentre, kCapRadius - 4, 0, 2 * kPi);
    fillVertical(cr, kCentre - kCapRadius, kCentre + kCapRadius, kMetalDark, kMetalLight);
    // The pointer.
    const double a = angleOf(value);
    cairo_set_line_width(cr, 2.6);
    setRgb(cr, kGlyph);
    cairo_move_to(cr, kCentre + std::cos(a) * 5, kCentre + std::sin(a) * 5);
    cairo_line_to(cr, kCentre + std::cos(a) * (kCapRadius - 2), kCentre + std::sin(a) * (kCapRadius - 2));
    cairo_stroke(cr);
}

constexpr double kLampWidth = 44, kLampHeight = 20;

void drawLamp(cairo_t* cr, bool lit, bool hover)
{
    roundedRect(cr, 0.5, 0.5, kLampWidth - 1, kLampHeight - 1, 5);
    setRgb(cr, kInset);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    setRgb(cr, hover ? kAccent : kEdge, hover ? 0.8 : 1.0);
    cairo_stroke(cr);
    // The lamp: a bar that glows amber when lit.
    if (lit) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(kLampWidth / 2, kLampHeight / 2, 2, kLampWidth / 2,
                                                            kLampHeight / 2, kLampWidth / 2);
        cairo_pattern_add_color_stop_rgba(glow, 0, kAccent.r, kAccent.g, kAccent.b, 0.45);
        cairo_pattern_add_color_stop_rgba(glow, 1, kAccent.r, kAccent.g, kAccent.b, 0);
        cairo_set_source(cr, glow);
        roundedRect(cr, 1, 1, kLampWidth - 2, kLampHeight - 2, 5);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    }
    roundedRect(cr, 10, kLampHeight / 2 - 3, kLampWidth - 20, 6, 3);
    setRgb(cr, lit ? kAccent : kAccentDim);
    cairo_fill(cr);
}

} // namespace

void addKnobArt(std::vector<ArtPiece>& pieces)
{
    // Each strip also in the picture the widget shows under the pointer.
    for (bool hover : {false, true}) {
        pieces.push_back(
            {hover ? "knob_hover.png" : "knob.png", kKnobSize, kKnobSize * kKnobFrames, [hover](cairo_t* cr) {
                 for (int k = 0; k < kKnobFrames; ++k) {
                     cairo_save(cr);
                     cairo_translate(cr, 0, kKnobSize * k);
                     drawKnob(cr, double(k) / (kKnobFrames - 1), hover);
                     cairo_restore(cr);
                 }
             }});
        pieces.push_back({hover ? "lamp_hover.png" : "lamp.png", kLampWidth, kLampHeight * 2, [hover](cairo_t* cr) {
                              drawLamp(cr, false, hover);
                              cairo_translate(cr, 0, kLampHeight);
                              drawLamp(cr, true, hover);
                          }});
    }
}

} // namespace wrenfoldart
