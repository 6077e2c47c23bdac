/*
 * Renders one drawing into an in-memory cairo image, saves it as a PNG, then loads the file again
 * to compare pixel sizes. Failures come back as false with the path and the reason in the caller's
 * error string.
 */
#include "ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace wrenfoldart {

int pixelsOf(double units, double density)
{
    // Rounds to the nearest pixel: 0.2 units at density 1 round to 0 and are raised to 1.
    return std::max(1, int(std::lround(units * density)));
}

bool writeArt(const std::string& path, double width, double height, double density, const Drawing& draw,
              std::string& error)
{
    const int w = pixelsOf(width, density), h = pixelsOf(height, density);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = path + ": no " + std::to_string(w) + " x " + std::to_string(h) + " surface";
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, density, density);
    draw(cr);
    // A context keeps its first error, so one check after the drawing covers all its calls; it
    // must be read before cairo_destroy.
    const cairo_status_t drawn = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // A failed drawing is not written, and its status is reported instead.
    const cairo_status_t written =
        drawn == CAIRO_STATUS_SUCCESS ? cairo_surface_write_to_png(surface, path.c_str()) : drawn;
    cairo_surface_destroy(surface);
    if (written != CAIRO_STATUS_SUCCESS) {
        error = path + ": " + cairo_status_to_string(written);
        return false;
    }
    // Read back: the file must be a PNG of the size drawn.
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    const bool same = cairo_surface_status(back) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(back) == w &&
                      cairo_image_surface_get_height(back) == h;
    cairo_surface_destroy(back);
    if (!same)
        error = path + ": the written file does not read back at " + std::to_string(w) + " x " + std::to_string(h);
    return same;
}

} // namespace wrenfoldart
