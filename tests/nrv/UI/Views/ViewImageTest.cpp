// A view's image queries and drawing operations over a hand-made image set:
// sizes, ranges, alignment, colours and tones, prepared colours, the
// mismatch refusal, tile positions, fills, inversion and lines.
#include "ViewTreeSupport.h"

#include "Graphics/CColor.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageSet.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CViewStateData.h"

#include <cstring>
#include <set>

using namespace nrv;
using viewtest::LogCapture;
using viewtest::ViewTree;

namespace {

// One opaque pixel (blue 7, green 8, red 9) as a run-coded row.
const std::uint8_t kDot[] = {0, 0, 6, 0, 0, 0, (1 << 3) | 2, 7, 8, 9};

struct Fixture {
    Fixture()
        : tree("ImageViews.xml", R"(<ui:view name="root" is-root-view="true" width="1024" height="256">
            <ui:view name="v" placement="full" width="full" height="full" image-set-range="hover"/></ui:view>)")
    {
        // Images 0 and 1 plain, 2 and 3 the range "hover"; image 4 a dot
        // drawn every 50 pixels (its pad makes the step).
        const std::int32_t sizes[][5] = {// width, height, pad width, pad height, shade
                                         {50, 10, 0, 0, 256},
                                         {31, 7, 4, 1, 1},
                                         {20, 20, 0, 0, 128},
                                         {8, 8, 0, 0, 0}};
        for (std::uint32_t k = 0; k < 4; ++k) {
            CImage& image = set.createImage(k);
            for (std::uint32_t l = 0; l < 1 + k % 2; ++l) {
                CImageLayer& layer = image.addLayer();
                layer.data.width = sizes[k][0];
                layer.data.height = sizes[k][1];
                layer.data.padWidth = sizes[k][2];
                layer.data.padHeight = sizes[k][3];
                layer.data.shade = sizes[k][4];
                layer.colorSlot = std::int32_t(l);
            }
        }
        set.setGroup(CTextString("hover"), 2, 3);
        CImageLayer& dot = set.createImage(4).addLayer();
        dot.data.width = 1;
        dot.data.height = 1;
        dot.data.padWidth = 49;
        dot.data.padHeight = 49;
        dot.data.bytesPerPixel = 4;
        dot.data.textureIndex = -1;
        dot.data.setPixels(kDot, sizeof kDot);
        view = tree.find("ui.root.v");
        view->render().setImageSet(&set);
    }

    /// A cleared sector bitmap with its draw context.
    struct Sector {
        Sector(std::int32_t column, std::int32_t row)
        {
            EXPECT_EQ(bitmap.resize(256, 128), nullptr);
            std::memset(bitmap.pixels(), 0, std::size_t(bitmap.stride()) * 128);
            context.target = &bitmap;
            context.sectorColumn = column;
            context.sectorRow = row;
            context.sectorX = 256 * column;
            context.sectorY = 128 * row;
            context.clipRect = {0, 0, 256, 128};
            context.imageSetRange = &range;
        }
        std::set<std::pair<int, int>> marked() const
        {
            std::set<std::pair<int, int>> at;
            for (std::int32_t y = 0; y < 128; ++y)
                for (std::int32_t x = 0; x < 256; ++x)
                    if (bitmap.pixelAt(x, y)[0] != 0)
                        at.insert({x, y});
            return at;
        }
        CLinearBitmap bitmap;
        CTextString range;
        CSectorDrawContext context;
    };

    CImageSet set;
    ViewTree tree;
    CView* view = nullptr;
};

} // namespace

TEST(ViewImage, SizesRangesAndTones)
{
    Fixture f;
    ASSERT_TRUE(f.tree.errors.empty()) << f.tree.errors[0];
    CViewRender& r = f.view->render();
    double w = 0, h = 0;
    r.getImageSize(1, false, false, w, h);
    EXPECT_EQ(w, 35);
    EXPECT_EQ(h, 8);
    r.getImageSize(0, true, false, w, h); // the range "hover" starts at image 2
    EXPECT_EQ(w, 20);
    r.getImageSize(9, false, false, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    f.view->rootView()->area()->scalePair()[1] = 1.5;
    r.getImageSize(1, false, true, w, h);
    EXPECT_EQ(w, 52); // (int)(35 × 1.5)
    EXPECT_EQ(h, 12);
    f.view->rootView()->area()->scalePair()[1] = 1.0;

    EXPECT_EQ(r.getImage(1, true), f.set.image(3));
    EXPECT_EQ(r.getImage(2, true), f.set.image(4));
    // The shown visual state's range wins over the attribute; without one
    // the attribute names the range.
    ASSERT_NE(f.view->stateData(), nullptr);
    ASSERT_EQ(f.tree.set("ui.root.v", "image-set-range", "nope"), "");
    EXPECT_EQ(r.getImage(1, true), f.set.image(3));
    f.view->stateData()->fromVisual.imageSetRange = CTextString();
    {
        LogCapture log;
        ASSERT_EQ(f.tree.set("ui.root.v", "image-set-range", "nope"), "");
        EXPECT_EQ(r.getImage(1, true), f.set.image(1));
        EXPECT_TRUE(log.has("Range not found <nope>"));
    }
    {
        LogCapture log;
        ASSERT_EQ(f.tree.set("ui.root.v", "image-set-range", ""), "");
        EXPECT_EQ(r.getImage(1, true), f.set.image(1));
        EXPECT_TRUE(log.lines.empty());
    }

    struct Tone {
        std::int32_t image, tone;
    };
    for (const Tone t : {Tone{0, 255}, Tone{1, 0}, Tone{2, 127}, Tone{3, 0}}) {
        std::int32_t tone = -1;
        EXPECT_NE(r.getImageColor(t.image, false, tone), nullptr);
        EXPECT_EQ(tone, t.tone) << t.image;
    }
    std::int32_t tone = 9;
    EXPECT_EQ(r.getImageColor(7, false, tone), nullptr);
    EXPECT_EQ(tone, 0);
}

TEST(ViewImage, AlignedCoordinatesRoundTheSpareSpaceAwayFromZero)
{
    Fixture f;
    ASSERT_TRUE(f.tree.errors.empty()) << f.tree.errors[0];
    CViewRender& r = f.view->render();
    const std::int32_t area = r.addClipArea();
    r.setClipAreaRect(area, CRealRect{10, 20, 101, 30});
    struct Case {
        std::int32_t h, v, x, y;
    };
    // Image 0 is 50 × 10: 25.5 rounds to 26, 10 to 10.
    for (const Case c : {Case{0, 0, 36, 30}, Case{1, 1, 61, 40}, Case{-1, -1, 10, 20}, Case{1, 0, 61, 30}}) {
        std::int32_t x = -7, y = -7;
        r.getAlignedImageCoords(0, false, c.h, c.v, area, x, y);
        EXPECT_EQ(x, c.x) << c.h;
        EXPECT_EQ(y, c.y) << c.v;
    }
    std::int32_t x = -7, y = -7;
    r.getAlignedImageCoords(8, false, 0, 0, area, x, y); // no image: untouched
    EXPECT_EQ(x, -7);
    LogCapture log;
    r.getAlignedImageCoords(0, false, 0, 0, 0, x, y);
    EXPECT_TRUE(log.has("getAlignedImageCoords CLIP 0 // ui.root.v"));
}

TEST(ViewImage, PreparedColorsFollowTheLayersAndTheDisabledState)
{
    Fixture f;
    ASSERT_TRUE(f.tree.errors.empty()) << f.tree.errors[0];
    CViewRender& r = f.view->render();
    CViewRender::CPreparedColors colors;
    r.prepareImageColors(1, false, colors);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[1], &f.view->colorTable()->getSlotColor(1));
    ASSERT_EQ(f.tree.set("ui.root", "is-disabled", "true"), "");
    prepareForPass(r, 1); // the pass takes the disabled state
    r.prepareImageColors(1, false, colors);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0], &f.view->colorTable()->getDisabledColor());
    EXPECT_EQ(colors[1], &f.view->colorTable()->getDisabledColor());
    r.prepareImageColors(6, false, colors);
    EXPECT_EQ(colors.size(), 0u);

    // Two colours for a one-layer image: nothing drawn, one log line.
    CColor ink;
    CViewRender::CPreparedColors two;
    two.add(&ink);
    two.add(&ink);
    Fixture::Sector s(0, 0);
    LogCapture log;
    r.drawLayers(s.context, 4, false, two, 30, 30, 0, 1.0, false, false, false);
    EXPECT_TRUE(s.marked().empty());
    EXPECT_TRUE(log.has("PreparedColors mismatch // ui.root.v"));
}

TEST(ViewImage, TilesStartAWholeNumberOfStepsBeforeTheSector)
{
    Fixture f;
    ASSERT_TRUE(f.tree.errors.empty()) << f.tree.errors[0];
    CViewRender& r = f.view->render();
    CViewRender::CPreparedColors colors;
    r.prepareImageColors(4, false, colors);
    ASSERT_EQ(colors.size(), 1u);
    struct Case {
        std::int32_t x;
        std::set<int> columns; // within the sector from 256
    };
    // From 130 the tiles sit at 230, 280, … 480; from 300 at 250, 300, … 500.
    for (const Case& c : {Case{130, {24, 74, 124, 174, 224}}, Case{300, {44, 94, 144, 194, 244}}}) {
        Fixture::Sector s(1, 0);
        r.drawLayers(s.context, 4, false, colors, c.x, 10, 0, 1.0, true, false, false);
        std::set<int> columns;
        for (const auto& [x, y] : s.marked()) {
            columns.insert(x);
            EXPECT_EQ(y, 10);
        }
        EXPECT_EQ(columns, c.columns) << c.x;
    }
    // Both directions: rows at 10 + 50 k that meet row 1 (128 … 255).
    Fixture::Sector s(1, 1);
    r.drawLayers(s.context, 4, false, colors, 130, 10, 0, 1.0, true, true, false);
    std::set<int> rows;
    for (const auto& [x, y] : s.marked())
        rows.insert(y);
    EXPECT_EQ(rows, (std::set<int>{32, 82}));
    EXPECT_EQ(s.marked().size(), 10u);
}

TEST(ViewImage, FillsInversionAndLines)
{
    Fixture f;
    ASSERT_TRUE(f.tree.errors.empty()) << f.tree.errors[0];
    CViewRender& r = f.view->render();
    const std::int32_t area = r.addClipArea();
    r.setClipAreaRect(area, CRealRect{250, 10, 20, 5}); // crosses into sector column 1
    CColor grey;
    buildLinearRamp(grey, 200, 100, 50);

    Fixture::Sector s(1, 0);
    r.fillClipArea(s.context, area, grey, 255);
    EXPECT_EQ(s.marked().size(), 14u * 5);
    EXPECT_EQ(s.bitmap.pixelAt(0, 10)[2], 200);
    EXPECT_EQ(s.bitmap.pixelAt(13, 14)[0], 50);
    r.invertClipArea(s.context, area);
    const std::uint8_t* p = s.bitmap.pixelAt(5, 12);
    EXPECT_EQ(p[0], 50 ^ 64);
    EXPECT_EQ(p[1], 100 ^ 255);
    EXPECT_EQ(p[2], 200 ^ 255);
    EXPECT_EQ(p[3], 0 ^ 255);

    // Lines: inside the total area only; an alpha that rounds to 0 draws nothing.
    Fixture::Sector l(0, 1);
    r.drawLine(l.context, 40, 100, 40, 400, 1.0, grey, 255); // vertical, cut to the sector's rows
    r.drawLine(l.context, 10, 130, 5, 999, 1.0, grey, 255);  // horizontal at row 130 whatever the second y
    r.drawLine(l.context, 60, 140, 60, 150, 1.0 / 200000, grey, 255);
    std::size_t vertical = 0, horizontal = 0;
    for (const auto& [x, y] : l.marked()) {
        vertical += x == 40;
        horizontal += y == 2 && x != 40;
        EXPECT_NE(x, 60);
    }
    EXPECT_EQ(vertical, 128u);
    EXPECT_EQ(horizontal, 6u); // columns 5 … 10
}

TEST(ViewImage, ColourAndImageSetHandlers)
{
    Fixture f;
    ASSERT_TRUE(f.tree.errors.empty()) << f.tree.errors[0];
    CViewColorTable* colors = f.view->colorTable();
    colors->prepare();
    f.view->clearDirty();
    ASSERT_EQ(f.tree.set("ui.root.v", "color", "Panel"), ""); // the same name: redraw only
    EXPECT_FALSE(colors->isDirty());
    EXPECT_TRUE(f.view->isInvalid());
    ASSERT_EQ(f.tree.set("ui.root.v", "color", "Knob"), "");
    EXPECT_EQ(colors->name().toUtf8(), "Knob");
    EXPECT_TRUE(colors->isDirty());
    colors->prepare();
    ASSERT_EQ(nrvtest::message(f.view->runEvent(CTextString("dynamic-palette-updated"))), "");
    EXPECT_TRUE(colors->isDirty());

    // Only a root view binds a palette; an empty name binds nothing.
    EXPECT_EQ(f.tree.set("ui.root.v", "palette", "missing"), "");
    EXPECT_EQ(f.tree.set("ui.root", "palette", ""), "");
    EXPECT_EQ(f.tree.set("ui.root", "palette", "missing"), "Unable to find palette object 'missing'.");

    // A path to no image-set object keeps the set; an empty one clears it.
    EXPECT_EQ(f.tree.set("ui.root.v", "image-set", "ui.root"),
              "Name attribute 'image-set' refers to object 'ui.root' ('ui.root') of incompatible type.");
    EXPECT_EQ(f.view->render().imageSet(), &f.set);
    EXPECT_NE(f.tree.set("ui.root.v", "image-set", "ui.nothing"), "");
    EXPECT_EQ(f.view->render().imageSet(), &f.set);
    ASSERT_EQ(f.tree.set("ui.root.v", "image-set", ""), "");
    EXPECT_EQ(f.view->render().imageSet(), nullptr);
}

TEST(ViewImage, DrawingTakesTheRangeOfTheStateOrOfThePreparedAttribute)
{
    Fixture f;
    ASSERT_TRUE(f.tree.errors.empty()) << f.tree.errors[0];
    f.set.setGroup(CTextString("dots"), 4, 4);
    CViewRender& r = f.view->render();
    CViewRender::CPreparedColors colors;
    r.prepareImageColors(4, false, colors);
    {
        // The state's range names the dot.
        Fixture::Sector s(0, 0);
        s.range = CTextString("dots");
        r.drawLayers(s.context, 0, true, colors, 20, 30, 0, 1.0, false, false, false);
        EXPECT_EQ(s.marked(), (std::set<std::pair<int, int>>{{20, 30}}));
    }
    // No state range: the attribute as the last pass prepared it; before any
    // pass that is no range, so image 0, which has no pixels.
    ASSERT_EQ(f.tree.set("ui.root.v", "image-set-range", "dots"), "");
    {
        Fixture::Sector s(0, 0);
        r.drawLayers(s.context, 0, true, colors, 20, 30, 0, 1.0, false, false, false);
        EXPECT_TRUE(s.marked().empty());
    }
    prepareForPass(r, 1);
    Fixture::Sector s(0, 0);
    r.drawLayers(s.context, 0, true, colors, 20, 30, 0, 1.0, false, false, false);
    EXPECT_EQ(s.marked(), (std::set<std::pair<int, int>>{{20, 30}}));
}
