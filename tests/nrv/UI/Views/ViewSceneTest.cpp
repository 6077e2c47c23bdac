// A view tree drawn as a window's pass draws it: the root view's sector map
// hands out the dirty sectors to 0, 1 or 3 worker threads beside the
// calling one, every view is prepared once on the calling thread and drawn
// sector by sector through its face, translucent views through their
// opacity layer, a picture tiled from an image set with a wave over it, a
// view cross-fading between two visual states. Every count of workers gives
// the same pixels.
#include "ViewTreeSupport.h"

#include "Core/CClassRecord.h"
#include "Graphics/CColor.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageSet.h"
#include "UI/Render/BitmapKernels.h"
#include "UI/Render/CSectorMap.h"
#include "UI/Views/CViewStateData.h"

#include <platform/gui/PaintContext.h>
#include <platform/gui/PngWriter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

using namespace nrv;
using viewtest::ViewTree;

namespace {

/// Fills its clip area with the grey its "shade" attribute names, read when
/// the pass prepares it (drawing only reads the view).
class ShadeView : public CView {
public:
    static CObject* create() { return new ShadeView; }
    bool prepareDraw() override
    {
        shade = getAttrInt(CTextString("shade"));
        return true;
    }
    void drawContent(CSectorDrawContext& context) const override
    {
        CSectorRect r;
        if (!render().clipArea(0)->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
            return;
        CColor grey;
        buildLinearRamp(grey, 255, 255, 255);
        // Each colour row a step brighter, so a cross-fade shows both sides.
        context.target->fillRect({r.x, r.y, r.width, r.height}, grey, shade + 20 * std::max(context.colorRow, 0), 1.0);
    }
    std::int32_t shade = 0;
};

// One opaque run of two pixels (blue 7, green 8, red 9) per row, two rows.
const std::uint8_t kPicture[] = {0, 0, 10,           0, 0, 0, 17, 0, 0, 0, (2 << 3) | 2, 7, 8, 9, 7,
                                 8, 9, (2 << 3) | 2, 7, 8, 9, 7,  8, 9};

/// Draws image 0 of its set at its clip's corner, tiled across, and a wave
/// through its middle; colours and points are made when the pass prepares it.
class PictureView : public CView {
public:
    static CObject* create() { return new PictureView; }
    bool prepareDraw() override
    {
        render().prepareImageColors(0, false, colors);
        const CRealRect clip = area()->clipRect();
        points.clear();
        for (std::int32_t i = 0; i < std::int32_t(clip.width); ++i) {
            points.push_back(clip.x + i);
            points.push_back(clip.y + clip.height / 2 + 20 * std::sin(i * 0.05));
        }
        return true;
    }
    void drawContent(CSectorDrawContext& context) const override
    {
        const CPixelRect& r = render().clipArea(0)->rect();
        render().drawLayers(context, 0, false, colors, r.x, r.y, 0, 1.0, true, false, false);
        CColor ink;
        buildLinearRamp(ink, 250, 250, 120);
        render().drawCurve(context, points.data(), std::int32_t(points.size() / 2), 2.5, 1.0, ink, 255, true);
    }
    CViewRender::CPreparedColors colors;
    std::vector<double> points;
};

void registerShadeView()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static CClassRecord record;
    CView::registerHandlers(record);
    ASSERT_EQ(registerCreator(CTextString("test:shade-view"), &ShadeView::create, &record), nullptr);
    static CClassRecord pictureRecord;
    CView::registerHandlers(pictureRecord);
    ASSERT_EQ(registerCreator(CTextString("test:picture-view"), &PictureView::create, &pictureRecord), nullptr);
}

void prepareTree(CView* view, std::int32_t pass)
{
    prepareForPass(view->render(), pass);
    for (std::uint32_t i = 0; i < view->childCount(); ++i)
        if (auto* child = dynamic_cast<CView*>(view->getChild(i)))
            prepareTree(child, pass);
}

void drawSector(CSector& s)
{
    CSectorDrawContext context;
    context.target = &s.picture;
    context.sectorColumn = s.column;
    context.sectorRow = s.row;
    context.sectorX = s.column * CSector::kWidth;
    context.sectorY = s.row * CSector::kHeight;
    context.clipRect = {0, 0, CSector::kWidth, CSector::kHeight};
    std::memset(s.picture.pixels(), 0, std::size_t(s.picture.stride()) * CSector::kHeight);
    for (const auto& [z, views] : s.zLayers)
        for (CSectorView* face : views)
            if (CView* view = CViewRender::viewOf(face))
                renderSector(view->render(), context);
}

/// One pass with that many workers; the pixels of every sector, row by row.
std::vector<std::uint8_t> renderPass(CView* root, int workers, std::int32_t pass)
{
    auto owned = std::make_unique<CSectorMap>();
    CSectorMap* map = owned.get();
    root->render().setSectorMap(std::move(owned));
    EXPECT_EQ(map->resize(&root->render(), 700, 300), nullptr);
    prepareTree(root, pass);
    auto work = [map] {
        bool more = true;
        while (more)
            if (CSector* s = map->takeNextSector(more))
                drawSector(*s);
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(map->sectorsInDrawing().size(), std::size_t(map->columns() * map->rows()));
    map->finishDrawing();
    std::vector<std::uint8_t> pixels;
    for (std::int32_t r = 0; r < map->rows(); ++r)
        for (std::int32_t c = 0; c < map->columns(); ++c) {
            const CLinearBitmap& b = map->sector({c, r})->picture;
            pixels.insert(pixels.end(), b.pixels(), b.pixels() + std::size_t(b.stride()) * CSector::kHeight);
        }
    return pixels;
}

} // namespace

TEST(ViewScene, EveryWorkerCountDrawsTheSamePixels)
{
    registerShadeView();
    ViewTree tree("SceneViews.xml", R"(<ui:view name="root" is-root-view="true" width="700" height="300">
        <test:shade-view name="bg" placement="full" width="full" height="full" shade="200">
          <test:shade-view name="bar" placement="top" width="full" height="70" shade="90"/>
          <test:shade-view name="glass" placement="left" width="330" height="full" shade="100" opacity="0.5">
            <test:shade-view name="inner" placement="top" width="40" height="150" shade="250"/>
          </test:shade-view>
          <test:shade-view name="right" placement="right" width="120" height="full" shade="30"/>
          <test:picture-view name="pic" placement="top" width="240" height="60"/>
          <test:shade-view name="morph" placement="bottom" width="200" height="40" shade="60"/>
        </test:shade-view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CImageSet set;
    CImageLayer& layer = set.createImage(0).addLayer();
    layer.data.width = 2;
    layer.data.height = 2;
    layer.data.padWidth = 5;
    layer.data.bytesPerPixel = 4;
    layer.data.textureIndex = -1;
    layer.data.setPixels(kPicture, sizeof kPicture);
    tree.find("ui.root.bg.pic")->render().setImageSet(&set);
    // A view between two visual states, 30 % of the way.
    CView* morph = tree.find("ui.root.bg.morph");
    CViewStateData& fade = morph->ensureStateData();
    fade.isVisualMorphing = true;
    fade.morphProgress = 0.3;
    fade.fromVisual.colorState = CTextString("from");
    fade.toVisual.colorState = CTextString("to");
    const std::vector<std::uint8_t> alone = renderPass(tree.find("ui.root"), 0, 1);
    EXPECT_EQ(renderPass(tree.find("ui.root"), 1, 2), alone);
    EXPECT_EQ(renderPass(tree.find("ui.root"), 3, 3), alone);

    // The glass at half opacity over the background: 200 + ⌊32768 × (100 − 200) / 65536⌋.
    CView* root = tree.find("ui.root");
    auto* map = static_cast<CSectorMap*>(root->render().sectorMap());
    const CRealRect glass = tree.find("ui.root.bg.glass")->area()->clipRect();
    const std::int32_t gx = std::int32_t(glass.x) + 200, gy = std::int32_t(glass.y) + 200;
    const CLinearBitmap& s = map->sector({gx / 256, gy / 128})->picture;
    EXPECT_EQ(s.pixelAt(gx % 256, gy % 128)[0], 150);
    // The inner view, at its own opacity product 0.5 over the glass's 150:
    // 150 + ⌊32768 × (250 − 150) / 65536⌋ (the glass alone would leave 150).
    const CRealRect inner = tree.find("ui.root.bg.glass.inner")->area()->clipRect();
    const std::int32_t ix = std::int32_t(inner.x) + 5, iy = std::int32_t(inner.y) + 5;
    EXPECT_EQ(map->sector({ix / 256, iy / 128})->picture.pixelAt(ix % 256, iy % 128)[2], 200);

    // The picture's tiles every 7 pixels along its first row.
    const CRealRect pic = tree.find("ui.root.bg.pic")->area()->clipRect();
    for (std::int32_t k = 0; k < 3; ++k) {
        const std::int32_t px = std::int32_t(pic.x) + 7 * k, py = std::int32_t(pic.y);
        const std::uint8_t* p = map->sector({px / 256, py / 128})->picture.pixelAt(px % 256, py % 128);
        EXPECT_EQ(p[0], 7) << k;
        EXPECT_EQ(p[2], 9) << k;
    }
    // The cross-fade: the "from" row (1) at 70 % over the background, then
    // the "to" row (2) at 30 % over that.
    const CRealRect m = morph->area()->clipRect();
    const std::int32_t mx = std::int32_t(m.x) + 3, my = std::int32_t(m.y) + 3;
    const std::int32_t base = 200, from = 60 + 20 * morph->render().passState().fromRow,
                       to = 60 + 20 * morph->render().passState().toRow;
    EXPECT_EQ(morph->render().passState().fromRow, 1);
    EXPECT_EQ(morph->render().passState().toRow, 2);
    const std::int32_t half = base + ((45875 * (from - base)) >> 16);
    const std::int32_t faded = half + ((19661 * (to - half)) >> 16);
    EXPECT_EQ(map->sector({mx / 256, my / 128})->picture.pixelAt(mx % 256, my % 128)[1], faded);

    // Painted into a root as the window paints, read back, and kept to look at.
    platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(700, 300);
    platform::gui::PaintContext paint(shot, 0, 0, platform::gui::Region(platform::gui::Rect::ofSize(0, 0, 700, 300)));
    for (std::int32_t row = 0; row < map->rows(); ++row)
        for (std::int32_t column = 0; column < map->columns(); ++column)
            map->sector({column, row})->picture.blitTo(paint, column * 256, row * 128, 256, 128);
    for (const auto& [x, y] : {std::pair{gx, gy}, std::pair{mx, my}, std::pair{699, 299}}) {
        std::uint32_t want;
        std::memcpy(&want, map->sector({x / 256, y / 128})->picture.pixelAt(x % 256, y % 128), 4);
        EXPECT_EQ(shot.pixel(x, y) & 0xffffffu, want & 0xffffffu) << x << "," << y;
    }
    for (std::int32_t y = 0; y < 300; ++y)
        for (std::int32_t x = 0; x < 700; ++x)
            shot.row(y)[x] |= 0xff000000u;
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(shot),
                                            std::string(LMX_SCREENSHOT_DIR) + "/nrv-render-views.png"));
}
