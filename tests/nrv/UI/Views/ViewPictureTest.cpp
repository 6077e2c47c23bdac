// The picture view over hand-made image sets: the crop layer's rectangle at
// window scales 1 and 2, "0" and empty crops, alignment words, the compact
// size, tiling and clipping at the view's edges; and palettes filled from
// the definition data (tones, opacity, the default colour, refusals).
#include "ViewImageSupport.h"
#include "ViewTreeSupport.h"

#include "Graphics/CColor.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageSet.h"
#include "Graphics/CPaletteObject.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CPicture.h"

#include <cstring>
#include <set>
#include <string>

using namespace nrv;
using viewtest::OwnBlockImage;
using viewtest::registerScaleSetter;
using viewtest::ViewTree;

namespace {

// Lays out one picture view under a fixed 200 × 100 root and checks its clip rectangles, image
// origin and drawn pixels, then reads colour ramps from palette definitions. The scene text built
// here goes into a ViewTree; bind then attaches an image set and forces a second layout, and drawn
// renders the view into a bitmap and returns the coordinates it touched. The scene contains a
// test:scale-setter element, so the tests using it call registerScaleSetter first. Expected
// positions are relative to the view's own rectangle, which is subtracted in each check.
std::string pictureTree(double scale, const std::string& attrs, int width = 10, int height = 40)
{
    return "<ui:view name=\"root\" is-root-view=\"true\" width=\"200\" height=\"100\"><test:scale-setter "
           "name=\"s\" scale=\"" +
           std::to_string(scale) + "\"/><ui:picture name=\"p\" placement=\"left\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" " + attrs + "/></ui:view>";
}

/// Binds the set, then lays the picture out again (a new width), so its
/// compact size and image origin follow the set.
void bind(ViewTree& tree, CImageSet& set, const char* width)
{
    // The set is attached before the range is chosen, since "Pic" is a group name looked up in
    // that set. Callers that expect an image define the group beforehand.
    tree.find("ui.root.p")->render().setImageSet(&set);
    ASSERT_EQ(tree.set("ui.root.p", "image-set-range", "Pic"), "");
    ASSERT_EQ(tree.set("ui.root.p", "width", width), "");
    ASSERT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
}

/// The pixels the picture draws into the first sector.
std::set<std::pair<int, int>> drawn(CView* picture)
{
    // At 256 × 128 the bitmap covers the whole 200 × 100 root of the unscaled scenes, so one
    // sector shows everything the picture draws.
    CLinearBitmap bitmap;
    EXPECT_EQ(bitmap.resize(256, 128), nullptr);
    // Cleared first, so that no leftover byte can pass the value test in the loop below.
    std::memset(bitmap.pixels(), 0, std::size_t(bitmap.stride()) * 128);
    CSectorDrawContext context;
    context.target = &bitmap;
    context.clipRect = {0, 0, 256, 128};
    context.sectorWidth = 256;
    context.sectorHeight = 128;
    // The view is prepared for the pass before the sector is rendered; the order matters, as
    // rendering uses what was prepared.
    prepareForPass(picture->render(), 1);
    renderSector(picture->render(), context);
    // The coordinates are those of the bitmap, so callers subtract the view's position. A pixel
    // drawn twice counts once.
    std::set<std::pair<int, int>> at;
    for (std::int32_t y = 0; y < 128; ++y)
        for (std::int32_t x = 0; x < 256; ++x)
            if (bitmap.pixelAt(x, y)[0] == 7)
                at.insert({x, y});
    return at;
}

} // namespace

TEST(Picture, CropLayerFollowsTheBorderAtTheWindowScale)
{
    registerScaleSetter();
    struct Case {
        double scale;
        const char* attrs;
        bool hasCrop, ownLayer;
        std::int32_t x, y, width, height; // the picture layer, relative to the view
    };
    // At scale 2 the 10 × 40 view is 20 × 80 and "TB2" takes 4 from top and bottom: y 4, height 80
    // - 8 = 72. "L1 R3" leaves 10 - 1 - 3 = 6 columns. "L6 R6" needs 12 of 10 columns and "T50" 50
    // of 40 rows, so both sizes stop at 0 instead of going negative, while the offset stays 6, 50.
    // An empty or absent crop still has its own layer, of full size.
    const Case cases[] = {
        {1.0, "crop=\"TB2\"", true, true, 0, 2, 10, 36},
        {2.0, "crop=\"TB2\"", true, true, 0, 4, 20, 72},
        {1.0, "crop=\"L1 R3\"", true, true, 1, 0, 6, 40},
        {1.0, "crop=\"L6 R6 T50\"", true, true, 6, 50, 0,
         0}, // wider and taller than the view: empty {1.0, "crop=\"0\"", false, false, 0, 0, 10, 40},
        {1.0, "crop=\"\"", true, true, 0, 0, 10, 40},
        {1.0, "", true, true, 0, 0, 10, 40},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs + std::string(" at ") + std::to_string(c.scale));
        // The counter gives each case a definition name of its own.
        ViewTree tree("PictureCrop" + std::to_string(n++) + ".xml", pictureTree(c.scale, c.attrs));
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        auto* p = tree.find<CPicture>("ui.root.p");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->hasCrop(), c.hasCrop);
        // An index above that of the total area means the picture has a clip area of its own;
        // without one the two are not apart.
        EXPECT_EQ(p->pictureLayer() > p->render().totalAreaIndex(), c.ownLayer);
        const CPixelRect& view = p->render().clipArea(p->render().totalAreaIndex())->rect();
        const CPixelRect& layer = p->render().clipArea(p->pictureLayer())->rect();
        EXPECT_EQ(layer.x - view.x, c.x);
        EXPECT_EQ(layer.y - view.y, c.y);
        EXPECT_EQ(layer.width, c.width);
        EXPECT_EQ(layer.height, c.height);
    }
}

TEST(Picture, AlignmentWordsAndCompactSize)
{
    registerScaleSetter();
    // Declared outside the loop, so it outlives each tree in the loop that is given its address.
    CImageSet set;
    OwnBlockImage image(set, 3, 20, 10, 0);
    // First and last index are both 3, so the range "Pic" contains exactly the one 20 × 10 image.
    set.setGroup(CTextString("Pic"), 3, 3);
    struct Case {
        const char* h;
        const char* v;
        std::int32_t x, y; // origin relative to the 100 × 40 view
    };
    // The origin is the free space times 0, one half or 1: centred gives (100 - 20) / 2 = 40 and
    // (40 - 10) / 2 = 15, right and bottom give 80 and 30. The words are case-sensitive, and an
    // unknown or empty word falls back to 0, 0 without an error.
    const Case cases[] = {
        {"left", "top", 0, 0},     {"center", "center", 40, 15}, {"right", "bottom", 80, 30},
        {"Right", "Bottom", 0, 0}, {"middle", "centre", 0, 0},   {"", "", 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.h) + "/" + c.v);
        ViewTree tree(
            "PictureAlign" + std::to_string(n++) + ".xml",
            pictureTree(1.0, std::string("crop=\"0\" pic-alignment-h=\"") + c.h + "\" pic-alignment-v=\"" + c.v + "\"",
                        99, 40));
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        // The tree was built with width 99, so 100 is a real change and the layout runs again,
        // this time with the image known.
        bind(tree, set, "100");
        auto* p = tree.find<CPicture>("ui.root.p");
        const CPixelRect& view = p->render().clipArea(p->render().totalAreaIndex())->rect();
        // The expected origins were worked out for 100 pixels, so a different width would make the
        // checks below meaningless.
        ASSERT_EQ(view.width, 100);
        EXPECT_EQ(p->imageOriginX() - view.x, c.x);
        EXPECT_EQ(p->imageOriginY() - view.y, c.y);
        // Its compact size is its image's, unscaled.
        EXPECT_EQ(p->area()->value(CViewArea::Reg::compactWidth), 20);
        EXPECT_EQ(p->area()->value(CViewArea::Reg::compactHeight), 10);
    }
    // Without an image in the range: 0 by 0, and nothing drawn.
    ViewTree tree("PictureNoImage.xml", pictureTree(1.0, "crop=\"0\"", 99, 40));
    // This set has no group "Pic" at all. bind still expects empty error texts, so an unknown
    // range is accepted and simply yields no image.
    CImageSet empty;
    bind(tree, empty, "100");
    CView* p = tree.find("ui.root.p");
    EXPECT_EQ(p->area()->value(CViewArea::Reg::compactWidth), 0);
    EXPECT_EQ(p->area()->value(CViewArea::Reg::compactHeight), 0);
    EXPECT_TRUE(drawn(p).empty());
}

TEST(Picture, TilesOrClipsAtTheViewsEdges)
{
    registerScaleSetter();
    CImageSet set;
    OwnBlockImage tile(set, 1, 2, 2, 5);  // a step of 7 pixels
    OwnBlockImage wide(set, 2, 31, 1, 0); // one run holds at most 31 pixels
    struct Case {
        std::uint32_t image;
        const char* attrs;
        std::size_t count;
        int maxX, maxY;
    };
    // Tiling along one axis leaves the other at a single tile: five tiles of 4 pixels within rows
    // 0 to 1, or two tiles within columns 0 to 1. The second tile row starts at 7 and is 2 high,
    // hence the largest y of 8. The 31 pixel image loses one column in either alignment, so 30
    // pixels remain in row 0.
    const Case cases[] = {
        // 30 × 12: tiles at x 0, 7, 14, 21, 28 (the last cut to 2 columns)
        // and y 0, 7 (each 2 rows): 5 × 2 tiles of 4 pixels.
        {1, "is-tiling-x=\"true\" is-tiling-y=\"true\"", 5 * 2 * 4, 29, 8},
        {1, "is-tiling-x=\"true\"", 5 * 4, 29, 1},
        {1, "is-tiling-y=\"true\"", 2 * 4, 1, 8},
        {1, "", 4, 1, 1},
        // Wider than the view and not tiled: cut at its right edge.
        {2, "", 30, 29, 0},
        {2, "pic-alignment-h=\"right\"", 30, 29, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.image) + " " + c.attrs);
        // Both images live in the same set, so the group is redefined for each case before bind
        // selects it by name.
        set.setGroup(CTextString("Pic"), std::int32_t(c.image), std::int32_t(c.image));
        ViewTree tree("PictureTile" + std::to_string(n++) + ".xml",
                      pictureTree(1.0, std::string("crop=\"0\" ") + c.attrs, 29, 12));
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        bind(tree, set, "30");
        CView* p = tree.find("ui.root.p");
        const CPixelRect& view = p->render().clipArea(p->render().totalAreaIndex())->rect();
        const auto at = drawn(p);
        // Count and bounds work together: the count finds missing or extra pixels, the bounds find
        // the right number of pixels in the wrong place.
        EXPECT_EQ(at.size(), c.count);
        for (const auto& [x, y] : at) {
            EXPECT_GE(x - view.x, 0);
            EXPECT_LE(x - view.x, c.maxX);
            EXPECT_GE(y - view.y, 0);
            EXPECT_LE(y - view.y, c.maxY);
        }
    }
}

TEST(Picture, PaletteFromTheDefinition)
{
    // "Plain" has no tone and takes the palette's default; "Loud" has its opacity of 7 limited to
    // 1. The palette "none" has neither a tone nor a default, and "grey" has a tone but no
    // default.
    ViewTree tree("PaletteDefs.xml", R"(<palette name="p" default-tone="102030">
          <core:object name="Panel" tone="FF8000" opacity="0.5"/>
          <core:object name="Text" tone="00ff7f"/>
          <core:object name="Loud" tone="FFFFFF" opacity="7"/>
          <core:object name="Plain"/>
        </palette>
        <palette name="none"><core:object name="Panel"/></palette>
        <palette name="grey"><core:object name="Panel" tone="000000"/></palette>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* p = tree.find<CPaletteObject>("ui.p");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->palette(), nullptr);
    // For "Panel" at shade 128, green is 128 × 128 / 255 = 64.25, so 64. For "Text" at shade 1,
    // blue is 127 / 255, just under one half, so 0. "Missing" is not defined and gets the default
    // 102030, in decimal 16, 32, 48.
    struct Case {
        const char* name;
        int shade, red, green, blue;
        double opacity;
    };
    // Shade i is component × i / 255, rounded half away from zero.
    const Case cases[] = {
        {"Panel", 255, 255, 128, 0, 0.5},  {"Panel", 128, 128, 64, 0, 0.5},   {"Text", 255, 0, 255, 127, 1.0},
        {"Text", 1, 0, 1, 0, 1.0},         {"Loud", 255, 255, 255, 255, 1.0}, {"Plain", 255, 16, 32, 48, 1.0},
        {"Missing", 255, 16, 32, 48, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.shade));
        const CColor& color = p->palette()->findColor(CTextString(c.name), 0.0);
        ASSERT_NE(color.ramp(), nullptr);
        // The ramp is three runs of 256 entries, red first, green from 256 and blue from 512, each
        // indexed by the shade.
        EXPECT_EQ(color.ramp()[c.shade], c.red);
        EXPECT_EQ(color.ramp()[256 + c.shade], c.green);
        EXPECT_EQ(color.ramp()[512 + c.shade], c.blue);
        EXPECT_EQ(color.opacity, c.opacity);
    }
    // An entry without any tone to use creates no palette, so callers have to expect null here.
    EXPECT_EQ(tree.find<CPaletteObject>("ui.none")->palette(), nullptr);
    // Without "default-tone" the default colour is grey 454545.
    const CColor& fallback = tree.find<CPaletteObject>("ui.grey")->palette()->defaultColor;
    // Shade 255 returns the component itself, 0x45.
    EXPECT_EQ(fallback.ramp()[255], 0x45);

    struct Bad {
        const char* xml;
        const char* error;
    };
    // The tone must be exactly six hexadecimal digits: a letter beyond F, a leading "#" and a
    // missing digit are all refused. The same check covers an entry's tone and the default tone,
    // and the message quotes the text as written.
    const Bad bad[] = {
        {R"(<palette name="b"><core:object name="Panel" tone="GG0000"/></palette>)",
         "Invalid colour tone 'GG0000' (six hexadecimal digits RRGGBB expected)."},
        {R"(<palette name="b" default-tone="#102030"/>)",
         "Invalid colour tone '#102030' (six hexadecimal digits RRGGBB expected)."},
        {R"(<palette name="b"><core:object name="Panel" tone="12345"/></palette>)",
         "Invalid colour tone '12345' (six hexadecimal digits RRGGBB expected)."},
    };
    int n = 0;
    for (const Bad& b : bad) {
        ViewTree failing("PaletteBad" + std::to_string(n++) + ".xml", b.xml);
        ASSERT_FALSE(failing.errors.empty()) << b.xml;
        EXPECT_EQ(failing.errors[0], b.error);
    }
}
