// The overlays and a caption in a main window from the definition to the
// pixels presented: a highlight (multipliers 0.6, 1.4, 0.6) over a grey panel
// and a colour profile beside it, a spotlight over a darker strip below with
// a caption in a generated font, read back on the memory back end, then the same
// tree embedded in a host's window on a private Xvfb presents the same
// pixels (kept as build/<tree>/screenshots/nrv-controls-basic.png).
#include "Graphics/CPalette.h"
#include "UI/Views/CViewColorTable.h"
#include "Graphics/CFont.h"
#include "Graphics/CImage.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Views/CCaption.h"
#include "UI/Resources/CFontObject.h"
#include "UI/Resources/CImageSetObject.h"
#include "UI/Window/CWindowRenderer.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <NrvX11Editor.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>

namespace gui = platform::gui;
using nrv::CTextString;

namespace {

// The same size is written out as text in the root view of the definition below, so the two change
// together. The parts add up to it: a 120 pixel strip over a 60 pixel strip, the upper one split
// into two views 150 wide.
constexpr std::int32_t kWidth = 300;
constexpr std::int32_t kHeight = 180;

// Puts one and the same tree under the name the caller gives, so both runs load equal definitions.
// The pixel checks in the first test follow from the numbers here. The three colours are decimal
// 0xRRGGBB values: 14700604 is 0xe0503c, 2646176 is 0x2860a0 and 2105376 is 0x202020.
void registerControls(const std::string& name)
{
    viewtest::registerDefinition(
        name, std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
                  R"(<ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
            <font name="caption-font"><core:object name="regular" is-font-style="true"
                file="../../../Gfx/Fonts/compact.fnt"/></font>
            <ui:view name="main" is-root-view="true" width="300" height="180">
              <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5">
                <ui:update-timer name="render-timer" fps="40"/>
                <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                   update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
              <ui:view name="overlays" placement="top" width="full" height="120">
              <test:fill-view name="panel" placement="left" width="150" height="full" level="160">
                <ui:gradient-base name="highlight" placement="full" width="full" height="full"
                    mult-top="0.6" mult-center="1.4" mult-bottom="0.6" is-click-through="true"/></test:fill-view>
              <test:fill-view name="side" placement="left" width="150" height="full" level="40">
                <ui:gradient-base name="colours" placement="full" width="full" height="full" is-rgb-mode="true"
                    color-top="14700604" color-center="2646176" color-bottom="2105376"/></test:fill-view>
              </ui:view>
              <test:fill-view name="controls" placement="top" width="full" height="60" level="50">
                <ui:spotlight-base name="light" color="Light" placement="overlay" width="full" height="full" brightness="1"
                    center-x="30%" center-y="50%" radius="60" is-click-through="true"/>
                <ui:caption name="caption" placement="top" width="compact" height="compact" font-name="ui.caption-font"
                    color="Caption" text-color="Text" title="Buttons, captions and lights" outer-border="L10 T8"/>
              </test:fill-view>
            </ui:view></ui:ui-event-bridge></user-interface>)");
}

// Owns one loaded tree together with the palette its colour table points to. The tree is destroyed
// in the destructor's body, before the members go, so the palette outlives its users. The
// constructor checks with EXPECT because googletest's ASSERT macros return from the function,
// which a constructor does not allow.
struct EditorTree {
    EditorTree(const std::string& name, std::uint64_t parent)
    {
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Controls VST2 "))), "");
        // The root is made with an empty name first, so that the scale and the parent window can
        // be set on it before the definition is loaded.
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        // Without a root, errors keeps what the creation reported and renderer stays null, so
        // callers look at errors first.
        if (!root)
            return;
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        // A parent of 0 stands for no host window, as in the memory run. Otherwise the window id
        // travels as decimal text.
        if (parent != 0) {
            EXPECT_EQ(nrvtest::message(root->setAttrText(CTextString("ParentWindow"),
                                                         CTextString(std::to_string(parent).c_str()), true)),
                      "");
        }
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
        renderer = dynamic_cast<nrv::CWindowRenderer*>(root->findObject(CTextString("ui.main.window-renderer")));
        // The light's and the caption's colours, as the editor's palette
        // gives them.
        buildLinearRamp(palette.obtainColor(CTextString("Light")), 250, 200, 120);
        // The caption has color "Caption" and text-color "Text"; the ramp for its letters is
        // registered under the two joined, "CaptionText".
        buildLinearRamp(palette.obtainColor(CTextString("CaptionText")), 235, 235, 235);
        if (auto* main = dynamic_cast<nrv::CView*>(root->findObject(CTextString("ui.main"))))
            main->colorTable()->setPalette(&palette);
    }
    ~EditorTree()
    {
        if (root)
            nrv::CObject::destroyTree(root);
    }
    nrv::CPalette palette;
    nrv::CObject* root = nullptr;
    nrv::CWindowRenderer* renderer = nullptr;
    std::vector<std::string> errors;
};

/// The presented picture of the tree on the memory back end.
gui::SharedImage memoryPicture(const std::string& name)
{
    auto backend = std::make_unique<gui::MemoryBackend>();
    // The plain pointer is taken before the move, because the UI thread object owns the back end
    // from the next line on. It is valid as long as ui lives.
    gui::MemoryBackend* memory = backend.get();
    auto ui = gui::UiThread::adoptCurrent(std::move(backend));
    registerControls(name);
    gui::SharedImage image;
    {
        // The inner scope ends the tree while ui still exists. The picture has to be read inside
        // it, since the window handle belongs to the tree's renderer.
        EditorTree tree(name, 0);
        EXPECT_TRUE(tree.errors.empty()) << tree.errors[0];
        // Lets the pending work run, so that the window has painted before it is read back.
        ui->pumpUntilIdle();
        if (tree.renderer && tree.renderer->window())
            image = memory->readback(tree.renderer->window()->handle());
    }
    // Handles what the tree's destruction has queued, before ui itself goes at the return. With no
    // window the image stays empty, and the caller's size checks report that.
    ui->pumpUntilIdle();
    return image;
}

std::uint32_t rgb(const gui::SharedImage& image, std::int32_t x, std::int32_t y)
{
    // Drops the top byte, so pictures compare by colour alone whatever their alpha holds.
    return image.pixel(x, y) & 0xffffff;
}

} // namespace

TEST(ControlsWindow, OverlaysPresentTheirProfilesOnXvfbAsInMemory)
{
    // The memory picture is checked against worked values first and then serves as the reference
    // for the X11 window.
    const gui::SharedImage expected = memoryPicture("ControlsMemory.xml");
    ASSERT_EQ(expected.width(), kWidth);
    ASSERT_EQ(expected.height(), kHeight);
    // Grey 160 under the highlight: the top row at k = ⌊0.6 × 65536⌋ gives
    // 95, the middle row (t = 0.5) at k = ⌊1.4 × 65536⌋ gives 223.
    EXPECT_EQ(rgb(expected, 10, 0), 0x5f5f5fu);
    // Row 60 is the middle of the 120 pixel strip. In whole numbers, 160 × 91750 / 65536 is
    // 223.99, cut to 223 or 0xdf; at the top 160 × 39321 / 65536 is 95.99, cut to 95 or 0x5f.
    // Rounding to nearest would give 224 and 96.
    EXPECT_EQ(rgb(expected, 10, 60), 0xdfdfdfu);
    // A second column near the panel's right edge shows that the profile varies by row and not by
    // column.
    EXPECT_EQ(rgb(expected, 140, 60), 0xdfdfdfu);
    // The colour profile: the top colour at row 0, the centre one at row 60.
    EXPECT_EQ(rgb(expected, 160, 0), 0xe0503cu);
    // Column 299 is the last one of the right-hand view, which starts at column 150.
    EXPECT_EQ(rgb(expected, 299, 60), 0x2860a0u);
    // The light's centre (30 % of 300, half of the strip's 60) is its colour;
    // far from it the strip keeps nearly its grey 50.
    EXPECT_EQ(rgb(expected, 90, 150), 0xfac878u);
    // This corner is 209 columns and 29 rows from the light's centre, far beyond its radius of 60.
    EXPECT_LT(expected.pixel(299, 179) & 0xff, 60u);
    // The caption's glyphs are drawn in its light text colour.
    int lit = 0;
    // The rows start at 128, which is the strip's top at 120 plus the caption's top border of 8.
    // Blue tells letters from light: the light's own colour has blue 120, below the limit of 160,
    // while the text colour has 235.
    for (std::int32_t y = 128; y < 146; ++y)
        for (std::int32_t x = 160; x < 224; ++x)
            lit += (expected.pixel(x, y) & 0xff) > 160;
    EXPECT_GT(lit, 20);

    std::string error;
    auto session = nrvtest::X11EditorHost::start({kWidth, kHeight, "nrv controls", "nrv-controls", false}, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    const std::string name = "ControlsX11.xml";
    registerControls(name);
    // Held by pointer because the tree has to be built and destroyed inside callFromHost, while
    // the test's own code keeps running between the two calls.
    std::unique_ptr<EditorTree> tree;
    ASSERT_TRUE(ui->callFromHost([&] { tree = std::make_unique<EditorTree>(name, host->windowId()); },
                                 std::chrono::milliseconds(10000)));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    // The window paints on its own; poll the server until it shows the picture.
    bool same = false;
    platform::vst2::host::Capture c;
    // A steady clock bounds the wait, so a window that never matches fails the test after ten
    // seconds instead of hanging it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!same && std::chrono::steady_clock::now() < end) {
        host->pump();
        const std::vector<unsigned long> children = host->children();
        // The comparison waits for exactly one child window at full size; until then the pass
        // counts as no match and is tried again.
        if (children.size() == 1 && host->capture(children[0], c) && c.width == kWidth && c.height == kHeight) {
            same = true;
            // Both loops stop at the first differing pixel, so a half-painted window costs little
            // before the next capture.
            for (std::int32_t y = 0; same && y < kHeight; ++y)
                for (std::int32_t x = 0; same && x < kWidth; ++x)
                    same = (c.at(x, y) & 0xffffff) == rgb(expected, x, y);
        }
        if (!same)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A mismatch does not end the test here: the last capture is still written as a picture, and
    // the tree and session are still taken down.
    EXPECT_TRUE(same);
    EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) +
                                                                        "/nrv-controls-basic.png"));
    // The tree goes before the session stops, because its window lies inside the host's window and
    // its destruction needs the session's UI thread.
    EXPECT_TRUE(ui->callFromHost([&] { tree.reset(); }, std::chrono::milliseconds(10000)));
    session->stop();
}

namespace {

/// The full width and height of an image's first layer at scale 1.
double fullWidth(const nrv::CImage& image)
{
    // Padding is part of the size and is added before scaling. A layer 20 wide with 4 of padding
    // and an inverse density of 0.5 measures 12.
    const nrv::CImageLayerData& d = image.layer(0).data;
    return double(d.width + d.padWidth) * d.inverseDensity;
}

double fullHeight(const nrv::CImage& image)
{
    const nrv::CImageLayerData& d = image.layer(0).data;
    return double(d.height + d.padHeight) * d.inverseDensity;
}

} // namespace

TEST(ControlsWindow, CaptionImagesComeFromTheSharedImageSets)
{
    // An image set of the shared object, as the definitions' "shared::is.…".
    nrv::CObject* shared = nrv::CApplication::sharedObject();
    ASSERT_NE(shared, nullptr);
    // The set is looked up first and added only when absent, as the shared object may already hold
    // it. The test leaves it there.
    nrv::CObject* set = shared->findObject(CTextString("caption-is"));
    if (!set) {
        ASSERT_EQ(nrvtest::message(shared->addChild(set, CTextString("imageset"), CTextString("caption-is"), false)),
                  "");
        ASSERT_EQ(nrvtest::message(
                      set->setAttrText(CTextString("file"), CTextString("../../../Gfx/Imagesets/button.is"), true)),
                  "");
    }
    // This is the same lookup the titles below ask for. The caption's item is later compared with
    // this image by address.
    nrv::CImage* image = nrv::CImageSetObject::findImage(CTextString("caption-is"), CTextString("NoSuchImage"), true);
    ASSERT_NE(image, nullptr);
    ASSERT_GT(image->layerCount(), 0u);
    // Declared outside the loop, so it outlives each tree whose colour table points to it.
    nrv::CPalette palette;
    buildLinearRamp(palette.obtainColor(CTextString("Light")), 250, 200, 120);
    struct Case {
        const char* title;
        bool textColour;
    };
    // Without a colour after the image name the image takes the text colour; with ":Light" it
    // takes that palette colour.
    const Case cases[] = {{"A[IMG=caption-is#NoSuchImage]B", true}, {"A[IMG=caption-is#NoSuchImage:Light]B", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The counter gives each case its own definition name, CaptionImage0.xml and then
        // CaptionImage1.xml.
        viewtest::ViewTree tree("CaptionImage" + std::to_string(n++) + ".xml",
                                std::string(R"(<font name="f"><core:object name="regular" is-font-style="true"
                file="../../../Gfx/Fonts/compact.fnt"/></font>
            <ui:view name="root" is-root-view="true" width="200" height="40">
              <ui:caption name="c" placement="left" width="compact" height="30" font-name="ui.f" title=")") +
                                    c.title + "\"/></ui:view>",
                                "ui:window-shared-data");
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        tree.find("ui.root")->colorTable()->setPalette(&palette);
        auto* caption = tree.find<nrv::CCaption>("ui.root.c");
        auto* font = tree.find<nrv::CFontObject>("ui.f");
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(font, nullptr);
        // The order matters: the compact width is measured first, the layout then places the area
        // from it, and prepareDraw below turns that area into item positions.
        ASSERT_EQ(nrvtest::message(caption->updateCompactSize()), "");
        ASSERT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
        const nrv::CFont* regular = font->style(nrv::CFontObject::kRegular);
        ASSERT_NE(regular, nullptr);
        const double a = regular->image('A')->layer(0).data.advance * regular->image('A')->layer(0).data.inverseDensity;
        const double b = regular->image('B')->layer(0).data.advance * regular->image('B')->layer(0).data.inverseDensity;
        // A floored, the image rounded, the last character rounded.
        const double width = std::floor(a) + std::round(fullWidth(*image)) + std::round(b);
        // With A 7.6, the image 20.4 and B 7.6 wide, this is 7 + 20 + 8 = 35.
        EXPECT_DOUBLE_EQ(caption->measuredWidth(), width);
        // An image taller than the font's line raises the caption's height; a lower one leaves it
        // alone.
        EXPECT_DOUBLE_EQ(caption->measuredHeight(), std::max(regular->ascent + regular->descent, fullHeight(*image)));
        ASSERT_TRUE(caption->prepareDraw());
        // The items are the letter A, the image and the letter B, which is why index 1 is the
        // image below.
        ASSERT_EQ(caption->itemCount(), 3u);
        const nrv::CRealRect& r = caption->area()->totalRect();
        EXPECT_EQ(caption->item(1).image, &image->layer(0));
        EXPECT_EQ(caption->item(1).x, std::int32_t(r.x + std::floor(a)));
        // Centred in the 30 pixels of the area whatever the line.
        EXPECT_EQ(caption->item(1).y, nrv::CCaption::roundPosition(r.y + (30 - fullHeight(*image)) * 0.5));
        EXPECT_EQ(caption->item(1).isTextColor, c.textColour);
        if (!c.textColour) {
            // Compares addresses, not colour values: the item has to point at the palette's own
            // entry.
            EXPECT_EQ(caption->item(1).color, &palette.findColor(CTextString("Light"), 0.0));
        }
        // B starts after the floored A and the rounded image: with the widths above, 7 + 20 = 27
        // pixels from the area's left edge.
        EXPECT_EQ(caption->item(2).x, std::int32_t(r.x + std::floor(a) + std::round(fullWidth(*image))));
    }
}
