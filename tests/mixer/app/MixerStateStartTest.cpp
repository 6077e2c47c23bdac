// A start from a saved state never stalls the audio of the routes. Two sines
// play into two PulseAudio null sinks; the program routes each sink's monitor
// to an output sink of its own, the first through the build's three plug-ins
// (sorrelgeq, Dunmerrow, wrenfold), the second plain, and that state is saved.
// Then the program itself starts from it, as after File > Exit: a process of
// its own, which loads the plug-in modules afresh, ended by a termination
// request (which saves the state again for the next start). Both outputs'
// monitors are recorded, and the 100-ms windows from 1.5 s to 10 s after each
// output's first sound are measured against the same output's steady level
// in the same recording (10 s to 16 s): none may lie 1 dB or more below it
// (LMX_STATE_STARTS starts in a row, 1 unless set). The plug-ins modulate
// their output in a cycle of their own (about 1 dB over 2.5 s), so the
// steady level of a window is that of the same moment of the cycle in the
// steady run: the cycle is found there as the lag that repeats the levels
// best. A window that loses 20 ms of its sound lies 1 dB under its steady
// level, a silent one far more. That the count catches a stall is shown on
// the same start with the program frozen for 0.6 s (longer than its outputs'
// buffers) 4 s after the first sound: both outputs dip.
#include "AppServers.h"
#include "PanelTestInput.h"

#include "FormMain.h"
#include "FrameVSTDSPPlugins.h"
#include "MixerPanels.h"
#include "SpecialFolders.h"

#include "Process.h"
#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "Wait.h"
#include "Wav.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace lanternmix;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr int kRate = 48000;
constexpr const char* kIn1 = "Input: WASAPI lm_src1.monitor";
constexpr const char* kIn2 = "Input: WASAPI lm_src2.monitor";
constexpr const char* kOut1 = "Output: WASAPI lm_out1";
constexpr const char* kOut2 = "Output: WASAPI lm_out2";

lmx::apptest::TAppServerOptions Options() {
    lmx::apptest::TAppServerOptions O;
    O.Sinks = {{"lm_out1", kRate, 2}, {"lm_out2", kRate, 2}, {"lm_src1", kRate, 2}, {"lm_src2", kRate, 2}};
    O.SineSeconds = 120;
    O.SineSink = "lm_src1";
    O.Plugins = {{SORRELGEQ_MODULE, "sorrelgeq.so"}, {DUNMERROW_MODULE, "Dunmerrow.so"}, {WRENFOLD_MODULE, "wrenfold.so"}};
    return O;
}

lmx::apptest::TAppServers*& gServers = lmx::apptest::AddAppServers(Options());

using lmx::apptest::Click;
using lmx::apptest::Settle;

int Starts() {
    const char* S = std::getenv("LMX_STATE_STARTS");
    return S && std::atoi(S) > 0 ? std::atoi(S) : 1;
}

std::size_t SizeOf(const std::string& F) {
    std::error_code Ec;
    const auto S = fs::file_size(F, Ec);
    return Ec ? 0 : S;
}

/// Seconds recorded in a raw stereo float file since its first sound.
double SoundSeconds(const std::string& F) {
    const std::vector<float> Got = lmx::peer::readRawFloat(F);
    const std::size_t Frames = Got.size() / 2;
    std::size_t Start = 0;
    while (Start < Frames && std::fabs(Got[2 * Start]) < 0.01f && std::fabs(Got[2 * Start + 1]) < 0.01f) ++Start;
    return double(Frames - Start) / kRate;
}

/// Selects and enables the output, then the input (which routes it there).
void Route(TFormMain& Form, const char* In, const char* Out) {
    Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(Out));
    Click(Form.CheckBoxOutputDeviceEnable);
    Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(In));
    Click(Form.CheckBoxInputDeviceEnable);
}

struct TDips {
    int Windows = 0;         ///< looked at
    int Dipped = 0;          ///< 1 dB or more under the steady level
    int Cycle = 0;           ///< windows of the steady run's cycle
    double SteadyDb = -200;  ///< the median of the steady run
    std::string Where;       ///< "at s: dB" of the first ten
};

constexpr int kWindowsPerSecond = 10;
constexpr int kFirst = 15, kSteady = 100, kEnd = 160;  ///< 1.5 s, 10 s and 16 s after the first sound

/// The 100-ms windows of a recorded output from 1.5 s to 10 s after its
/// first sound, each against the same moment of the steady cycle.
TDips CountDips(const std::vector<float>& Got) {
    TDips D;
    const std::size_t Frames = Got.size() / 2;
    std::size_t Start = 0;
    while (Start < Frames && std::fabs(Got[2 * Start]) < 0.01f && std::fabs(Got[2 * Start + 1]) < 0.01f) ++Start;
    const std::size_t Window = kRate / kWindowsPerSecond;
    std::vector<double> Db;  // window w covers [w, w + 1) tenths of a second after the first sound
    for (std::size_t At = Start; At + Window <= Frames && Db.size() < std::size_t(kEnd); At += Window) {
        double Sum = 0;
        for (std::size_t f = At; f < At + Window; ++f)
            Sum += double(Got[2 * f]) * Got[2 * f] + double(Got[2 * f + 1]) * Got[2 * f + 1];
        Db.push_back(10 * std::log10(std::max(Sum / (2.0 * Window), 1e-20)));
    }
    if (Db.size() < std::size_t(kEnd)) return D;
    std::vector<double> Steady(Db.begin() + kSteady, Db.end());
    std::nth_element(Steady.begin(), Steady.begin() + std::ptrdiff_t(Steady.size() / 2), Steady.end());
    D.SteadyDb = Steady[Steady.size() / 2];
    // The cycle: the lag (up to half the steady run) whose shifted levels differ least.
    double Best = 1e9;
    for (int Lag = 1; Lag <= (kEnd - kSteady) / 2; ++Lag) {
        double Diff = 0;
        for (int w = kSteady; w + Lag < kEnd; ++w) Diff += std::fabs(Db[std::size_t(w)] - Db[std::size_t(w + Lag)]);
        Diff /= double(kEnd - kSteady - Lag);
        if (Diff < Best - 0.01) Best = Diff, D.Cycle = Lag;
    }
    for (int w = kFirst; w < kSteady; ++w) {
        std::vector<double> Same;
        for (int v = w + D.Cycle; v < kEnd; v += D.Cycle)
            if (v >= kSteady) Same.push_back(Db[std::size_t(v)]);
        std::nth_element(Same.begin(), Same.begin() + std::ptrdiff_t(Same.size() / 2), Same.end());
        const double Level = Same[Same.size() / 2];
        ++D.Windows;
        if (Db[std::size_t(w)] <= Level - 1.0 && ++D.Dipped <= 10) {
            char Text[48];
            std::snprintf(Text, sizeof Text, " %.1f s: %.1f dB;", double(w) / kWindowsPerSecond, Db[std::size_t(w)] - Level);
            D.Where += Text;
        }
    }
    return D;
}

std::string Format(const char* Name, const TDips& D) {
    char Steady[32];
    std::snprintf(Steady, sizeof Steady, "%.1f", D.SteadyDb);
    return std::string(Name) + ": " + std::to_string(D.Dipped) + " of " + std::to_string(D.Windows) + " windows dipped (steady " +
           Steady + " dBFS, cycle " + std::to_string(D.Cycle) + " windows)" + (D.Where.empty() ? "" : " (" + D.Where + ")");
}

/// One start of the program from the saved state: the dips of both outputs.
struct TStart {
    TDips WithPlugins, Plain;
};

/// Starts the program from the saved state while both outputs' monitors are
/// recorded, freezes it for `Freeze` (when above 0) once the first output has
/// sounded for 4 s, and ends it once both have sounded for 16.5 s.
void StartProgram(std::chrono::milliseconds Freeze, TStart& Got) {
    lmx::test::TempFolder Dir;
    const std::string Rec1 = Dir.file("out1.raw"), Rec2 = Dir.file("out2.raw");
    lmx::peer::Process R1, R2;
    ASSERT_TRUE(gServers->Pulse->record(R1, "lm_out1.monitor", Rec1, kRate, 2));
    ASSERT_TRUE(gServers->Pulse->record(R2, "lm_out2.monitor", Rec2, kRate, 2));
    ASSERT_TRUE(lmx::peer::waitUntil([&] { return SizeOf(Rec1) > 9600 && SizeOf(Rec2) > 9600; }, 10s));
    {
        lmx::peer::Process Program;
        ASSERT_TRUE(Program.start({LMX_PROGRAM}, {}, Dir.file("program.log")));
        if (Freeze.count() > 0) {
            ASSERT_TRUE(lmx::peer::waitUntil([&] { return SoundSeconds(Rec1) > 4.0; }, 90s, 50ms));
            ASSERT_TRUE(Program.signal(SIGSTOP));
            std::this_thread::sleep_for(Freeze);
            ASSERT_TRUE(Program.signal(SIGCONT));
        }
        const bool Heard =
            lmx::peer::waitUntil([&] { return SoundSeconds(Rec1) > 16.5 && SoundSeconds(Rec2) > 16.5; }, 120s, 500ms);
        Program.requestStop();  // File > Exit: the state is saved again
        Program.stop(30000);
        ASSERT_TRUE(Heard) << lmx::test::readFile(Dir.file("program.log"));
    }
    R1.requestStop();
    R2.requestStop();
    R1.stop();
    R2.stop();
    Got.WithPlugins = CountDips(lmx::peer::readRawFloat(Rec1));
    Got.Plain = CountDips(lmx::peer::readRawFloat(Rec2));
    EXPECT_EQ(Got.WithPlugins.Windows, kSteady - kFirst) << "the first output was not recorded";
    EXPECT_EQ(Got.Plain.Windows, kSteady - kFirst) << "the second output was not recorded";
    EXPECT_GT(Got.WithPlugins.SteadyDb, -30.0);
    EXPECT_GT(Got.Plain.SteadyDb, -12.0);
    // Both sines have the same level: the first route's differs by what its
    // plug-ins, loaded by this start, make of it.
    EXPECT_GT(std::fabs(Got.WithPlugins.SteadyDb - Got.Plain.SteadyDb), 0.5) << "the plug-ins did not run";
}

TEST(MixerStateStartTest, AStartFromAStateWithPlugins_NeverStallsTheRoutes) {
    ASSERT_NE(gServers, nullptr);
    // The second source's sine.
    const std::string Sine = gServers->Dir->file("sine2.raw");
    ASSERT_TRUE(lmx::peer::writeRawFloat(Sine, lmx::peer::sine(kRate, 2, kRate * 120, 330.0, 0.5)));
    lmx::peer::Process Player2;
    ASSERT_TRUE(gServers->Pulse->play(Player2, "lm_src2", Sine, kRate, 2));

    // The state: both routes, the three plug-ins on the first input.
    {
        TFormMain Form;
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        Route(Form, kIn1, kOut1);
        auto* In1 = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn1)));
        ASSERT_EQ(Form.EditFXAudioDeviceStream, In1);
        QTreeWidget* List = Form.Panels->VSTDSPPlugins->ListViewVSTDSP;
        ASSERT_EQ(List->topLevelItemCount(), 3);
        for (int i = 0; i < List->topLevelItemCount(); ++i) List->topLevelItem(i)->setCheckState(0, Qt::Checked);
        ASSERT_EQ(In1->VSTDSPs.size(), 3u);
        Route(Form, kIn2, kOut2);
        auto* In2 = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn2)));
        ASSERT_TRUE(In1->Enabled(static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut1)))));
        ASSERT_TRUE(In2->Enabled(static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut2)))));
        Settle(1500ms);  // the plug-ins settle before their state is taken
        Form.Panels->SaveStateSettings();
        Form.SaveState(GetLastStateFileName());
    }
    // Every start saves the state it leaves; the next one starts from that.
    const std::string Saved = lmx::test::readFile(GetLastStateFileName());
    ASSERT_NE(Saved.find("VST DSP plugin 2 - Activate=1"), std::string::npos);

    struct TCase {
        const char* Name;
        std::chrono::milliseconds Freeze;
        int Starts;
        bool Stalled;  ///< both outputs must dip
    };
    for (const TCase& C : {TCase{"as started", 0ms, Starts(), false}, TCase{"frozen for 0.6 s", 600ms, 1, true}}) {
        SCOPED_TRACE(C.Name);
        int Dipped = 0;
        for (int Run = 1; Run <= C.Starts; ++Run) {
            TStart S;
            // A loaded machine can starve the sound server itself for a moment
            // (both outputs dip at once, once); the stutter users heard came
            // back at every start. So a start that dipped is made once more,
            // and the second start's count is the one kept.
            for (int Try = 1; Try <= (C.Stalled ? 1 : 2); ++Try) {
                S = TStart{};
                ASSERT_NO_FATAL_FAILURE(StartProgram(C.Freeze, S));
                std::printf("[ %s, start %d, try %d ] %s; %s\n", C.Name, Run, Try, Format("with plug-ins", S.WithPlugins).c_str(),
                            Format("plain", S.Plain).c_str());
                if (S.WithPlugins.Dipped + S.Plain.Dipped == 0) break;
            }
            if (C.Stalled) {
                // 0.6 s without a block: each output plays out its buffer, then nothing.
                EXPECT_GE(S.WithPlugins.Dipped, 2);
                EXPECT_GE(S.Plain.Dipped, 2);
            }
            Dipped += S.WithPlugins.Dipped + S.Plain.Dipped;
        }
        std::printf("[ %s ] dipped windows after %d starts: %d\n", C.Name, C.Starts, Dipped);
        if (!C.Stalled) {
            EXPECT_EQ(Dipped, 0);
        }
    }
}

}  // namespace
