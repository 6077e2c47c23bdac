// A start from a saved state never stalls nor shifts the audio of the
// routes. Three sines play into three PulseAudio null sinks; the program
// routes the first sink's monitor through the build's three plug-ins
// (sorrelgeq, Dunmerrow, wrenfold) to an output sink of its own, and the
// other two, plain, both to a second output sink, which mixes them; that
// state is saved. Then the program itself starts from it, as after File >
// Exit: a process of its own, which loads the plug-in modules afresh, ended
// by a termination request (which saves the state again for the next
// start). Both outputs' monitors are recorded, and every start is measured
// two ways (LMX_STATE_STARTS starts in a row, 3 unless set; a start that
// fails is not made again):
// - Dips: the 100-ms windows from 1.5 s to 10 s after each output's first
//   sound, against the same output's steady level in the same recording
//   (10 s to 16 s): none may lie 1 dB or more below it. Plug-ins may
//   modulate their output in a cycle of their own, so the steady level of a
//   window is that of the same moment of the cycle in the steady run: the
//   cycle is found there as the lag that repeats the levels best. A window
//   that loses 20 ms of its sound lies 1 dB under its steady level, a
//   silent one far more.
// - Slips: each sine's phase in every 20-ms window from its first sound to
//   16 s after the output's (fitted at its known frequency, against the
//   recording's own clock). A path that neither drops nor repeats a sample
//   moves it smoothly, if at all (it follows its source's clock); a frame
//   put into one source's audio, or lost from it, moves it by 360 degrees
//   times frequency over rate in one window. No window may move it by half
//   a frame beyond the move of the window before. Every sink runs at
//   50 kHz, 20 us a frame: a null sink keeps its time in whole microseconds
//   per piece it plays, so at 48 kHz each sink's clock runs off the others'
//   by an amount of its own (hundreds of millionths on some machines),
//   which the paths rightly follow. wrenfold's viriro sways its delay with an LFO,
//   which moves the phase by design: it runs at no depth here, a delay that
//   holds still once it has settled (the plug-ins' output counts from 4 s).
// That the counts catch a stall is shown on the same start with the program
// frozen for 0.6 s (longer than its outputs' buffers) 4 s after the first
// sound: both outputs dip. A machine too busy to run the sound server shows
// as underruns in the server's log: a failing start says whether there were.
#include "AppServers.h"
#include "PanelTestInput.h"

#include "FormMain.h"
#include "FrameVSTDSPPlugins.h"
#include "MixerPanels.h"
#include "SpecialFolders.h"

#include "bass_vst.h"

#include "Process.h"
#include "PulseNullSinkFixture.h"
#include "ToneTiming.h"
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

constexpr int kRate = 50000;
constexpr const char* kIn1 = "Input: WASAPI lm_src1.monitor";
constexpr const char* kIn2 = "Input: WASAPI lm_src2.monitor";
constexpr const char* kIn3 = "Input: WASAPI lm_src3.monitor";
constexpr const char* kOut1 = "Output: WASAPI lm_out1";
constexpr const char* kOut2 = "Output: WASAPI lm_out2";

int Starts() {
    const char* S = std::getenv("LMX_STATE_STARTS");
    return S && std::atoi(S) > 0 ? std::atoi(S) : 3;
}

/// How long each source's sine plays: every start (and the frozen one)
/// records its outputs while all three still sound, so the sines outlast
/// the slowest starts a loaded two-core machine makes (about 45 s each).
int FeedSeconds() {
    return 60 + 45 * (Starts() + 1);
}

lmx::apptest::TAppServerOptions Options() {
    lmx::apptest::TAppServerOptions O;
    O.Sinks = {{"lm_out1", kRate, 2}, {"lm_out2", kRate, 2}, {"lm_src1", kRate, 2}, {"lm_src2", kRate, 2}, {"lm_src3", kRate, 2}};
    O.SineSeconds = FeedSeconds();
    O.SineRate = kRate;
    O.SineSink = "lm_src1";
    // The server logs a playback stream that runs dry only at its debug level.
    O.PulseLogLevel = "debug";
    O.Plugins = {{SORRELGEQ_MODULE, "sorrelgeq.so"}, {DUNMERROW_MODULE, "Dunmerrow.so"}, {WRENFOLD_MODULE, "wrenfold.so"}};
    return O;
}

lmx::apptest::TAppServers*& gServers = lmx::apptest::AddAppServers(Options());

using lmx::apptest::Click;
using lmx::apptest::Settle;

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

/// The sines of the sources (the first one the servers' own).
constexpr double kTone1 = 440.0, kTone2 = 330.0, kTone3 = 550.0;
constexpr int kPhaseWindow = kRate / 50;  ///< 20 ms
/// Seconds after the first sound in which the plug-ins' own start still
/// moves the phase (wrenfold's delay settles at its stored depth: up to 1.5
/// frames a window until about 2.7 s); their output's phase counts from then.
constexpr double kPluginsSettle = 4.0;

struct TSlips {
    int Windows = 0;     ///< windows looked at, over all tones
    int Steps = 0;       ///< windows whose phase moved by half a frame or more beyond the window before's
    double Largest = 0;  ///< the largest move, in frames
    double LargestAt = 0;  ///< seconds into the recording where it was
    std::string Where;   ///< "Hz at s: frames" of the first ten
};

/// Each tone's phase per 20-ms window of a recorded output (left channel),
/// all tones fitted together by least squares at their frequencies, against
/// the recording's sample clock; from the first window in which the tone
/// sounds (its route fades in), or `FromSeconds` after the output's first
/// sound, to the end of the steady run.
TSlips CountSlips(const std::vector<float>& Got, const std::vector<double>& Tones, double FromSeconds = 0) {
    TSlips S;
    std::size_t Start = 0;
    while (Start < Got.size() / 2 && std::fabs(Got[2 * Start]) < 0.01f && std::fabs(Got[2 * Start + 1]) < 0.01f) ++Start;
    // Up to the end of the steady run: then the program is asked to stop.
    const std::size_t Frames = std::min(Got.size() / 2, Start + std::size_t(kEnd) * kRate / kWindowsPerSecond);
    Start += std::size_t(FromSeconds * kRate) / kPhaseWindow * kPhaseWindow;
    const lmx::peer::Tracks T = lmx::peer::Follow(Got, Tones, 0, kPhaseWindow, kRate, Start, Frames);
    for (std::size_t k = 0; k < Tones.size(); ++k) {
        bool Sounding = false, Moved = false;
        double LastMove = 0.0;
        for (std::size_t W = 0; W < T.phase[k].size(); ++W) {
            if (T.level[k][W] < 0.02) {
                Sounding = Moved = false;  // not yet (or no more): nothing to compare
                continue;
            }
            if (Sounding) {
                ++S.Windows;
                // The tracks' phase is unwrapped window to window: a move
                // lies within half a turn.
                const double MoveFrames = (T.phase[k][W] - T.phase[k][W - 1]) * kRate / (2 * M_PI * Tones[k]);
                const double At = double(Start + W * kPhaseWindow) / kRate;
                if (std::fabs(MoveFrames) > S.Largest) {
                    S.Largest = std::fabs(MoveFrames);
                    S.LargestAt = At;
                }
                // A clock being followed bends the phase a little more or
                // less each window; a frame dropped or put in moves it
                // against the windows around it.
                const double Frames = std::fabs(MoveFrames - (Moved ? LastMove : 0.0));
                if (Frames >= 0.5 && ++S.Steps <= 10) {
                    char Text[64];
                    std::snprintf(Text, sizeof Text, " %.0f Hz at %.2f s: %.1f frames;", Tones[k], At, Frames);
                    S.Where += Text;
                }
                LastMove = MoveFrames;
                Moved = true;
            }
            Sounding = true;
        }
    }
    return S;
}

std::string Format(const char* Name, const TSlips& S) {
    char Largest[48];
    std::snprintf(Largest, sizeof Largest, "%.2f frames at %.2f s", S.Largest, S.LargestAt);
    return std::string(Name) + ": " + std::to_string(S.Steps) + " phase steps in " + std::to_string(S.Windows) +
           " tone windows (largest move " + Largest + ")" + (S.Where.empty() ? "" : " (" + S.Where + ")");
}

/// One start of the program from the saved state: what both outputs show.
struct TStart {
    TDips WithPlugins, TwoInputs;
    TSlips WithPluginsSlips, TwoInputsSlips;
    int Underruns = 0;  ///< what the server's log reported while both outputs were measured
};

/// The lines of the server's log that report a playback stream running dry.
int CountUnderruns(const std::string& Log, std::size_t From) {
    int N = 0;
    for (std::size_t At = Log.find("underrun", From); At != std::string::npos; At = Log.find("underrun", At + 1)) ++N;
    return N;
}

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
        // The server's log from once both outputs sound (their streams'
        // starts are no underruns) to the end of what is measured.
        std::size_t LogFrom = std::string::npos;
        const auto Sounding = [&] {
            const double Least = std::min(SoundSeconds(Rec1), SoundSeconds(Rec2));
            if (LogFrom == std::string::npos && Least > 0.5) LogFrom = lmx::test::readFile(gServers->Pulse->logPath()).size();
            return Least;
        };
        if (Freeze.count() > 0) {
            ASSERT_TRUE(lmx::peer::waitUntil([&] { return Sounding() >= 0 && SoundSeconds(Rec1) > 4.0; }, 90s, 50ms));
            ASSERT_TRUE(Program.signal(SIGSTOP));
            std::this_thread::sleep_for(Freeze);
            ASSERT_TRUE(Program.signal(SIGCONT));
        }
        const bool Heard = lmx::peer::waitUntil([&] { return Sounding() > 16.5; }, 120s, 250ms);
        if (LogFrom != std::string::npos)
            Got.Underruns = CountUnderruns(lmx::test::readFile(gServers->Pulse->logPath()), LogFrom);
        Program.requestStop();  // File > Exit: the state is saved again
        Program.stop(30000);
        ASSERT_TRUE(Heard) << lmx::test::readFile(Dir.file("program.log"));
    }
    R1.requestStop();
    R2.requestStop();
    R1.stop();
    R2.stop();
    const std::vector<float> Out1 = lmx::peer::readRawFloat(Rec1), Out2 = lmx::peer::readRawFloat(Rec2);
    Got.WithPlugins = CountDips(Out1);
    Got.TwoInputs = CountDips(Out2);
    Got.WithPluginsSlips = CountSlips(Out1, {kTone1}, kPluginsSettle);
    Got.TwoInputsSlips = CountSlips(Out2, {kTone2, kTone3});
    EXPECT_EQ(Got.WithPlugins.Windows, kSteady - kFirst) << "the first output was not recorded";
    EXPECT_EQ(Got.TwoInputs.Windows, kSteady - kFirst) << "the second output was not recorded";
    EXPECT_GT(Got.WithPlugins.SteadyDb, -30.0);
    // Two half-scale sines: -6 dBFS.
    EXPECT_NEAR(Got.TwoInputs.SteadyDb, -6.0, 1.0) << "the second output does not mix both inputs";
    // A half-scale sine is -9 dBFS: the first route's differs by what its
    // plug-ins, loaded by this start, make of it.
    EXPECT_GT(std::fabs(Got.WithPlugins.SteadyDb + 9.03), 0.5) << "the plug-ins did not run";
}

TEST(MixerStateStartTest, AStartFromAStateWithPlugins_NeverStallsTheRoutes) {
    ASSERT_NE(gServers, nullptr);
    // The second source's sine.
    const std::string Sine = gServers->Dir->file("sine2.raw");
    ASSERT_TRUE(lmx::peer::writeRawFloat(Sine, lmx::peer::sine(kRate, 2, kRate * FeedSeconds(), kTone2, 0.5)));
    lmx::peer::Process Player2, Player3;
    ASSERT_TRUE(gServers->Pulse->play(Player2, "lm_src2", Sine, kRate, 2));
    const std::string Sine3 = gServers->Dir->file("sine3.raw");
    ASSERT_TRUE(lmx::peer::writeRawFloat(Sine3, lmx::peer::sine(kRate, 2, kRate * FeedSeconds(), kTone3, 0.5)));
    ASSERT_TRUE(gServers->Pulse->play(Player3, "lm_src3", Sine3, kRate, 2));

    // The state: the three plug-ins on the first input's route, the other
    // two inputs both on the second output.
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
        // wrenfold's viriro at no depth: its delay holds still.
        int Still = 0;
        for (const auto& P : In1->VSTDSPs)
            for (int i = 0; i < BASS_VST_GetParamCount(P->Handle); ++i) {
                BASS_VST_PARAM_INFO Info{};
                if (BASS_VST_GetParamInfo(P->Handle, i, &Info) && std::string(Info.name) == "Depth")
                    Still += BASS_VST_SetParam(P->Handle, i, 0.0f) ? 1 : 0;
            }
        ASSERT_EQ(Still, 1) << "no Depth parameter of the three plug-ins";
        Route(Form, kIn2, kOut2);
        Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(kIn3));
        Click(Form.CheckBoxInputDeviceEnable);  // the output is enabled already
        auto* In2 = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn2)));
        auto* In3 = static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Form.FindInputItem(kIn3)));
        auto* Out2 = static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut2)));
        ASSERT_TRUE(In1->Enabled(static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Form.FindOutputItem(kOut1)))));
        ASSERT_TRUE(In2->Enabled(Out2));
        ASSERT_TRUE(In3->Enabled(Out2));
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
        int Dipped = 0, Steps = 0;
        for (int Run = 1; Run <= C.Starts; ++Run) {
            TStart S;
            ASSERT_NO_FATAL_FAILURE(StartProgram(C.Freeze, S));
            const std::string Seen = Format("with plug-ins", S.WithPlugins) + "; " + Format("two inputs", S.TwoInputs) + "; " +
                                     Format("with plug-ins", S.WithPluginsSlips) + "; " + Format("two inputs", S.TwoInputsSlips) +
                                     "; " + std::to_string(S.Underruns) + " underruns in the server's log";
            std::printf("[ %s, start %d ] %s\n", C.Name, Run, Seen.c_str());
            if (C.Stalled) {
                // 0.6 s without a block: each output plays out its buffer, then nothing.
                EXPECT_GE(S.WithPlugins.Dipped, 2) << Seen;
                EXPECT_GE(S.TwoInputs.Dipped, 2) << Seen;
                // And the server's buffers of the program's outputs ran dry: its log says so.
                EXPECT_GT(S.Underruns, 0) << Seen;
                continue;
            }
            // Both outputs failing together while the server itself ran dry
            // is the machine starving every process, not this program alone:
            // still a failure, named as what it is.
            const bool Both =
                S.WithPlugins.Dipped + S.WithPluginsSlips.Steps > 0 && S.TwoInputs.Dipped + S.TwoInputsSlips.Steps > 0;
            const std::string Why = Both && S.Underruns > 0 ? "both outputs failed at this start and the sound server reported " +
                                                                  std::to_string(S.Underruns) + " underruns: the machine starved"
                                                            : "the program's own fault";
            EXPECT_EQ(S.WithPlugins.Dipped + S.TwoInputs.Dipped, 0) << "start " << Run << ": " << Seen << " (" << Why << ")";
            EXPECT_EQ(S.WithPluginsSlips.Steps + S.TwoInputsSlips.Steps, 0)
                << "start " << Run << ": " << Seen << " (" << Why << ")";
            EXPECT_GT(S.TwoInputsSlips.Windows, 1000) << "both sines of the second output were not followed";
            Dipped += S.WithPlugins.Dipped + S.TwoInputs.Dipped;
            Steps += S.WithPluginsSlips.Steps + S.TwoInputsSlips.Steps;
        }
        std::printf("[ %s ] after %d starts: %d dipped windows, %d phase steps\n", C.Name, C.Starts, Dipped, Steps);
    }
}

}  // namespace
