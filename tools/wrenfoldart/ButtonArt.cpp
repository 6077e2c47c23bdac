// The small buttons of the top bar (the main menu, previous and next preset,
// the presets menu, the hosted plug-in's slot) as light glyphs on a raised
// key, each with a brighter "_hover" picture; and the drop-down's face.
#include "ArtSet.h"
#include "Palette.h"

#include <string>

namespace wrenfoldart {
namespace {

constexpr double kKey = 24;

void drawKey(cairo_t* cr, double w, double h, bool hover)
{
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
    fillVertical(cr, 0, h, hover ? kEdge : kSection, kPanelBottom);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
    cairo_set_line_width(cr, 1.0);
    setRgb(cr, hover ? kAccent : kEdge, hover ? 0.8 : 1.0);
    cairo_stroke(cr);
}

using Glyph = void (*)(cairo_t*);

void menuGlyph(cairo_t* cr)
{
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double y : {7.0, 12.0, 17.0}) {
        cairo_move_to(cr, 6.5, y);
        cairo_line_to(cr, kKey - 6.5, y);
    }
    cairo_stroke(cr);
}

void previousGlyph(cairo_t* cr)
{
    cairo_move_to(cr, 15, 6.5);
    cairo_line_to(cr, 8, 12);
    cairo_line_to(cr, 15, 17.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void nextGlyph(cairo_t* cr)
{
    cairo_move_to(cr, 9, 6.5);
    cairo_line_to(cr, 16, 12);
    cairo_line_to(cr, 9, 17.5);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void presetsGlyph(cairo_t* cr)
{
    // A folder.
    cairo_move_to(cr, 5, 7);
    cairo_line_to(cr, 10, 7);
    cairo_line_to(cr, 12, 9);
    cairo_line_to(cr, 19, 9);
    cairo_line_to(cr, 19, 18);
    cairo_line_to(cr, 5, 18);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void slotGlyph(cairo_t* cr)
{
    // A plug: two pins over a body.
    cairo_rectangle(cr, 9, 5, 2, 5);
    cairo_rectangle(cr, 13, 5, 2, 5);
    cairo_fill(cr);
    roundedRect(cr, 7, 10, 10, 6, 2);
    cairo_fill(cr);
    cairo_rectangle(cr, 11, 16, 2, 4);
    cairo_fill(cr);
}

void addKey(std::vector<ArtPiece>& pieces, const char* name, Glyph glyph)
{
    for (bool hover : {false, true}) {
        pieces.push_back(
            {std::string(name) + (hover ? "_hover" : "") + ".png", kKey, kKey, [glyph, hover](cairo_t* cr) {
                 drawKey(cr, kKey, kKey, hover);
                 setRgb(cr, hover ? kGlyphHover : kGlyph);
                 glyph(cr);
             }});
    }
}

constexpr double kDropWidth = 104, kDropHeight = 22;

void drawDropDown(cairo_t* cr, bool hover)
{
    roundedRect(cr, 0.5, 0.5, kDropWidth - 1, kDropHeight - 1, 4);
    setRgb(cr, kInset);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.0);
    setRgb(cr, hover ? kAccent : kEdge, hover ? 0.8 : 1.0);
    cairo_stroke(cr);
    // The chevron at the right end, past a divider.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_rectangle(cr, kDropWidth - 22, 4, 1, kDropHeight - 8);
    cairo_fill(cr);
    setRgb(cr, kAccent);
    cairo_move_to(cr, kDropWidth - 16, 9);
    cairo_line_to(cr, kDropWidth - 11, 14);
    cairo_line_to(cr, kDropWidth - 6, 9);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace

void addButtonArt(std::vector<ArtPiece>& pieces)
{
    addKey(pieces, "menu", menuGlyph);
    addKey(pieces, "previous", previousGlyph);
    addKey(pieces, "next", nextGlyph);
    addKey(pieces, "presets", presetsGlyph);
    addKey(pieces, "slot", slotGlyph);
    pieces.push_back({"dropdown.png", kDropWidth, kDropHeight, [](cairo_t* cr) { drawDropDown(cr, false); }});
    pieces.push_back({"dropdown_hover.png", kDropWidth, kDropHeight, [](cairo_t* cr) { drawDropDown(cr, true); }});
}

std::vector<ArtPiece> wrenfoldArt()
{
    std::vector<ArtPiece> pieces;
    addKnobArt(pieces);
    addPanelArt(pieces);
    addButtonArt(pieces);
    // A widget draws (and takes the mouse in) only the states it has a
    // picture for: the focused and pushed states look as under the pointer.
    const std::size_t drawn = pieces.size();
    const std::string hover = "_hover.png";
    for (std::size_t i = 0; i < drawn; ++i) {
        const std::string& file = pieces[i].file;
        if (file.size() <= hover.size() || file.compare(file.size() - hover.size(), hover.size(), hover) != 0)
            continue;
        const std::string stem = file.substr(0, file.size() - hover.size());
        for (const char* state : {"_focus.png", "_pushed.png"})
            pieces.push_back({stem + state, pieces[i].width, pieces[i].height, pieces[i].draw});
    }
    return pieces;
}

} // namespace wrenfoldart
