// The build's wrenfold.so (beside its data folder) in the mixer's plug-in
// list, on servers of the test's own (X, PulseAudio null sinks): applied to
// the routed input, its editor window embeds the factory default skin at the
// skin's size (screenshot mixer-wrenfold.png), and an XTest drag up the
// Gain knob changes the parameter the mixer reads from the instance and the
// value the mixer's state file keeps for it. By hand in the same window:
// "15" and "35" (held to the range's 30 ms) typed into Delay's read-out, the first
// factory preset chosen from the presets menu, the light skin chosen from
// the main menu and 150 typed into its zoom read-out, each read back by the
// mixer (the parameter's text, the window's size; mixer-wrenfold-light-150.png);
// the mixer's state file keeps that as the plug-in's chunk, and a new mixer
// started from it opens the editor on the light skin at 150 % again
// (mixer-wrenfold-light-150-reloaded.png).
#include "AppServers.h"
#include "PanelTestInput.h"

#include "FormMain.h"
#include "FormSettings.h"
#include "FormVSTHost.h"
#include "FrameVSTDSPPlugins.h"
#include "IniFile.h"
#include "MixerPanels.h"
#include "QtMessageService.h"
#include "SpecialFolders.h"

#include "PulseNullSinkFixture.h"
#include "TestFiles.h"
#include "Wait.h"
#include "XvfbFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

// Last: Xlib's macros would clash with the names above.
#include "EditorTopLevels.h"

using namespace lanternmix;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr const char* kIn = "Input: WASAPI lm_src.monitor";
constexpr const char* kOut = "Output: WASAPI lm_out";
// The default skin's size, its Gain knob, and Gain's parameter index.
constexpr int kWidth = 640, kHeight = 342;
constexpr int kGainX = 54, kGainY = 128, kGain = 1;
// The default skin's Delay read-out, presets button and menu button;
// Delay's and Wet's parameter indices.
constexpr int kDelayX = 307, kDelayY = 167, kPresetsX = 490, kMenuX = 24, kBarY = 25;
constexpr int kDelay = 4, kWet = 3;
// The light skin's size and zoom read-out.
constexpr int kLightWidth = 538, kLightHeight = 132, kLightZoomX = 504, kLightZoomY = 114;
// A menu's first item and, in the main menu, "Preset Skin" after
// "Presets" and a separator (items 20 high below a border of 1).
constexpr int kFirstItem = 1 + 20 / 2, kSkinItem = 1 + 20 + 7 + 20 / 2;

// A link: the module finds "wrenfold data" beside the file it resolves to.
lmx::apptest::TAppServers*& gServers = lmx::apptest::AddAppServers({
    .Plugins = {{WRENFOLD_MODULE, "wrenfold.so"}},
});

using lmx::apptest::Click;
using lmx::apptest::Settle;

/// Events handled while waiting, so the mixer's windows stay alive.
void Pause(std::chrono::milliseconds For) {
    const auto End = std::chrono::steady_clock::now() + For;
    while (std::chrono::steady_clock::now() < End) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

/// The parameter's text as the mixer reads it from the instance.
std::string ParamText(DWORD Handle, int Index) {
    BASS_VST_PARAM_INFO Info{};
    if (!BASS_VST_GetParamInfo(Handle, Index, &Info)) return {};
    return std::string(Info.display, strnlen(Info.display, sizeof Info.display));
}

/// Whether the editor's window is Width x Height below the command rows.
bool EditorSized(const TFormVSTHost& W, int Width, int Height) {
    return W.PanelEditor->width() == Width && W.PanelEditor->height() == Height &&
           W.height() == Height + W.PanelCommands->height();
}

/// The output enabled and the input routed to it.
void RouteInput(TFormMain& Form) {
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(kOut));
    auto* Out = static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut)));
    if (!Out->GetEnabled()) Click(Form.CheckBoxOutputDeviceEnable);
    Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(kIn));
    auto* In = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn)));
    if (!In->Enabled(Out)) Click(Form.CheckBoxInputDeviceEnable);
    ASSERT_TRUE(In->Enabled(Out));
}

TEST(MixerWrenfoldEditor, TheEditorWindowShowsTheDefaultSkinAndAKnobDragReachesTheMixer) {
    TFormMain Form;
    ASSERT_NO_FATAL_FAILURE(RouteInput(Form));
    auto* In = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn)));

    TFrameVSTDSPPlugins& L = *Form.Panels->VSTDSPPlugins;
    ASSERT_EQ(L.ListViewVSTDSP->topLevelItemCount(), 1);
    QTreeWidgetItem* Item = L.ListViewVSTDSP->topLevelItem(0);
    Item->setCheckState(0, Qt::Checked);
    ASSERT_NE(In->FindVSTDSPPlugin(L.PluginOf(Item)), nullptr);
    TFormVSTHost* W = L.OpenEditor(Item);
    ASSERT_NE(W, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W));
    EXPECT_TRUE(W->EditorEmbedded());
    // The window takes the skin's size below its command rows.
    EXPECT_TRUE(lmx::peer::waitUntil(
        [&] {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return W->PanelEditor->width() == kWidth && W->height() == kHeight + W->PanelCommands->height();
        },
        10s))
        << W->PanelEditor->width() << " x " << W->height();
    Pause(1000ms);
    fs::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(W->screen()->grabWindow(W->winId()).save(QString(LMX_SCREENSHOT_DIR) + "/mixer-wrenfold.png", "PNG"));

    // Dragged up with XTest, as a hand would, through a client of its own.
    std::string Error;
    auto Hand = platform::vst2::host::EditorHostWindow::create(1, 1, "mixer wrenfold hand", Error);
    ASSERT_TRUE(Hand) << Error;
    ASSERT_TRUE(Hand->hasXTest());
    const float Before = BASS_VST_GetParam(W->VSTHandle, kGain);
    const unsigned long Panel = W->PanelEditor->winId();
    ASSERT_TRUE(Hand->moveTo(Panel, kGainX, kGainY));
    Pause(100ms);
    Hand->press(1);
    for (int Dy = 5; Dy <= 60; Dy += 5) {
        Pause(20ms);
        Hand->moveTo(Panel, kGainX, kGainY - Dy);
    }
    Pause(50ms);
    Hand->release(1);
    EXPECT_TRUE(lmx::peer::waitUntil(
        [&] {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return BASS_VST_GetParam(W->VSTHandle, kGain) > Before;
        },
        5s))
        << BASS_VST_GetParam(W->VSTHandle, kGain);
    Pause(300ms);
    W->screen()->grabWindow(W->winId()).save(QString(LMX_SCREENSHOT_DIR) + "/mixer-wrenfold-dragged.png", "PNG");
    // What the mixer keeps of it: the state file it saves holds the dragged value.
    const std::string StateFile = lmx::apptest::Home() + "/wrenfold-drag.ini";
    Form.SaveState(StateFile);
    TIniFile State;
    ASSERT_TRUE(State.LoadFromFile(StateFile));
    EXPECT_EQ(State.ReadString(In->ID, "VST DSP plugin 0", ""), L.PluginOf(Item)->Name);
    const double Kept = State.ReadFloat(In->ID, "VST DSP plugin 0 - Param " + std::to_string(kGain), -1.0);
    EXPECT_GT(Kept, Before);
    EXPECT_NEAR(Kept, BASS_VST_GetParam(W->VSTHandle, kGain), 1e-6);

    Item->setCheckState(0, Qt::Unchecked);
    QApplication::processEvents();
    EXPECT_TRUE(TFormVSTHost::VSTEditorForms().empty());
}

TEST(MixerWrenfoldEditor, TypingPresetsSkinChoiceAndZoomInTheEditorReachTheMixerAndComeBackAfterARestart) {
    // Owned here so that this mixer is gone before the next one starts.
    auto First = std::make_unique<TFormMain>();
    TFormMain& Form = *First;
    ASSERT_NO_FATAL_FAILURE(RouteInput(Form));
    TFrameVSTDSPPlugins& L = *Form.Panels->VSTDSPPlugins;
    ASSERT_EQ(L.ListViewVSTDSP->topLevelItemCount(), 1);
    QTreeWidgetItem* Item = L.ListViewVSTDSP->topLevelItem(0);
    Item->setCheckState(0, Qt::Checked);
    TFormVSTHost* W = L.OpenEditor(Item);
    ASSERT_NE(W, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W));
    const auto Pump = [] { QApplication::processEvents(QEventLoop::AllEvents, 20); };
    ASSERT_TRUE(lmx::test::pumpUntil(
        Pump, [&] { return EditorSized(*W, kWidth, kHeight); }, 10s));
    Pause(500ms);

    std::string Error;
    auto Hand = platform::vst2::host::EditorHostWindow::create(1, 1, "mixer wrenfold hand", Error);
    ASSERT_TRUE(Hand) << Error;
    ASSERT_TRUE(Hand->hasXTest());
    Display* Peer = XOpenDisplay(nullptr);
    ASSERT_NE(Peer, nullptr);
    struct SClose {
        Display* D;
        ~SClose() { XCloseDisplay(D); }
    } ClosePeer{Peer};
    // The editor's own window inside the panel (a new one after each reload).
    const auto Editor = [&] {
        Window Root = 0, Parent = 0, *Kids = nullptr;
        unsigned Count = 0;
        unsigned long Found = W->PanelEditor->winId();
        if (XQueryTree(Peer, W->PanelEditor->winId(), &Root, &Parent, &Kids, &Count) != 0 && Count > 0) Found = Kids[Count - 1];
        if (Kids) XFree(Kids);
        return Found;
    };

    // Typed + Enter in Delay's fine-edit dialog: 15 ms; 35 is past the
    // range's 30 ms and held to its end.
    ASSERT_EQ(ParamText(W->VSTHandle, kDelay), "20.00");
    struct TTyped {
        std::vector<std::string> Keys;
        const char* Shown;
    };
    const auto Before = lmx::test::mappedTopLevels(Peer, *Hand);
    for (const TTyped& T : {TTyped{{"1", "5", "Return"}, "15.00"}, TTyped{{"3", "5", "Return"}, "30.00"}}) {
        SCOPED_TRACE(T.Shown);
        ASSERT_TRUE(lmx::test::typeIntoReadout(Peer, *Hand, Editor(), kDelayX, kDelayY, T.Keys, Pump)) << "no fine-edit dialog";
        EXPECT_TRUE(lmx::test::pumpUntil(
            Pump, [&] { return ParamText(W->VSTHandle, kDelay) == T.Shown; }, 10s))
            << ParamText(W->VSTHandle, kDelay);
        // The dialog gone, and the read-out settled, before the next one.
        EXPECT_TRUE(lmx::test::pumpUntil(
            Pump, [&] { return lmx::test::newTopLevels(Peer, *Hand, Before).empty(); }, 10s))
            << "the dialog stays";
        Pause(300ms);
    }

    // "Factory Presets" > "Classic Chorus": 18 ms of delay, 60 % wet.
    ASSERT_TRUE(lmx::test::chooseFromMenu(Peer, *Hand, Editor(), kPresetsX, kBarY, {kFirstItem, kFirstItem}, Pump))
        << "the presets menu did not open or close";
    EXPECT_TRUE(lmx::test::pumpUntil(
        Pump, [&] { return ParamText(W->VSTHandle, kDelay) == "18.00"; }, 10s))
        << ParamText(W->VSTHandle, kDelay);
    EXPECT_EQ(ParamText(W->VSTHandle, kWet), "60");

    // "Preset Skin" > "Light Compact": the mixer's window takes its size.
    ASSERT_TRUE(lmx::test::chooseFromMenu(Peer, *Hand, Editor(), kMenuX, kBarY, {kSkinItem, kFirstItem}, Pump))
        << "the main menu did not open or close";
    ASSERT_TRUE(lmx::test::pumpUntil(
        Pump, [&] { return EditorSized(*W, kLightWidth, kLightHeight); }, 10s))
        << W->PanelEditor->width() << " x " << W->PanelEditor->height();
    Pause(300ms);

    // 150 typed into the light skin's zoom read-out: one and a half times.
    ASSERT_TRUE(lmx::test::typeIntoReadout(Peer, *Hand, Editor(), kLightZoomX, kLightZoomY, {"1", "5", "0", "Return"}, Pump))
        << "no fine-edit dialog";
    EXPECT_TRUE(lmx::test::pumpUntil(
        Pump, [&] { return EditorSized(*W, kLightWidth * 3 / 2, kLightHeight * 3 / 2); }, 10s))
        << W->PanelEditor->width() << " x " << W->PanelEditor->height();
    Pause(500ms);
    fs::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(W->screen()->grabWindow(W->winId()).save(QString(LMX_SCREENSHOT_DIR) + "/mixer-wrenfold-light-150.png", "PNG"));
    // The preset's values stayed through the skin's reloads.
    EXPECT_EQ(ParamText(W->VSTHandle, kDelay), "18.00");

    // Saved as on exit: the skin and zoom are no parameters, the chunk keeps them.
    const std::string Last = GetLastStateFileName();
    Form.SaveState(Last);
    TIniFile State;
    ASSERT_TRUE(State.LoadFromFile(Last));
    const std::string InID = Form.StreamOf(Form.FindInputItem(kIn))->ID;
    EXPECT_FALSE(State.ReadString(InID, "VST DSP plugin 0 - Chunk", "").empty());
    Item->setCheckState(0, Qt::Unchecked);
    QApplication::processEvents();
    EXPECT_TRUE(TFormVSTHost::VSTEditorForms().empty());
    First.reset();

    // A new mixer starts from that file: the plug-in is applied again, and
    // its editor opens on the light skin at one and a half times.
    TFormMain Again;
    ASSERT_NO_FATAL_FAILURE(RouteInput(Again));
    auto* In = static_cast<TInputAudioDeviceStream*>(Again.StreamOf(Again.FindInputItem(kIn)));
    TFrameVSTDSPPlugins& L2 = *Again.Panels->VSTDSPPlugins;
    ASSERT_EQ(L2.ListViewVSTDSP->topLevelItemCount(), 1);
    QTreeWidgetItem* Item2 = L2.ListViewVSTDSP->topLevelItem(0);
    ASSERT_NE(In->FindVSTDSPPlugin(L2.PluginOf(Item2)), nullptr) << "the plug-in was not applied from the state";
    EXPECT_EQ(Item2->checkState(0), Qt::Checked);
    TFormVSTHost* W2 = L2.OpenEditor(Item2);
    ASSERT_NE(W2, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(W2));
    EXPECT_TRUE(lmx::test::pumpUntil(
        Pump, [&] { return EditorSized(*W2, kLightWidth * 3 / 2, kLightHeight * 3 / 2); }, 10s))
        << W2->PanelEditor->width() << " x " << W2->PanelEditor->height();
    EXPECT_EQ(ParamText(W2->VSTHandle, kDelay), "18.00");
    Pause(500ms);
    EXPECT_TRUE(W2->screen()
                    ->grabWindow(W2->winId())
                    .save(QString(LMX_SCREENSHOT_DIR) + "/mixer-wrenfold-light-150-reloaded.png", "PNG"));

    Item2->setCheckState(0, Qt::Unchecked);
    QApplication::processEvents();
    EXPECT_TRUE(TFormVSTHost::VSTEditorForms().empty());
    fs::remove(Last);
}

}  // namespace
