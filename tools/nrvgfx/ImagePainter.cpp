/*
 * Turns cairo drawings into image layers of one, two or four bytes per pixel. Each of the three
 * layer methods renders into a temporary surface, copies it row by row into a tightly packed
 * buffer, creates the layer through newLayer, hands it the pixels and then registers it with the
 * set. Shape and mask layers keep only the drawing's alpha, so the colours a drawing sets there
 * have no effect, while the colour layer keeps all four channels.
 */
#include "ImagePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace nrvgfx {

namespace {

int stored(double units)
{
    // 16.5 units become 33 pixels, and 0.1 units still become 1, so neither the surface nor the
    // pixel buffer is ever empty.
    return std::max(1, int(std::lround(units * kImageDensity)));
}

// Runs the drawing on a cleared surface of the format, scaled to stored pixels.
cairo_surface_t* render(cairo_format_t format, int w, int h, const Drawing& draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(format, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kImageDensity, kImageDensity);
    // Opaque white is the starting source, so a drawing that sets no colour of its own yields full
    // coverage.
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    draw(cr);
    // The surface outlives its context; the caller owns it and must destroy it.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

} // namespace

nrv::CImageLayerData& ImagePainter::newLayer(nrv::CImage& image, int colorSlot, int w, int h, int bpp)
{
    nrv::CImageLayer& layer = image.addLayer();
    layer.colorSlot = colorSlot;
    nrv::CImageLayerData& data = layer.obtainVariant(kImageDensity);
    data.width = w;
    data.height = h;
    data.bytesPerPixel = bpp;
    data.shade = 255;
    return data;
}

void ImagePainter::shapeLayer(nrv::CImage& image, int colorSlot, double width, double height, int shade,
                              const Drawing& draw)
{
    const int w = stored(width), h = stored(height);
    cairo_surface_t* surface = render(CAIRO_FORMAT_A8, w, h, draw);
    const unsigned char* coverage = cairo_image_surface_get_data(surface);
    // Cairo pads its rows, so 33 one-byte pixels can take 36 bytes; the source steps by stride,
    // the packed copy by width.
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The shade goes into every pixel, even where coverage is 0; the shape lies in the
            // second byte alone.
            pixels[std::size_t(y * w + x) * 2] = std::uint8_t(shade);
            pixels[std::size_t(y * w + x) * 2 + 1] = coverage[y * stride + x];
        }
    // The coverage pointer looks into the surface's own memory, so the surface can go only after
    // the copy.
    cairo_surface_destroy(surface);
    nrv::CImageLayerData& data = newLayer(image, colorSlot, w, h, 2);
    // Replaces the 255 that newLayer has set.
    data.shade = shade;
    data.setPixels(pixels.data(), std::uint32_t(pixels.size()));
    mSet.addLayer(&data);
}

void ImagePainter::maskLayer(nrv::CImage& image, int colorSlot, double width, double height, const Drawing& draw)
{
    const int w = stored(width), h = stored(height);
    cairo_surface_t* surface = render(CAIRO_FORMAT_A8, w, h, draw);
    const unsigned char* coverage = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[std::size_t(y * w + x)] = coverage[y * stride + x];
    cairo_surface_destroy(surface);
    nrv::CImageLayerData& data = newLayer(image, colorSlot, w, h, 1);
    data.setPixels(pixels.data(), std::uint32_t(pixels.size()));
    mSet.addLayer(&data);
}

void ImagePainter::colorLayer(nrv::CImage& image, int colorSlot, double width, double height, const Drawing& draw)
{
    const int w = stored(width), h = stored(height);
    cairo_surface_t* surface = render(CAIRO_FORMAT_ARGB32, w, h, draw);
    const unsigned char* argb = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // cairo keeps premultiplied native-endian words; the layer keeps
            // straight blue, green, red, alpha.
            std::uint32_t word;
            std::memcpy(&word, argb + y * stride + x * 4, 4);
            const std::uint32_t a = word >> 24;
            // Undoes the premultiplication with rounding: 64 at alpha 128 gives (64 * 255 + 64) /
            // 128 = 128. Alpha 0 holds no colour to recover and would divide by zero, so it gives
            // 0.
            auto straight = [a](std::uint32_t c) {
                return a ? std::uint8_t(std::min(255u, (c * 255 + a / 2) / a)) : 0;
            };
            std::uint8_t* p = &pixels[std::size_t(y * w + x) * 4];
            p[0] = straight(word & 0xFF);
            p[1] = straight((word >> 8) & 0xFF);
            p[2] = straight((word >> 16) & 0xFF);
            p[3] = std::uint8_t(a);
        }
    cairo_surface_destroy(surface);
    nrv::CImageLayerData& data = newLayer(image, colorSlot, w, h, 4);
    data.setPixels(pixels.data(), std::uint32_t(pixels.size()));
    mSet.addLayer(&data);
}

} // namespace nrvgfx
