// The main window on servers of its own (X with a tray host, PulseAudio null
// sinks, a JACK dummy server), driven with QTest and through the message-box
// service: the device trees with their IDs and texts, the enable flows and
// their messages, a route that sounds at the sink's monitor, the panels'
// values, renaming a device, the monitor choice, a FLAC take, the tray,
// closing into the tray, and a restart that restores the devices, the route
// and its matrix from "Last state.inisf".
#include "AppServers.h"
#include "PanelTestInput.h"

#include "FormBufferSizeGraph.h"
#include "FormMain.h"
#include "FormSettings.h"
#include "FrameEqualizer.h"
#include "FrameMatrixMixing.h"
#include "FrameRecording.h"
#include "FrameVSTDSPPlugins.h"
#include "IniFile.h"
#include "MixerPanels.h"
#include "QtMessageService.h"
#include "SpecialFolders.h"

#include "JackServerFixture.h"
#include "Process.h"
#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "Wait.h"
#include "Wav.h"
#include "XvfbFixture.h"

#include "bassasio.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

using namespace lanternmix;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// One rate for the sinks, the JACK server, the played sine and the capture. The expected file size
// and the half second that is measured are computed from it, and index 1 of the ASIO rate lists
// has to stay the same rate.
constexpr int kRate = 48000;

// lm_mon: a second output, for the monitor choice.
const std::vector<lmx::peer::PulseNullSinkFixture::Sink> kSinks = {
    {"lm_out", kRate, 2}, {"lm_src", kRate, 2}, {"lm_mon", kRate, 2}};

// Every box answers Cancel (No for Yes/No), the default, unless a test says otherwise.
lmx::apptest::TAppServers*& gServers = lmx::apptest::AddAppServers({
    .Sinks = kSinks,
    .Tray = true,
    // Three capture ports: the odd last channel is listed nowhere.
    .Jack = lmx::peer::JackServerFixture::Config{kRate, 256, 3, 4},
    // Delivered presets, for the first-start copy.
    .BeforeApp =
        [] {
            // The source side of the first-start copy. The two folder names below it are the ones
            // the form's user folder is checked for, and each gets one file so that a copy can be
            // recognised.
            const std::string Delivered = lmx::apptest::Home() + "/.local/share/Quarrin/Lanternmix/";
            fs::create_directories(Delivered + "Equalizer presets");
            fs::create_directories(Delivered + "Matrix mixing presets");
            std::ofstream(Delivered + "Equalizer presets/Rock.ini") << "[Equalizer]\nEnabled=1\n";
            std::ofstream(Delivered + "Matrix mixing presets/Swap.ini") << "[Matrix]\nRows=2\n";
        },
});

// The target side of the copy. It ends with a slash, so callers append the rest of the path
// directly.
std::string UserData() { return lmx::apptest::Home() + "/Music/Quarrin/Lanternmix/"; }

// Finds a top-level node by its exact title and answers null when there is none. Callers must rule
// out null before they read children, which is why the ASIO tests start with a chain of &&
// conditions.
QTreeWidgetItem* Group(QTreeWidget* Tree, const char* Title) {
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (Tree->topLevelItem(i)->text(0) == Title) return Tree->topLevelItem(i);
    return nullptr;
}

// A check box reacts on its indicator and text, not on the whole width a layout gives it, so the
// click lands 8 pixels from the left edge at half height. A disabled box ignores it, like a user's
// click.
void Click(QCheckBox* Box) {
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(8, Box->height() / 2));
}

// The error_code overload does not throw, and a missing file counts as 0 bytes. A capture can
// therefore be polled before the recorder has created its file.
std::size_t SizeOf(const std::string& f) {
    std::error_code ec;
    const auto s = fs::file_size(f, ec);
    return ec ? 0 : s;
}

// Waits until the JACK device opens (and closes it again): a form built
// while a previous one's device is still closing, or while a loaded
// machine's server is slow to answer, lists the device without channels.
bool AsioDeviceOpens() {
    // A steady clock keeps the 20 second limit independent of changes to the system time. Tests
    // assert the answer before they build a form, because the form lists its devices while it is
    // constructed.
    const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < End) {
        // A successful open is given back at once: the form that follows has to open the same
        // device itself to read its channels.
        if (BASS_ASIO_Init(0, 0)) {
            BASS_ASIO_Free();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Why the listing could not open the JACK device, asked again for the report.
std::string AsioOpenError() {
    // The error code is read directly after the failed open, before another BASSASIO call can
    // replace it. Nothing is left open on this path, so there is no BASS_ASIO_Free here.
    if (!BASS_ASIO_Init(0, 0)) return "the device does not open: error " + std::to_string(BASS_ASIO_ErrorGetCode());
    BASS_ASIO_INFO Info{};
    BASS_ASIO_GetInfo(&Info);
    BASS_ASIO_Free();
    return "the device opens now with " + std::to_string(Info.inputs) + " inputs";
}

// The listing's own open of the JACK device, then the device as it opens now.
std::string ListingReport(TFormMain& Form) {
    // Looking at the first record is enough, as the JACK fixture gives one ASIO device. An empty
    // list is reported in words, so Records[0] is not touched then.
    const auto& Records = Form.Devices().ASIODevicesUsage;
    const std::string Listing = Records.empty() ? "no ASIO device listed"
                                                : "the listing's open: error " + std::to_string(Records[0]->ListingError);
    return Listing + "; " + AsioOpenError();
}

// Device IDs, used both to look up tree items and as section names in the state file, so they must
// match the form's IDs to the letter. What is played into the sink lm_src comes out of
// lm_src.monitor, which makes it an input the tests can feed.
constexpr const char* kIn = "Input: WASAPI lm_src.monitor";
constexpr const char* kOut = "Output: WASAPI lm_out";
constexpr const char* kMonitor = "Output: WASAPI lm_mon";

/// Starts without a saved state: what the tests before left is not loaded.
struct TNoLastState {
    // Has to run before a TFormMain is constructed, since the constructor already loads the file.
    // Hence it is a base class below and a local declared ahead of the form elsewhere. Removing a
    // file that does not exist is no error.
    TNoLastState() { fs::remove(GetLastStateFileName()); }
};

/// A shown main window with the loopback input routed into lm_out, both selected.
struct TRoutedForm : TNoLastState {
    // The base TNoLastState is constructed before this member, so the state file is gone by the
    // time the form looks for it. In and Out point to streams reached through the form's trees and
    // are to be used only while the form lives.
    TFormMain Form;
    TInputAudioDeviceStream* In = nullptr;
    TOutputAudioDeviceStream* Out = nullptr;

    // The order follows the enable rules: an input can be enabled only towards a selected output
    // that is already enabled. With the input first, the form would refuse with a message and
    // there would be no route.
    TRoutedForm() {
        Form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Form.activateWindow();
        // QApplication::focusWidget() answers null while no window of the application is active.
        // The tests that rename with F2 or move the focus with function keys rely on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
        Out = static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut)));
        In = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn)));
        Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(kOut));
        Click(Form.CheckBoxOutputDeviceEnable);
        Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(kIn));
        Click(Form.CheckBoxInputDeviceEnable);
        // An ASSERT contains a return statement and cannot be used in a constructor. This check
        // only records the failure, so tests that depend on the route assert Enabled(Out) again
        // before they go on.
        EXPECT_TRUE(In->Enabled(Out)) << (MessageBoxes().Messages.empty() ? "" : MessageBoxes().Messages.back());
        // Tests compare the whole message list later, often with an empty one, so it must hold
        // only what happened after the setup.
        MessageBoxes().Messages.clear();
    }
};

/// Opens the name of `Item` for editing as F2 does and types `Name` over it;
/// answers the edit box.
QLineEdit* TypeName(QTreeWidget* Tree, QTreeWidgetItem* Item, const QString& Name) {
    // F2 reaches the tree only with the focus on it, and it edits the current item, so both are
    // set first.
    Tree->setFocus();
    Tree->setCurrentItem(Item);
    QTest::keyClick(Tree, Qt::Key_F2);
    // The opened edit box takes the focus, which is how it is found. If no editor opened, the cast
    // gives null and the caller's assertion reports it.
    auto* Box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!Box) return nullptr;
    // With the old name selected, the first typed key replaces it. The box is left open on
    // purpose: each caller ends the edit in its own way, with Enter or with a click elsewhere.
    Box->selectAll();
    QTest::keyClicks(Box, Name);
    return Box;
}

TEST(FormMainTest, FirstStart_CopiesTheDeliveredPresets_ALaterStartCopiesNothing) {
    {
        // Building the form is enough to trigger the copy, it need not be shown. The scope ends
        // this form before the folders are changed for the second start.
        TFormMain Form;
        EXPECT_TRUE(fs::exists(UserData() + "Equalizer presets/Rock.ini"));
        EXPECT_TRUE(fs::exists(UserData() + "Matrix mixing presets/Swap.ini"));
    }
    fs::remove(UserData() + "Equalizer presets/Rock.ini");
    // A second copy would show in two ways: the deleted Rock.ini would come back, or New.ini,
    // known only to the delivered folder, would turn up in the user's folder.
    std::ofstream(lmx::apptest::Home() + "/.local/share/Quarrin/Lanternmix/Matrix mixing presets/New.ini") << "\n";
    {
        TFormMain Form;
        EXPECT_FALSE(fs::exists(UserData() + "Equalizer presets/Rock.ini"));
        EXPECT_FALSE(fs::exists(UserData() + "Matrix mixing presets/New.ini"));
        EXPECT_TRUE(fs::is_directory(UserData() + "Equalizer presets"));
    }
}

TEST(FormMainTest, Trees_ListTheServersDevicesWithTheirIdsAndTexts) {
    ASSERT_TRUE(AsioDeviceOpens()) << AsioOpenError();
    TFormMain Form;
    for (QTreeWidget* Tree : {Form.TreeViewInputDevices, Form.TreeViewOutputDevices}) {
        // Other tests address the groups by position, index 0 or 1, so the order checked here
        // matters to them as well.
        ASSERT_EQ(Tree->topLevelItemCount(), 3);
        EXPECT_EQ(Tree->topLevelItem(0)->text(0), "Direct Sound");
        EXPECT_EQ(Tree->topLevelItem(1)->text(0), "WASAPI");
        EXPECT_EQ(Tree->topLevelItem(2)->text(0), "ASIO");
    }
    QTreeWidgetItem* In = Form.FindInputItem(kIn);
    ASSERT_NE(In, nullptr);
    EXPECT_EQ(In->parent(), Group(Form.TreeViewInputDevices, "WASAPI"));
    EXPECT_TRUE(In->text(0).endsWith(" (loopback)")) << In->text(0).toStdString();
    EXPECT_EQ(In->toolTip(0), In->text(0));  // the whole name where the tree elides it
    QTreeWidgetItem* Out = Form.FindOutputItem(kOut);
    ASSERT_NE(Out, nullptr);
    EXPECT_EQ(Out->parent(), Group(Form.TreeViewOutputDevices, "WASAPI"));
    // Lookups keep to one direction: the ID of an input finds nothing among the outputs.
    EXPECT_EQ(Form.FindOutputDeviceStream(kIn), nullptr);

    // The monitor choices: the first item, then the outputs of the listing.
    EXPECT_EQ(Form.ComboBoxMonitorOutput->itemText(0), "Select an enabled output device...");
    // findText answers -1 for no match and index 0 is the prompt, so at least 1 means a real
    // entry. Its text is the group title, a colon and the name shown in the tree.
    EXPECT_GE(Form.ComboBoxMonitorOutput->findText("WASAPI: " + Out->text(0)), 1);

    // ASIO (JACK): one device, one input pair (channel 3 is not listed) with two
    // mono channels; two output pairs; output mono channels carry "Input: ASIO ".
    BASS_ASIO_DEVICEINFO Dev{};
    ASSERT_TRUE(BASS_ASIO_GetDeviceInfo(0, &Dev));
    // The expected texts and IDs are put together from what BASSASIO reports, so the test does not
    // depend on how the JACK driver names its device.
    const std::string Name = Dev.name, Driver = Dev.driver;
    QTreeWidgetItem* AsioIn = Group(Form.TreeViewInputDevices, "ASIO");
    ASSERT_EQ(AsioIn->childCount(), 1);
    QTreeWidgetItem* Device = AsioIn->child(0);
    EXPECT_EQ(Device->text(0).toStdString(), Name);
    EXPECT_EQ(Form.StreamOf(Device)->ID, "Input: ASIO " + Name + " " + Driver);
    ASSERT_EQ(Device->childCount(), 1) << ListingReport(Form);
    QTreeWidgetItem* Pair = Device->child(0);
    TAudioDeviceStream* PairStream = Form.StreamOf(Pair);
    // A pair's text is the device name, the channel numbers and the channel name. For a device D
    // with the channel name c it reads "D 1/2 c", and the ID puts "Input: ASIO " before that text
    // and the driver after it.
    EXPECT_EQ(Pair->text(0).toStdString(), Name + " 1/2 " + PairStream->ChannelName);
    EXPECT_EQ(PairStream->ID, "Input: ASIO " + Pair->text(0).toStdString() + " " + Driver);
    ASSERT_EQ(Pair->childCount(), 2);
    for (int j = 0; j < 2; ++j) {
        TAudioDeviceStream* Mono = Form.StreamOf(Pair->child(j));
        // Channel numbers in the texts start at 1: the child at j = 0 is channel 1, the one at j =
        // 1 is channel 2.
        EXPECT_EQ(Pair->child(j)->text(0).toStdString(), Name + " " + std::to_string(j + 1) + " " + Mono->ChannelName);
        EXPECT_EQ(Mono->ID, "Input: ASIO " + Pair->child(j)->text(0).toStdString() + " " + Driver);
    }
    QTreeWidgetItem* OutDevice = Group(Form.TreeViewOutputDevices, "ASIO")->child(0);
    ASSERT_NE(OutDevice, nullptr);
    // Four playback ports make two pairs, 1/2 and 3/4. The checks below need the second one, so
    // the count is asserted before child(1) is read.
    ASSERT_EQ(OutDevice->childCount(), 2) << ListingReport(Form);
    QTreeWidgetItem* OutPair2 = OutDevice->child(1);
    EXPECT_EQ(OutPair2->text(0).toStdString(), Name + " 3/4 " + Form.StreamOf(OutPair2)->ChannelName);
    EXPECT_GE(Form.ComboBoxMonitorOutput->findText("ASIO: " + OutPair2->text(0)), 1);
    // The second child of the second pair: 2 channels in the pair before it plus 2 gives channel
    // 4.
    TAudioDeviceStream* OutMono4 = Form.StreamOf(OutPair2->child(1));
    EXPECT_EQ(OutPair2->child(1)->text(0).toStdString(), Name + " 4 " + OutMono4->ChannelName);
    EXPECT_EQ(OutMono4->ID, "Input: ASIO " + OutPair2->child(1)->text(0).toStdString() + " " + Driver);
    // The way back: looking the ID up among the outputs must lead to the very same stream object.
    EXPECT_EQ(Form.FindOutputDeviceStream(OutMono4->ID), OutMono4);
}

TEST(FormMainTest, EnableFlows_RefuseWithTheirMessages) {
    TFormMain Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    // Drops whatever was reported while the form was built. The comparison at the end covers the
    // whole list, so one extra message would fail it.
    MessageBoxes().Messages.clear();

    // A group node greys out the output panel; its routine refuses all the same.
    Form.TreeViewOutputDevices->setCurrentItem(Form.TreeViewOutputDevices->topLevelItem(0));
    EXPECT_FALSE(Form.CheckBoxOutputDeviceEnable->isEnabled());
    // Called directly because the greyed check box would not react to a click. It adds the first
    // of the three expected messages.
    Form.EnableOutputDeviceStream();
    Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(kIn));
    // The selected output is still the group node, so this click is refused with the second
    // message. The click itself had ticked the box, and the form has to untick it again.
    Click(Form.CheckBoxInputDeviceEnable);
    EXPECT_FALSE(Form.CheckBoxInputDeviceEnable->isChecked());
    Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(kOut));
    // Now a real output is selected but not enabled, which is a different refusal and gives the
    // third message.
    Click(Form.CheckBoxInputDeviceEnable);
    EXPECT_FALSE(Form.CheckBoxInputDeviceEnable->isChecked());
    const std::vector<std::string> Expected = {
        "Please first select an output audio device.",
        "Please first select an input and an enabled output audio device.",
        "Please first select and enable the output device.",
    };
    EXPECT_EQ(MessageBoxes().Messages, Expected);
    EXPECT_FALSE(Form.StreamOf(Form.FindInputItem(kIn))->GetEnabled());
}

TEST(FormMainTest, AsioPairWithAnEnabledMonoChannel_IsRefused) {
    ASSERT_TRUE(AsioDeviceOpens()) << AsioOpenError();
    TFormMain Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(kOut));
    // The output comes first here too. Without an enabled output the mono channel below would be
    // refused for that reason, and the conflict between pair and channel would not be reached.
    Click(Form.CheckBoxOutputDeviceEnable);
    // The JACK device and its pair must be listed (a server that did not
    // answer the enumeration in time lists none): a clear failure, not a crash.
    QTreeWidgetItem* Asio = Group(Form.TreeViewInputDevices, "ASIO");
    // The conditions are evaluated from left to right and stop at the first false one, so no child
    // is read from a missing node.
    ASSERT_TRUE(Asio && Asio->childCount() > 0 && Asio->child(0)->childCount() > 0) << ListingReport(Form);
    QTreeWidgetItem* Pair = Asio->child(0)->child(0);
    ASSERT_GT(Pair->childCount(), 0) << ListingReport(Form);
    Form.TreeViewInputDevices->setCurrentItem(Pair->child(0));
    // Picked before enabling, because the rate list is locked once the device is open.
    Form.ComboBoxInputDeviceSampleRate->setCurrentIndex(1);  // 48000 Hz, the JACK server's rate
    MessageBoxes().Messages.clear();
    Click(Form.CheckBoxInputDeviceEnable);
    ASSERT_TRUE(Form.StreamOf(Pair->child(0))->GetEnabled())
        << (MessageBoxes().Messages.empty() ? "" : MessageBoxes().Messages.back());
    EXPECT_TRUE(Form.StreamOf(Pair->parent())->GetEnabled());  // the device opened first
    Form.TreeViewInputDevices->setCurrentItem(Pair);
    // The pair contains the mono channel that was enabled above. The form must refuse it, untick
    // the box and leave the pair's stream closed.
    Click(Form.CheckBoxInputDeviceEnable);
    EXPECT_FALSE(Form.CheckBoxInputDeviceEnable->isChecked());
    EXPECT_FALSE(Form.StreamOf(Pair)->GetEnabled());
    ASSERT_FALSE(MessageBoxes().Messages.empty());
    EXPECT_EQ(MessageBoxes().Messages.back(), "One of selected input ASIO channel pair's mono channels is already enabled.");
}

TEST(FormMainTest, RouteSoundsAtTheSinkMonitor_PanelsShowTheirValues_RestartRestoresIt) {
    lmx::test::TempFolder Dir;
    // Thirty seconds of a 440 Hz tone with amplitude 0.5, which is 48000 * 30 = 1,440,000 frames.
    // That outlasts the 15 second limit of the capture further down.
    ASSERT_TRUE(lmx::peer::writeRawFloat(Dir.file("sine.raw"), lmx::peer::sine(kRate, 2, kRate * 30, 440.0, 0.5)));
    // Declared outside the two form scopes, so the player keeps feeding lm_src while the first
    // form ends and the second one starts.
    lmx::peer::Process Player, Recorder;
    ASSERT_TRUE(gServers->Pulse->play(Player, "lm_src", Dir.file("sine.raw"), kRate, 2));
    {
        TFormMain Form;
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        MessageBoxes().Messages.clear();
        Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(kOut));
        Click(Form.CheckBoxOutputDeviceEnable);
        auto* Out = static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut)));
        ASSERT_TRUE(Out->GetEnabled());
        EXPECT_TRUE(Form.CheckBoxOutputDeviceEnable->isChecked());
        Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(kIn));
        Click(Form.CheckBoxInputDeviceEnable);
        auto* In = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn)));
        ASSERT_TRUE(In->Enabled(Out)) << (MessageBoxes().Messages.empty() ? "" : MessageBoxes().Messages.back());
        EXPECT_TRUE(MessageBoxes().Messages.empty());
        EXPECT_TRUE(Form.CheckBoxInputDeviceEnable->isChecked());
        EXPECT_EQ(Form.LabelInputDeviceOutput->text(), Form.FindOutputItem(kOut)->text(0));
        EXPECT_EQ(Form.LabelInputChannels->text(), "2 channels");
        EXPECT_TRUE(Form.LabelInputSampleRate->text().endsWith(" Hz"));
        // The route has opened the input, so its rate is settled and can no longer be picked.
        EXPECT_FALSE(Form.ComboBoxInputDeviceSampleRate->isEnabled());
        EXPECT_EQ(Form.DeviceImageIndex(*In), 3);
        EXPECT_EQ(Form.DeviceImageIndex(*Out), 4);

        // The volume texts of the panel.
        struct Case {
            int Value;
            const char* Text;
        };
        // The text is 20 * log10(value / 1000). 1500 gives 3.52 and so "+3.5", 500 gives -6.02 and
        // so "-6.0", 1000 gives "0.0" without a sign. 0 has no logarithm and is shown as "-inf".
        for (const Case& C : {Case{1500, "+3.5"}, Case{500, "-6.0"}, Case{0, "-inf"}, Case{1000, "0.0"}}) {
            SCOPED_TRACE(C.Value);
            Form.SliderInputVolume->setValue(C.Value);
            EXPECT_EQ(Form.LabelInputDeviceDB->text(), C.Text);
            EXPECT_FLOAT_EQ(In->Volume, C.Value / 1000.0f);
        }
        // Keypad keys on the slider: + and - step by 10 within the range, * returns to 1000.
        Form.SliderInputVolume->setValue(1500);
        // 1500 is the end of the slider's range, so a step up leaves it there, while the step down
        // below arrives at 1490.
        QTest::keyClick(Form.SliderInputVolume, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(Form.SliderInputVolume->value(), 1500);
        QTest::keyClick(Form.SliderInputVolume, Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_EQ(Form.SliderInputVolume->value(), 1490);
        QTest::keyClick(Form.SliderInputVolume, Qt::Key_Asterisk, Qt::KeypadModifier);
        // This is the last change to the input volume in this form. The restarted form is checked
        // for the matching stream volume of 1.0.
        EXPECT_EQ(Form.SliderInputVolume->value(), 1000);
        EXPECT_EQ(Form.LabelInputDeviceDB->text(), "0.0");

        // The "1st output" link selects the output of the first route.
        Form.TreeViewOutputDevices->setCurrentItem(Form.TreeViewOutputDevices->topLevelItem(1));
        EXPECT_FALSE(Form.CheckBoxInputDeviceEnable->isChecked());  // not routed to a group node
        // Selecting the group node has moved the selection away from lm_out, so the link has
        // something to change. Once the output is selected again, the input's box shows the route
        // as enabled again.
        QTest::mouseClick(Form.LabelInputDeviceOutput, Qt::LeftButton);
        EXPECT_EQ(Form.TreeViewOutputDevices->currentItem(), Form.FindOutputItem(kOut));
        EXPECT_TRUE(Form.CheckBoxInputDeviceEnable->isChecked());

        Form.SliderOutputVolume->setValue(500);
        EXPECT_EQ(Form.LabelOutputDeviceDB->text(), "-6.0");
        // Back to full volume before the capture: at 500 the sink's monitor would be about 6 dB
        // too quiet and miss the tolerance of 1 dB.
        Form.SliderOutputVolume->setValue(1000);

        // The sound of the route at the sink's monitor.
        const std::string Captured = Dir.file("out.raw");
        ASSERT_TRUE(gServers->Pulse->record(Recorder, "lm_out.monitor", Captured, kRate, 2));
        ASSERT_TRUE(lmx::peer::waitUntil(
            [&] {
                // The Qt event loop does not run during this wait, so events are processed by hand
                // on each poll.
                QApplication::processEvents();
                // A stereo frame of 32 bit floats takes 8 bytes, so three seconds are 48000 * 8 *
                // 3 = 1,152,000 bytes.
                return SizeOf(Captured) > std::size_t(kRate) * 8 * 3;
            },
            15s));
        // The recorder is stopped before the file is read, so the file no longer grows during the
        // reading.
        Recorder.stop();
        const std::vector<float> Got = lmx::peer::readRawFloat(Captured);
        const std::size_t Frames = Got.size() / 2;
        // The next line steps back half a second from the end. With more than 48000 frames, Frames
        // - kRate / 2 cannot drop below zero in unsigned arithmetic.
        ASSERT_GT(Frames, std::size_t(kRate));
        // Measures the first channel over the last 24000 frames. The start of the capture is left
        // out, as the stream may not have settled there. The factor 2 turns a frame index into a
        // sample index of the interleaved data.
        const double Level = lmx::peer::rms(Got.data() + 2 * (Frames - kRate / 2), kRate / 2, 2, 0);
        // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. Within 1 dB means a
        // measured level between about 0.315 and 0.397, so neither a silent route nor a doubled
        // one passes.
        EXPECT_NEAR(lmx::peer::toDb(Level / (0.5 / std::sqrt(2.0))), 0.0, 1.0) << Level;

        // A swapped matrix on the route, to be restored by the next start.
        TOutputChannel& Route = In->OutputChannels.at(0);
        // Zeros on the diagonal and ones beside it: each channel goes in full to the other side.
        // It is set after the capture, so the level above belongs to the route without it.
        Route.MixingMatrix = TBASSMixingMatrix{{0, 1}, {1, 0}};
        Route.MixingMatrixEnabled = true;
        In->ApplyChannelMatrix(Out, Route.MixingMatrix, false);

        // The screenshot of the window with two devices and a route.
        QApplication::processEvents();
        // QPixmap::save does not create folders, so the target folder has to exist first. An
        // existing one is fine.
        fs::create_directories(LMX_SCREENSHOT_DIR);
        const QString Shot = QString(LMX_SCREENSHOT_DIR) + "/main-window-route.png";
        ASSERT_TRUE(Form.grab().save(Shot, "PNG"));
        EXPECT_GT(SizeOf(Shot.toStdString()), 10000u);

        // Closing hides the window into the tray and saves the state.
        fs::remove(GetLastStateFileName());
        // The old state file was removed just before, so finding one afterwards proves that this
        // close wrote it.
        Form.close();
        EXPECT_FALSE(Form.isVisible());
        EXPECT_TRUE(fs::exists(GetLastStateFileName()));
        // The form object lives on after close(). Only the window is hidden, and the streams end
        // with the form at the end of the scope.
        EXPECT_TRUE(In->Enabled(Out));  // audio goes on
    }
    {
        // No click and no show() in this scope: devices, route and matrix must be back as soon as
        // the constructor is done.
        TFormMain Form;
        auto* In = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn)));
        auto* Out = static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut)));
        ASSERT_TRUE(Out->GetEnabled());
        ASSERT_TRUE(In->Enabled(Out));
        // Asserted, since the checks below index the first entry. Exactly one route also shows
        // that loading did not add it twice.
        ASSERT_EQ(In->OutputChannels.size(), 1u);
        EXPECT_TRUE(In->OutputChannels[0].MixingMatrixEnabled);
        EXPECT_EQ(In->OutputChannels[0].MixingMatrix, (TBASSMixingMatrix{{0, 1}, {1, 0}}));
        EXPECT_FLOAT_EQ(In->Volume, 1.0f);
        // The list was last cleared in the first form, so this covers both forms: neither the
        // close nor the restoring start reported anything.
        EXPECT_TRUE(MessageBoxes().Messages.empty());
    }
    Player.stop();
}

TEST(FormMainTest, WindowKeysFocusTheirControls_MetersRunOnlyWhileShown_NoMaximiseButton) {
    {
        TNoLastState Fresh;
        // Never shown, so the meter timer must not have been started. The scope ends this form
        // before the next one opens the same devices.
        TFormMain Hidden;  // as "-startminimized" leaves it
        EXPECT_FALSE(Hidden.Panels->TimerUI->isActive());
    }
    TRoutedForm R;
    ASSERT_TRUE(R.In->Enabled(R.Out));
    TMixerPanels& P = *R.Form.Panels;
    EXPECT_FALSE(R.Form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(R.Form.windowFlags() & Qt::WindowMinimizeButtonHint);
    struct Case {
        Qt::Key Key;
        QWidget* Focused;
    };
    // Each key must lead to one control, whether it sits in the main window itself or in one of
    // the panels' frames.
    const Case Cases[] = {
        {Qt::Key_F3, R.Form.SliderInputVolume},
        {Qt::Key_F4, R.Form.SliderOutputVolume},
        {Qt::Key_F5, R.Form.TreeViewInputDevices},
        {Qt::Key_F6, R.Form.TreeViewOutputDevices},
        {Qt::Key_F7, R.Form.CheckBoxInputDeviceEnable},
        {Qt::Key_F8, R.Form.CheckBoxOutputDeviceEnable},
        {Qt::Key_F9, P.MatrixMixing->CheckBoxInputDeviceEnableMatrixMixing},
        {Qt::Key_F10, P.Recording->EditInputRecordingFileName},
        {Qt::Key_F11, P.Equalizer->CheckBoxInputDeviceEnableEqualizer},
        {Qt::Key_F12, P.VSTDSPPlugins->ListViewVSTDSP},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Focused->metaObject()->className());
        // The starting point must differ from the target. If F6 were pressed in the output tree,
        // the focus would be there already and the check would pass without the key doing
        // anything.
        QWidget* From = C.Focused == R.Form.TreeViewOutputDevices ? R.Form.TreeViewInputDevices : R.Form.TreeViewOutputDevices;
        From->setFocus();
        QTest::keyClick(From, C.Key);
        EXPECT_EQ(QApplication::focusWidget(), C.Focused);
    }

    // Closed into the tray: no meter timer, no peak meter; shown again, both.
    ASSERT_TRUE(P.TimerUI->isActive());
    // A handle of 0 stands for no peak meter. The input's is checked here so that the zero after
    // closing means a real change.
    ASSERT_NE(P.PeakInputHDSP, 0u);
    R.Form.close();
    EXPECT_FALSE(P.TimerUI->isActive());
    EXPECT_EQ(P.PeakInputHDSP, 0u);
    EXPECT_EQ(P.PeakOutputHDSP, 0u);
    R.Form.show();
    EXPECT_TRUE(P.TimerUI->isActive());
    EXPECT_NE(P.PeakInputHDSP, 0u);
    EXPECT_NE(P.PeakOutputHDSP, 0u);
}

TEST(FormMainTest, AGroupNodeSelectedGreysTheDeviceFxPanel_WhichKeepsItsStream) {
    TRoutedForm R;
    ASSERT_TRUE(R.In->Enabled(R.Out));
    // The title names the stream the panel shows, so an unchanged title after the group node is
    // selected shows that the panel kept its stream.
    const QString Shown = R.Form.PanelFX->title();
    R.Form.TreeViewInputDevices->setCurrentItem(R.Form.TreeViewInputDevices->topLevelItem(0));
    EXPECT_EQ(R.Form.PanelFX->title(), Shown);
    TMixerPanels& P = *R.Form.Panels;
    for (QWidget* W : std::initializer_list<QWidget*>{P.Equalizer, P.Recording, P.VSTDSPPlugins}) {
        SCOPED_TRACE(W->metaObject()->className());
        EXPECT_FALSE(W->isEnabled());
    }
    R.Form.TreeViewInputDevices->setCurrentItem(R.Form.FindInputItem(kIn));
    // Selecting the device node again is enough to bring the panels back. The route was not
    // touched in between.
    EXPECT_TRUE(P.Equalizer->isEnabled());
}

TEST(FormMainTest, AClickOnTheSelectedNode_RefreshesThePanelsFromTheStream) {
    TRoutedForm R;
    ASSERT_TRUE(R.In->Enabled(R.Out));
    // Written straight to the stream, so no widget hears of it and the panels keep their old
    // values until something refreshes them.
    R.In->Volume = 0.5f;
    R.Out->Muted = true;
    for (QTreeWidget* Tree : {R.Form.TreeViewInputDevices, R.Form.TreeViewOutputDevices}) {
        // The item is already the current one, so clicking it brings no change of selection and
        // the refresh must come from the click itself. visualItemRect answers viewport
        // coordinates, hence the click goes to the viewport.
        const QRect Node = Tree->visualItemRect(Tree->currentItem());
        QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Node.center());
    }
    // The slider holds thousandths of the stream's volume: 0.5 * 1000 = 500.
    EXPECT_EQ(R.Form.SliderInputVolume->value(), 500);
    EXPECT_EQ(R.Form.LabelInputDeviceDB->text().toStdString(), "-6.0");
    EXPECT_TRUE(R.Form.ButtonOutputDeviceMute->font().bold());
    R.In->Volume = 1.0f;
    R.Out->Muted = false;
}

TEST(FormMainTest, AnAsioDeviceOpenThroughAnyStream_ShowsTheDriversFormat_AndFixesRateAndDepth) {
    ASSERT_TRUE(AsioDeviceOpens()) << AsioOpenError();
    TNoLastState Fresh;
    TFormMain Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    QTreeWidgetItem* Out = Group(Form.TreeViewOutputDevices, "ASIO");
    QTreeWidgetItem* In = Group(Form.TreeViewInputDevices, "ASIO");
    ASSERT_TRUE(Out && Out->childCount() > 0 && Out->child(0)->childCount() > 0) << ListingReport(Form);
    ASSERT_TRUE(In && In->childCount() > 0 && In->child(0)->childCount() > 0) << ListingReport(Form);
    // The input pair first, its device closed; then the output pair opens the device at 48000 Hz.
    Form.TreeViewInputDevices->setCurrentItem(In->child(0)->child(0));
    // Nothing has opened the device yet, so there is no format to show and the rate can still be
    // picked. Both change below, although the input pair itself is not enabled.
    EXPECT_EQ(Form.LabelInputSampleRate->text().toStdString(), "Not active");
    EXPECT_TRUE(Form.ComboBoxInputDeviceSampleRate->isEnabled());
    Form.TreeViewOutputDevices->setCurrentItem(Out->child(0)->child(0));
    // The choice must be made before the click, as enabling locks the list. The labels below then
    // show 48000 Hz.
    Form.ComboBoxOutputDeviceSampleRate->setCurrentIndex(1);
    MessageBoxes().Messages.clear();
    Click(Form.CheckBoxOutputDeviceEnable);
    ASSERT_TRUE(Form.StreamOf(Out->child(0)->child(0))->GetEnabled())
        << (MessageBoxes().Messages.empty() ? "" : MessageBoxes().Messages.back());
    struct Case {
        const char* Panel;
        QLabel *Rate, *Depth;
        QComboBox *RateList, *DepthList;
    };
    const Case Cases[] = {
        {"output", Form.LabelOutputSampleRate, Form.LabelOutputBitDepth, Form.ComboBoxOutputDeviceSampleRate,
         Form.ComboBoxOutputDeviceBitDepth},
        // The input pair is not enabled, its device is open.
        {"input", Form.LabelInputSampleRate, Form.LabelInputBitDepth, Form.ComboBoxInputDeviceSampleRate,
         Form.ComboBoxInputDeviceBitDepth},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Panel);
        EXPECT_EQ(C.Rate->text().toStdString(), "48000 Hz");
        EXPECT_EQ(C.Depth->text().toStdString(), "32 bit float");
        // An ASIO device runs at one rate for all its channels, so neither panel may offer another
        // one while any stream keeps it open.
        EXPECT_FALSE(C.RateList->isEnabled());
        EXPECT_FALSE(C.DepthList->isEnabled());
    }
    EXPECT_TRUE(Form.ComboBoxOutputDeviceChannels->isEnabled());

    // A monitor output that the choices do not offer (an ASIO device) selects none of them.
    auto* Loopback = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn)));
    // This is the device node's stream, whereas the monitor list offers ASIO outputs by their
    // pairs, so the list has no entry to select for it.
    Loopback->OutputMonitorAudioDeviceStream = static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Out->child(0)));
    Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(kIn));
    // -1 means no entry at all. Index 0 would be the prompt to select a device, which would look
    // as if no monitor were set.
    EXPECT_EQ(Form.ComboBoxMonitorOutput->currentIndex(), -1);
    // The field was set by hand without going through the monitor choice, so it is taken back by
    // hand as well.
    Loopback->OutputMonitorAudioDeviceStream = nullptr;
}

TEST(FormMainTest, AStreamWithoutARecordingFormat_ShowsWavPcm_ItsOwnFormatComesBack) {
    lmx::test::TempFolder Dir;
    TRoutedForm R;
    TFrameRecording& Rec = *R.Form.Panels->Recording;
    Rec.EditInputRecordingFileName->setText(QString::fromStdString(Dir.file("take.wav")));
    lmx::apptest::Click(Rec.FormatButtons[2]);  // FLAC
    // Choosing a format replaces the extension of the typed file name, so take.wav becomes
    // take.flac.
    EXPECT_EQ(Rec.EditInputRecordingFileName->text().toStdString(), Dir.file("take.flac"));
    QTreeWidgetItem* Other = R.Form.FindInputItem("Input: WASAPI lm_mon.monitor");
    ASSERT_NE(Other, nullptr);
    // This input has no format of its own yet. The panel must show WAV instead of keeping the FLAC
    // choice of the input selected before, and the extension follows.
    R.Form.TreeViewInputDevices->setCurrentItem(Other);
    EXPECT_TRUE(Rec.FormatButtons[0]->isChecked());
    EXPECT_EQ(Rec.EditInputRecordingFileName->text().toStdString(), Dir.file("take.wav"));
    EXPECT_EQ(R.Form.StreamOf(Other)->DeviceRecording.EncodingPresetType, eptWAV);
    R.Form.TreeViewInputDevices->setCurrentItem(R.Form.FindInputItem(kIn));
    // The choice belongs to the stream, not to the panel: returning to the first input brings FLAC
    // and its extension back.
    EXPECT_TRUE(Rec.FormatButtons[2]->isChecked());
    EXPECT_EQ(Rec.EditInputRecordingFileName->text().toStdString(), Dir.file("take.flac"));
}

TEST(FormMainTest, AnOutputSelectedWithNoInputNode_ShowsItsDeviceFx) {
    TNoLastState Fresh;
    TFormMain Form;
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    // The precondition of this test. With an input selected, the Device FX panel would show that
    // input instead of the output.
    ASSERT_EQ(Form.TreeViewInputDevices->currentItem(), nullptr);
    Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(kOut));
    EXPECT_EQ(Form.EditFXAudioDeviceStream, Form.StreamOf(Form.FindOutputItem(kOut)));
    EXPECT_TRUE(Form.Panels->Equalizer->isEnabled());
    EXPECT_TRUE(Form.Panels->Recording->isEnabled());
}

TEST(FormMainTest, AnInputNotRoutedToTheSelectedOutput_ShowsItsChannelsAndNoOutputInTheMatrixPanel) {
    TRoutedForm R;
    ASSERT_TRUE(R.In->Enabled(R.Out));
    TFrameMatrixMixing& M = *R.Form.Panels->MatrixMixing;
    // The input stays routed to lm_out, but the matrix panel describes the route to the selected
    // output, and to lm_mon there is none.
    R.Form.TreeViewOutputDevices->setCurrentItem(R.Form.FindOutputItem(kMonitor));
    EXPECT_EQ(M.LabelSpeakerConfiguration->text().toStdString(), "Not plugged into any output");
    // The channel count comes from the open input, which has 2 channels, and does not depend on a
    // route to the selected output.
    EXPECT_EQ(M.LabelMixingMatrixInputConfigurationValue->text().toStdString(), GetChannelConfigurationName(2));
    EXPECT_EQ(M.LabelMatrixInputChannel->text().toStdString(), "No channel selected");
    EXPECT_FALSE(M.StringGrid1->isEnabled());
    // An input that is not open has no channels.
    R.Form.TreeViewInputDevices->setCurrentItem(R.Form.FindInputItem("Input: WASAPI lm_mon.monitor"));
    EXPECT_EQ(M.LabelMixingMatrixInputConfigurationValue->text().toStdString(), GetChannelConfigurationName(0));
}

TEST(FormMainTest, MatrixBandwidthPeakAndFileSizeTexts_UseTheUsersDecimalSeparator) {
    // A default-constructed QLocale is a copy of the current default. That default holds for the
    // whole process and other tests expect texts such as "-6.0", so it is put back at the end.
    const QLocale Before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
        TRoutedForm R;
        ASSERT_TRUE(R.In->Enabled(R.Out));
        TFrameMatrixMixing& M = *R.Form.Panels->MatrixMixing;
        // The slider edits the current cell, here row 1 and column 0. Its 500 becomes 500 / 1000 =
        // 0.5 at [1][0] of the route's matrix, and 20 * log10(0.5) is shown as -6,0 dB.
        M.StringGrid1->setCurrentCell(1, 0);
        M.scGPSliderMixingMatrix->setValue(500);
        EXPECT_EQ(M.StringGrid1->item(1, 0)->text().toStdString(), "0,50");
        EXPECT_EQ(M.LabelInputDeviceMatrixChannelLevelDB->text().toStdString(), "-6,0 dB");
        EXPECT_FLOAT_EQ(R.In->OutputChannels.at(0).MixingMatrix.at(1).at(0), 0.5f);
        // Fills the grid again from the stored matrix. The slider writes two decimals, "0,50",
        // while the refreshed cell shows the plain number, "0,5".
        M.UpdateMatrixMixingPanel();
        EXPECT_EQ(M.StringGrid1->item(1, 0)->text().toStdString(), "0,5");
        // "." typed in a cell still reads as the separator it is.
        M.StringGrid1->item(0, 1)->setText("0.25");
        // In German a point groups thousands, yet the typed "0.25" must arrive as a quarter. Row 0
        // and column 1 of the grid are [0][1] of the matrix.
        EXPECT_FLOAT_EQ(R.In->OutputChannels.at(0).MixingMatrix.at(0).at(1), 0.25f);
        // The track bar counts in tenths of an octave: 5 stands for 0.5.
        R.Form.Panels->Equalizer->TrackBarEquzlizerBandwith->setValue(5);
        EXPECT_EQ(R.Form.Panels->Equalizer->LabelBandwith->text().toStdString(), "0,5 oct.");
        R.Form.Panels->RemovePeakDSP(R.In, R.Form.Panels->PeakInputHDSP);  // no block overwrites the peak
        // With the meter's DSP removed this value stays put, and the panel is updated by a direct
        // call. 0.5 of full scale is -6.02 dB, shown as "-6,0 dB".
        R.In->Peak.store(0.5f);
        R.Form.Panels->UpdateInputPeak();
        EXPECT_EQ(R.Form.Panels->LabelInputPeak->text().toStdString(), "-6,0 dB");

        // A running take's size: 1.5 kB of data a second at the least.
        lmx::test::TempFolder Dir;
        TFrameRecording& Rec = *R.Form.Panels->Recording;
        Rec.EditInputRecordingFileName->setText(QString::fromStdString(Dir.file("take.wav")));
        // The button toggles: this click starts the take and the one at the end of the scope stops
        // it.
        lmx::apptest::Click(Rec.ToolButtonRecordInputDeviceStream);
        ASSERT_TRUE(R.In->DeviceRecording.RecordingActive)
            << (MessageBoxes().Messages.empty() ? "" : MessageBoxes().Messages.back());
        // The label is polled for up to 15 seconds because the size grows with the recorded audio
        // and first has to reach kilobytes.
        EXPECT_TRUE(lmx::apptest::SettleUntil([&] { return Rec.LabelFileSizeV->text().endsWith(" KB"); }, 15000ms))
            << Rec.LabelFileSizeV->text().toStdString();
        EXPECT_TRUE(Rec.LabelFileSizeV->text().contains(',')) << Rec.LabelFileSizeV->text().toStdString();
        // The take ends here, while its folder still exists. Dir was declared after R and is
        // therefore destroyed first.
        lmx::apptest::Click(Rec.ToolButtonRecordInputDeviceStream);
    }
    QLocale::setDefault(Before);
}

TEST(FormMainTest, TheBufferGraphWindowOpensCentredOnTheMainWindow) {
    TNoLastState Fresh;
    TFormMain Form;
    // Moved away from the screen's corner before it is shown, so that a graph window left at a
    // default position would not happen to be centred.
    Form.move(120, 60);
    Form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
    // The main window is the parent and with that the owner under Qt's rules, so the test does not
    // delete the window itself.
    auto* Graph = new TFormBufferSizeGraph(&Form);
    Graph->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Graph));
    const QPoint Offset = Graph->geometry().center() - Form.geometry().center();
    // The length is |x| + |y|. Two pixels leave room for the rounding when odd widths and heights
    // are halved.
    EXPECT_LE(Offset.manhattanLength(), 2) << Offset.x() << ", " << Offset.y();
    Graph->close();
}

TEST(FormMainTest, AsioPairsShowTheirMonoChannels_WhenTheSettingsSaySo) {
    ASSERT_TRUE(AsioDeviceOpens()) << AsioOpenError();
    QCheckBox* Setting = FormSettings().CheckBoxShowASIOMonoChannels;
    for (const bool Expand : {true, false}) {
        SCOPED_TRACE(Expand);
        // Set before the form is built, because the nodes are already expanded or collapsed when
        // the constructor returns. The settings form outlives the loop's forms, and the second
        // pass leaves the box unticked.
        Setting->setChecked(Expand);
        TNoLastState Fresh;
        TFormMain Form;
        QTreeWidgetItem* Asio = Group(Form.TreeViewInputDevices, "ASIO");
        ASSERT_TRUE(Asio && Asio->childCount() > 0 && Asio->child(0)->childCount() > 0) << ListingReport(Form);
        EXPECT_TRUE(Asio->child(0)->isExpanded());  // the device shows its pairs
        EXPECT_EQ(Asio->child(0)->child(0)->isExpanded(), Expand);
        QTreeWidgetItem* AsioOut = Group(Form.TreeViewOutputDevices, "ASIO");
        ASSERT_TRUE(AsioOut && AsioOut->childCount() > 0 && AsioOut->child(0)->childCount() > 0) << ListingReport(Form);
        EXPECT_EQ(AsioOut->child(0)->child(0)->isExpanded(), Expand);
    }
}

TEST(FormMainTest, RenamingWithEnter_TakesTheNameAndSwitchesNothing_ThePanelsShowIt) {
    TRoutedForm R;
    ASSERT_TRUE(R.In->Enabled(R.Out));
    struct Case {
        QTreeWidget* Tree;
        QTreeWidgetItem* Item;
        const char* Name;
    };
    const Case Cases[] = {
        {R.Form.TreeViewOutputDevices, R.Form.FindOutputItem(kOut), "Studio monitors"},
        {R.Form.TreeViewInputDevices, R.Form.FindInputItem(kIn), "Desk microphone"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The view may delete its edit box once the edit is over. QPointer turns null when that
        // happens, where a plain pointer would dangle.
        QPointer<QLineEdit> Box = TypeName(C.Tree, C.Item, C.Name);
        ASSERT_TRUE(Box);
        // This Enter belongs to the edit box. If it also reached the tree, it would switch the
        // device as Enter on a node does, and the checks below would find the route gone.
        QTest::keyClick(Box, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(!Box || !Box->isVisible());
        EXPECT_EQ(C.Item->text(0).toStdString(), C.Name);
        // The name is taken over by the stream as well as by the tree item. The ID stays as it
        // was, so the lookups by kOut and kIn still work after the rename.
        EXPECT_EQ(R.Form.StreamOf(C.Item)->Name, C.Name);
        EXPECT_TRUE(R.Out->GetEnabled());
        EXPECT_TRUE(R.In->Enabled(R.Out));
        EXPECT_TRUE(R.Form.CheckBoxOutputDeviceEnable->isChecked());
        EXPECT_TRUE(R.Form.CheckBoxInputDeviceEnable->isChecked());
    }
    EXPECT_EQ(MessageBoxes().Messages, std::vector<std::string>{});
    // The input panel names its first route's output; the Device FX panel shows the input.
    EXPECT_EQ(R.Form.LabelInputDeviceOutput->text().toStdString(), "Studio monitors");
    EXPECT_TRUE(R.Form.PanelFX->title().contains("Desk microphone")) << R.Form.PanelFX->title().toStdString();

    // Enter on the tree itself, with no name edited, still switches the box.
    R.Form.TreeViewOutputDevices->setFocus();
    R.Form.TreeViewOutputDevices->setCurrentItem(R.Form.FindOutputItem(kOut));
    QTest::keyClick(R.Form.TreeViewOutputDevices, Qt::Key_Return);
    // The output was enabled, so one Enter on its node disables it. This shows that the key still
    // works and was only kept away during the edit.
    EXPECT_FALSE(R.Out->GetEnabled());
}

TEST(FormMainTest, RenameEndedByAPressElsewhere_ClosesTheBox_ALaterEnterSwitchesNothing) {
    TRoutedForm R;
    ASSERT_TRUE(R.In->Enabled(R.Out));
    QTreeWidgetItem* Item = R.Form.FindOutputItem(kOut);
    struct Case {
        const char* Where;
        QWidget* Widget;
        QPoint At;
    };
    QMenuBar* Bar = R.Form.menuBar();
    const Case Cases[] = {
        // The menu bar right of its menus takes no focus.
        {"menu bar", Bar, QPoint(Bar->width() - 4, Bar->height() / 2)},
        {"a panel's label", R.Form.LabelOutputSampleRate, QPoint(2, 2)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Where);
        // A different name for each case, so the second pass cannot succeed on the text the first
        // one left behind.
        const QString Name = QString("Speakers by ") + C.Where;
        QPointer<QLineEdit> Box = TypeName(R.Form.TreeViewOutputDevices, Item, Name);
        ASSERT_TRUE(Box);
        QTest::mouseClick(C.Widget, Qt::LeftButton, {}, C.At);
        QApplication::processEvents();
        EXPECT_TRUE(!Box || !Box->isVisible());
        EXPECT_EQ(Item->text(0).toStdString(), Name.toStdString());
        QWidget* Focus = QApplication::focusWidget();
        // Enter goes wherever the focus ended up after the click, or to the window itself if no
        // widget has it. An edit box that was still in charge or a tree taking the key would show
        // in the checks below.
        QTest::keyClick(Focus ? Focus : &R.Form, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(R.Out->GetEnabled());
        EXPECT_TRUE(R.In->Enabled(R.Out));
    }
    EXPECT_EQ(MessageBoxes().Messages, std::vector<std::string>{});
}

TEST(FormMainTest, PickingTheCurrentMonitorOutputAgain_ChangesNothingAndSaysNothing_AnotherOneMovesIt) {
    TRoutedForm R;
    ASSERT_TRUE(R.In->Enabled(R.Out));
    auto* Monitor = static_cast<TOutputAudioDeviceStream*>(R.Form.StreamOf(R.Form.FindOutputItem(kMonitor)));
    R.Form.TreeViewOutputDevices->setCurrentItem(R.Form.FindOutputItem(kMonitor));
    // A monitor must be an enabled output, so lm_mon is enabled before it is looked for in the
    // list.
    Click(R.Form.CheckBoxOutputDeviceEnable);
    ASSERT_TRUE(Monitor->GetEnabled());
    QComboBox* Choice = R.Form.ComboBoxMonitorOutput;
    // The entries carry the stream's address as a quintptr. The search value needs the same type,
    // or findData would not match it.
    const int Index = Choice->findData(QVariant::fromValue(reinterpret_cast<quintptr>(Monitor)));
    // Rules out both "not found" (-1) and the prompt at index 0.
    ASSERT_GE(Index, 1);
    // The first pass sets the monitor, the second picks the same one again. The same checks hold
    // for both, so the repeat must neither report anything nor add a second assignment.
    for (int Pick = 0; Pick < 2; ++Pick) {
        SCOPED_TRACE(Pick);
        Choice->setCurrentIndex(Index);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the signal is sent by hand.
        emit Choice->activated(Index);
        EXPECT_EQ(MessageBoxes().Messages, std::vector<std::string>{});
        EXPECT_EQ(R.In->OutputMonitorAudioDeviceStream, Monitor);
        EXPECT_EQ(Monitor->InputMonitorDevicesAssigned.size(), 1u);
        EXPECT_EQ(Choice->currentIndex(), Index);
    }
    // Another output: the monitor moves there.
    const int Other = Choice->findData(QVariant::fromValue(reinterpret_cast<quintptr>(R.Out)));
    ASSERT_GE(Other, 1);
    Choice->setCurrentIndex(Other);
    emit Choice->activated(Other);
    EXPECT_EQ(MessageBoxes().Messages, std::vector<std::string>{});
    EXPECT_EQ(R.In->OutputMonitorAudioDeviceStream, R.Out);
    // The link is kept at both ends. Moving the monitor has to remove the input from the old
    // output's list as well as add it to the new one's.
    EXPECT_TRUE(Monitor->InputMonitorDevicesAssigned.empty());
    EXPECT_EQ(R.Out->InputMonitorDevicesAssigned.size(), 1u);
}

// The bits per sample of a FLAC file's stream information, 0 when it has none.
int FlacBitsPerSample(const std::string& File) {
    std::ifstream In(File, std::ios::binary);
    // 22 bytes reach just far enough: 4 for the "fLaC" mark, 4 for the block header, then the
    // stream information up to the byte that completes the bits per sample.
    unsigned char Head[22] = {};
    // A file that is missing, too short or without the mark gives 0, which no FLAC depth equals,
    // so the caller's comparison fails clearly.
    if (!In.read(reinterpret_cast<char*>(Head), sizeof Head) || std::string(reinterpret_cast<char*>(Head), 4) != "fLaC") return 0;
    // The depth is stored less one in five bits: the lowest bit of byte 20, then the upper four of
    // byte 21. For 24 bits the stored value is 23, binary 10111, so the parts are 1 and 7, and ((1
    // << 4) | 7) + 1 = 24.
    return (((Head[20] & 1) << 4) | (Head[21] >> 4)) + 1;
}

TEST(FormMainTest, ChoosingFlacAtTheDefault32BitFloat_RecordsAt24Bit) {
    lmx::test::TempFolder Dir;
    TRoutedForm R;
    ASSERT_TRUE(R.In->Enabled(R.Out));
    TFrameRecording& Rec = *R.Form.Panels->Recording;
    // FLAC holds integer samples, so this float depth cannot be kept. The test makes sense only if
    // the take starts from it.
    ASSERT_EQ(Rec.ComboBoxInputDeviceRecordBitDepth->currentText().toStdString(), "32 bit float");
    Rec.EditInputRecordingFileName->setText(QString::fromStdString(Dir.file("take.wav")));
    lmx::apptest::Click(Rec.FormatButtons[2]);  // FLAC
    EXPECT_EQ(Rec.ComboBoxInputDeviceRecordBitDepth->currentText().toStdString(), "24 bit");
    // The list and the stream must agree, as the stream's own value is what the recording was
    // given.
    EXPECT_EQ(R.In->DeviceRecording.BitDepth, abd24bit);
    lmx::apptest::Click(Rec.ToolButtonRecordInputDeviceStream);
    ASSERT_TRUE(R.In->DeviceRecording.RecordingActive) << (MessageBoxes().Messages.empty() ? "" : MessageBoxes().Messages.back());
    // Gives the running take a second of sound before the second click stops it.
    lmx::apptest::Settle(1000ms);
    lmx::apptest::Click(Rec.ToolButtonRecordInputDeviceStream);
    EXPECT_FALSE(R.In->DeviceRecording.RecordingActive);
    EXPECT_EQ(MessageBoxes().Messages, std::vector<std::string>{});
    // Read only after the take has been stopped. The name comes from the stream, so it is the file
    // the recording really used.
    EXPECT_EQ(FlacBitsPerSample(R.In->DeviceRecording.FileName), 24) << R.In->DeviceRecording.FileName;
}

TEST(FormMainTest, StateFiles_BrokenFileLoadsWhatItCan_FutureVersionAsks_SaveDropsStaleKeys) {
    const std::string Last = GetLastStateFileName();
    struct Case {
        const char* Name;
        std::string Text;
        bool Asked;
    };
    // The text starts with a zero byte, so it must be copied with its length: sizeof less the
    // closing zero. Read as a plain C string it would be empty, and the case would test nothing.
    static const char kJunk[] = "\0\xff[[[=\n\x01=\x02\n[Global\nVersion=zz\n";
    // Valid lines that follow the broken ones. They show whether the loader still gets to the
    // output's section and enables the device.
    const std::string Section = std::string("[") + kOut + "]\nEnabled=1\n";
    const Case Cases[] = {
        {"binary junk", std::string(kJunk, sizeof kJunk - 1) + Section, false},
        {"future version, answered Cancel", "[Global]\nVersion=3\n" + Section, true},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // The temporary stream closes the file at the end of this statement, so it is complete
        // when the form reads it.
        std::ofstream(Last, std::ios::binary) << C.Text;
        // Cleared before the form is built, because the question about the version is asked during
        // construction.
        MessageBoxes().Messages.clear();
        TFormMain Form;
        auto* Out = static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut)));
        const std::vector<std::string> Asked = {
            "Specified state file is from a future version for the app.. Do you wish to try to load it?"};
        EXPECT_EQ(MessageBoxes().Messages, C.Asked ? Asked : std::vector<std::string>{});
        // The broken file still names the output's section; the refused one names nothing.
        EXPECT_EQ(Out->GetEnabled(), !C.Asked);
    }

    // A save rewrites the listed devices' sections (no stale keys) and keeps
    // the sections of devices that are not listed now.
    std::ofstream(Last) << "[Global]\nVersion=2\n[" << kIn << "]\nStale key=1\n[Input: DS unplugged]\nVolume=0.5\n";
    {
        TFormMain Form;
        // Saved over the file the form was started from, which is what lets unlisted sections
        // survive and stale keys disappear.
        Form.SaveState(Last);
    }
    TIniFile Saved;
    ASSERT_TRUE(Saved.LoadFromFile(Last));
    EXPECT_EQ(Saved.ReadSections().front(), "Global");
    EXPECT_FALSE(Saved.ValueExists(kIn, "Stale key"));
    EXPECT_TRUE(Saved.ValueExists(kIn, "Volume"));
    // The form has no device for this section, so its value must come back exactly as it was
    // written.
    EXPECT_EQ(Saved.ReadString("Input: DS unplugged", "Volume", ""), "0.5");

    // A renamed device keeps its Device ID; its name comes back at the next start.
    {
        TFormMain Form;
        // Setting the item's text takes the same way as an edit in the tree: the stream's name
        // follows.
        Form.FindOutputItem(kOut)->setText(0, "Studio monitors");
        EXPECT_EQ(Form.StreamOf(Form.FindOutputItem(kOut))->Name, "Studio monitors");
        Form.SaveState(Last);
    }
    {
        TFormMain Form;
        ASSERT_NE(Form.FindOutputItem(kOut), nullptr);
        EXPECT_EQ(Form.FindOutputItem(kOut)->text(0), "Studio monitors");
        // The default name stays the one reported by the server, so the restored name has not
        // replaced it.
        EXPECT_NE(Form.StreamOf(Form.FindOutputItem(kOut))->DefaultName, "Studio monitors");
    }
    // Later tests may build a form without clearing the state first, and it would start with the
    // renamed device.
    fs::remove(Last);
}

TEST(FormMainTest, TrayIconAndMenu_ExitSavesAndEndsTheLoop) {
    // The tray host runs as a separate program and may need a moment to announce itself, so the
    // test waits for it before the form creates its icon.
    ASSERT_TRUE(lmx::peer::waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10s));
    TFormMain Form;
    EXPECT_TRUE(Form.TrayIcon()->isVisible());
    EXPECT_EQ(Form.TrayIcon()->toolTip(), "Click to show window.");
    // Asserted because both entries are addressed by index below.
    ASSERT_EQ(Form.TrayMenu()->actions().size(), 2);
    EXPECT_EQ(Form.TrayMenu()->actions()[0]->text(), "Show Window...");
    EXPECT_EQ(Form.TrayMenu()->actions()[1]->text(), "Exit");
    Form.TrayMenu()->actions()[0]->trigger();
    EXPECT_TRUE(Form.isVisible());
    fs::remove(GetLastStateFileName());
    bool Ended = false;
    // Fires as soon as exec() runs, so Exit is triggered from inside the loop it has to end.
    QTimer::singleShot(0, &Form, [&] { Form.TrayMenu()->actions()[1]->trigger(); });
    // A way out if Exit does not end the loop: after 20 seconds exec() returns 1, so the test
    // fails instead of hanging.
    QTimer::singleShot(20000, [&] { QApplication::exit(1); });
    Ended = QApplication::exec() == 0;
    EXPECT_TRUE(Ended);
    // The file was removed after the window was shown, so it can only come from the Exit entry.
    EXPECT_TRUE(fs::exists(GetLastStateFileName()));
}

}  // namespace
