// The main window's panels on servers of their own (X, PulseAudio null
// sinks), driven with QTest and through the message-box service: the
// matrix-mixing grid and its presets, the equalizer and its presets, the
// level meters under a real signal, the recording panel, the plug-in list
// with the editor windows of Debian's LSP equalizer and our fixture, the
// settings, sleep-timer and buffer-graph windows, and a restart through the
// tray menu's Exit. Writes screenshots under build/<tree>/screenshots/.
#include "AppServers.h"
#include "PanelTestInput.h"

#include "EqualizerPresets.h"
#include "FormBufferSizeGraph.h"
#include "FormMain.h"
#include "FormSettings.h"
#include "FormSleepTimer.h"
#include "FormVSTHost.h"
#include "FrameEqualizer.h"
#include "FrameMatrixMixing.h"
#include "FrameRecording.h"
#include "FrameVSTDSPPlugins.h"
#include "IniFile.h"
#include "LevelMeter.h"
#include "MixerPanels.h"
#include "PellbrookDialog.h"
#include "QtMessageService.h"
#include "Recording.h"
#include "ScaleFunctions.h"
#include "SpecialFolders.h"

#include "Process.h"
#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "ThirdPartyPlugins.h"
#include "Wait.h"
#include "Wav.h"
#include "XvfbFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace lanternmix;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr const char* kIn = "Input: WASAPI lm_src.monitor";
constexpr const char* kOut = "Output: WASAPI lm_out";

using lmx::apptest::PluginFolder;

// A half-scale sine (-6 dBFS) plays into the loopback source for the whole
// run; the plug-in folder: Debian's LSP equalizer (with its framework core
// beside it) and our fixture.
lmx::apptest::TAppServers*& gServers = lmx::apptest::AddAppServers({
    .SineSeconds = 240,
    .LspEqualizer = true,
    .Plugins = {{LMX_VST2_FIXTURE, "fixture-gain.so"}},
});

using lmx::apptest::Click;
using lmx::apptest::Settle;
using lmx::apptest::SettleUntil;

void Shot(QWidget& W, const char* Name, bool FromScreen = false) {
    QApplication::processEvents();
    fs::create_directories(LMX_SCREENSHOT_DIR);
    const QString File = QString(LMX_SCREENSHOT_DIR) + "/" + Name;
    const QPixmap P = FromScreen ? W.screen()->grabWindow(W.winId()) : W.grab();
    ASSERT_TRUE(P.save(File, "PNG")) << Name;
}

/// A main window with the loopback input routed into the null sink, both selected.
struct RoutedForm {
    TFormMain Form;
    TInputAudioDeviceStream* In = nullptr;
    TOutputAudioDeviceStream* Out = nullptr;
    TMixerPanels& P;

    RoutedForm() : P(*Form.Panels) {
        Form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(kOut));
        Out = static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut)));
        if (!Out->GetEnabled()) Click(Form.CheckBoxOutputDeviceEnable);
        Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(kIn));
        In = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn)));
        if (!In->Enabled(Out)) Click(Form.CheckBoxInputDeviceEnable);
        MessageBoxes().Messages.clear();
    }
};

std::vector<std::string> Messages() { return MessageBoxes().Messages; }

TEST(MixerPanelsTest, MatrixPanel_EditsTheRoute_PresetsKeepTheirRules) {
    fs::remove_all(TFrameMatrixMixing::PresetFolder());
    RoutedForm R;
    ASSERT_TRUE(R.In->Enabled(R.Out));
    TFrameMatrixMixing& M = *R.P.MatrixMixing;
    TOutputChannel& Route = *M.Route();
    QTableWidget* Grid = M.StringGrid1;
    ASSERT_EQ(Grid->rowCount(), 2);
    ASSERT_EQ(Grid->columnCount(), 2);
    EXPECT_TRUE(Grid->isEnabled());
    EXPECT_EQ(Grid->horizontalHeaderItem(0)->text(), "Front Left");
    EXPECT_EQ(Grid->verticalHeaderItem(1)->text(), "Front Right");
    EXPECT_EQ(M.LabelMixingMatrixInputConfigurationValue->text(), "2 channels (Stereo)");
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(Grid->item(r, c)->text(), r == c ? "1" : "0");

    // Matrix mixing on: input Front Left into output Front Right at 500 is 0.50, -6.0 dB.
    Click(M.CheckBoxInputDeviceEnableMatrixMixing);
    EXPECT_TRUE(Route.MixingMatrixEnabled);
    Grid->setCurrentCell(1, 0);
    EXPECT_EQ(M.LabelMatrixInputChannel->text(), "Front Left");
    EXPECT_EQ(M.LabelMatrixOutputChannel->text(), "Front Right");
    EXPECT_EQ(M.scGPSliderMixingMatrix->value(), 0);
    M.scGPSliderMixingMatrix->setValue(500);
    EXPECT_EQ(Grid->item(1, 0)->text(), "0.50");
    EXPECT_EQ(M.LabelInputDeviceMatrixChannelLevelDB->text(), "-6.0 dB");
    EXPECT_FLOAT_EQ(Route.MixingMatrix[1][0], 0.5f);
    M.scGPSliderMixingMatrix->setValue(0);
    EXPECT_EQ(M.LabelInputDeviceMatrixChannelLevelDB->text(), "-inf dB");
    EXPECT_EQ(Grid->item(1, 0)->text(), "0.00");
    M.scGPSliderMixingMatrix->setValue(500);

    // Matrix mixing off stays off: slider moves and committed edits change the stored matrix only.
    Click(M.CheckBoxInputDeviceEnableMatrixMixing);
    EXPECT_FALSE(Route.MixingMatrixEnabled);
    M.scGPSliderMixingMatrix->setValue(750);
    Grid->item(0, 1)->setText("0,25");
    EXPECT_FALSE(Route.MixingMatrixEnabled);
    EXPECT_EQ(Route.MixingMatrix, (TBASSMixingMatrix{{1, 0.25f}, {0.75f, 1}}));
    Grid->setCurrentCell(-1, -1);
    EXPECT_FALSE(M.scGPSliderMixingMatrix->isEnabled());
    EXPECT_EQ(M.LabelMatrixInputChannel->text(), "No channel selected");

    // Presets: the name rules and their messages, in order.
    QComboBox* Name = M.ComboBoxMatrixMixingPresets;
    const auto Create = [&](const char* Text) {
        Name->setEditText(Text);
        Click(M.ButtonCreatePreset);
    };
    MessageBoxes().Messages.clear();
    Create("Default");
    Create("default");
    Create("DEFAULT");
    Create("Cross: wide/soft");
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              "First please enter a new preset name.", "Matrix mixing preset created: default",
                              "A matrix mixing preset with this name already exists.\nPlease enter a different preset name!",
                              "Matrix mixing preset created: Cross: wide/soft"}));
    const std::string File = TFrameMatrixMixing::PresetFolder() + "Cross_ wide_soft.ini";
    ASSERT_TRUE(fs::exists(File));
    EXPECT_EQ(Name->itemText(Name->currentIndex()), "Cross: wide/soft");
    TIniFile Ini;
    ASSERT_TRUE(Ini.LoadFromFile(File));
    EXPECT_EQ(Ini.ReadSection("Matrix mixing preset"),
              (std::vector<std::string>{"Name", "Input chanels", "Output chanels", "Apply faded", "Matrix-0-0",
                                        "Matrix-0-1", "Matrix-1-0", "Matrix-1-1"}));
    EXPECT_EQ(Ini.ReadString("Matrix mixing preset", "Matrix-0-1", ""), "0.25");

    // "R" shows the default matrix; "S" then stores the route's own matrix, not the grid.
    Click(M.Button10);
    EXPECT_EQ(Grid->item(0, 1)->text(), "0");
    EXPECT_FLOAT_EQ(Route.MixingMatrix[0][1], 0.25f);
    Click(M.ButtonSavePreset);
    EXPECT_EQ(Messages().back(), "Matrix mixing preset saved: Cross: wide/soft");
    Ini.LoadFromFile(File);
    EXPECT_EQ(Ini.ReadString("Matrix mixing preset", "Matrix-0-1", ""), "0.25");

    // Choosing the preset shows and stores it; a preset for other counts is not listed.
    lmx::test::writeFile(TFrameMatrixMixing::PresetFolder() + "six.ini",
                         "[Matrix mixing preset]\nName=Six\nInput chanels=2\nOutput chanels=6\n");
    M.UpdateMatrixMixingPanel();
    EXPECT_EQ(Name->count(), 2);
    EXPECT_EQ(Name->findText("Six"), -1);
    Grid->setCurrentCell(0, 1);
    Name->setCurrentIndex(Name->findText("Cross: wide/soft"));
    M.PresetSelected(Name->currentIndex());
    EXPECT_EQ(Grid->item(0, 1)->text(), "0.25");
    EXPECT_EQ(M.scGPSliderMixingMatrix->value(), 250);
    Shot(M, "matrix-panel.png");

    // "-": removed, and a preset whose file went meanwhile reports it.
    Click(M.ButtonDeletePreset);
    EXPECT_EQ(Messages().back(), "Successfully deleted matrix mixing preset: Cross: wide/soft");
    EXPECT_FALSE(fs::exists(File));
    Name->setCurrentIndex(Name->findText("default"));
    fs::remove(TFrameMatrixMixing::PresetFolder() + "default.ini");
    Click(M.ButtonDeletePreset);
    EXPECT_EQ(Messages().back(), "Error while deleting matrix mixing preset: default");
    EXPECT_EQ(Name->count(), 0);
    Click(M.ButtonDeletePreset);
    EXPECT_EQ(Messages().back(), "Please select a matrix mixing preset from the list first.");

    // "A. Up/Down Mix" turns matrix mixing on with the built-in stereo matrix.
    Click(M.Button1);
    EXPECT_TRUE(Route.MixingMatrixEnabled);
    EXPECT_TRUE(M.CheckBoxInputDeviceEnableMatrixMixing->isChecked());
    EXPECT_EQ(Grid->item(0, 1)->text(), "0");

    // Without a route the grid is empty, and "Enable" refuses.
    R.Form.TreeViewOutputDevices->setCurrentItem(R.Form.TreeViewOutputDevices->topLevelItem(0));
    EXPECT_EQ(Grid->rowCount(), 0);
    EXPECT_FALSE(M.CheckBoxInputDeviceEnableMatrixMixing->isEnabled());
    M.EnableClick();
    EXPECT_EQ(Messages().back(), "Please first select an enabled input and output audio device.");
}

TEST(MixerPanelsTest, EqualizerPanel_RoundTripsBands_MetersFollowTheSignal) {
    RoutedForm R;
    TFrameEqualizer& E = *R.P.Equalizer;
    ASSERT_EQ(R.Form.EditFXAudioDeviceStream, R.In);
    // Up three steps on 1 KHz (the top is the minimum): +3 dB on the stream, every band re-copied.
    R.In->EqualizerSettings->Equalizer62 = 9;  // not shown: the sliders' values replace it
    E.Bands[5]->setValue(-3);
    EXPECT_EQ(E.GainLabels[5]->text(), "3 dB");
    EXPECT_EQ(R.In->EqualizerSettings->Equalizer1K, 3);
    EXPECT_EQ(R.In->EqualizerSettings->Equalizer62, 0);
    // The keys move a band the way it looks: Up and Page Up raise it, Down lowers it.
    E.Bands[5]->setFocus();
    QTest::keyClick(E.Bands[5], Qt::Key_Up);
    EXPECT_EQ(E.GainLabels[5]->text(), "4 dB");
    EXPECT_EQ(R.In->EqualizerSettings->Equalizer1K, 4);
    QTest::keyClick(E.Bands[5], Qt::Key_PageUp);
    EXPECT_GT(R.In->EqualizerSettings->Equalizer1K, 4);
    E.Bands[5]->setValue(-3);
    QTest::keyClick(E.Bands[5], Qt::Key_Down);
    EXPECT_EQ(R.In->EqualizerSettings->Equalizer1K, 2);
    E.TrackBarEquzlizerBandwith->setValue(5);
    EXPECT_EQ(E.LabelBandwith->text(), "0.5 oct.");
    EXPECT_FLOAT_EQ(R.In->EqualizerSettings->Bandwith, 0.5f);
    Click(E.CheckBoxInputDeviceEnableEqualizer);
    EXPECT_TRUE(R.In->EqualizerSettings->Enabled);
    EXPECT_NE(R.In->EqualizerFX, 0u);
    Click(E.ButtonReset);
    for (QLabel* L : E.GainLabels) EXPECT_EQ(L->text(), "0 dB");
    EXPECT_EQ(E.LabelBandwith->text(), "2 oct.");
    EXPECT_EQ(R.In->EqualizerSettings->Equalizer1K, 0);

    // A preset file beyond the sliders' range shows limited, and the stream takes it.
    E.Bands[0]->setValue(-6);
    E.ComboBoxEqualizerPresets->setEditText("Bright");
    Click(E.ButtonEqualizerCreatePreset);
    EXPECT_EQ(Messages().back(), "Equalizer preset created: Bright");
    lmx::test::writeFile(TFrameEqualizer::PresetFolder() + "Loud.ini", "[Equalizer preset]\nName=Loud\n[Band]\n16 KHz=20\n");
    E.LoadEqualizerPresets();
    const int Loud = E.ComboBoxEqualizerPresets->findText("Loud");
    ASSERT_GE(Loud, 0);
    E.ComboBoxEqualizerPresets->setCurrentIndex(Loud);
    E.PresetSelected(Loud);
    EXPECT_EQ(E.Bands[10]->value(), -15);
    EXPECT_EQ(R.In->EqualizerSettings->Equalizer16K, 15);
    EXPECT_EQ(R.In->EqualizerSettings->Equalizer31, 0);
    // The Device FX refresh selects the preset equal to the stream.
    R.In->EqualizerSettings->Equalizer16K = 0;
    R.In->EqualizerSettings->Equalizer31 = 6;
    E.UpdateFromStream();
    EXPECT_EQ(E.ComboBoxEqualizerPresets->currentText(), "Bright");
    EXPECT_EQ(E.Bands[0]->value(), -6);
    E.ComboBoxEqualizerPresets->setEditText("");
    Click(E.ButtonEqualizerDeletePreset);
    EXPECT_EQ(Messages().back(), "Please select an equalizer preset from the list first.");

    // The meters under the -6 dBFS sine: bars near 0.69 of the height, the read-out near -6 dB
    // (counted from a reset after the equalizer is off again: its 16 kHz lift sharpened the changes).
    Click(E.ButtonReset);
    Click(E.CheckBoxInputDeviceEnableEqualizer);
    EXPECT_FALSE(R.In->EqualizerSettings->Enabled);
    Settle(300ms);
    QTest::mouseClick(R.P.LabelInputPeak, Qt::LeftButton);
    ASSERT_TRUE(lmx::peer::waitUntil(
        [&] {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return R.P.InputGR32VU->Model().Held(0) > 0.6 && R.P.OutputGR32VU->Model().Held(1) > 0.6;
        },
        10s));
    Settle(600ms);
    for (TGR32VU* Meter : {R.P.InputGR32VU, R.P.OutputGR32VU})
        for (int c = 0; c < 2; ++c) EXPECT_NEAR(Meter->Model().Held(c), (-6.02 + 75) / 100, 0.03) << c;
    const double InPeak = R.P.LabelInputPeak->text().section(' ', 0, 0).toDouble();
    EXPECT_NEAR(InPeak, -6.0, 0.6) << R.P.LabelInputPeak->text().toStdString();
    EXPECT_TRUE(R.P.LabelInputPeak->text().endsWith(" dB"));
    EXPECT_EQ(R.P.InputGR32VU->Model().DivisionLines().size(), 21u);
    Shot(R.Form, "equalizer-meters.png");

    // Above full scale (+3.5 dB) the read-out turns red with a plus sign; a left click resets it.
    QTest::mouseClick(R.P.LabelInputPeak, Qt::LeftButton);
    R.In->Volume = 3.0f;
    R.In->ApplyVolume();
    ASSERT_TRUE(lmx::peer::waitUntil(
        [&] {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return R.P.LabelInputPeak->text().startsWith("+");
        },
        5s));
    Settle(1500ms);
    EXPECT_NEAR(R.P.LabelInputPeak->text().mid(1).section(' ', 0, 0).toDouble(), 3.5, 0.6);
    EXPECT_EQ(R.P.LabelInputPeak->styleSheet(), "color: red");
    R.In->Volume = 1.0f;
    R.In->ApplyVolume();
    Settle(200ms);
    // The reset drops the held +3.5 dB peak; the audio thread may already have held the
    // next block of the -6 dBFS sine by the time we read it, so only that level may remain.
    ASSERT_GT(R.In->Peak.load(), 1.2f);
    QTest::mouseClick(R.P.LabelInputPeak, Qt::LeftButton);
    EXPECT_LT(R.In->Peak.load(), 0.55f);
    QTest::mouseClick(R.P.LabelInputPeak, Qt::MiddleButton);
    EXPECT_EQ(R.P.LabelInputPeak->text(), "Peak off");
    EXPECT_EQ(R.P.PeakInputHDSP, 0u);
    QTest::mouseClick(R.P.LabelInputPeak, Qt::MiddleButton);
    EXPECT_NE(R.P.PeakInputHDSP, 0u);

    // Another selection drops the bars at once; "Enable" on a stream that is not enabled refuses.
    EXPECT_GT(R.P.InputGR32VU->Model().Held(0), 0.5);
    R.Form.TreeViewInputDevices->setCurrentItem(R.Form.TreeViewInputDevices->topLevelItem(0));
    EXPECT_EQ(R.P.InputGR32VU->Model().Held(0), 0.0);
    MessageBoxes().Messages.clear();
    R.Form.TreeViewOutputDevices->setCurrentItem(R.Form.TreeViewOutputDevices->topLevelItem(1));
    R.Form.TreeViewInputDevices->setCurrentItem(R.Form.TreeViewInputDevices->topLevelItem(1)->child(0));
    if (TAudioDeviceStream* Other = R.Form.EditFXAudioDeviceStream; Other && !Other->GetEnabled()) {
        Click(E.CheckBoxInputDeviceEnableEqualizer);
        EXPECT_EQ(Messages().back(), "Please first enable the selected input or output audio device.");
        EXPECT_FALSE(E.CheckBoxInputDeviceEnableEqualizer->isChecked());
    }
}

TEST(MixerPanelsTest, RecordingPanel_RefusesBeyondFormatLimits_RecordsAFile) {
    RoutedForm R;
    TFrameRecording& P = *R.P.Recording;
    const std::string Take = gServers->Dir->file("take.wav");
    P.EditInputRecordingFileName->setText(QString::fromStdString(Take));
    EXPECT_EQ(R.In->DeviceRecording.FileName, Take);
    Click(P.FormatButtons[1]);  // Opus
    EXPECT_EQ(P.EditInputRecordingFileName->text().toStdString(), gServers->Dir->file("take.opus"));
    struct Case {
        int Format, Rate, Depth, Channels;
        const char* Message;
    };
    const Case Cases[] = {
        {1, 0, 3, 1, "Recording to Opus format requires sample rate of 48000 Hz."},
        {2, 0, 3, 1, "Recording to FLAC format supports maximal bit depth of 24 bit."},
        {3, 2, 0, 1, "Recording to MP3 format supports maximal sample rate of 48000 Hz."},
        {3, 0, 0, 2, "Recording to MP3 format supports maximal channel count of 2."},
        {0, 0, 3, 7, "Recording active channel pairs is only available with ASIO root devices."},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Message);
        P.FormatButtons[C.Format]->setChecked(true);
        P.ComboBoxInputDeviceRecordSampleRate->setCurrentIndex(C.Rate);
        P.ComboBoxInputDeviceRecordBitDepth->setCurrentIndex(C.Depth);
        P.ComboBoxInputDeviceRecordChannels->setCurrentIndex(C.Channels);
        Click(P.ToolButtonRecordInputDeviceStream);
        EXPECT_EQ(Messages().back(), C.Message);
        EXPECT_FALSE(R.In->DeviceRecording.RecordingActive);
    }
    EXPECT_EQ(P.EditInputRecordingFileName->text().toStdString(), gServers->Dir->file("take.wav"));

    // WAV at 48000 Hz, 16 bit, stereo: the take runs, shows its status and stops keeping its format.
    P.FormatButtons[0]->setChecked(true);
    P.ComboBoxInputDeviceRecordSampleRate->setCurrentIndex(1);
    P.ComboBoxInputDeviceRecordBitDepth->setCurrentIndex(0);
    P.ComboBoxInputDeviceRecordChannels->setCurrentIndex(1);
    MessageBoxes().Messages.clear();
    Click(P.ToolButtonRecordInputDeviceStream);
    ASSERT_TRUE(R.In->DeviceRecording.RecordingActive) << (Messages().empty() ? "" : Messages().back());
    EXPECT_EQ(P.ToolButtonRecordInputDeviceStream->text(), " Stop recording ");
    EXPECT_TRUE(P.ToolButtonRecordPause->isEnabled());
    Settle(2200ms);
    // The rate figures show once the file holds data: on a loaded machine the
    // source's first blocks may come later than the two seconds above.
    SettleUntil([&] { return P.LabelAverageBitRateValue->text().startsWith("~"); }, 15000ms);
    EXPECT_NE(P.LabelETimeV->text(), "00:00:00");
    EXPECT_TRUE(P.LabelAverageBitRateValue->text().startsWith("~")) << P.LabelAverageBitRateValue->text().toStdString();
    EXPECT_TRUE(P.LabelEstTimeV->text().startsWith("~") || P.LabelEstTimeV->text() == ">24:00:00");
    Shot(P, "recording-panel.png");
    Click(P.ToolButtonRecordInputDeviceStream);
    EXPECT_FALSE(R.In->DeviceRecording.RecordingActive);
    EXPECT_EQ(P.ToolButtonRecordInputDeviceStream->text(), " Start recording ");
    EXPECT_EQ(P.LabelFileSizeV->text().toStdString(), "0 MB");
    EXPECT_EQ(R.In->DeviceRecording.EncodingPresetType, eptWAV);  // the chosen format stays for the next save
    lmx::peer::Audio Got;
    std::string Error;
    ASSERT_TRUE(lmx::peer::readWav(R.In->DeviceRecording.FileName, Got, &Error)) << Error;
    EXPECT_EQ(Got.rate, kRate);
    EXPECT_EQ(Got.channels, 2);
    // The take holds the sine (its length depends on the servers' start-up, not checked closely).
    EXPECT_GT(Got.frames(), std::size_t(kRate / 10));
    EXPECT_LT(Got.frames(), std::size_t(kRate) * 6);
    float Peak = 0;
    for (float V : Got.samples) Peak = std::max(Peak, std::fabs(V));
    EXPECT_NEAR(Peak, 0.5f, 0.1f);
}

TEST(MixerPanelsTest, RecordingPanel_ShowsNoSizeOrRateBeforeTheFileHoldsData) {
    RoutedForm R;
    TFrameRecording& P = *R.P.Recording;
    // A fixed clock: the status is read one second after the start, when the
    // MP3 encoder has not written its first frame yet.
    struct TClock : TRecordingClock {
        TLocalTime T{2026, 6, 1, 12, 0, 0};
        TLocalTime Now() const override { return T; }
    } Clock;
    SetRecordingClock(&Clock);
    P.EditInputRecordingFileName->setText(QString::fromStdString(gServers->Dir->file("early.mp3")));
    P.FormatButtons[3]->setChecked(true);  // MP3, 48000 Hz, stereo, 128 kbps
    P.ComboBoxInputDeviceRecordSampleRate->setCurrentIndex(1);
    P.ComboBoxInputDeviceRecordChannels->setCurrentIndex(1);
    P.ComboBoxRecordBitRate->setCurrentIndex(0);
    Click(P.ToolButtonRecordInputDeviceStream);
    ASSERT_TRUE(R.In->DeviceRecording.RecordingActive) << (Messages().empty() ? "" : Messages().back());
    const std::string File = R.In->DeviceRecording.FileName;
    Clock.T.Second = 1;
    P.UpdateInputRecordingStatus();
    std::error_code Ec;
    ASSERT_EQ(fs::file_size(File, Ec), 0u) << "the encoder wrote at once; nothing early to check";
    EXPECT_EQ(P.LabelETimeV->text().toStdString(), "00:00:01");
    EXPECT_EQ(P.LabelFileSizeV->text().toStdString(), "");
    EXPECT_EQ(P.LabelEstTimeV->text().toStdString(), "");
    EXPECT_EQ(P.LabelAverageBitRateValue->text().toStdString(), "");
    Shot(P, "recording-panel-early.png");

    // Once the file grows, the figures follow it.
    ASSERT_TRUE(lmx::peer::waitUntil(
        [&] {
            QApplication::processEvents();
            return fs::file_size(File, Ec) > 0 && !Ec;
        },
        15s, 20ms));
    Clock.T.Second = 5;
    P.UpdateInputRecordingStatus();
    EXPECT_TRUE(P.LabelFileSizeV->text().endsWith("Byte") || P.LabelFileSizeV->text().endsWith("KB"))
        << P.LabelFileSizeV->text().toStdString();
    EXPECT_TRUE(P.LabelEstTimeV->text().startsWith("~") || P.LabelEstTimeV->text() == ">24:00:00");
    EXPECT_TRUE(P.LabelAverageBitRateValue->text().startsWith("~")) << P.LabelAverageBitRateValue->text().toStdString();
    Click(P.ToolButtonRecordInputDeviceStream);
    EXPECT_FALSE(R.In->DeviceRecording.RecordingActive);
    SetRecordingClock(nullptr);
}
TEST(MixerPanelsTest, PluginList_AppliesOpensAndClosesEditorWindows) {
    [[maybe_unused]] lmx::peers::ThirdPartyAllocations Guard;
    RoutedForm R;
    TFrameVSTDSPPlugins& L = *R.P.VSTDSPPlugins;
    ASSERT_EQ(L.ListViewVSTDSP->topLevelItemCount(), 2);
    QTreeWidgetItem* Lsp = nullptr;
    QTreeWidgetItem* Fixture = nullptr;
    for (int i = 0; i < 2; ++i) {
        QTreeWidgetItem* Item = L.ListViewVSTDSP->topLevelItem(i);
        (Item->text(0).startsWith("Fixture Gain") ? Fixture : Lsp) = Item;
    }
    ASSERT_TRUE(Lsp && Fixture);
    EXPECT_EQ(Fixture->text(0), "Fixture Gain by Lanternmix");
    EXPECT_EQ(Fixture->text(1), "2");

    // Not applied: a double click explains; checking applies.
    EXPECT_EQ(L.OpenEditor(Fixture), nullptr);
    EXPECT_EQ(Messages().back().rfind("VST DSP plugins's configuration window requires", 0), 0u);
    for (QTreeWidgetItem* Item : {Lsp, Fixture}) Item->setCheckState(0, Qt::Checked);
    ASSERT_NE(R.In->FindVSTDSPPlugin(L.PluginOf(Fixture)), nullptr);
    ASSERT_NE(R.In->FindVSTDSPPlugin(L.PluginOf(Lsp)), nullptr);

    struct Case {
        QTreeWidgetItem* Item;
        const char* Shot;
    };
    for (const Case& C : {Case{Fixture, "plugin-editor-fixture.png"}, Case{Lsp, "plugin-editor-lsp.png"}}) {
        SCOPED_TRACE(C.Shot);
        TFormVSTHost* W = L.OpenEditor(C.Item);
        ASSERT_NE(W, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(W));
        EXPECT_TRUE(W->EditorEmbedded());
        EXPECT_EQ(W->windowTitle().toStdString(), R.In->Name + " - " + L.PluginOf(C.Item)->Name);
        EXPECT_EQ(W->ComboBoxPresets->itemText(0), "Default");
        // A new instance runs its current program, and the box names it (LSP's module lists none).
        EXPECT_EQ(W->ComboBoxPrograms->count(), std::max(0, BASS_VST_GetProgramCount(W->VSTHandle)));
        EXPECT_EQ(W->ComboBoxPrograms->currentIndex(),
                  W->ComboBoxPrograms->count() > 0 ? BASS_VST_GetProgram(W->VSTHandle) : -1);
        // The window follows the size the editor asks for once it is open (on its idle ticks).
        BASS_VST_INFO Info{};
        EXPECT_TRUE(lmx::peer::waitUntil(
            [&] {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                return BASS_VST_GetInfo(W->VSTHandle, &Info) && W->PanelEditor->width() == int(Info.editorWidth) &&
                       W->height() == int(Info.editorHeight) + W->PanelCommands->height();
            },
            10s))
            << W->PanelEditor->width() << " x " << W->height() << " for " << Info.editorWidth << " x " << Info.editorHeight;
        Settle(1000ms);
        Shot(*W, C.Shot, true);
    }
    // A second window for one instance; unchecking closes both.
    TFormVSTHost* Second = L.OpenEditor(Fixture);
    ASSERT_NE(Second, nullptr);
    EXPECT_EQ(TFormVSTHost::VSTEditorForms().size(), 3u);

    // Presets of the fixture: saved, listed, applied; "+" over an existing name asks first.
    const THandle H = Second->VSTHandle;
    BASS_VST_SetParam(H, 0, 0.25f);
    Second->ComboBoxPresets->setEditText("Quiet/Half");
    Click(Second->ButtonCreatePreset);
    EXPECT_EQ(Second->ComboBoxPresets->currentText(), "Quiet_Half");
    const std::string PresetFile = GetAppDataFolder() + "VST DSP presets/Fixture Gain/Quiet_Half.ini";
    ASSERT_TRUE(fs::exists(PresetFile));
    BASS_VST_SetParam(H, 0, 0.75f);
    MessageBoxes().Messages.clear();
    Click(Second->ButtonCreatePreset);  // answered Cancel: the file keeps 0.25
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "A preset named \"Quiet_Half\" already exists. Do you wish to overwrite it?");
    Second->LoadPresets();
    EXPECT_EQ(Second->ComboBoxPresets->count(), 2);
    Second->LoadPreset("Quiet_Half");
    EXPECT_FLOAT_EQ(BASS_VST_GetParam(H, 0), 0.25f);

    Fixture->setCheckState(0, Qt::Unchecked);
    QApplication::processEvents();
    EXPECT_EQ(TFormVSTHost::VSTEditorForms().size(), 1u);
    EXPECT_EQ(R.In->FindVSTDSPPlugin(L.PluginOf(Fixture)), nullptr);
    TIniFile Window;
    ASSERT_TRUE(Window.LoadFromFile(TFormVSTHost::SettingsFileName()));
    EXPECT_TRUE(Window.ValueExists("Fixture Gain", "Top"));
    EXPECT_EQ(Window.ReadInteger("Fixture Gain", "Preset Index", -2), 0);

    // "Reset Plugin To Defaults (disable)" removes the LSP instance and closes its window.
    L.ResetPluginToDefaults(Lsp);
    QApplication::processEvents();
    EXPECT_TRUE(TFormVSTHost::VSTEditorForms().empty());
    EXPECT_EQ(R.In->FindVSTDSPPlugin(L.PluginOf(Lsp)), nullptr);

    // A stream that is not enabled refuses the check mark.
    R.Form.TreeViewInputDevices->setCurrentItem(R.Form.TreeViewInputDevices->topLevelItem(1)->child(0));
    if (R.Form.EditFXAudioDeviceStream && !R.Form.EditFXAudioDeviceStream->GetEnabled()) {
        Fixture->setCheckState(0, Qt::Checked);
        EXPECT_EQ(Messages().back(), "First enable the selected input or output audio device.");
        EXPECT_EQ(Fixture->checkState(0), Qt::Unchecked);
    }
}

TEST(MixerPanelsTest, SettingsWindow_KeysDefaultsClampsAndCancel) {
    const std::string File = GetSettingsFileName();
    lmx::test::writeFile(File, "[Global]\nVST DSP folder 64 bit=" + PluginFolder() +
                                   "\n[WASAPI]\nBuffer size=99999\n[Settings]\nDefault sample rate=9\n");
    FreeFormSettings();
    TFormSettings& S = FormSettings();
    EXPECT_EQ(S.windowTitle(), "Lanternmix Settings");
    EXPECT_EQ(S.SpinEditWASAPIBufferSize->value(), 5000);
    EXPECT_EQ(S.ComboBoxDefaultSampleRate->currentIndex(), -1);
    EXPECT_EQ(WASAPIBufferSize, 5000);
    EXPECT_EQ(DefaultSampleRate, 44100);
    EXPECT_FALSE(S.CheckBoxWASAPIEvent->isChecked());
    EXPECT_TRUE(S.State.ShowPeakInputDevice);

    // Changes and Cancel: the controls and the engine return to the file's values.
    S.show();
    S.CheckBoxWASAPIEvent->setChecked(true);
    S.ComboBoxDefaultSampleRate->setCurrentIndex(1);
    Shot(S, "settings-window.png");
    Click(S.Button2);
    EXPECT_FALSE(S.CheckBoxWASAPIEvent->isChecked());
    EXPECT_FALSE(WASAPIEvent);
    EXPECT_EQ(S.ComboBoxDefaultSampleRate->currentIndex(), -1);
    EXPECT_EQ(DefaultSampleRate, 44100);
    // Save writes every key; the folder gets its trailing "/", an unset rate -1.
    S.ComboBoxDefaultSampleRate->setCurrentIndex(-1);
    S.SpinEditWASAPIBufferSize->setValue(0);  // the box keeps 1..5000
    S.EditVSTDSPFolder->setText(QString::fromStdString(PluginFolder()).chopped(1));
    S.show();
    Click(S.Button1);
    TIniFile Ini;
    ASSERT_TRUE(Ini.LoadFromFile(File));
    EXPECT_EQ(Ini.ReadString("WASAPI", "Buffer size", ""), "1");
    EXPECT_EQ(Ini.ReadString("Settings", "Default sample rate", ""), "-1");
    EXPECT_EQ(Ini.ReadString("Global", "VST DSP folder 64 bit", ""), PluginFolder());
    EXPECT_EQ(Ini.ReadString("ASIO", "Multi-threaded ASIO mixer", ""), "0");

    // The folder dialog falls back to Qt's and remembers the chosen folder under its GUID.
    TPellbrookDialog::SetChooser([](TPellbrookDialogType Type, const QString&, int&) {
        EXPECT_EQ(Type, pdtFolderDialog);
        return QString::fromStdString(lmx::apptest::Home());
    });
    Click(S.Button3);
    TPellbrookDialog::SetChooser({});
    EXPECT_EQ(S.EditVSTDSPFolder->text().toStdString(), lmx::apptest::Home() + "/");
    TIniFile Last;
    ASSERT_TRUE(Last.LoadFromFile(TPellbrookDialog::LastSettingsFileName()));
    EXPECT_EQ(Last.ReadString(TFormSettings::kFolderDialogGUID, "Folder", ""), lmx::apptest::Home() + "/");
    EXPECT_EQ(Last.ReadInteger(TFormSettings::kFolderDialogGUID, "Filter index", 0), -1);
    Click(S.Button2);
    WASAPIBufferSize = 250;
    FreeFormSettings();
    lmx::test::writeFile(File, "[Global]\nVST DSP folder 64 bit=" + PluginFolder() + "\n");
}

TEST(MixerPanelsTest, WindowsMadeAfterTheMainWindow_ScaleWithTheDpiItWasScaledBy) {
    // At 144 DPI the 1366-pixel main window does not fit the 1280-pixel
    // screen: it is scaled by a fitted, smaller DPI, and the sleep timer and
    // the buffer-size graph follow that DPI, not the screen's.
    const std::string Settings = GetSettingsFileName();
    const bool HadSettings = fs::exists(Settings);
    const std::string Kept = HadSettings ? lmx::test::readFile(Settings) : std::string();
    SetProgramDpi(144);
    {
        TFormMain Form;
        ASSERT_LT(Form.MonitorDPI, 144);
        EXPECT_EQ(ProgramDpi(), Form.MonitorDPI);
        const int Designed = 11;  // the pixel size of both windows' own font
        ASSERT_NE(Form.Panels->SleepTimerWindow, nullptr);
        EXPECT_EQ(Form.Panels->SleepTimerWindow->font().pixelSize(), MulDiv(Designed, Form.MonitorDPI, 96));
        TFormBufferSizeGraph Graph(&Form);
        EXPECT_EQ(Graph.font().pixelSize(), MulDiv(Designed, Form.MonitorDPI, 96));
    }
    SetProgramDpi(0);  // the next reader takes the screen's again
    if (HadSettings)
        lmx::test::writeFile(Settings, Kept);
    else
        fs::remove(Settings);
}

TEST(MixerPanelsTest, SleepTimerAndBufferGraphWindows) {
    TFormMain Form;
    TMixerPanels& P = *Form.Panels;
    TFormSleepTimer& W = *P.SleepTimerWindow;
    // A fixed clock at 23:45: the proposal of 30 minutes is 00:15 the next day.
    struct TClock : TRecordingClock {
        TLocalTime T{2026, 6, 1, 23, 45, 10};
        TLocalTime Now() const override { return T; }
    } Clock;
    SetRecordingClock(&Clock);
    W.PresetClick(1800);
    EXPECT_EQ(W.SpinEditHours->value(), 0);
    EXPECT_EQ(W.SpinEditMins->value(), 15);
    EXPECT_GT(W.SelectedSleepTime, ToDateTime(Clock.T));
    W.SpinEditHours->setValue(-1);
    EXPECT_EQ(W.SpinEditHours->value(), 23);
    W.SpinEditMins->setValue(60);
    EXPECT_EQ(W.SpinEditMins->value(), 0);
    EXPECT_EQ(W.SpinEditHours->value(), 23);
    W.show();
    Shot(W, "sleep-timer.png");
    MessageBoxes().Messages.clear();
    Click(W.ButtonOK);  // 23:00 today is past
    EXPECT_EQ(Messages().back(), "Specified date time is past.");
    EXPECT_TRUE(W.isVisible());
    W.SpinEditMins->setValue(50);
    Click(W.ButtonOK);
    EXPECT_TRUE(P.SleepTimer1->isChecked());
    EXPECT_FALSE(W.isVisible());

    // At the quit time the program ends through Exit, which saves the state.
    fs::remove(GetLastStateFileName());
    Clock.T.Minute = 51;
    QTimer::singleShot(20000, [] { QApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(fs::exists(GetLastStateFileName()));
    EXPECT_FALSE(P.SleepTimer1->isChecked());
    SetRecordingClock(nullptr);

    // The graph: the scale rule on its picture, the hint panel, red below the middle.
    auto* G = new TFormBufferSizeGraph(&Form);
    G->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(G));
    G->Image321->setFixedSize(1134, 506);
    QApplication::processEvents();
    EXPECT_EQ(G->Model.Half(), 253);
    for (int i = 0; i < 400; ++i) G->UpdateGraphWith(int(1800 * std::sin(i / 30.0)));
    EXPECT_EQ(G->Model.GraphScale, 8);
    EXPECT_EQ(G->Image321->Bitmap.pixel(1133, 253 + 1800 * 0 / 8), G->Image321->Bitmap.pixel(1133, 253));
    G->UpdateGraphWith(-5000);
    EXPECT_EQ(G->Model.GraphScale, 38);
    EXPECT_EQ(G->Image321->Bitmap.pixel(1133, 253 + 5000 / 38), 0xFFFF0000u);
    for (int i = 0; i < 300; ++i) G->UpdateGraphWith(int(4000 * std::sin(i / 40.0)));
    G->TrackBar1->setValue(0);
    EXPECT_EQ(G->LabelUpdateIntervalValue->text(), "33 ms");
    EXPECT_EQ(G->TimerUpdate->interval(), 33);
    Shot(*G, "buffer-graph.png");
    Click(G->Button1);
    EXPECT_EQ(G->Model.GraphScale, 8);
    G->Image321->setFixedSize(1134, 1);  // no middle: updates draw nothing and do not divide by it
    QApplication::processEvents();
    G->UpdateGraphWith(5000);
    EXPECT_EQ(G->Model.GraphScale, 8);
    G->close();
}

TEST(MixerPanelsTest, ExitThroughTheTrayMenu_RestartRestoresRouteMatrixEqualizerPluginAndRecording) {
    const std::string Take = gServers->Dir->file("restart.flac");
    {
        RoutedForm R;
        ASSERT_TRUE(R.In->Enabled(R.Out));
        TFrameMatrixMixing& M = *R.P.MatrixMixing;
        Click(M.CheckBoxInputDeviceEnableMatrixMixing);
        M.StringGrid1->setCurrentCell(0, 1);
        M.scGPSliderMixingMatrix->setValue(300);
        R.P.Equalizer->Bands[2]->setValue(-4);
        Click(R.P.Equalizer->CheckBoxInputDeviceEnableEqualizer);
        QTreeWidgetItem* Fixture = R.P.VSTDSPPlugins->ListViewVSTDSP->findItems("Fixture Gain", Qt::MatchStartsWith).value(0);
        ASSERT_NE(Fixture, nullptr);
        Fixture->setCheckState(0, Qt::Checked);
        TFrameRecording& Rec = *R.P.Recording;
        Rec.EditInputRecordingFileName->setText(QString::fromStdString(Take));
        Rec.FormatButtons[2]->setChecked(true);
        Rec.ComboBoxInputDeviceRecordBitDepth->setCurrentIndex(1);
        Click(Rec.ToolButtonRecordInputDeviceStream);
        ASSERT_TRUE(R.In->DeviceRecording.RecordingActive) << (Messages().empty() ? "" : Messages().back());
        Settle(1000ms);
        Click(Rec.ToolButtonRecordInputDeviceStream);
        EXPECT_TRUE(fs::exists(R.In->DeviceRecording.FileName));
        R.Form.TreeViewOutputDevices->topLevelItem(0)->setExpanded(false);  // "Direct Sound" closed
        QTimer::singleShot(0, &R.Form, [&] { R.Form.TrayMenu()->actions()[1]->trigger(); });
        QTimer::singleShot(20000, [] { QApplication::exit(1); });
        ASSERT_EQ(QApplication::exec(), 0);
    }
    TIniFile Settings;
    ASSERT_TRUE(Settings.LoadFromFile(GetSettingsFileName()));
    EXPECT_TRUE(Settings.ReadBool("Global", "Hide output Direct Sound devices", false));
    EXPECT_FALSE(Settings.ReadBool("Global", "Hide output WASAPI devices", true));
    FreeFormSettings();  // a new start reads the settings again
    TFormMain Form;
    EXPECT_FALSE(Form.TreeViewOutputDevices->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(Form.TreeViewOutputDevices->topLevelItem(1)->isExpanded());
    auto* In = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn)));
    auto* Out = static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut)));
    ASSERT_TRUE(In->Enabled(Out));
    const TOutputChannel& Route = In->OutputChannels.at(0);
    EXPECT_TRUE(Route.MixingMatrixEnabled);
    EXPECT_EQ(Route.MixingMatrix, (TBASSMixingMatrix{{1, 0.3f}, {0, 1}}));
    EXPECT_TRUE(In->EqualizerSettings->Enabled);
    EXPECT_EQ(In->EqualizerSettings->Equalizer125, 4);
    EXPECT_NE(In->EqualizerFX, 0u);
    ASSERT_EQ(In->VSTDSPs.size(), 1u);
    EXPECT_NE(In->VSTDSPs[0]->Handle, 0u);
    EXPECT_EQ(In->DeviceRecording.EncodingPresetType, eptFLAC);
    EXPECT_EQ(In->DeviceRecording.BitDepth, abd24bit);
    EXPECT_EQ(In->DeviceRecording.FileName.substr(0, Take.size() - 5), Take.substr(0, Take.size() - 5));
    // The panels show it: the grid, the band, the check mark, the format.
    Form.show();
    Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(kOut));
    Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(kIn));
    EXPECT_EQ(Form.Panels->MatrixMixing->StringGrid1->item(0, 1)->text(), "0.3");
    EXPECT_EQ(Form.Panels->Equalizer->Bands[2]->value(), -4);
    EXPECT_TRUE(Form.Panels->Recording->FormatButtons[2]->isChecked());
    // The plug-in runs its restored values: its window names no program for them
    // (not its first one, "Default"), until one is chosen.
    QTreeWidgetItem* Fixture =
        Form.Panels->VSTDSPPlugins->ListViewVSTDSP->findItems("Fixture Gain", Qt::MatchStartsWith).value(0);
    ASSERT_NE(Fixture, nullptr);
    TFormVSTHost* Editor = Form.Panels->VSTDSPPlugins->OpenEditor(Fixture);
    ASSERT_NE(Editor, nullptr);
    ASSERT_GT(Editor->ComboBoxPrograms->count(), 0);
    EXPECT_EQ(Editor->ComboBoxPrograms->currentIndex(), -1) << Editor->ComboBoxPrograms->currentText().toStdString();
    EXPECT_TRUE(Editor->ComboBoxPrograms->currentText().isEmpty());
    Editor->ComboBoxPrograms->setCurrentIndex(0);
    emit Editor->ComboBoxPrograms->activated(0);
    EXPECT_FALSE(In->VSTDSPs[0]->StoredValues);
    Editor->close();
    // And it plays: the output meter moves.
    ASSERT_TRUE(lmx::peer::waitUntil(
        [&] {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            return Form.Panels->OutputGR32VU->Model().Held(0) > 0.5;
        },
        10s));
}

}  // namespace
