#include "StandardSets.h"

#include "ImagePainter.h"
#include "KnobSets.h"

#include <cmath>
#include <cstdint>

namespace nrvgfx {

namespace {

constexpr double kPi = 3.14159265358979323846;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// How one frame family looks: corner size, corner radius, outline width,
// the fill's shade and, for shadows, a soft edge instead of fill and outline.
struct FrameStyle {
    double corner = 4;
    double radius = 3;
    double outline = 0.5;
    int fillShade = 255;
    int outlineShade = 255;
    bool shadow = false;
    double shadowSoftness = 1;
};

// The nine pieces of a frame cut from one drawing of (2c + 1) units square:
// entry → rectangle (x, y, w, h) in that drawing.
struct Piece {
    double x, y, w, h;
};

Piece framePiece(int entry, double c)
{
    switch (entry) {
    case 0:
        return {c, c + 1, 1, c}; // bottom edge
    case 1:
        return {0, c, c, 1}; // left edge
    case 2:
        return {c + 1, c, c, 1}; // right edge
    case 3:
        return {c, 0, 1, c}; // top edge
    case 4:
        return {0, c + 1, c, c}; // bottom-left corner
    case 5:
        return {c + 1, c + 1, c, c}; // bottom-right corner
    case 6:
        return {0, 0, c, c}; // top-left corner
    case 7:
        return {c + 1, 0, c, c}; // top-right corner
    default:
        return {c, c, 1, 1}; // centre
    }
}

// Images first … first + 8; the named group covers the eight edge and
// corner pieces, the centre follows them.
void addFrame(nrv::CImageSet& set, std::uint32_t first, const char* group, const FrameStyle& style)
{
    ImagePainter painter(set);
    const double c = style.corner, size = 2 * c + 1;
    for (int entry = 0; entry < 9; ++entry) {
        const Piece p = framePiece(entry, c);
        nrv::CImage& image = painter.image(first + std::uint32_t(entry));
        auto shifted = [p](const Drawing& draw) {
            return [p, draw](cairo_t* cr) {
                cairo_translate(cr, -p.x, -p.y);
                draw(cr);
            };
        };
        if (style.shadow) {
            // Concentric outlines fading outward: a soft edge in colour slot 0.
            painter.shapeLayer(image, 0, p.w, p.h, 255, shifted([&](cairo_t* cr) {
                                   const int steps = 6;
                                   for (int i = 0; i < steps; ++i) {
                                       const double inset = c * i / steps;
                                       cairo_set_source_rgba(
                                           cr, 1, 1, 1,
                                           std::pow(double(i + 1) / steps, 1.0 + style.shadowSoftness) * 0.35);
                                       roundedRect(cr, inset, inset, size - 2 * inset, size - 2 * inset,
                                                   std::max(0.0, style.radius + c - inset));
                                       roundedRect(cr, inset + c / steps, inset + c / steps,
                                                   size - 2 * (inset + c / steps), size - 2 * (inset + c / steps),
                                                   std::max(0.0, style.radius + c - inset - c / steps));
                                       cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                                       cairo_fill(cr);
                                   }
                               }));
            continue;
        }
        painter.shapeLayer(image, 0, p.w, p.h, style.fillShade, shifted([&](cairo_t* cr) {
                               roundedRect(cr, 0, 0, size, size, style.radius);
                               cairo_fill(cr);
                           }));
        if (style.outline > 0)
            painter.shapeLayer(image, 1, p.w, p.h, style.outlineShade, shifted([&](cairo_t* cr) {
                                   const double half = style.outline / 2;
                                   roundedRect(cr, half, half, size - style.outline, size - style.outline,
                                               std::max(0.0, style.radius - half));
                                   cairo_set_line_width(cr, style.outline);
                                   cairo_stroke(cr);
                               }));
    }
    set.setGroup(group, std::int32_t(first), std::int32_t(first + 7));
}

// One image of one layer, its own group.
void addGlyph(nrv::CImageSet& set, std::uint32_t k, const char* group, double w, double h, const Drawing& draw)
{
    ImagePainter painter(set);
    // Colour number 0: a glyph draws in the colour it is shown in, the text
    // run's or the palette colour that a mark-up link names (a swatch
    // "[IMG=is.button#Color:Panel]" is "Panel" itself); any other number
    // would make the link name "Panel[n]".
    painter.shapeLayer(painter.image(k), 0, w, h, 255, draw);
    set.setGroup(group, std::int32_t(k), std::int32_t(k));
}

void strokeStyle(cairo_t* cr, double width)
{
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void frameFamily(nrv::CImageSet& set, const FrameStyle& style)
{
    addFrame(set, 1, "", style);
}

void buildCheckbox(nrv::CImageSet& set)
{
    ImagePainter painter(set);
    const double side = 10;
    auto box = [side](cairo_t* cr) { roundedRect(cr, 0.5, 0.5, side - 1, side - 1, 2); };
    for (std::uint32_t k : {1u, 2u}) {
        nrv::CImage& image = painter.image(k);
        painter.shapeLayer(image, 0, side, side, k == 1 ? 255 : 200, [&](cairo_t* cr) {
            box(cr);
            cairo_fill(cr);
        });
        painter.shapeLayer(image, 1, side, side, 255, [&](cairo_t* cr) {
            box(cr);
            cairo_set_line_width(cr, 0.75);
            cairo_stroke(cr);
        });
    }
    painter.shapeLayer(painter.image(3), 2, side, side, 255, [](cairo_t* cr) {
        strokeStyle(cr, 1.5);
        cairo_move_to(cr, 2.5, 5.2);
        cairo_line_to(cr, 4.3, 7.2);
        cairo_line_to(cr, 7.8, 2.8);
        cairo_stroke(cr);
    });
    set.setGroup("", 1, 1);
    set.setGroup("Active", 2, 2);
    set.setGroup("Pushed", 2, 2);
    set.setGroup("Tick", 3, 3);
}

void buildButton(nrv::CImageSet& set)
{
    FrameStyle normal;
    normal.corner = 4;
    normal.radius = 3;
    addFrame(set, 1, "", normal);
    FrameStyle pushed = normal;
    pushed.fillShade = 190;
    addFrame(set, 11, "Pushed", pushed);
    FrameStyle active = normal;
    active.fillShade = 230;
    active.outline = 1;
    addFrame(set, 21, "Active", active);

    // The list separator: a thin line across the entry.
    addGlyph(set, 30, "HR", 40, 3, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 1, 40, 0.5);
        cairo_fill(cr);
    });
    addGlyph(set, 31, "GlyphClose", 8, 8, [](cairo_t* cr) {
        strokeStyle(cr, 1.2);
        cairo_move_to(cr, 1.5, 1.5);
        cairo_line_to(cr, 6.5, 6.5);
        cairo_move_to(cr, 6.5, 1.5);
        cairo_line_to(cr, 1.5, 6.5);
        cairo_stroke(cr);
    });
    addGlyph(set, 32, "Arrow", 8, 8, [](cairo_t* cr) {
        cairo_move_to(cr, 1, 2.5);
        cairo_line_to(cr, 7, 2.5);
        cairo_line_to(cr, 4, 6);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    addGlyph(set, 33, "ArrowRight", 8, 8, [](cairo_t* cr) {
        cairo_move_to(cr, 2.5, 1);
        cairo_line_to(cr, 6, 4);
        cairo_line_to(cr, 2.5, 7);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    addGlyph(set, 34, "ArrowSm", 6, 6, [](cairo_t* cr) {
        cairo_move_to(cr, 1, 2);
        cairo_line_to(cr, 5, 2);
        cairo_line_to(cr, 3, 4.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    addGlyph(set, 35, "Color", 10, 10, [](cairo_t* cr) {
        roundedRect(cr, 1, 1, 8, 8, 1.5);
        cairo_fill(cr);
    });
    addGlyph(set, 36, "IconLMBD", 8, 11, [](cairo_t* cr) {
        // A mouse with its left button held.
        roundedRect(cr, 0.75, 0.75, 6.5, 9.5, 3);
        cairo_set_line_width(cr, 0.75);
        cairo_stroke(cr);
        cairo_move_to(cr, 4, 0.75);
        cairo_line_to(cr, 4, 4.5);
        cairo_stroke(cr);
        cairo_move_to(cr, 4, 1);
        cairo_arc_negative(cr, 4, 3.75, 2.9, -kPi / 2, kPi);
        cairo_line_to(cr, 1.1, 4.5);
        cairo_line_to(cr, 4, 4.5);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    addGlyph(set, 37, "IconCMD", 10, 10, [](cairo_t* cr) {
        // The command key's looped square.
        strokeStyle(cr, 0.9);
        for (int i = 0; i < 4; ++i) {
            const double cx = (i % 2) ? 7.5 : 2.5, cy = (i / 2) ? 7.5 : 2.5;
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, 1.6, 0, 2 * kPi);
        }
        cairo_rectangle(cr, 2.5, 2.5, 5, 5);
        cairo_stroke(cr);
    });
    addGlyph(set, 38, "DynListCircle", 6, 6, [](cairo_t* cr) {
        cairo_arc(cr, 3, 3, 2, 0, 2 * kPi);
        cairo_fill(cr);
    });
    addGlyph(set, 39, "ListArrow", 6, 8, [](cairo_t* cr) {
        strokeStyle(cr, 1);
        cairo_move_to(cr, 1.5, 1.5);
        cairo_line_to(cr, 4.5, 4);
        cairo_line_to(cr, 1.5, 6.5);
        cairo_stroke(cr);
    });
    // After a list row that opens a sub-list: a small solid arrow to the right.
    addGlyph(set, 41, "DynListArrow", 6, 8, [](cairo_t* cr) {
        cairo_move_to(cr, 1.5, 1);
        cairo_line_to(cr, 5, 4);
        cairo_line_to(cr, 1.5, 7);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    addGlyph(set, 40, "GlyphUndo", 10, 9, [](cairo_t* cr) {
        strokeStyle(cr, 1.1);
        cairo_arc(cr, 5.5, 5, 3, -kPi / 2, kPi / 2);
        cairo_line_to(cr, 3, 8);
        cairo_move_to(cr, 5.5, 2);
        cairo_line_to(cr, 2, 2);
        cairo_stroke(cr);
        cairo_move_to(cr, 0.8, 2);
        cairo_line_to(cr, 3.2, 0.2);
        cairo_line_to(cr, 3.2, 3.8);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
}

// A scroll bar's thumb as the bar draws it along its axis: image 0 the
// middle, tiled along the axis, 1 the end cap (bottom or right), 2 the start
// cap (top or left), each a piece of one rounded bar of the given thickness.
void addThumb(nrv::CImageSet& set, std::uint32_t first, const char* group, bool vertical)
{
    ImagePainter painter(set);
    constexpr double thickness = 8, cap = 4, middle = 4;
    const double length = 2 * cap + middle;
    // Piece (offset along the axis, length along it) of one bar drawn
    // length long.
    const double pieces[3][2] = {{cap, middle}, {cap + middle, cap}, {0, cap}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        const double at = pieces[i][0], size = pieces[i][1];
        const double w = vertical ? thickness : size, h = vertical ? size : thickness;
        painter.shapeLayer(painter.image(first + i), 0, w, h, 255, [=](cairo_t* cr) {
            if (vertical)
                cairo_translate(cr, 0, -at);
            else
                cairo_translate(cr, -at, 0);
            roundedRect(cr, 0, 0, vertical ? thickness : length, vertical ? length : thickness, cap);
            cairo_fill(cr);
        });
    }
    set.setGroup(group, std::int32_t(first), std::int32_t(first + 2));
}

void buildScroller(nrv::CImageSet& set)
{
    FrameStyle base;
    base.corner = 3;
    base.radius = 3;
    base.outline = 0;
    base.fillShade = 150;
    addFrame(set, 1, "VBase", base);
    addFrame(set, 11, "HBase", base);
    addThumb(set, 21, "VBar", true);
    addThumb(set, 31, "HBar", false);
}

void hueToRgb(double hue, double& r, double& g, double& b)
{
    const double h = (hue - std::floor(hue)) * 6.0;
    const int sextant = int(h) % 6;
    const double f = h - std::floor(h);
    const double rows[6][3] = {{1, f, 0}, {1 - f, 1, 0}, {0, 1, f}, {0, 1 - f, 1}, {f, 0, 1}, {1, 0, 1 - f}};
    r = rows[sextant][0];
    g = rows[sextant][1];
    b = rows[sextant][2];
}

void buildColorPicker(nrv::CImageSet& set)
{
    ImagePainter painter(set);
    // The hue strip, top to bottom red, yellow, green, cyan, blue, magenta, red.
    painter.colorLayer(painter.image(1), 0, 8, 64, [](cairo_t* cr) {
        cairo_pattern_t* hue = cairo_pattern_create_linear(0, 0, 0, 64);
        for (int i = 0; i <= 12; ++i) {
            double r, g, b;
            hueToRgb(i / 12.0, r, g, b);
            cairo_pattern_add_color_stop_rgb(hue, i / 12.0, r, g, b);
        }
        cairo_set_source(cr, hue);
        cairo_paint(cr);
        cairo_pattern_destroy(hue);
    });
    // Saturation across (white to clear) and value down (clear to black),
    // drawn over the view's colour.
    nrv::CImage& field = painter.image(2);
    painter.colorLayer(field, 0, 64, 64, [](cairo_t* cr) {
        cairo_pattern_t* saturation = cairo_pattern_create_linear(0, 0, 64, 0);
        cairo_pattern_add_color_stop_rgba(saturation, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(saturation, 1, 1, 1, 1, 0);
        cairo_set_source(cr, saturation);
        cairo_paint(cr);
        cairo_pattern_destroy(saturation);
        cairo_pattern_t* value = cairo_pattern_create_linear(0, 0, 0, 64);
        cairo_pattern_add_color_stop_rgba(value, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(value, 1, 0, 0, 0, 1);
        cairo_set_source(cr, value);
        cairo_paint(cr);
        cairo_pattern_destroy(value);
    });
    // The picking ring.
    painter.shapeLayer(painter.image(3), 1, 9, 9, 255, [](cairo_t* cr) {
        cairo_arc(cr, 4.5, 4.5, 3.2, 0, 2 * kPi);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    });
    // The colour editor's own sizes: a strip of 32 x 256 and its marker of
    // twice that height (the picker puts the marker's middle on the chosen
    // hue), the 256-unit square as a white and a black layer over the hue's
    // fill, and the 30-unit cross-hair whose centre marks the point.
    painter.colorLayer(painter.image(4), 0, 32, 256, [](cairo_t* cr) {
        cairo_pattern_t* hue = cairo_pattern_create_linear(0, 0, 0, 256);
        for (int i = 0; i <= 12; ++i) {
            double r, g, b;
            hueToRgb(i / 12.0, r, g, b);
            cairo_pattern_add_color_stop_rgb(hue, i / 12.0, r, g, b);
        }
        cairo_set_source(cr, hue);
        cairo_paint(cr);
        cairo_pattern_destroy(hue);
    });
    painter.colorLayer(painter.image(5), 0, 32, 512, [](cairo_t* cr) {
        // Two bars with a dark edge, so the marker shows on every hue.
        cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
        cairo_rectangle(cr, 0, 253, 32, 6);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_rectangle(cr, 0, 254.5, 32, 3);
        cairo_fill(cr);
    });
    painter.colorLayer(painter.image(6), 0, 256, 256, [](cairo_t* cr) {
        cairo_pattern_t* saturation = cairo_pattern_create_linear(0, 0, 256, 0);
        cairo_pattern_add_color_stop_rgba(saturation, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(saturation, 1, 1, 1, 1, 0);
        cairo_set_source(cr, saturation);
        cairo_paint(cr);
        cairo_pattern_destroy(saturation);
    });
    painter.colorLayer(painter.image(7), 0, 256, 256, [](cairo_t* cr) {
        cairo_pattern_t* value = cairo_pattern_create_linear(0, 0, 0, 256);
        cairo_pattern_add_color_stop_rgba(value, 0, 0, 0, 0, 0);
        cairo_pattern_add_color_stop_rgba(value, 1, 0, 0, 0, 1);
        cairo_set_source(cr, value);
        cairo_paint(cr);
        cairo_pattern_destroy(value);
    });
    painter.colorLayer(painter.image(8), 0, 30, 30, [](cairo_t* cr) {
        cairo_arc(cr, 15, 15, 7, 0, 2 * kPi);
        cairo_set_line_width(cr, 3);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_stroke(cr);
    });
    set.setGroup("Hue", 1, 1);
    set.setGroup("SatVal", 2, 2);
    set.setGroup("Cursor", 3, 3);
    set.setGroup("Spectrum", 4, 4);
    set.setGroup("SpectrumSelector", 5, 5);
    set.setGroup("GradWhite", 6, 6);
    set.setGroup("GradBlack", 7, 7);
    set.setGroup("GradSelector", 8, 8);
}

void buildTexture(nrv::CImageSet& set)
{
    ImagePainter painter(set);
    // A tile of fine grain: shades around the middle of the ramp, faint
    // alpha, from a fixed sequence so every build draws the same tile.
    painter.shapeLayer(painter.image(1), 0, 32, 32, 128, [](cairo_t* cr) {
        std::uint32_t seed = 0x2545F491u;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                seed ^= seed << 13;
                seed ^= seed >> 17;
                seed ^= seed << 5;
                cairo_set_source_rgba(cr, 1, 1, 1, double(seed % 40) / 255.0);
                cairo_rectangle(cr, x / 2.0, y / 2.0, 0.5, 0.5);
                cairo_fill(cr);
            }
    });
    set.setGroup("", 1, 1);
}

void drawLogoMark(cairo_t* cr, double size)
{
    // A ring with a wave through it: the maker's mark.
    const double c = size / 2;
    cairo_arc(cr, c, c, c * 0.9, 0, 2 * kPi);
    cairo_set_line_width(cr, size * 0.08);
    cairo_stroke(cr);
    cairo_move_to(cr, c * 0.35, c * 1.25);
    cairo_curve_to(cr, c * 0.75, c * 0.2, c * 1.0, c * 1.8, c * 1.65, c * 0.75);
    cairo_set_line_width(cr, size * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void buildPanel(nrv::CImageSet& set)
{
    // A plain tile of full coverage in shade 255: tiled across a view, it
    // paints the view in its colour.
    ImagePainter painter(set);
    painter.maskLayer(painter.image(1), 0, 32, 32, [](cairo_t* cr) { cairo_paint(cr); });
    set.setGroup("", 1, 1);
    // Views with an empty range name draw from image 0: pictures name it.
    set.setGroup("Tile", 1, 1);
}

void buildNorvane(nrv::CImageSet& set)
{
    ImagePainter painter(set);
    nrv::CImage& large = painter.image(1);
    painter.shapeLayer(large, 0, 112, 24, 255, [](cairo_t* cr) {
        drawLogoMark(cr, 24);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 15);
        cairo_move_to(cr, 28, 17.5);
        cairo_show_text(cr, "Norvane");
    });
    painter.shapeLayer(painter.image(2), 0, 12, 12, 255, [](cairo_t* cr) { drawLogoMark(cr, 12); });
    set.setGroup("", 1, 1);
    set.setGroup("Large", 1, 1);
    set.setGroup("Small", 2, 2);
}

template <int Corner, int Radius, int Outline10, int Shade> void plainFrame(nrv::CImageSet& set)
{
    FrameStyle style;
    style.corner = Corner;
    style.radius = Radius;
    style.outline = Outline10 / 10.0;
    style.fillShade = Shade;
    frameFamily(set, style);
}

template <int Corner, int Softness> void shadowFrame(nrv::CImageSet& set)
{
    FrameStyle style;
    style.corner = Corner;
    style.radius = 2;
    style.shadow = true;
    style.shadowSoftness = Softness;
    frameFamily(set, style);
}

void buildSurface(nrv::CImageSet& set)
{
    plainFrame<4, 2, 5, 255>(set);
    // The simple slider's pieces, entries 0 ... 5 of "Slider" in the view's
    // colour: the thumb, the thumb while dragged, the track's start cap,
    // middle piece and end cap (a dim shade of the colour) and the shadow
    // under the thumb.
    ImagePainter painter(set);
    const auto thumb = [](cairo_t* cr) {
        roundedRect(cr, 1, 1, 10, 14, 3);
        cairo_fill(cr);
    };
    painter.shapeLayer(painter.image(16), 0, 12, 16, 255, thumb);
    painter.shapeLayer(painter.image(17), 0, 12, 16, 200, thumb);
    painter.shapeLayer(painter.image(18), 0, 3, 16, 70, [](cairo_t* cr) {
        cairo_arc(cr, 3, 8, 2, 0.5 * kPi, 1.5 * kPi);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    painter.shapeLayer(painter.image(19), 0, 8, 16, 70, [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 6, 8, 4);
        cairo_fill(cr);
    });
    painter.shapeLayer(painter.image(20), 0, 3, 16, 70, [](cairo_t* cr) {
        cairo_arc(cr, 0, 8, 2, -0.5 * kPi, 0.5 * kPi);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    painter.shapeLayer(painter.image(21), 0, 12, 16, 0, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        roundedRect(cr, 1.5, 2, 10, 14, 3);
        cairo_fill(cr);
    });
    set.setGroup("Slider", 16, 21);
}

} // namespace

const std::vector<SetProgram>& standardSets()
{
    static const std::vector<SetProgram> sets = {
        {"autoscroll", plainFrame<3, 3, 0, 180>},
        {"button", buildButton},
        {"buttonab", plainFrame<4, 3, 5, 240>},
        {"checkbox", buildCheckbox},
        {"colorpicker", buildColorPicker},
        {"csurface", buildSurface},
        {"editbox", plainFrame<3, 2, 5, 255>},
        {"frame", plainFrame<5, 4, 5, 255>},
        {"framex1", plainFrame<4, 3, 10, 255>},
        {"framex2", plainFrame<6, 5, 10, 255>},
        {"groupcaption", plainFrame<4, 4, 0, 220>},
        {"instancename", plainFrame<3, 3, 5, 235>},
        {"multichange", plainFrame<3, 2, 5, 200>},
        {"popup", plainFrame<4, 3, 5, 255>},
        {"popup2", plainFrame<5, 4, 5, 245>},
        {"ruler", plainFrame<2, 1, 5, 255>},
        {"scroller", buildScroller},
        {"shadow", shadowFrame<6, 2>},
        {"shadowhard", shadowFrame<3, 0>},
        {"statusbar", plainFrame<3, 0, 5, 230>},
        {"texture", buildTexture},
        {"norvane", buildNorvane},
        {"panel", buildPanel},
        {"knob", buildKnob},
        {"shadowknob", buildShadowKnob},
    };
    return sets;
}

} // namespace nrvgfx
