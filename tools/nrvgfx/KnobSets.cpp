#include "KnobSets.h"

#include "ImagePainter.h"

#include <cmath>

namespace nrvgfx {
namespace {

// The knob images are 66 × 66 units, centred over the 74-unit view's
// knob centre (37, 33.3) when aligned to the view's top.
constexpr double kSize = 66;
constexpr double kCentre = 33;
constexpr double kBodyRadius = 19;
constexpr double kArcRadius = 23.5;
constexpr double kTickInner = 26.5;
constexpr double kTickOuter = 29;
constexpr double kPi = 3.141592653589793;

/// Screen angle (radians, clockwise from the right) of a value 0 … 1: the
/// sweep starts 135 degrees round, at the lower left.
double angleOf(double value)
{
    return (135.0 + kKnobSweepDegrees * value) * kPi / 180.0;
}

void drawBody(cairo_t* cr)
{
    cairo_arc(cr, kCentre, kCentre, kBodyRadius, 0, 2 * kPi);
    cairo_fill(cr);
}

void drawPointer(cairo_t* cr, double value)
{
    const double a = angleOf(value);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The value arc: a faint full track, then the covered part solid.
    cairo_set_line_width(cr, 3.0);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_arc(cr, kCentre, kCentre, kArcRadius, angleOf(0), angleOf(1));
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    if (value > 0) {
        cairo_arc(cr, kCentre, kCentre, kArcRadius, angleOf(0), a);
        cairo_stroke(cr);
    }
    cairo_set_line_width(cr, 3.2);
    cairo_move_to(cr, kCentre + std::cos(a) * 6.0, kCentre + std::sin(a) * 6.0);
    cairo_line_to(cr, kCentre + std::cos(a) * (kBodyRadius - 3.0), kCentre + std::sin(a) * (kBodyRadius - 3.0));
    cairo_stroke(cr);
}

void drawTicks(cairo_t* cr)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.2);
    for (int i = 0; i <= 10; ++i) {
        const double a = angleOf(i / 10.0);
        const double inner = i % 5 == 0 ? kTickInner - 1.0 : kTickInner;
        cairo_move_to(cr, kCentre + std::cos(a) * inner, kCentre + std::sin(a) * inner);
        cairo_line_to(cr, kCentre + std::cos(a) * kTickOuter, kCentre + std::sin(a) * kTickOuter);
    }
    cairo_stroke(cr);
}

/// The label ring's background: a faint disk behind the seven labels
/// (small: a ring of small circles where the labels of every third value sit).
void drawLabelBackground(cairo_t* cr, bool small)
{
    const double c = 50;
    if (!small) {
        // A ring under the labels that leaves the knob itself uncovered.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_arc(cr, c, c - 3.5, 48, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c - 3.5, 30, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.85);
        cairo_fill(cr);
        return;
    }
    for (int i = 0; i < 7; ++i) {
        const double a = (0.15 + 0.7 * i / 6.0) * 2 * kPi - kPi / 2;
        cairo_arc(cr, c - std::cos(a) * 38, c - 3.5 - std::sin(a) * 38, 3, 0, 2 * kPi);
        cairo_fill(cr);
    }
}

} // namespace

void buildKnob(nrv::CImageSet& set)
{
    ImagePainter painter(set);
    for (int k = 0; k < kKnobFrames; ++k) {
        nrv::CImage& image = painter.image(std::uint32_t(k));
        painter.shapeLayer(image, 0, kSize, kSize, 235, drawBody);
        const double value = double(k) / (kKnobFrames - 1);
        painter.maskLayer(image, 2, kSize, kSize, [value](cairo_t* cr) { drawPointer(cr, value); });
        if (k == 0)
            painter.maskLayer(image, 3, kSize, kSize, drawTicks);
    }
    set.setGroup("", 0, kKnobFrames - 1);
    painter.shapeLayer(painter.image(kKnobFrames), 0, 100, 100, 255,
                       [](cairo_t* cr) { drawLabelBackground(cr, false); });
    set.setGroup("LabelBG", kKnobFrames, kKnobFrames);
    painter.shapeLayer(painter.image(kKnobFrames + 1), 0, 100, 100, 255,
                       [](cairo_t* cr) { drawLabelBackground(cr, true); });
    set.setGroup("LabelSmallBG", kKnobFrames + 1, kKnobFrames + 1);
}

void buildShadowKnob(nrv::CImageSet& set)
{
    ImagePainter painter(set);
    // A soft disk a little below the body: coverage falls off outwards.
    painter.shapeLayer(painter.image(0), 0, kSize, kSize, 0, [](cairo_t* cr) {
        cairo_pattern_t* p =
            cairo_pattern_create_radial(kCentre, kCentre + 2, kBodyRadius - 4, kCentre, kCentre + 2, kBodyRadius + 6);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, kCentre, kCentre + 2, kBodyRadius + 6, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    set.setGroup("", 0, 0);
}

} // namespace nrvgfx
