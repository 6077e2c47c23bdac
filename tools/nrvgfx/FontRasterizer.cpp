/*
 * Looks for an em size at which the face's glyphs fit the description's ascent and descent, then
 * renders each code at that size into a font layer. The search leaves the face set to the accepted
 * size, and the rendering loop relies on that. Measuring and rendering share the same load flags,
 * so the bitmaps that passed the check are the ones stored. A failure returns false with its text
 * in the result; once the rendering loop has begun, the font may already hold some glyphs.
 */
#include "FontRasterizer.h"

#include "GlyphCodes.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <vector>

namespace nrvgfx {

namespace {

// Owns the library and the face for one run.
struct FaceHandle {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FaceHandle()
    {
        // Closing the library also frees the faces opened from it, so the face has to go first.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

constexpr FT_Int32 kLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT;

bool setSize(FT_Face face, double pixels)
{
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel: 24.25 pixels
    // become 1552.
    return FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixels * 64.0)), 72, 72) == 0;
}

// Whether every glyph fits the line's ascent and descent (stored pixels).
bool fits(FT_Face face, const std::vector<std::uint32_t>& codes, double ascent, double descent)
{
    for (std::uint32_t code : codes) {
        if (code == 32)
            continue;
        if (FT_Load_Char(face, code, kLoadFlags))
            return false;
        const FT_GlyphSlot slot = face->glyph;
        const int top = slot->bitmap_top;
        // A bitmap of 20 rows whose top is 15 above the baseline reaches 5 below it.
        const int bottom = int(slot->bitmap.rows) - slot->bitmap_top;
        if (top > ascent || bottom > descent)
            return false;
    }
    return true;
}

} // namespace

bool rasterizeFont(const FontDescription& description, const std::string& facePath, nrv::CFont& font,
                   RasterizedFont& result)
{
    FaceHandle handle;
    if (FT_Init_FreeType(&handle.library) || FT_New_Face(handle.library, facePath.c_str(), 0, &handle.face)) {
        result.error = "cannot open the face " + facePath;
        return false;
    }
    const std::vector<std::uint32_t> codes = fontGlyphCodes();
    // FT_Load_Char would draw the face's missing-glyph shape instead of failing, so absent codes
    // are caught here.
    for (std::uint32_t code : codes)
        if (FT_Get_Char_Index(handle.face, code) == 0) {
            result.error = "the face has no glyph for code " + std::to_string(code);
            return false;
        }

    const double ascent = description.ascent * kFontDensity;
    const double descent = description.descent * kFontDensity;
    double size = description.height * kFontDensity;
    while (size > 4.0 && !(setSize(handle.face, size) && fits(handle.face, codes, ascent, descent)))
        size -= 0.25;
    // The search stops at 4 pixels without trying that size.
    if (size <= 4.0) {
        result.error = "no size fits the metrics";
        return false;
    }
    result.pixelSize = size;

    font.clear();
    font.ascent = description.ascent;
    font.descent = description.descent;
    font.metric3 = description.metric3;
    font.height = description.height;
    const int lineHeight = int(std::lround(ascent + descent));
    for (std::uint32_t code : codes) {
        if (FT_Load_Char(handle.face, code, kLoadFlags)) {
            result.error = "cannot render code " + std::to_string(code);
            return false;
        }
        const FT_GlyphSlot slot = handle.face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        nrv::CImageLayerData& glyph = font.createImage(code).addLayer().obtainVariant(kFontDensity);
        glyph.shade = 255;
        glyph.bytesPerPixel = 1;
        glyph.advance = double(slot->advance.x) / 64.0;
        std::vector<std::uint8_t> coverage;
        if (code == 32 || bitmap.rows == 0 || bitmap.width == 0) {
            // The space: an empty 2 × 2 bitmap at the pen, with its own advance.
            glyph.width = glyph.height = 2;
            glyph.originX = 0;
            glyph.originY = -2;
            coverage.assign(4, 0);
        } else {
            glyph.width = int(bitmap.width);
            glyph.height = int(bitmap.rows);
            glyph.originX = slot->bitmap_left;
            // FreeType counts the top upwards from the baseline and the layer counts downwards, so
            // 15 becomes -15.
            glyph.originY = -slot->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                // Rows are pitch bytes apart, which can be more than the width; only the width is
                // copied.
                const unsigned char* line = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
                coverage.insert(coverage.end(), line, line + bitmap.width);
            }
        }
        // An advance of 13 with a width of 11 pads by 2; a glyph wider than its advance gets a
        // negative pad.
        glyph.padWidth = int(std::lround(glyph.advance)) - glyph.width;
        glyph.padHeight = lineHeight - glyph.height;
        glyph.setPixels(coverage.data(), std::uint32_t(coverage.size()));
        font.addLayer(&glyph);
    }
    return true;
}

} // namespace nrvgfx
