// A view tree drawn as a window's pass draws it: the root view's sector map
// hands out the dirty sectors to 0, 1 or 3 worker threads beside the
// calling one, every view is prepared once on the calling thread and drawn
// sector by sector through its face, translucent views through their
// opacity layer. Every count of workers gives the same pixels.
#include "ViewTreeSupport.h"

#include "Core/CClassRecord.h"
#include "Other/CColor.h"
#include "UI/BitmapKernels.h"
#include "UI/CSectorMap.h"

#include <cstring>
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
        context.target->fillRect({r.x, r.y, r.width, r.height}, grey, shade, 1.0);
    }
    std::int32_t shade = 0;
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
        </test:shade-view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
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
}
