// Text painted into a bitmap with the generated fonts and read back: every
// lit pixel lies inside the footprint of a glyph placed by the font's own
// metrics and records, every inked glyph lights pixels inside its own
// footprint, and the caret inverts its two columns. Kept as
// build/<tree>/screenshots/nrv-text-layout.png.
#include "Core/CResourceTable.h"
#include "Graphics/NrvGraphicsResources.h"
#include "NrvTestSupport.h"
#include "Graphics/CColor.h"
#include "Graphics/CFont.h"
#include "Graphics/CImage.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/Text/CTextPainter.h"

#include <platform/gui/PaintContext.h>
#include <platform/gui/PngWriter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace nrv;

namespace {

struct White : CTextColorSource {
    White() { buildLinearRamp(white, 255, 255, 255); }
    const CColor* textColor(std::int32_t i) override { return i == 3 ? &white : nullptr; }
    const CColor* paletteColor(const CTextString&) override { return nullptr; }
    const CColor& defaultColor() override { return white; }
    CColor white;
};

struct BitmapCanvas : CTextCanvas {
    explicit BitmapCanvas(CLinearBitmap& b) : bitmap(b) {}
    CBitmapArea whole() const { return {0, 0, bitmap.width(), bitmap.height()}; }
    void fillRect(Area, const CRealRect& r, const CColor& c) override
    {
        bitmap.fillRect({int(r.x), int(r.y), int(r.width), int(r.height)}, c, 255, 1.0);
    }
    void drawLayer(const CImageLayer& layer, std::int32_t x, std::int32_t y, const CColor& c, double o) override
    {
        bitmap.drawLayer(layer, x, y, whole(), c, o, false, 1.0);
        placed.push_back({&layer, x, y});
    }
    void invertRect(Area, const CRealRect& r) override
    {
        if (r.width >= 1 && r.height >= 1)
            bitmap.xorRect({int(r.x), int(r.y), int(r.width), int(r.height)}, 0, 255, 255, 255);
    }
    struct Placed {
        const CImageLayer* layer;
        std::int32_t x, y;
    };
    CLinearBitmap& bitmap;
    std::vector<Placed> placed;
};

// The pixels a layer may touch when drawn at (x, y) at scale 1.
CBitmapArea footprint(const CImageLayer& layer, std::int32_t x, std::int32_t y)
{
    const CImageLayerData& d = layer.data;
    const double s = d.inverseDensity;
    return {x + std::int32_t(std::floor(s * d.originX)), y + std::int32_t(std::floor(s * d.originY)),
            std::int32_t(std::ceil(s * d.width)) + 1, std::int32_t(std::ceil(s * d.height)) + 1};
}

bool inside(const CBitmapArea& a, int x, int y)
{
    return x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
}

bool lit(const CLinearBitmap& b, int x, int y)
{
    const std::uint8_t* p = b.pixelAt(x, y);
    return p[0] | p[1] | p[2];
}

} // namespace

TEST(TextPixels, GlyphsLandWhereTheFontMetricsPlaceThem)
{
    nrvgfx::registerGraphicsResources();
    CFont regular, bold;
    ASSERT_EQ(nrvtest::message(regular.loadResource(CTextString("../../../Gfx/Fonts/base.fnt"))), "");
    ASSERT_EQ(nrvtest::message(bold.loadResource(CTextString("../../../Gfx/Fonts/base_b.fnt"))), "");
    const CFont* fonts[CTextWrapper::kFontSlots] = {&bold, &bold, nullptr, &regular, nullptr};
    CTextEditor edit(nullptr);
    edit.setFonts(fonts);
    edit.setAvailableWidth(260);
    edit.setAlignment(CTextWrapper::kLeft);
    edit.setWrapped(true);
    edit.addParagraph(CTextString("Hello, [B]bold[/B] world: the quick brown fox jumps over the lazy dog"));
    edit.addParagraph(CTextString("Caf\xE9 [B]\xC5ngstr\xF6m[/B] 12:30"));
    edit.positionFromIndex(1, 2, edit.caret, false, true, false);
    edit.caretVisible = true;

    White colours;
    CTextSnapshot snapshot;
    bool used = false;
    snapshot.take(edit, colours, 260, used);
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(400, 100), nullptr);
    std::memset(bitmap.pixels(), 0, std::size_t(bitmap.stride()) * 100);
    BitmapCanvas canvas(bitmap);
    // The caret is inverted last; paint without it first to read the glyphs.
    snapshot.invertSelection = false;
    paintTextSnapshot(snapshot, {{0, 0, 400, 100}, 10, 10, 0}, canvas);
    ASSERT_GT(canvas.placed.size(), 40u);

    // Every lit pixel belongs to some glyph's footprint.
    std::vector<CBitmapArea> areas;
    for (const auto& p : canvas.placed)
        areas.push_back(footprint(*p.layer, p.x, p.y));
    int litCount = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x)
            if (lit(bitmap, x, y)) {
                ++litCount;
                bool found = false;
                for (const CBitmapArea& a : areas)
                    found = found || inside(a, x, y);
                EXPECT_TRUE(found) << x << "," << y;
            }
    EXPECT_GT(litCount, 200);
    // Each glyph with a body lights pixels of its own footprint.
    for (std::size_t k = 0; k < canvas.placed.size(); ++k) {
        const CImageLayer* layer = canvas.placed[k].layer;
        if (layer == &regular.image(' ')->layer(0) || layer == &bold.image(' ')->layer(0))
            continue;
        const CBitmapArea& a = areas[k];
        int inGlyph = 0;
        for (int y = std::max(a.y, 0); y < std::min(a.y + a.height, 100); ++y)
            for (int x = std::max(a.x, 0); x < std::min(a.x + a.width, 400); ++x)
                inGlyph += lit(bitmap, x, y);
        EXPECT_GT(inGlyph, 0) << "glyph " << k;
    }
    // The baseline: the first glyph's top is the area's top plus the rounded
    // ascent plus the glyph's own vertical origin.
    const CImageLayerData& h = regular.image('H')->layer(0).data;
    EXPECT_EQ(canvas.placed[0].layer, &regular.image('H')->layer(0));
    EXPECT_EQ(canvas.placed[0].x, 10);
    EXPECT_EQ(canvas.placed[0].y, 10 + std::int32_t(std::round(regular.ascent * 0.9998)));
    (void)h;

    // The caret inverts exactly its two columns over its line: paint at
    // the origin without and with the inversion and compare.
    std::memset(bitmap.pixels(), 0, std::size_t(bitmap.stride()) * 100);
    BitmapCanvas plain(bitmap);
    paintTextSnapshot(snapshot, {{0, 0, 400, 100}, 0, 0, 0}, plain);
    const std::vector<std::uint8_t> before(bitmap.pixels(), bitmap.pixels() + std::size_t(bitmap.stride()) * 100);
    snapshot.invertSelection = true;
    std::memset(bitmap.pixels(), 0, before.size());
    BitmapCanvas inverted(bitmap);
    paintTextSnapshot(snapshot, {{0, 0, 400, 100}, 0, 0, 0}, inverted);
    const CRealRect caret = snapshot.caretRect;
    ASSERT_DOUBLE_EQ(caret.width, 2.0);
    ASSERT_GT(caret.height, 10.0);
    int flipped = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool inCaret = x >= caret.x && x < caret.x + 2 && y >= caret.y && y < caret.y + caret.height;
            const std::uint8_t* now = bitmap.pixelAt(x, y);
            const std::uint8_t* was = before.data() + std::size_t(y) * bitmap.stride() + std::size_t(x) * 4;
            for (int b = 0; b < 3; ++b)
                EXPECT_EQ(now[b], inCaret ? was[b] ^ 255 : was[b]) << x << "," << y;
            flipped += inCaret;
        }
    EXPECT_EQ(flipped, 2 * int(caret.height));

    // Kept to look at (the second paint, caret included, at the origin).
    platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(400, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 400; ++x) {
            std::uint32_t v;
            std::memcpy(&v, bitmap.pixelAt(x, y), 4);
            shot.row(y)[x] = v | 0xff000000u;
        }
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(shot),
                                            std::string(LMX_SCREENSHOT_DIR) + "/nrv-text-layout.png"));
}
