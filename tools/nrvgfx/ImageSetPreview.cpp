/*
 * Lays the images of a set out in a grid of up to ten columns and composites their layers from the
 * texture pages. A first pass over the slots sizes one common cell and counts the images, a second
 * writes the labels with cairo, and a third blends the pixels straight into the surface memory
 * between a flush and a mark-dirty call. The passes skip empty slots alike, so the running cell
 * number puts a label and its image in the same place.
 */
#include "ImageSetPreview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace nrvgfx {

namespace {

constexpr int kGap = 8;
constexpr int kColumns = 10;
// Sample colours of slots 0, 1 and 2: a light panel, a darker outline, ink.
constexpr double kSlots[3][3] = {{0.82, 0.86, 0.93}, {0.30, 0.36, 0.50}, {0.08, 0.10, 0.16}};

struct Box {
    int w = 0, h = 0;
};

Box imageBox(const nrv::CImage& image)
{
    // Measured from the image's origin: a layer at 4 with width 20 needs 24. Layers at negative
    // origins do not widen the box.
    Box box;
    for (std::uint32_t i = 0; i < image.layerCount(); ++i) {
        const nrv::CImageLayerData& data = image.layer(i).data;
        box.w = std::max(box.w, data.originX + data.width);
        box.h = std::max(box.h, data.originY + data.height);
    }
    return box;
}

void blend(std::uint32_t* p, double r, double g, double b, double a)
{
    // Moves the old value towards the new by the alpha: 255 towards 0.3 at alpha 0.5 gives 165.75,
    // stored as 166.
    auto mix = [a](std::uint32_t d, double s) { return std::uint32_t(std::lround(d + (s * 255.0 - d) * a)); };
    const std::uint32_t dr = (*p >> 16) & 0xFF, dg = (*p >> 8) & 0xFF, db = *p & 0xFF;
    *p = 0xFF000000u | mix(dr, r) << 16 | mix(dg, g) << 8 | mix(db, b);
}

void drawImage(nrv::CImageSet& set, const nrv::CImage& image, unsigned char* pixels, int stride, int x0, int y0)
{
    // Layers are painted in index order, so a later one covers an earlier one.
    for (std::uint32_t i = 0; i < image.layerCount(); ++i) {
        const nrv::CImageLayer& layer = image.layer(i);
        const nrv::CImageLayerData& data = layer.data;
        const nrv::CImageTextureItem* page = set.getTexture(data.textureIndex);
        if (!page)
            continue;
        // Slots outside the three samples take the nearest one: the knob's ticks in slot 3 are
        // drawn in ink.
        const double* color = kSlots[std::clamp(layer.colorSlot, 0, 2)];
        for (int y = 0; y < data.height; ++y)
            for (int x = 0; x < data.width; ++x) {
                // On a page 256 pixels wide with two bytes per pixel, row 3 and column 10 lie at
                // (768 + 10) * 2 = 1556.
                const std::uint8_t* s = page->pixels() + (std::size_t(data.textureY + y) * std::size_t(page->width) +
                                                          std::size_t(data.textureX + x)) *
                                                             std::size_t(page->bytesPerPixel);
                auto* p =
                    reinterpret_cast<std::uint32_t*>(pixels + (y0 + data.originY + y) * stride) + x0 + data.originX + x;
                switch (page->bytesPerPixel) {
                case 1:
                    blend(p, color[0], color[1], color[2], s[0] / 255.0);
                    break;
                case 2: {
                    const double shade = s[0] / 255.0;
                    blend(p, color[0] * shade, color[1] * shade, color[2] * shade, s[1] / 255.0);
                    break;
                }
                // These pixels carry their own colour with straight alpha, so the slot colour
                // plays no part.
                default:
                    blend(p, s[2] / 255.0, s[1] / 255.0, s[0] / 255.0, s[3] / 255.0);
                    break;
                }
            }
    }
}

} // namespace

bool writeImageSetPreview(nrv::CImageSet& set, const std::string& pngPath)
{
    int cellW = 16, cellH = 16, count = 0;
    for (std::uint32_t k = 0; k < set.slotCount(); ++k)
        if (const nrv::CImage* image = set.image(k)) {
            const Box box = imageBox(*image);
            cellW = std::max(cellW, box.w + kGap);
            // The extra 12 rows hold the label above the image.
            cellH = std::max(cellH, box.h + kGap + 12);
            ++count;
        }
    // Rounds up: 87 images need (87 + 9) / 10 = 9 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    // A set without images still gets one row, a blank picture of 8 by 24 pixels.
    const int width = kGap + std::min(count, kColumns) * cellW, height = kGap + std::max(rows, 1) * cellH;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 9);
    int cell = 0;
    for (std::uint32_t k = 0; k < set.slotCount(); ++k)
        if (set.image(k)) {
            std::string label = std::to_string(k);
            // A group is named only at its first image; several groups starting at the same image
            // are all listed.
            for (auto* g = set.groups().first(); g; g = set.groups().next(g))
                if (g->value.first == std::int32_t(k)) {
                    label.push_back(' ');
                    // The unnamed group appears as a pair of quotation marks.
                    label.append(g->key.length() ? g->key.toUtf8() : std::string(2, '"'));
                }
            cairo_move_to(cr, kGap + (cell % kColumns) * cellW, kGap + (cell / kColumns) * cellH + 9);
            cairo_show_text(cr, label.c_str());
            ++cell;
        }
    cairo_surface_flush(surface);
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Starts over so that the images land under the labels just written.
    cell = 0;
    for (std::uint32_t k = 0; k < set.slotCount(); ++k)
        if (const nrv::CImage* image = set.image(k)) {
            drawImage(set, *image, pixels, stride, kGap + (cell % kColumns) * cellW,
                      kGap + (cell / kColumns) * cellH + 12);
            ++cell;
        }
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace nrvgfx
