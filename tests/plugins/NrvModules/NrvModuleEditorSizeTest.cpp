// Each nrv module's editor in the test host on private screens of two sizes:
// 1 600 x 1 000, where the screen rule gives the scale 0.95 (1 000 / 1 080
// to the nearest 0.05), and 1 920 x 1 080, where it gives 1. The size
// effEditGetRect gives before the open is the size the editor's window is
// drawn at, and so is the one it gives after. A host that asks only after the
// open, as Ardour does (its window 1 x 1 until then), reads the drawn size
// too; a host that was given another size before is asked for the drawn one
// (audioMasterSizeWindow), one that read the drawn size is asked for nothing.
// Each row has a server of its own and the module's UI thread starts on it
// (the last instance of a row ends the thread), so each row's monitors are
// that row's screen. A private configuration folder keeps a scale the user
// stored out.
#include "XvfbFixture.h"

#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <string>

namespace {

// Before the module computes its folders.
[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("nrv-editor-size-config");

using namespace std::chrono_literals;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using platform::vst2::host::WindowGeometry;

struct SizeCase {
    const char* label;
    const char* module;
    /// The definition's "ui-width" x "ui-height".
    int designWidth, designHeight;
    int screenWidth, screenHeight;
    /// The scale the screen rule gives on that screen.
    double scale;
    /// effEditGetRect before the open, the host window made at that size;
    /// else the host window is 1 x 1 and the rect is read after the open.
    bool asksFirst;
};

const SizeCase kCases[] = {
    {"Dunmerrow_1600x1000_asked_after", DUNMERROW_MODULE, 826, 163, 1600, 1000, 0.95, false},
    {"Dunmerrow_1600x1000_asked_first", DUNMERROW_MODULE, 826, 163, 1600, 1000, 0.95, true},
    {"Dunmerrow_1920x1080_asked_after", DUNMERROW_MODULE, 826, 163, 1920, 1080, 1.0, false},
    {"Dunmerrow_1920x1080_asked_first", DUNMERROW_MODULE, 826, 163, 1920, 1080, 1.0, true},
    {"sorrelgeq_1600x1000_asked_after", SORRELGEQ_MODULE, 640, 378, 1600, 1000, 0.95, false},
    {"sorrelgeq_1600x1000_asked_first", SORRELGEQ_MODULE, 640, 378, 1600, 1000, 0.95, true},
    {"sorrelgeq_1920x1080_asked_after", SORRELGEQ_MODULE, 640, 378, 1920, 1080, 1.0, false},
    {"sorrelgeq_1920x1080_asked_first", SORRELGEQ_MODULE, 640, 378, 1920, 1080, 1.0, true},
};

void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.label;
}

class NrvModuleEditorSize : public ::testing::TestWithParam<SizeCase> {};

} // namespace

TEST_P(NrvModuleEditorSize, TheRectAHostReadsIsTheSizeTheEditorIsDrawnAt)
{
    const SizeCase& c = GetParam();
    lmx::peers::XvfbFixture server;
    std::string error;
    ASSERT_TRUE(server.start(error, c.screenWidth, c.screenHeight)) << error;
    RecordingHost recorder;
    std::unique_ptr<Plugin> p = lmx::test::loadModule(c.module, recorder);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->hasEditor());

    ERect before{};
    int hostWidth = 1, hostHeight = 1;
    if (c.asksFirst) {
        ASSERT_TRUE(p->editorRect(before));
        hostWidth = before.right - before.left;
        hostHeight = before.bottom - before.top;
    }
    std::unique_ptr<EditorHostWindow> host = lmx::test::makeHost(hostWidth, hostHeight, c.label);
    ASSERT_TRUE(host);
    ASSERT_TRUE(p->openEditor(host->windowId()));
    const auto kids = host->children();
    ASSERT_EQ(kids.size(), 1u);
    WindowGeometry drawn;
    ASSERT_TRUE(lmx::test::waitFor(
        [&] {
            host->pump();
            return host->geometry(kids[0], drawn) && drawn.mapped;
        },
        10s))
        << "the editor's window was not mapped";
    // Drawn at the screen's scale.
    EXPECT_EQ(drawn.width, int(std::lround(c.designWidth * c.scale)));
    EXPECT_EQ(drawn.height, int(std::lround(c.designHeight * c.scale)));

    // Read after the open (a host entry: a size request the open made
    // reaches the host first).
    ERect after{};
    ASSERT_TRUE(p->editorRect(after));
    p->idleEditor();
    EXPECT_EQ(after.right - after.left, drawn.width) << "effEditGetRect after the open";
    EXPECT_EQ(after.bottom - after.top, drawn.height) << "effEditGetRect after the open";
    if (c.asksFirst) {
        EXPECT_EQ(before.right - before.left, drawn.width) << "effEditGetRect before the open";
        EXPECT_EQ(before.bottom - before.top, drawn.height) << "effEditGetRect before the open";
        EXPECT_EQ(recorder.lastWidth(), 0) << "a host given the drawn size is asked for nothing";
        EXPECT_EQ(recorder.lastHeight(), 0) << "a host given the drawn size is asked for nothing";
    } else if (recorder.lastWidth() != 0 || recorder.lastHeight() != 0) {
        EXPECT_EQ(recorder.lastWidth(), drawn.width) << "the size the host was asked for";
        EXPECT_EQ(recorder.lastHeight(), drawn.height) << "the size the host was asked for";
    }
    p->closeEditor();
    host.reset();
    p.reset();
}

INSTANTIATE_TEST_SUITE_P(Modules, NrvModuleEditorSize, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SizeCase>& i) { return std::string(i.param.label); });
