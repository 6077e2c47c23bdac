#pragma once
// The test scene of the renderer, shared by its tests and its benchmark:
// fills, an image-set picture at two densities, a row of glyphs, a stroke, a
// translucent group (drawn into a scratch bitmap and blended back) and a
// cross-fade between two states of a view, drawn sector by sector.
#include "UI/Render/CSectorMap.h"

#include "Graphics/CColor.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageTexture.h"
#include "Graphics/CImageTextureProvider.h"
#include "UI/Render/CStrokeBrush.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace lmx::test::scene {

using nrv::CBitmapArea;
using nrv::CLinearBitmap;
using nrv::CSector;

class Pages final : public nrv::CImageTextureProvider {
public:
    nrv::CImageTextureItem* getTexture(std::int32_t index) override
    {
        return index >= 0 && index < 2 ? &pages[index] : nullptr;
    }
    void addLayer(nrv::CImageLayerData*) override {}
    nrv::CImageTextureItem pages[2];
};

// The scene's resources: a 60 × 40 picture (page 0, full colour), the same
// stored at density 2, and an 8 × 12 glyph of coverage (page 1).
struct Resources {
    Pages pages;
    nrv::CImageLayer picture{&pages};
    nrv::CImageLayer picture2x{&pages};
    nrv::CImageLayer glyph{&pages};
    nrv::CColor ink, panel, accent, stroke;

    Resources()
    {
        nrv::CImageTextureItem& colour = pages.pages[0];
        colour.create(1.0, 125, 85, 4);
        for (std::int32_t y = 0; y < 85; ++y)
            for (std::int32_t x = 0; x < 125; ++x) {
                std::uint8_t* p = colour.pixels() + (y * 125 + x) * 4;
                p[0] = std::uint8_t(x * 2);
                p[1] = std::uint8_t(y * 3);
                p[2] = std::uint8_t(255 - x - y);
                p[3] = std::uint8_t((x / 6 + y / 6) % 2 ? 255 : 160);
            }
        place(picture, 60, 40, 4, 1.0, 0, 2, 2);
        place(picture2x, 120, 80, 4, 2.0, 0, 2, 2);
        nrv::CImageTextureItem& cover = pages.pages[1];
        cover.create(1.0, 13, 17, 1);
        for (std::int32_t y = 2; y < 14; ++y)
            for (std::int32_t x = 2; x < 10; ++x) {
                const std::int32_t gx = x - 2, gy = y - 2;
                const bool ink = gx == 0 || gx == 7 || gy == 0 || gy == 6;
                cover.pixels()[y * 13 + x] = ink ? 255 : 0;
            }
        place(glyph, 8, 12, 1, 1.0, 1, 2, 2);
        nrv::buildLinearRamp(ink, 240, 240, 250);
        nrv::buildLinearRamp(panel, 40, 70, 110);
        nrv::buildLinearRamp(accent, 250, 170, 40);
        nrv::buildLinearRamp(stroke, 120, 255, 160);
    }

    static void place(nrv::CImageLayer& layer, std::int32_t w, std::int32_t h, std::int32_t bpp, double density,
                      std::int32_t page, std::int32_t tx, std::int32_t ty)
    {
        layer.data.width = w;
        layer.data.height = h;
        layer.data.bytesPerPixel = bpp;
        layer.data.density = density;
        layer.data.inverseDensity = 1.0 / density;
        layer.data.textureIndex = page;
        layer.data.textureX = tx;
        layer.data.textureY = ty;
    }
};

// The window rectangle of the glyph row's n-th glyph.
inline CBitmapArea glyphBox(int n)
{
    return {30 + 11 * n, 250, 8, 12};
}
constexpr int kGlyphs = 40;

inline CBitmapArea cut(CBitmapArea a, std::int32_t ox, std::int32_t oy)
{
    const std::int32_t x0 = std::max(a.x - ox, 0), y0 = std::max(a.y - oy, 0);
    const std::int32_t x1 = std::min(a.x + a.width - ox, CSector::kWidth);
    const std::int32_t y1 = std::min(a.y + a.height - oy, CSector::kHeight);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

inline std::vector<double> wave()
{
    std::vector<double> points;
    for (int i = 0; i <= 70; ++i) {
        points.push_back(i * 10.0);
        points.push_back(150 + 90 * std::sin(i * 0.18));
    }
    return points;
}

// Draws the whole scene into one sector; everything a drawing reads is made
// before the pass (resources, points), so workers share it read-only.
inline void drawSector(const Resources& r, const std::vector<double>& points, CSector& s)
{
    CLinearBitmap& target = s.picture;
    const std::int32_t ox = s.column * CSector::kWidth, oy = s.row * CSector::kHeight;
    const CBitmapArea whole{0, 0, CSector::kWidth, CSector::kHeight};
    target.fillRect(whole, r.panel, 90, 1.0);
    // Opaque and half-opaque fills.
    target.fillRect(cut({40, 30, 420, 200}, ox, oy), r.panel, 200, 1.0);
    target.fillRect(cut({380, 60, 260, 120}, ox, oy), r.accent, 255, 0.5);
    target.drawLayer(r.picture, 300 - ox, 100 - oy, whole, r.ink, 1.0, false, 1.0);
    target.drawLayer(r.picture2x, 500 - ox, 40 - oy, whole, r.ink, 0.8, false, 1.0);
    for (int n = 0; n < kGlyphs; ++n) {
        const CBitmapArea box = glyphBox(n);
        target.drawLayer(r.glyph, box.x - ox, box.y - oy, whole, r.ink, 1.0, false, 1.0);
    }
    target.drawPolyline(points.data(), std::int32_t(points.size() / 2), -ox, -oy, nrv::strokeBrushFor(2.5), whole,
                        r.stroke, 255, 1.0);
    // A translucent group: its clip copied into a scratch bitmap, drawn
    // there, blended back at the group's opacity.
    CLinearBitmap scratch;
    const CBitmapArea group = cut({100, 60, 250, 150}, ox, oy);
    if (group.width > 0 && group.height > 0) {
        scratch.copyFrom(target, group);
        scratch.fillRect(group, r.accent, 180, 1.0);
        scratch.drawLayer(r.picture, 150 - ox, 90 - oy, group, r.ink, 1.0, true, 1.0);
        target.blendFrom(scratch, 0.45, group);
    }
    // A view between two states: both drawn, the second faded in by 30 %.
    const CBitmapArea morph = cut({480, 200, 180, 80}, ox, oy);
    if (morph.width > 0 && morph.height > 0) {
        CLinearBitmap stateA, stateB;
        stateA.copyFrom(target, morph);
        stateB.copyFrom(target, morph);
        stateA.fillRect(morph, r.accent, 120, 1.0);
        stateB.fillRect(morph, r.stroke, 230, 1.0);
        stateB.xorRect(cut({500, 220, 40, 40}, ox, oy), 255, 255, 255, 64);
        target.copyFrom(stateA, morph);
        target.blendFrom(stateB, 0.3, morph);
    }
}

// Resizes a map for the window and draws every dirty sector with `workers`
// threads (0: the calling thread alone). False when the map cannot be sized.
inline bool render(nrv::CSectorMap& map, const Resources& r, int workers, double width, double height)
{
    if (nrv::CError* error = map.resize(nullptr, width, height)) {
        nrv::discardError(error);
        return false;
    }
    const std::vector<double> points = wave();
    const std::vector<nrv::CSectorAddress> taken = map.takeDirtySectors();
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < taken.size(); i = next++)
            drawSector(r, points, *map.sector(taken[i]));
    };
    if (workers == 0) {
        work();
    } else {
        std::vector<std::thread> pool;
        for (int w = 0; w < workers; ++w)
            pool.emplace_back(work);
        for (auto& t : pool)
            t.join();
    }
    map.finishDrawing();
    return true;
}

} // namespace lmx::test::scene
