// The main window at its default size on a 1366 x 768 screen under a window
// manager (openbox), as a user first meets it: its frame within the screen,
// every panel in view without a scroll bar with nothing selected, and the
// panels where they were once the first route is made and the Device FX
// column fills (the equalizer, the recording panel, the plug-in list with
// its three entries whole). The screen is photographed at both moments
// (`main-window-layout-empty.png`, `main-window-layout-routed.png`).
#include "AppServers.h"
#include "PanelTestInput.h"

#include "FormMain.h"
#include "FrameEqualizer.h"
#include "FrameMatrixMixing.h"
#include "FrameRecording.h"
#include "FrameVSTDSPPlugins.h"
#include "MixerPanels.h"

#include "Wait.h"
#include "WindowManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace lanternmix;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int kScreenWidth = 1366, kScreenHeight = 768;
constexpr const char* kIn = "Input: WASAPI lm_src.monitor";
constexpr const char* kOut = "Output: WASAPI lm_out";

lmx::apptest::TAppServerOptions Options() {
    lmx::apptest::TAppServerOptions O;
    O.ScreenWidth = 1366;
    O.ScreenHeight = 768;
    O.SineSeconds = 120;
    O.Plugins = {{LMX_VST2_FIXTURE, "fixture-gain-a.so"},
                 {LMX_VST2_FIXTURE, "fixture-gain-b.so"},
                 {LMX_VST2_FIXTURE, "fixture-gain-c.so"}};
    return O;
}

lmx::apptest::TAppServers*& gServers = lmx::apptest::AddAppServers(Options());

using lmx::apptest::Click;
using lmx::apptest::Settle;

void ShootScreen(const std::string& Name) {
    QApplication::processEvents();
    fs::create_directories(LMX_SCREENSHOT_DIR);
    const QString File = QString(LMX_SCREENSHOT_DIR) + "/" + QString::fromStdString(Name) + ".png";
    // The whole screen: the window manager's frame is part of what a user sees.
    ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(File, "PNG")) << Name;
}

/// Where the panels (and the matrix grid and Device FX parts in them) lie
/// in the window, by name.
std::vector<std::pair<std::string, QRect>> Places(TFormMain& Form) {
    std::vector<std::pair<std::string, QRect>> Out;
    TMixerPanels& P = *Form.Panels;
    for (QWidget* W : std::initializer_list<QWidget*>{Form.TreeViewInputDevices, Form.TreeViewOutputDevices, Form.PanelInput,
                                                      Form.PanelOutput, Form.PanelFX, P.MatrixMixing, P.MatrixMixing->StringGrid1,
                                                      P.Equalizer, P.Recording, P.VSTDSPPlugins})
        Out.emplace_back(W->objectName().isEmpty() ? W->metaObject()->className() : W->objectName().toStdString(),
                         QRect(W->mapTo(&Form, QPoint(0, 0)), W->size()));
    return Out;
}

/// The window within the screen, nothing to scroll, Device FX in view.
void ExpectFits(TFormMain& Form, const char* When) {
    SCOPED_TRACE(When);
    const QRect Frame = Form.frameGeometry();
    std::printf("[ %s ] frame %d,%d %d x %d, window %d x %d, panels need %d x %d\n", When, Frame.x(), Frame.y(), Frame.width(),
                Frame.height(), Form.width(), Form.height(), Form.PanelArea->minimumSizeHint().width(),
                Form.PanelArea->minimumSizeHint().height());
    EXPECT_LE(Frame.width(), kScreenWidth) << "the window's frame is wider than the screen";
    EXPECT_LE(Frame.height(), kScreenHeight);
    EXPECT_TRUE(QRect(0, 0, kScreenWidth, kScreenHeight).contains(Frame)) << "the frame reaches past the screen";
    auto* Scroll = Form.findChild<QScrollArea*>("ScrollBoxMain");
    ASSERT_NE(Scroll, nullptr);
    const QSize View = Scroll->viewport()->size(), Least = Form.PanelArea->minimumSizeHint();
    EXPECT_LE(Least.width(), View.width()) << "the panels need " << Least.width() << " of " << View.width() << " px";
    EXPECT_LE(Least.height(), View.height()) << "the panels need " << Least.height() << " of " << View.height() << " px";
    EXPECT_FALSE(Scroll->horizontalScrollBar()->isVisible())
        << "a horizontal scroll bar, to " << Scroll->horizontalScrollBar()->maximum();
    EXPECT_FALSE(Scroll->verticalScrollBar()->isVisible())
        << "a vertical scroll bar, to " << Scroll->verticalScrollBar()->maximum();
    const QRect Fx(Form.PanelFX->mapTo(Scroll->viewport(), QPoint(0, 0)), Form.PanelFX->size());
    EXPECT_LE(Fx.right(), View.width() - 1) << "Device FX cut by " << Fx.right() - View.width() + 1 << " px";
    EXPECT_LE(Fx.bottom(), View.height() - 1) << "Device FX cut by " << Fx.bottom() - View.height() + 1 << " px";
}

TEST(MixerMainWindowLayoutTest, TheDefaultLayoutFitsA1366x768ScreenAndStaysPutAsTheFirstRouteFillsIt) {
    ASSERT_NE(gServers, nullptr);
    lmx::test::WindowManager Wm;
    ASSERT_TRUE(Wm.running()) << "openbox did not start";
    TFormMain Form;
    // Placed by the window manager: a window as wide as the screen goes to its left edge.
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    // Managed: openbox has put its frame around the window.
    ASSERT_TRUE(lmx::peer::waitUntil(
        [&] {
            QApplication::processEvents();
            return Form.frameGeometry().height() > Form.height();
        },
        20s, 50ms))
        << "the window has no frame";
    Settle(500ms);
    ASSERT_EQ(Form.TreeViewInputDevices->currentItem(), nullptr);
    ASSERT_EQ(Form.TreeViewOutputDevices->currentItem(), nullptr);
    ExpectFits(Form, "nothing selected");
    const auto Before = Places(Form);
    ShootScreen("main-window-layout-empty");

    // The first route: the output chosen and enabled, then the input.
    Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(kOut));
    Click(Form.CheckBoxOutputDeviceEnable);
    Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(kIn));
    Click(Form.CheckBoxInputDeviceEnable);
    auto* In = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn)));
    ASSERT_TRUE(In && In->Enabled(static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut)))));
    Settle(500ms);
    ExpectFits(Form, "after the first route");
    const auto After = Places(Form);
    for (std::size_t i = 0; i < Before.size(); ++i)
        EXPECT_EQ(After[i].second, Before[i].second) << Before[i].first << " moved or changed its size";

    // The plug-in list at the default size shows its three entries whole.
    QTreeWidget* List = Form.Panels->VSTDSPPlugins->ListViewVSTDSP;
    ASSERT_TRUE(List->isVisible());
    ASSERT_EQ(List->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QRect R = List->visualItemRect(List->topLevelItem(i));
        EXPECT_TRUE(List->viewport()->rect().contains(R)) << "entry " << i + 1 << " at " << R.y() << " to " << R.bottom()
                                                          << " of a list " << List->viewport()->height() << " px high";
    }
    ShootScreen("main-window-layout-routed");
}

}  // namespace
