// A test scene drawn into the sectors of a sector map: fills, an image-set
// picture at two densities, a row of glyphs, a stroke, a translucent group
// (drawn into a scratch bitmap and blended back) and a cross-fade between two
// states. Sectors are drawn by the calling thread alone and by 1 and 3
// workers and must come out alike; a root buffer painted from them reads back
// the sectors at pixel factor 1 and their nearest-neighbour shrink at factor
// 2. The full picture goes to <build>/screenshots/nrv-render-scene.png.
#include "UI/CSectorMap.h"

#include "Other/CColor.h"
#include "Other/CImageLayer.h"
#include "Other/CImageTexture.h"
#include "Other/CImageTextureProvider.h"
#include "UI/CStrokeBrush.h"

#include <platform/gui/PngWriter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using nrv::CBitmapArea;
using nrv::CLinearBitmap;
using nrv::CSector;

constexpr double kWindowWidth = 700;
constexpr double kWindowHeight = 300;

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
CBitmapArea glyphBox(int n)
{
    return {30 + 11 * n, 250, 8, 12};
}
constexpr int kGlyphs = 40;

CBitmapArea cut(CBitmapArea a, std::int32_t ox, std::int32_t oy)
{
    const std::int32_t x0 = std::max(a.x - ox, 0), y0 = std::max(a.y - oy, 0);
    const std::int32_t x1 = std::min(a.x + a.width - ox, CSector::kWidth);
    const std::int32_t y1 = std::min(a.y + a.height - oy, CSector::kHeight);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

std::vector<double> wave()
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
void drawSector(const Resources& r, const std::vector<double>& points, CSector& s)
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
// threads (0: the calling thread alone).
void render(nrv::CSectorMap& map, const Resources& r, int workers)
{
    ASSERT_EQ(map.resize(nullptr, kWindowWidth, kWindowHeight), nullptr);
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
}

bool samePixels(const CLinearBitmap& a, const CLinearBitmap& b)
{
    return std::memcmp(a.pixels(), b.pixels(), std::size_t(a.stride()) * std::size_t(a.height())) == 0;
}

std::uint32_t pixelOf(const CLinearBitmap& b, std::int32_t x, std::int32_t y)
{
    std::uint32_t v;
    std::memcpy(&v, b.pixelAt(x, y), 4);
    return v;
}

TEST(SectorScene, WorkersDrawTheSameSectors)
{
    const Resources r;
    nrv::CSectorMap alone, one, three;
    render(alone, r, 0);
    render(one, r, 1);
    render(three, r, 3);
    ASSERT_EQ(alone.columns(), 3);
    ASSERT_EQ(alone.rows(), 3);
    for (std::int32_t row = 0; row < 3; ++row)
        for (std::int32_t column = 0; column < 3; ++column) {
            EXPECT_TRUE(samePixels(alone.sector({column, row})->picture, one.sector({column, row})->picture));
            EXPECT_TRUE(samePixels(alone.sector({column, row})->picture, three.sector({column, row})->picture));
        }
}

TEST(SectorScene, GlyphInkStaysInItsBoxes)
{
    const Resources r;
    nrv::CSectorMap map;
    render(map, r, 0);
    // The glyph row sits on the background fill alone: a pixel of that row
    // band differs from the background only inside a glyph box.
    CLinearBitmap ground;
    ASSERT_EQ(ground.resize(1, 1), nullptr);
    std::memset(ground.pixels(), 0, 4);
    ground.fillRect({0, 0, 1, 1}, r.panel, 90, 1.0);
    int inked = 0;
    for (std::int32_t y = 246; y < 266; ++y)
        for (std::int32_t x = 20; x < 480; ++x) {
            const CSector& s = *map.sector({x / 256, y / 128});
            const std::uint8_t* p = s.picture.pixelAt(x % 256, y % 128);
            const bool differs = std::memcmp(p, ground.pixels(), 3) != 0;
            bool inBox = false;
            for (int n = 0; n < kGlyphs; ++n) {
                const CBitmapArea b = glyphBox(n);
                inBox = inBox || (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height);
            }
            if (differs && !inBox && !(x >= 40 && x < 460 && y < 230)) {
                // The stroke passes above the row; anything else is a fault.
                ADD_FAILURE() << "ink outside the glyph boxes at " << x << "," << y;
                return;
            }
            inked += differs && inBox ? 1 : 0;
        }
    // Each 8 × 12 glyph inks rows 0 and 6 across (2 × 8) and both sides of
    // its other ten rows (2 × 10), all at full coverage.
    EXPECT_EQ(inked, kGlyphs * (2 * 8 + 2 * 10));
}

TEST(SectorScene, RootPaintedFromSectorsReadsThemBack)
{
    const Resources r;
    nrv::CSectorMap map;
    render(map, r, 3);
    for (const int factor : {1, 2}) {
        const std::int32_t side = 256 / factor, tall = 128 / factor;
        platform::gui::SharedImage root = platform::gui::SharedImage::allocate(3 * side, 3 * tall);
        platform::gui::PaintContext paint(root, 0, 0,
                                          platform::gui::Region(platform::gui::Rect::ofSize(0, 0, 3 * side, 3 * tall)));
        for (std::int32_t row = 0; row < 3; ++row)
            for (std::int32_t column = 0; column < 3; ++column)
                map.sector({column, row})->picture.blitTo(paint, column * side, row * tall, side, tall);
        for (std::int32_t y = 0; y < 3 * tall; ++y)
            for (std::int32_t x = 0; x < 3 * side; ++x) {
                const CSector& s = *map.sector({x / side, y / tall});
                const std::uint32_t want = pixelOf(s.picture, (x % side) * factor, (y % tall) * factor);
                ASSERT_EQ(root.pixel(x, y), want) << "factor " << factor << " at " << x << "," << y;
            }
        if (factor == 1) {
            // The picture, opaque, for looking at.
            platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(700, 300);
            for (std::int32_t y = 0; y < 300; ++y)
                for (std::int32_t x = 0; x < 700; ++x)
                    shot.row(y)[x] = root.pixel(x, y) | 0xff000000u;
            std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
            EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(shot),
                                                    std::string(LMX_SCREENSHOT_DIR) + "/nrv-render-scene.png"));
        }
    }
}

} // namespace
