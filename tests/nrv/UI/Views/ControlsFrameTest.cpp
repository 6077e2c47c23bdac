// The frame over a hand-made image set of nine flat pieces: which piece is
// drawn where (read back pixel by pixel), corners wider than the frame, the
// caption's opening in the top edge, the texture offset at a fractional
// window scale, the centre fill switch, frames with nothing to draw, and
// the status line's flip between bottom and top.
#include "ViewImageSupport.h"
#include "ViewTreeSupport.h"

#include "Graphics/CPaletteObject.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CFrame.h"

#include <memory>
#include <string>
#include <vector>

using namespace nrv;
using viewtest::OwnBlockImage;
using viewtest::registerScaleSetter;
using viewtest::ViewTree;

namespace {

/// Entry e of the range is image e + 1, blue 100 + e; the corners have the
/// sizes given, the edges and the centre are 4 × 4.
struct FrameSet {
    CImageSet set;
    std::vector<std::unique_ptr<OwnBlockImage>> images;
    // Width and height of entries 4 (bottom-left), 5, 6 (top-left), 7.
    explicit FrameSet(std::int32_t cornerWidth = 4, std::int32_t rightWidth = 4)
    {
        for (std::int32_t e = 0; e < 9; ++e) {
            std::int32_t w = 4;
            if (e == 4 || e == 6)
                w = cornerWidth;
            if (e == 5 || e == 7)
                w = rightWidth;
            images.push_back(
                std::make_unique<OwnBlockImage>(set, std::uint32_t(e + 1), w, 4, 0, std::uint8_t(100 + e)));
        }
        set.setGroup(CTextString("Frame"), 1, 9);
    }
};

std::string frameTree(const std::string& attrs, const char* width, double scale = 1.0)
{
    return "<palette name=\"p\"><core:object name=\"Panel\" tone=\"40C080\"/></palette><ui:view name=\"root\" "
           "is-root-view=\"true\" width=\"250\" height=\"100\"><test:scale-setter name=\"s\" "
           "scale=\"" +
           std::to_string(scale) + "\"/><ui:frame name=\"f\" color=\"Panel\" placement=\"left\" width=\"" + width +
           "\" height=\"12\" " + attrs +
           "/><ui:view name=\"cap\" placement=\"left\" width=\"60\" height=\"5\"/></ui:view>";
}

const char* kBordered = "has-borders=\"true\" has-center=\"true\"";

/// Binds the set (when given), lays the tree out and draws the frame over
/// a background of blue 1; the bitmap and whether there was something to draw.
struct Drawn {
    CLinearBitmap bitmap;
    bool hasContent = false;
    Drawn(ViewTree& tree, const CImageSet* set)
    {
        EXPECT_TRUE(tree.errors.empty()) << tree.errors[0];
        CView* frame = tree.find("ui.root.f");
        // The root takes the tree's palette, as a window's root takes the shared one.
        tree.find("ui.root")->colorTable()->setPalette(tree.find<CPaletteObject>("ui.p")->palette());
        if (set) {
            frame->render().setImageSet(set);
            EXPECT_EQ(tree.set("ui.root.f", "image-set-range", "Frame"), "");
        }
        EXPECT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
        EXPECT_EQ(bitmap.resize(256, 128), nullptr);
        for (std::int32_t y = 0; y < 128; ++y)
            for (std::int32_t x = 0; x < 256; ++x)
                bitmap.pixelAt(x, y)[0] = 1;
        CSectorDrawContext context;
        context.target = &bitmap;
        context.clipRect = {0, 0, 256, 128};
        hasContent = prepareForPass(frame->render(), 1);
        renderSector(frame->render(), context);
        const CPixelRect& view = frame->render().clipArea(frame->render().totalAreaIndex())->rect();
        x0 = view.x;
        y0 = view.y;
    }
    /// Blue of the pixel at (x, y) from the frame's top-left corner.
    std::uint8_t blue(std::int32_t x, std::int32_t y) const { return bitmap.pixelAt(x0 + x, y0 + y)[0]; }
    std::int32_t x0 = 0, y0 = 0;
};

/// A piece's layer relative to the frame: x, y, width, height.
std::vector<std::int32_t> layerOf(CFrame* frame, std::int32_t column, std::int32_t row)
{
    const CPixelRect& view = frame->render().clipArea(frame->render().totalAreaIndex())->rect();
    const CPixelRect& r = frame->render().clipArea(frame->pieceLayer(column, row))->rect();
    if (r.width == 0 && r.height == 0)
        return {0, 0, 0, 0};
    return {r.x - view.x, r.y - view.y, r.width, r.height};
}

TEST(Frame, EachPieceInItsPlace)
{
    registerScaleSetter();
    FrameSet pieces;
    struct Case {
        std::int32_t x, y, blue; // 20 × 12 frame; blue 100 + the entry, 1 the background
    };
    const Case cases[] = {
        {0, 0, 106},  {3, 3, 106},  {19, 0, 107}, {16, 3, 107}, {0, 11, 104}, {19, 11, 105},
        {4, 0, 103},  {15, 3, 103}, {0, 4, 101},  {3, 7, 101},  {19, 5, 102}, {16, 7, 102},
        {4, 11, 100}, {15, 8, 100}, {20, 0, 1},   {0, 12, 1},   {0, -1, 1},
    };
    ViewTree tree("FramePieces.xml", frameTree(kBordered, "20"));
    const Drawn d(tree, &pieces.set);
    EXPECT_TRUE(d.hasContent);
    for (const Case& c : cases)
        EXPECT_EQ(d.blue(c.x, c.y), c.blue) << c.x << "," << c.y;
    // The flat centre fill covers the middle, not the edges.
    EXPECT_NE(d.blue(10, 6), 1);
    EXPECT_EQ(d.blue(10, 6), d.blue(4, 4));
    // has-center "false" leaves the middle as it was; with a texture the
    // centre entry is drawn tiled whatever has-center says.
    ViewTree open("FrameOpen.xml", frameTree("has-borders=\"true\" has-center=\"false\"", "20"));
    EXPECT_EQ(Drawn(open, &pieces.set).blue(10, 6), 1);
    ViewTree textured("FrameTexture.xml",
                      frameTree("has-borders=\"true\" has-center=\"false\" is-textured-background=\"true\"", "20"));
    const Drawn t(textured, &pieces.set);
    EXPECT_EQ(t.blue(10, 6), 108);
    EXPECT_EQ(t.blue(4, 4), 108);
    EXPECT_EQ(t.blue(15, 7), 108);
}

TEST(Frame, LayoutOfCornersCaptionAndTextureOffset)
{
    registerScaleSetter();
    struct Case {
        const char* what;
        std::int32_t left, right; // corner widths
        const char* width;
        double scale;
        const char* attrs;
        std::vector<std::int32_t> topLeft, topMiddle, topRight, topSecondHalf;
        std::int32_t middleShift; // origin of the top edge's image inside its layer
    };
    const Case cases[] = {
        // Corners of 10 and 4 in 8 pixels share the shortfall: 7 and 1, no middle.
        {"narrow", 10, 4, "8", 1.0, kBordered, {0, 0, 7, 4}, {0, 0, 0, 0}, {7, 0, 1, 4}, {0, 0, 0, 0}, 0},
        {"plain", 4, 4, "208", 1.0, kBordered, {0, 0, 4, 4}, {4, 0, 200, 4}, {204, 0, 4, 4}, {0, 0, 0, 0}, 0},
        // A 60-pixel caption in a 200-pixel middle: halves of 65, opening 70.
        {"caption",
         4,
         4,
         "208",
         1.0,
         "has-borders=\"true\" path-caption=\"^.cap\"",
         {0, 0, 4, 4},
         {4, 0, 65, 4},
         {204, 0, 4, 4},
         {139, 0, 65, 4},
         0},
        // An offset of 3 at scale 1.5 is 4.5, rounded away from zero to 5;
        // the corners (6 × 6 window pixels) stay in place.
        {"offset",
         4,
         4,
         "40",
         1.5,
         "has-borders=\"true\" textured-background-offset-x=\"3\"",
         {0, 0, 6, 6},
         {6, 0, 48, 6},
         {54, 0, 6, 6},
         {0, 0, 0, 0},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameSet pieces(c.left, c.right);
        ViewTree tree(std::string("FrameLayout-") + c.what + ".xml", frameTree(c.attrs, c.width, c.scale));
        const Drawn d(tree, &pieces.set);
        auto* frame = tree.find<CFrame>("ui.root.f");
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->hasPieces());
        EXPECT_EQ(layerOf(frame, 0, 0), c.topLeft);
        EXPECT_EQ(layerOf(frame, 1, 0), c.topMiddle);
        EXPECT_EQ(layerOf(frame, 2, 0), c.topRight);
        EXPECT_EQ(layerOf(frame, 3, 0), c.topSecondHalf);
        const CPixelRect& middle = frame->render().clipArea(frame->pieceLayer(1, 0))->rect();
        if (middle.width > 0) {
            EXPECT_EQ(frame->pieceOriginX(1, 0) - middle.x, c.middleShift);
            EXPECT_EQ(frame->pieceOriginX(1, 2) - middle.x, c.middleShift);
        }
        const CPixelRect& corner = frame->render().clipArea(frame->pieceLayer(0, 0))->rect();
        EXPECT_EQ(frame->pieceOriginX(0, 0), corner.x);
        if (std::string(c.what) == "caption") {
            // The opening shows the background; the halves their edge.
            EXPECT_EQ(d.blue(68, 0), 103);
            EXPECT_EQ(d.blue(69, 0), 1);
            EXPECT_EQ(d.blue(138, 0), 1);
            EXPECT_EQ(d.blue(139, 0), 103);
        }
        if (std::string(c.what) == "narrow") {
            EXPECT_EQ(d.blue(6, 0), 106);
            EXPECT_EQ(d.blue(7, 0), 107);
        }
    }
}

TEST(Frame, NothingToDraw)
{
    registerScaleSetter();
    // Without corner images the bordered frame draws nothing, not even its
    // centre fill.
    ViewTree bare("FrameBare.xml", frameTree(kBordered, "20"));
    CImageSet empty;
    const Drawn d(bare, &empty);
    EXPECT_FALSE(bare.find<CFrame>("ui.root.f")->hasPieces());
    for (std::int32_t y = -2; y < 14; ++y)
        for (std::int32_t x = 0; x < 30; ++x)
            ASSERT_EQ(d.blue(x, y), 1) << x << "," << y;
    // Without borders and without a layer in entry 5 there is nothing to draw.
    ViewTree flat("FrameFlat.xml", frameTree("has-borders=\"false\"", "20"));
    EXPECT_FALSE(Drawn(flat, &empty).hasContent);
    EXPECT_EQ(flat.find<CFrame>("ui.root.f")->pieceLayer(0, 0), 0);
    // With one it fills the whole view in entry 5's colour.
    FrameSet pieces;
    ViewTree filled("FrameFilled.xml", frameTree("has-borders=\"false\"", "20"));
    const Drawn f(filled, &pieces.set);
    EXPECT_TRUE(f.hasContent);
    EXPECT_NE(f.blue(0, 0), 1);
    EXPECT_EQ(f.blue(19, 11), f.blue(0, 0));
    EXPECT_EQ(f.blue(20, 0), 1);
}

TEST(Frame, ShadowIsAFrame)
{
    ViewTree tree("Shadow.xml", "<ui:view name=\"root\" is-root-view=\"true\" width=\"50\" height=\"50\"><ui:shadow "
                                "name=\"s\" has-borders=\"true\" width=\"10\" height=\"10\"/></ui:view>");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* shadow = tree.find<CFrame>("ui.root.s");
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->hasBorders());
    EXPECT_GT(shadow->pieceLayer(3, 2), shadow->render().totalAreaIndex());
}

} // namespace

namespace {

TEST(StatusLine, EveryMouseEntryFlipsItBetweenBottomAndTop)
{
    struct Case {
        const char* placement;
        std::vector<const char*> after; // the placement after each entry
    };
    const Case cases[] = {
        {"bottom", {"top", "bottom", "top"}},
        {"top", {"bottom", "top"}},
        {"left", {"bottom", "top"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        ViewTree tree("StatusLine" + std::to_string(n++) + ".xml",
                      std::string("<ui:view name=\"root\" is-root-view=\"true\" width=\"200\" height=\"100\">"
                                  "<ui:status-line-controller name=\"s\" placement=\"") +
                          c.placement + "\" width=\"100%\" height=\"10\"/></ui:view>");
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        CView* line = tree.find("ui.root.s");
        ASSERT_NE(line, nullptr);
        for (const char* expected : c.after) {
            ASSERT_EQ(nrvtest::message(line->runEvent(CTextString("mouse-enter"))), "");
            EXPECT_EQ(line->getAttrText(CTextString("placement")).toUtf8(), expected);
            // Placed again at once, in the entry: at the top edge or the
            // bottom edge, and a later update keeps it there.
            const double edge = std::string(expected) == "top" ? 0.0 : 90.0;
            EXPECT_EQ(line->area()->totalRect().y, edge);
            ASSERT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
            EXPECT_EQ(line->area()->totalRect().y, edge);
        }
        // Leaving changes nothing.
        ASSERT_EQ(nrvtest::message(line->runEvent(CTextString("mouse-exit"))), "");
        EXPECT_EQ(line->getAttrText(CTextString("placement")).toUtf8(), c.after.back());
    }
}

} // namespace
