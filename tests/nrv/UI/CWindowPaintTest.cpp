// A main window on the memory back end from its definition to the pixels it
// presents: the root view's first content-ready creates the window, the
// first paint runs the pass and blits the sectors. Two fill views straddle
// the sector edges; the presented image is read back at pixel factor 1 and
// in retina mode (sectors drawn at twice the density, shrunk on the blit):
// both give the same picture at the same window size.
#include "UI/CWindowClass.h"
#include "UI/CWindowRenderer.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <cstdint>
#include <string>

namespace gui = platform::gui;
using nrv::CTextString;

namespace {

struct PaintScene {
    explicit PaintScene(const std::string& name, bool retina)
    {
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Paint VST2 "))), "");
        auto backend = std::make_unique<gui::MemoryBackend>();
        memory = backend.get();
        ui = gui::UiThread::adoptCurrent(std::move(backend));
        // 600 x 300 design units: three sector columns, three rows at
        // factor 1, five and five in retina mode.
        viewtest::registerDefinition(
            name, std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
                      R"(<ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
                <ui:view name="main" is-root-view="true" width="600" height="300">
                  <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5" is-retina-mode=")" +
                      (retina ? "true" : "false") + R"(">
                    <ui:update-timer name="render-timer" fps="40"/>
                    <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                       update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
                  <test:fill-view name="band" placement="top" width="full" height="140" level="90"/>
                  <test:fill-view name="post" placement="left" width="300" height="full" level="200"/>
                </ui:view></ui:ui-event-bridge></user-interface>)");
        // As the editor does: the root's attributes first, then the definition.
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        if (!root)
            return;
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
        renderer = dynamic_cast<nrv::CWindowRenderer*>(root->findObject(CTextString("ui.main.window-renderer")));
        ui->pumpUntilIdle();
    }
    ~PaintScene()
    {
        if (root)
            nrv::CObject::destroyTree(root);
        ui->pumpUntilIdle();
    }
    gui::SharedImage pixels() const
    {
        return renderer && renderer->window() ? memory->readback(renderer->window()->handle()) : gui::SharedImage();
    }
    gui::MemoryBackend* memory = nullptr;
    std::unique_ptr<gui::UiThread> ui;
    nrv::CObject* root = nullptr;
    nrv::CWindowRenderer* renderer = nullptr;
    std::vector<std::string> errors;
};

/// The grey of a presented pixel (the blue byte; the fills are grey).
std::int32_t grey(const gui::SharedImage& image, std::int32_t x, std::int32_t y)
{
    return std::int32_t(image.row(y)[x] & 0xff);
}

/// The expected picture: the band over the top 140 rows, the post on the
/// left 300 columns below it, nothing drawn elsewhere.
std::int32_t expected(std::int32_t x, std::int32_t y)
{
    if (y < 140)
        return 90;
    return x < 300 ? 200 : 0;
}

void expectPicture(const PaintScene& scene, double factor, std::int32_t sectorsEachWay)
{
    ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
    ASSERT_NE(scene.renderer, nullptr);
    ASSERT_NE(scene.renderer->window(), nullptr);
    EXPECT_EQ(scene.renderer->pixelFactor(), factor);
    EXPECT_GE(scene.renderer->renderCount(), 1);
    EXPECT_EQ(scene.renderer->sectorMap()->columns(), sectorsEachWay);
    EXPECT_EQ(scene.renderer->sectorMap()->rows(), sectorsEachWay);
    const gui::SharedImage image = scene.pixels();
    ASSERT_EQ(image.width(), 600);
    ASSERT_EQ(image.height(), 300);
    std::int32_t wrong = 0;
    std::string first;
    for (std::int32_t y = 0; y < 300; ++y)
        for (std::int32_t x = 0; x < 600; ++x)
            if (grey(image, x, y) != expected(x, y) && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + " is " + std::to_string(grey(image, x, y));
    EXPECT_EQ(wrong, 0) << "first wrong pixel " << first;
}

} // namespace

TEST(CWindowPaint, FirstPaintPresentsTheViewsAtFactorOne)
{
    PaintScene scene("PaintFactorOne.xml", false);
    expectPicture(scene, 1.0, 3);
}

TEST(CWindowPaint, RetinaModeDrawsAtTwiceTheDensityAndPresentsTheSamePicture)
{
    PaintScene scene("PaintRetina.xml", true);
    expectPicture(scene, 2.0, 5);
}
