#pragma once
// A review picture of a written image set, drawn only from what the set
// read back: every image in number order, its layers composited from the
// texture pages with three sample colours for slots 0, 1 and 2 (shade i of
// a slot's colour is i / 255 of it), each labelled by its groups' first
// images. Written as PNG.
#include "Graphics/CImageSet.h"

#include <string>

namespace nrvgfx {

bool writeImageSetPreview(nrv::CImageSet& set, const std::string& pngPath);

} // namespace nrvgfx
