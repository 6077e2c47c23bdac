/*
 * Paints a font into one cairo picture with three areas: the glyph grid, a sample line in the two
 * spare rows below it, and texture page 0 to its right. Cairo draws the white ground and the cell
 * frames; after a flush the glyphs and the page are written straight into the surface's 32-bit
 * words, and the surface is marked dirty before it goes to PNG. Grid and sample line both go
 * through drawGlyph, which takes a pen position on the baseline and reads coverage from the font's
 * texture page.
 */
#include "FontPreview.h"

#include "GlyphCodes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace nrvgfx {

namespace {

constexpr int kColumns = 16;
constexpr int kGap = 6;

// Draws coverage of the glyph's page rectangle darkening a white picture.
void drawGlyph(nrv::CFont& font, std::uint32_t code, unsigned char* pixels, int stride, int width, int height, int penX,
               int baseline)
{
    const nrv::CImage* image = font.image(code);
    if (!image || image->layerCount() == 0)
        return;
    const nrv::CImageLayerData& glyph = image->layer(0).data;
    const nrv::CImageTextureItem* page = font.getTexture(glyph.textureIndex);
    if (!page)
        return;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            // originY counts downwards from the baseline, so a glyph with originY -15 starts 15
            // rows above it.
            const int px = penX + glyph.originX + x, py = baseline + glyph.originY + y;
            // Pixels beyond the picture's edge are dropped; the sample line is not measured when
            // the width is chosen.
            if (px < 0 || py < 0 || px >= width || py >= height)
                continue;
            const std::uint8_t a = page->pixels()[(glyph.textureY + y) * page->width + glyph.textureX + x];
            auto* p = reinterpret_cast<std::uint32_t*>(pixels + py * stride) + px;
            // Coverage 200 gives grey 55, and the minimum keeps the darker value where
            // neighbouring glyphs overlap.
            const std::uint32_t v = std::min<std::uint32_t>(*p & 0xFF, 255u - a);
            *p = 0xFF000000u | v << 16 | v << 8 | v;
        }
}

} // namespace

bool writeFontPreview(nrv::CFont& font, const std::string& pngPath)
{
    // The metrics are in display units; doubling them gives the stored pixels the glyph bitmaps
    // use.
    const int ascent = int(std::lround(font.ascent * 2.0));
    const int line = int(std::lround((font.ascent + font.descent) * 2.0));
    int cellW = 0;
    for (std::uint32_t code : fontGlyphCodes())
        if (const nrv::CImage* image = font.image(code))
            cellW = std::max(cellW, int(std::lround(image->layer(0).data.advance)));
    cellW += kGap;
    const int cellH = line + kGap;
    // Rounds up: (189 + 15) / 16 gives 12 rows, the last one holding 13 glyphs.
    const int rows = int((kFontGlyphCount + kColumns - 1) / kColumns);
    const nrv::CImageTextureItem* page = font.getTexture(0);
    const int gridW = kColumns * cellW + kGap, gridH = rows * cellH + kGap + 2 * cellH;
    const int width = gridW + (page ? page->width + kGap : 0);
    const int height = std::max(gridH, page ? page->height + 2 * kGap : 0);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Cell frames and baselines, light so the glyphs stand out.
    cairo_set_source_rgb(cr, 0.85, 0.88, 0.95);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i < int(kFontGlyphCount); ++i) {
        const int x = kGap + (i % kColumns) * cellW, y = kGap + (i / kColumns) * cellH;
        // A one-pixel stroke centred on a half coordinate covers exactly one row or column, so the
        // lines stay sharp.
        cairo_rectangle(cr, x - 0.5, y - 0.5, cellW - kGap + 1, line + 1);
        cairo_move_to(cr, x, y + ascent + 0.5);
        cairo_line_to(cr, x + cellW - kGap, y + ascent + 0.5);
    }
    cairo_stroke(cr);
    cairo_surface_flush(surface);

    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto codes = fontGlyphCodes();
    for (std::size_t i = 0; i < codes.size(); ++i)
        drawGlyph(font, codes[i], pixels, stride, width, height, kGap + int(i % kColumns) * cellW + 1,
                  kGap + int(i / kColumns) * cellH + ascent);
    // A sample line set with the advances, as the text views set it.
    const char32_t sample[] = U"Sorrel GEQ: 16 bands, -12 dB, \u00C5ngstr\u00F6m \u03A9 \u2206";
    double pen = kGap;
    for (const char32_t* c = sample; *c; ++c) {
        drawGlyph(font, std::uint32_t(*c), pixels, stride, width, height, int(std::lround(pen)),
                  kGap + rows * cellH + cellH / 2 + ascent);
        // Rounding each advance keeps the pen on whole pixels; a code without an image draws
        // nothing and takes no room.
        if (const nrv::CImage* image = font.image(std::uint32_t(*c)))
            pen += std::round(image->layer(0).data.advance);
    }
    // The page as stored, coverage in dark blue.
    if (page)
        for (int y = 0; y < page->height; ++y)
            for (int x = 0; x < page->width; ++x) {
                // Coverage 255 gives red and green 64 and blue 192; coverage 0 gives white.
                const std::uint8_t a = page->pixels()[y * page->width + x];
                auto* p = reinterpret_cast<std::uint32_t*>(pixels + (kGap + y) * stride) + gridW + x;
                *p = 0xFF000000u | std::uint32_t(255 - a * 3 / 4) << 16 | std::uint32_t(255 - a * 3 / 4) << 8 |
                     std::uint32_t(255 - a / 4);
            }
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace nrvgfx
