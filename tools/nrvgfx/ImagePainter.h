#pragma once
// Draws image layers with cairo in the framework's flat standard style and
// stores them as layer variants at density 2 registered with their set, so
// that writing the set packs the texture. Sizes are in display units; the
// painter draws at twice that in stored pixels.
#include "Graphics/CImageSet.h"

#include <cairo.h>

#include <functional>

namespace nrvgfx {

constexpr double kImageDensity = 2.0;

/// A drawing in display units into a context already scaled to stored pixels.
using Drawing = std::function<void(cairo_t*)>;

class ImagePainter {
public:
    explicit ImagePainter(nrv::CImageSet& set) : mSet(set) {}

    /// A layer of two bytes per pixel: the shade (0 … 255 along the view
    /// colour's ramp) and the drawing's coverage as alpha. Width and height
    /// in display units; the layer's origin is (0, 0).
    void shapeLayer(nrv::CImage& image, int colorSlot, double width, double height, int shade, const Drawing& draw);
    /// A layer of four bytes per pixel (blue, green, red, alpha), drawn in
    /// colour: gradients and the logo.
    void colorLayer(nrv::CImage& image, int colorSlot, double width, double height, const Drawing& draw);
    /// A layer of one byte per pixel: coverage only, drawn in shade 255.
    void maskLayer(nrv::CImage& image, int colorSlot, double width, double height, const Drawing& draw);

    /// A new image at number k of the set.
    nrv::CImage& image(std::uint32_t k) { return mSet.createImage(k); }

private:
    nrv::CImageLayerData& newLayer(nrv::CImage& image, int colorSlot, int w, int h, int bpp);

    nrv::CImageSet& mSet;
};

} // namespace nrvgfx
