#pragma once
// A review picture of a written font, drawn only from what the font read
// back: every glyph in a grid at its origin on a baseline, a sample line set
// with the glyph advances, and the texture page itself. Written as PNG.
#include "Graphics/CFont.h"

#include <string>

namespace nrvgfx {

bool writeFontPreview(nrv::CFont& font, const std::string& pngPath);

} // namespace nrvgfx
