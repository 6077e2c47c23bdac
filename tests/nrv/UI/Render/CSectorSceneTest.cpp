// A test scene drawn into the sectors of a sector map: fills, an image-set
// picture at two densities, a row of glyphs, a stroke, a translucent group
// (drawn into a scratch bitmap and blended back) and a cross-fade between two
// states. Sectors are drawn by the calling thread alone and by 1 and 3
// workers and must come out alike; a root buffer painted from them reads back
// the sectors at pixel factor 1 and their nearest-neighbour shrink at factor
// 2. The full picture goes to <build>/screenshots/nrv-render-scene.png.
#include "RenderScene.h"

#include "GoldenCrop.h"

#include <platform/gui/PngWriter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using namespace lmx::test::scene;

constexpr double kWindowWidth = 700;
constexpr double kWindowHeight = 300;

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
    ASSERT_TRUE(render(alone, r, 0, kWindowWidth, kWindowHeight));
    ASSERT_TRUE(render(one, r, 1, kWindowWidth, kWindowHeight));
    ASSERT_TRUE(render(three, r, 3, kWindowWidth, kWindowHeight));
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
    ASSERT_TRUE(render(map, r, 0, kWindowWidth, kWindowHeight));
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
    ASSERT_TRUE(render(map, r, 3, kWindowWidth, kWindowHeight));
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
            // Crops across sector edges: the stroke over the picture and the
            // translucent group, the density-2 picture over the half-opaque
            // fill, the state cross-fade.
            struct Crop {
                platform::gui::Rect area;
                const char* name;
            };
            const Crop crops[] = {{platform::gui::Rect::ofSize(230, 80, 140, 70), "nrv-render-group.png"},
                                  {platform::gui::Rect::ofSize(440, 30, 120, 60), "nrv-render-density2.png"},
                                  {platform::gui::Rect::ofSize(470, 190, 100, 70), "nrv-render-morph.png"}};
            for (const Crop& c : crops)
                EXPECT_TRUE(lmx::test::matchesGoldenCrop(platform::gui::PixelView::of(shot), c.area,
                                                         std::string(LMX_GOLDEN_DIR) + "/" + c.name));
            std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
            EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(shot),
                                                    std::string(LMX_SCREENSHOT_DIR) + "/nrv-render-scene.png"));
        }
    }
}

} // namespace
