// drawLayer: the two forms of an image layer's pixels, a texture page sampled
// bilinearly at any scale and a run-coded block of the layer's own at stored
// size. The pixel rules are fixed to the bit, including the texture form's
// truncations (a full-coverage texel onto black comes out one below its
// value); only bounds checks are added, so that no page or block is read
// outside its bytes whatever its contents.
#include "UI/Render/CLinearBitmap.h"

#include "Graphics/CColor.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageTexture.h"
#include "Graphics/CImageTextureProvider.h"
#include "UI/Render/BitmapKernels.h"

#include <cmath>
#include <cstring>

namespace nrv {
namespace {

// Beyond this many 1/128 steps a footprint cannot lie in any bitmap; also
// keeps the conversions to 32 bits defined.
constexpr double kMaxSteps = double(1 << 30);

struct Footprint {
    double g = 0;        // stored pixels per bitmap pixel
    double u = 0, w = 0; // stored position of the first column and row
    std::int32_t x0 = 0, y0 = 0;
    std::int32_t firstColumn = 0, endColumn = 0; // I and v
    std::int32_t firstRow = 0, endRow = 0;       // K and f
};

bool pixelCount(double size, double start, double s, std::int32_t& count)
{
    const double steps = std::trunc((size - start) * (128.0 * s));
    if (!(steps >= 0) || steps > kMaxSteps)
        return false;
    const double q = steps / 128.0;
    count = std::int32_t(q) + (q != std::trunc(q) ? 1 : 0);
    return true;
}

// The first drawn index and the end after clipping one axis, false when
// nothing of it is left.
bool clipAxis(std::int32_t origin, std::int32_t clipStart, std::int32_t clipSize, std::int32_t& first,
              std::int32_t& end)
{
    first = origin < clipStart ? clipStart - origin : 0;
    if (first >= end)
        return false;
    const std::int64_t over = std::int64_t(origin) + end - (std::int64_t(clipStart) + clipSize);
    if (over > 0)
        end = std::int32_t(end - over);
    return end > first;
}

bool layout(const CImageLayerData& data, std::int32_t x, std::int32_t y, const CBitmapArea& clip, double scale,
            Footprint& out)
{
    if (clip.width <= 0 || clip.height <= 0)
        return false;
    const double s = data.inverseDensity * scale;
    const double g = data.density / scale;
    if (!(s > 0) || !(g > 0) || !std::isfinite(s) || !std::isfinite(g))
        return false;
    const double m = std::floor(s * data.originX), t = std::floor(s * data.originY);
    if (!(std::fabs(m) < kMaxSteps) || !(std::fabs(t) < kMaxSteps))
        return false;
    out.g = g;
    out.u = m * g - data.originX;
    out.w = t * g - data.originY;
    if (!pixelCount(data.width, out.u, s, out.endColumn) || !pixelCount(data.height, out.w, s, out.endRow))
        return false;
    // After the counts: at stored size or smaller every bitmap pixel samples
    // the centre of the stored pixels it covers.
    if (g >= 1) {
        out.u += (g - 1) / 2;
        out.w += (g - 1) / 2;
    }
    if (out.endColumn == 0 || out.endRow == 0)
        return false;
    const std::int64_t x0 = std::int64_t(m) + x, y0 = std::int64_t(t) + y;
    if (x0 < INT32_MIN / 2 || x0 > INT32_MAX / 2 || y0 < INT32_MIN / 2 || y0 > INT32_MAX / 2)
        return false;
    out.x0 = std::int32_t(x0);
    out.y0 = std::int32_t(y0);
    return clipAxis(out.x0, clip.x, clip.width, out.firstColumn, out.endColumn) &&
           clipAxis(out.y0, clip.y, clip.height, out.firstRow, out.endRow);
}

inline std::int32_t clampIndex(std::int64_t i, std::int32_t last)
{
    return std::int32_t(i < 0 ? 0 : i > last ? last : i);
}

void drawFromTexture(CLinearBitmap& target, const CImageLayerData& data, const CImageTextureItem& page,
                     const Footprint& f, const CColor& color, double opacity, bool opaque)
{
    const std::int32_t n = data.bytesPerPixel;
    const std::uint8_t* ramp = color.ramp();
    if (page.bytesPerPixel != n || page.width < 1 || page.height < 1 || (n != 4 && !ramp))
        return;
    const std::int64_t rowBytes = std::int64_t(page.width) * n;
    if (std::int64_t(page.pixelBytes()) < rowBytes * page.height)
        return;
    std::int32_t o = roundWeight(opacity * 64.0 * color.opacity);
    if (opaque || o > 64)
        o = 64;
    if (o <= 0)
        return;

    // The column table: six rows of `columns` entries, on the stack up to 128.
    const std::int32_t columns = f.endColumn - f.firstColumn;
    std::int32_t local[6 * 128];
    std::int32_t* table = local;
    if (columns > 128)
        table = static_cast<std::int32_t*>(memAlloc(sizeof(std::int32_t) * 6 * std::size_t(columns)));
    const std::size_t stride = columns > 128 ? std::size_t(columns) : 128;
    std::int32_t* left = table;
    std::int32_t* right = table + stride;
    std::int32_t* colorLeft = table + 2 * stride;
    std::int32_t* colorRight = table + 3 * stride;
    std::int32_t* coverLeft = table + 4 * stride;
    std::int32_t* coverRight = table + 5 * stride;
    double column = (data.textureX + f.u) + f.firstColumn * f.g;
    for (std::int32_t j = 0; j < columns; ++j, column += f.g) {
        const double p = std::floor(column);
        const double phi = column - p;
        // Texture margins hold the right and lower neighbours of every sample;
        // the clamps only matter for data without them.
        left[j] = clampIndex(std::int64_t(p), page.width - 1) * n;
        right[j] = clampIndex(std::int64_t(p) + 1, page.width - 1) * n;
        colorRight[j] = std::int32_t(256.0 * phi);
        colorLeft[j] = 256 - colorRight[j];
        coverRight[j] = o * std::int32_t(514.0 * phi);
        coverLeft[j] = 514 * o - coverRight[j];
    }
    // Rows past 2^31 bytes cannot occur with int32 offsets; the clamp keeps the bound true.
    const CLayerColumns cols{left,
                             right,
                             colorLeft,
                             colorRight,
                             coverLeft,
                             coverRight,
                             std::int32_t(rowBytes < INT32_MAX ? rowBytes : INT32_MAX)};

    const CBitmapKernels& kernels = bitmapKernels();
    const std::uint8_t* pixels = page.pixels();
    double rowPos = (data.textureY + f.w) + f.firstRow * f.g;
    for (std::int32_t k = f.firstRow; k < f.endRow; ++k, rowPos += f.g) {
        const double upperRow = std::trunc(rowPos);
        const std::int32_t psi = std::int32_t(256.0 * (rowPos - upperRow));
        const std::uint8_t* upper = pixels + rowBytes * clampIndex(std::int64_t(upperRow), page.height - 1);
        const std::uint8_t* lower = pixels + rowBytes * clampIndex(std::int64_t(upperRow) + 1, page.height - 1);
        kernels.layerRow(target.pixelAt(f.x0 + f.firstColumn, f.y0 + k), upper, lower, cols, columns, psi, n, ramp);
    }
    if (table != local)
        memFree(table);
}

std::int32_t readInt32(const std::uint8_t* p)
{
    std::uint32_t v =
        std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    std::int32_t out;
    std::memcpy(&out, &v, 4);
    return out;
}

void drawFromRuns(CLinearBitmap& target, const CImageLayerData& data, const Footprint& f, const CColor& color,
                  double opacity, bool opaque)
{
    const std::int32_t n = data.bytesPerPixel;
    const std::uint8_t* block = data.pixels();
    const std::int64_t size = data.pixelBytes();
    const std::uint8_t* ramp = color.ramp();
    if (!block || size <= 0 || (n != 4 && !ramp))
        return;
    const std::int32_t a = roundWeight(32768.0 * opacity * color.opacity);
    const bool full = opaque || a >= 32640;
    // A weight of 0 or below would leave every byte or push it away from the
    // colour: nothing is drawn.
    if (!full && a <= 0)
        return;
    // One stored row per bitmap row and one stored pixel per bitmap column,
    // whatever the scale, never past the stored size.
    const std::int32_t endRow = f.endRow < data.height ? f.endRow : data.height;
    const std::int32_t endColumn = f.endColumn < data.width ? f.endColumn : data.width;
    for (std::int32_t r = f.firstRow; r < endRow; ++r) {
        const std::int64_t slot = 2 + 4 * std::int64_t(r);
        if (slot + 4 > size)
            break;
        std::int64_t pos = readInt32(block + slot);
        if (pos <= 0 || pos >= size)
            continue;
        std::uint8_t* rowOut = target.pixelAt(f.x0, f.y0 + r);
        std::int32_t px = 0;
        while (px < endColumn && pos < size) {
            const std::int32_t b0 = block[pos++];
            std::int32_t length = b0 >> 3;
            if (b0 & 4) {
                if (pos >= size)
                    break;
                length = ((block[pos++] * 256) + b0) >> 3;
            }
            const std::int32_t kind = b0 & 3;
            if (kind == 3)
                break;
            const std::int32_t bytes = kind == 0 ? 0 : kind == 1 ? n : n - 1;
            if (pos + std::int64_t(length) * bytes > size)
                break;
            const std::uint8_t* src = block + pos;
            pos += std::int64_t(length) * bytes;
            const std::int32_t start = px < f.firstColumn ? f.firstColumn - px : 0;
            if (kind != 0) {
                for (std::int32_t i = start; i < length && px + i < endColumn; ++i) {
                    const std::uint8_t* p = src + std::int64_t(i) * bytes;
                    std::int32_t red, green, blue;
                    if (n == 4) {
                        blue = p[0];
                        green = p[1];
                        red = p[2];
                    } else {
                        const std::int32_t index = n == 1 ? 255 : p[0];
                        red = ramp[index];
                        green = ramp[256 + index];
                        blue = ramp[512 + index];
                    }
                    std::uint8_t* out = rowOut + std::int64_t(px + i) * 4;
                    const std::int32_t c[3] = {blue, green, red};
                    if (kind == 1) {
                        const std::int32_t alpha = p[n - 1];
                        for (int b = 0; b < 3; ++b)
                            out[b] = full ? std::uint8_t(out[b] + (((c[b] - out[b]) * alpha) >> 8))
                                          : std::uint8_t(out[b] + (((c[b] - out[b]) * a * alpha) >> 23));
                    } else {
                        for (int b = 0; b < 3; ++b)
                            out[b] = full ? std::uint8_t(c[b]) : std::uint8_t(out[b] + (((c[b] - out[b]) * a) >> 15));
                    }
                }
            }
            px += length;
        }
    }
}

} // namespace

void CLinearBitmap::drawLayer(const CImageLayer& layer, std::int32_t x, std::int32_t y, const CBitmapArea& clip,
                              const CColor& color, double opacity, bool opaque, double scale)
{
    const CImageLayerData& data = layer.data;
    if (!mPixels || (data.bytesPerPixel != 1 && data.bytesPerPixel != 2 && data.bytesPerPixel != 4))
        return;
    Footprint f;
    if (!layout(data, x, y, clip, scale, f))
        return;
    if (data.textureIndex >= 0 && layer.textureProvider) {
        if (const CImageTextureItem* page = layer.textureProvider->getTexture(data.textureIndex)) {
            drawFromTexture(*this, data, *page, f, color, opacity, opaque);
            return;
        }
    }
    drawFromRuns(*this, data, f, color, opacity, opaque);
}

} // namespace nrv
