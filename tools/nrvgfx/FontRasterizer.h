#pragma once
// Renders the font glyph codes of one face with FreeType into an nrv font:
// one-byte coverage glyphs at density 2, each a layer variant registered
// with the font's texture, so that writing the font packs its page.
#include "FontList.h"
#include "Graphics/CFont.h"

#include <string>

namespace nrvgfx {

struct RasterizedFont {
    /// The FreeType pixel size (stored pixels per em) the glyphs were drawn at.
    double pixelSize = 0.0;
    std::string error;
};

/// The em size starts at the font's height in stored pixels and shrinks in
/// quarter pixels until every glyph lies within the ascent above and the
/// descent below the baseline. False with error text on failure.
bool rasterizeFont(const FontDescription& description, const std::string& facePath, nrv::CFont& font,
                   RasterizedFont& result);

} // namespace nrvgfx
