// A main window on the memory back end from its definition to the pixels it
// presents: the root view's first content-ready creates the window, the
// first paint runs the pass and blits the sectors. Two fill views straddle
// the sector edges; the presented image is read back at pixel factor 1 and
// in retina mode (sectors drawn at twice the density, shrunk on the blit):
// both give the same picture at the same window size. Then the same tree,
// with the editor's panel tile and logo pictures in the rest of the window,
// on an X11 UI thread embedded in a host's window on a private Xvfb,
// presents what the memory back end does, pixel for pixel, at both factors
// (kept as build/<tree>/screenshots/nrv-window-paint.png).
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowRenderer.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>

#include "Graphics/CColor.h"
#include "Graphics/CPalette.h"
#include "Graphics/CPaletteObject.h"

#include <NrvX11Editor.h>

#include <chrono>
#include <thread>

#include <cstdint>
#include <string>

namespace gui = platform::gui;
using nrv::CTextString;

namespace {

/// The scene: 600 x 300 design units (three sector columns, three rows at
/// factor 1, five and five in retina mode), a band over the top, a post on
/// the left below it.
/// "shared::pal.scene": the panel and the logo colours of the pictures.
void ensureScenePalette()
{
    nrv::CObject* shared = nrv::CApplication::sharedObject()->getRoot();
    if (shared->findObject(CTextString("pal.scene")))
        return;
    nrv::CObject* pal = shared->findChild(CTextString("pal"));
    if (!pal) {
        ASSERT_EQ(nrvtest::message(shared->addChild(pal, CTextString("core:object"), CTextString("pal"), false)), "");
    }
    nrv::CObject* object = nullptr;
    ASSERT_EQ(nrvtest::message(pal->addChild(object, CTextString("palette"), CTextString("scene"), false)), "");
    auto* palette = new nrv::CPalette;
    nrv::buildLinearRamp(palette->defaultColor, 69, 69, 69);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Panel")), 43, 49, 58);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Logo")), 227, 182, 92);
    static_cast<nrv::CPaletteObject*>(object)->setPalette(palette);
}

void registerScene(const std::string& name, bool retina, bool pictures = false)
{
    // With pictures, the rest of the window holds the editor's panel tile
    // and the maker's logo centred on it, from the generated image sets.
    const std::string pictureViews =
        pictures ? R"(<ui:picture name="panel" placement="full" width="full" height="full" image-set="ui.is.panel"
                         image-set-range="Tile" crop="0" is-tiling-x="true" is-tiling-y="true">
                <ui:picture name="logo" placement="full" width="full" height="full" image-set="ui.is.norvane"
                            image-set-range="Large" crop="0" pic-alignment-h="center" pic-alignment-v="center"
                            color="Logo"/>
              </ui:picture>)"
                 : "";
    viewtest::registerDefinition(
        name, std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
                  R"(<core:object name="is"><imageset name="norvane" file="../../../Gfx/Imagesets/norvane.is"/>
                       <imageset name="panel" file="../../../Gfx/Imagesets/panel.is"/></core:object>
            <ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
            <ui:view name="main" is-root-view="true" width="600" height="300")" +
                  (pictures ? " palette=\"scene\"" : "") + R"(>
              <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5" is-retina-mode=")" +
                  (retina ? "true" : "false") + R"(">
                <ui:update-timer name="render-timer" fps="40"/>
                <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                   update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
              <test:fill-view name="band" placement="top" width="full" height="140" level="90"/>
              <test:fill-view name="post" placement="left" width="300" height="full" level="200"/>)" +
                  pictureViews + R"(</ui:view></ui:ui-event-bridge></user-interface>)");
}

/// The editor's tree on the current UI thread: the root's attributes first
/// (a parent window when not 0), then the definition.
struct EditorTree {
    EditorTree(const std::string& name, std::uint64_t parent)
    {
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Paint VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        if (!root)
            return;
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        if (parent != 0) {
            EXPECT_EQ(nrvtest::message(root->setAttrText(CTextString("ParentWindow"),
                                                         CTextString(std::to_string(parent).c_str()), true)),
                      "");
        }
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
        renderer = dynamic_cast<nrv::CWindowRenderer*>(root->findObject(CTextString("ui.main.window-renderer")));
    }
    ~EditorTree()
    {
        if (root)
            nrv::CObject::destroyTree(root);
    }
    nrv::CObject* root = nullptr;
    nrv::CWindowRenderer* renderer = nullptr;
    std::vector<std::string> errors;
};

struct PaintScene {
    explicit PaintScene(const std::string& name, bool retina, bool pictures = false)
    {
        auto backend = std::make_unique<gui::MemoryBackend>();
        memory = backend.get();
        ui = gui::UiThread::adoptCurrent(std::move(backend));
        if (pictures)
            ensureScenePalette();
        registerScene(name, retina, pictures);
        tree = std::make_unique<EditorTree>(name, 0);
        renderer = tree->renderer;
        errors = tree->errors;
        ui->pumpUntilIdle();
    }
    ~PaintScene()
    {
        tree.reset();
        ui->pumpUntilIdle();
    }
    gui::SharedImage pixels() const
    {
        return renderer && renderer->window() ? memory->readback(renderer->window()->handle()) : gui::SharedImage();
    }
    gui::MemoryBackend* memory = nullptr;
    std::unique_ptr<gui::UiThread> ui;
    std::unique_ptr<EditorTree> tree;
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

namespace {

/// The first differing pixel (colour bytes only; a depth-24 window's alpha
/// reads 0xFF), or empty when the capture equals the image.
std::string firstDifference(const platform::vst2::host::Capture& c, const gui::SharedImage& image)
{
    if (c.width != image.width() || c.height != image.height())
        return "capture " + std::to_string(c.width) + "x" + std::to_string(c.height) + ", expected " +
               std::to_string(image.width()) + "x" + std::to_string(image.height());
    for (std::int32_t y = 0; y < c.height; ++y)
        for (std::int32_t x = 0; x < c.width; ++x)
            if ((c.at(x, y) & 0xffffff) != (image.pixel(x, y) & 0xffffff))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(c.at(x, y) & 0xffffff) + " on X11, " +
                       std::to_string(image.pixel(x, y) & 0xffffff) + " in memory";
    return {};
}

class X11Paint : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(X11Paint, EmbeddedInAHostWindowPresentsWhatTheMemoryBackEndDoes)
{
    const bool retina = GetParam();
    const std::string suffix = retina ? "Retina.xml" : "One.xml";
    gui::SharedImage expected;
    {
        PaintScene scene("X11Expected" + suffix, retina, true);
        ASSERT_TRUE(scene.errors.empty()) << scene.errors[0];
        expected = scene.pixels();
    }
    ASSERT_EQ(expected.width(), 600);
    ASSERT_EQ(expected.pixel(10, 10) & 0xff, 90u);
    // The pictures drew: the tile's colour fills the rest, another colour
    // (the logo's word and mark) crosses its middle row.
    const std::uint32_t tile = expected.pixel(310, 150) & 0xffffff;
    EXPECT_NE(tile, 0u);
    int logo = 0;
    for (std::int32_t x = 300; x < 600; ++x)
        logo += (expected.pixel(x, 220) & 0xffffff) != tile;
    EXPECT_GT(logo, 10);
    std::string error;
    auto session = nrvtest::X11EditorHost::start({600, 300, "nrv paint", "nrv-paint", false}, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    const std::string name = "X11Embedded" + suffix;
    ensureScenePalette();
    registerScene(name, retina, true);
    std::unique_ptr<EditorTree> tree;
    ASSERT_TRUE(ui->callFromHost([&] { tree = std::make_unique<EditorTree>(name, host->windowId()); },
                                 std::chrono::milliseconds(10000)));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    // The window paints on its own (nobody pumps it); poll the server.
    std::string difference = "no child window";
    platform::vst2::host::Capture c;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!difference.empty() && std::chrono::steady_clock::now() < end) {
        host->pump();
        const std::vector<unsigned long> children = host->children();
        if (children.size() == 1 && host->capture(children[0], c))
            difference = firstDifference(c, expected);
        if (!difference.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(difference.empty()) << difference;
    if (difference.empty() && !retina) {
        EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) +
                                                                            "/nrv-window-paint.png"));
    }
    EXPECT_TRUE(ui->callFromHost([&] { tree.reset(); }, std::chrono::milliseconds(10000)));
    session->stop();
}

INSTANTIATE_TEST_SUITE_P(PixelFactor, X11Paint, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Retina" : "One"; });
