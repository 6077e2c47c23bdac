// sorrelgeq.so's editor size follows the user-interface scale stored in
// the plug-in's per-user data: stored as the settings window's scale
// selector stores it, the scale reaches the host at the next effEditGetRect
// once the editor is closed and at the window opened again. A private
// configuration folder keeps the user's own out.
#include "XvfbFixture.h"

#include "Core/CAppData.h"
#include "Core/CWriteSeqBuffer.h"

#include "EditorInHost.h"
#include "PrivateConfigFolder.h"
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// Before the module computes its folders.
[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("sorrelgeq-scale-config");

using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using platform::vst2::host::WindowGeometry;

void store(nrv::CAppData& data, const char* item, const char* text)
{
    nrv::CWriteSeqBuffer out;
    nrv::CError* error = out.writeString(nrv::CTextString(text));
    ASSERT_EQ(error, nullptr);
    nrv::CByteArray bytes;
    out.detachData(bytes);
    ASSERT_TRUE(data.writeData(nrv::CTextString(item), bytes, nullptr, nrv::blockId("dstr")));
}

struct Size {
    int width, height;
};

Size rectOf(Plugin& p)
{
    ERect r{};
    EXPECT_TRUE(p.editorRect(r));
    return {r.right - r.left, r.bottom - r.top};
}

} // namespace

TEST(SorrelGeqEditorScale, AStoredScaleReachesTheHostAfterReopening)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost({.module = SORRELGEQ_MODULE, .width = 1280, .height = 900, .title = "sorrelgeq scale"}));
    auto& [recorder, p, host, child] = e;

    // Nothing stored: the screen rule on the private server's 1280 × 1024
    // screen, 1024 / 1080 rounded to 0.95 of 640 × 378.
    const Size initial = rectOf(*p);
    EXPECT_EQ(initial.width, 608);
    EXPECT_EQ(initial.height, 359);
    // The host window has room for the editor at twice its design size.
    ASSERT_TRUE(e.openEditor());

    // What the scale selector stores, through a store of the same product
    // in this process; the module reads the file anew.
    nrv::CAppDataLocal data(nrv::CTextString("Sorrel GEQ"));
    struct Case {
        const char* useScreen;
        const char* scale;
        const char* screenScale;
        int width, height;
        const char* shot = nullptr; ///< the reopened editor kept as sorrelgeq-scale-<shot>.png
    };
    const Case cases[] = {
        {"false", "1.0000", "1.0", 640, 378, "100"},
        {"false", "1.2500", "1.0", 800, 473},
        {"false", "0.8000", "1.0", 512, 302},
        {"true", "1.2500", "1.5000", 896, 529}, // 1.5 × 1024 / 1080 = 1.42, to 0.05: 1.4
        {"false", "1.7500", "1.0", 1120, 662},
        {"false", "2.0000", "1.0", 1280, 756, "200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        store(data, "ui-scale-usesr", c.useScreen);
        store(data, "ui-scale", c.scale);
        store(data, "ui-scale2", c.screenScale);
        // Open, the editor keeps its size until it is opened again.
        const Size open = rectOf(*p);
        p->closeEditor();
        const Size closed = rectOf(*p);
        EXPECT_EQ(closed.width, c.width);
        EXPECT_EQ(closed.height, c.height);
        EXPECT_GT(open.width, 0);
        ASSERT_TRUE(p->openEditor(host->windowId()));
        const auto children = host->children();
        ASSERT_EQ(children.size(), 1u);
        WindowGeometry g;
        ASSERT_TRUE(host->geometry(children[0], g));
        EXPECT_EQ(g.width, c.width);
        EXPECT_EQ(g.height, c.height);
        const Size reopened = rectOf(*p);
        EXPECT_EQ(reopened.width, c.width);
        EXPECT_EQ(reopened.height, c.height);
        if (c.shot) {
            // The first paints, then the picture at this scale for review.
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            platform::vst2::host::Capture shot;
            ASSERT_TRUE(host->capture(children[0], shot));
            EXPECT_EQ(shot.width, c.width);
            std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
            EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/sorrelgeq-scale-" +
                                                             c.shot + ".png"));
        }
    }
    p->closeEditor();
}
