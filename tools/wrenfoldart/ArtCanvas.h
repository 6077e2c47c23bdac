#pragma once
// One picture of wrenfold's editor art drawn with cairo at a pixel density:
// the drawing is given in skin units and the canvas is scaled so that one
// unit is `density` pixels, then written as a PNG (straight 8-bit RGBA, as
// cairo writes it) and read back to check its size.
#include <cairo.h>

#include <functional>
#include <string>

namespace wrenfoldart {

/// A drawing in skin units into a context already scaled to pixels.
using Drawing = std::function<void(cairo_t*)>;

/// Draws width x height units at the density and writes the PNG at path.
/// False, with the reason in error, when the surface cannot be made, the
/// file cannot be written, or what is read back is not the size drawn.
bool writeArt(const std::string& path, double width, double height, double density, const Drawing& draw,
              std::string& error);

/// The pixel extent of a length in units at a density (at least 1).
int pixelsOf(double units, double density);

} // namespace wrenfoldart
