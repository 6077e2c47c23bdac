// The program itself, started from a saved state, keeps every input on its
// own time. Four inputs on PulseAudio: the monitors of two null sinks, each
// fed a sine; a pipe source at 44.1 kHz fed by this program at exactly its
// rate; and a pipe source at 50 kHz fed 0.5 % slower than that (a device
// whose clock runs slow). The window routes the first input to both outputs,
// the second to the second output only, the 44.1-kHz one and the slow one to
// the first output, and the state is saved. Then the program starts from it
// as a process of its own, and some 20 s after its outputs sound the second
// source's sink is suspended for 3 s (pactl suspend-sink): its device stalls.
// Both outputs' monitors are recorded and each tone in them followed window
// by window, as the engine's own input timing test does:
// - no 10-ms window of an input that did not stall lies 3 dB or more under
//   its level (a gap);
// - no tone's phase steps by half a frame or more (a dropped or added frame
//   moves it by one for good; a clock being followed bends it smoothly);
// - the delay after the stall and at the end lies within 5 ms of its value
//   before the stall, and at the end within 5 ms of its value 10 s after the
//   outputs first sounded;
// - the stalled input is silent while stalled and sounds again after it.
// Every sink runs at 50 kHz, 20 us a frame, and the 44.1-kHz pipe is fed on
// the machine's monotonic clock, which the null sinks keep too: every input
// and the recordings then keep the same time, so a delay is judged exactly.
// The slow input is judged over a long run only, from a minute in (its path
// learns its clock first). The run lasts LMX_TIMING_SECONDS from the first
// sound (36 s unless set).
#include "AppServers.h"
#include "PanelTestInput.h"

#include "FormMain.h"
#include "MixerPanels.h"
#include "SpecialFolders.h"

#include "Process.h"
#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "ToneTiming.h"
#include "Wait.h"
#include "Wav.h"

#include <QCheckBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace lanternmix;
using namespace std::chrono_literals;
using lmx::peer::DelayMs;
using lmx::peer::ExpectHeld;
using lmx::peer::Format;
using lmx::peer::Judged;
using lmx::peer::PacedPipe;
using lmx::peer::Tracks;

namespace {

constexpr int kRate = 50000;      ///< 20 us a frame
constexpr int kPipeRate = 44100;  ///< fed at exactly this rate
constexpr double kSlowPace = 0.995;
constexpr int kWindow = kRate / 100;  ///< 10 ms
constexpr double kTone1 = 440.0, kTone2 = 330.0, kTone44 = 550.0, kToneSlow = 2500.0;
constexpr const char* kIn1 = "Input: WASAPI lm_src1.monitor";
constexpr const char* kIn2 = "Input: WASAPI lm_src2.monitor";
constexpr const char* kIn44 = "Input: WASAPI lm_pipe44";
constexpr const char* kInSlow = "Input: WASAPI lm_slow";
constexpr const char* kOutA = "Output: WASAPI lm_out_a";
constexpr const char* kOutB = "Output: WASAPI lm_out_b";

int RunSeconds() {
    const char* S = std::getenv("LMX_TIMING_SECONDS");
    return S && std::atoi(S) > 0 ? std::atoi(S) : 36;
}

/// The sources' sines outlast the window, the program's start on a loaded
/// machine and the run.
int FeedSeconds() {
    return RunSeconds() + 150;
}

lmx::apptest::TAppServerOptions Options() {
    lmx::apptest::TAppServerOptions O;
    O.Sinks = {{"lm_out_a", kRate, 2}, {"lm_out_b", kRate, 2}, {"lm_src1", kRate, 2}, {"lm_src2", kRate, 2}};
    O.SineSeconds = FeedSeconds();  // 440 Hz
    O.SineRate = kRate;
    O.SineSink = "lm_src1";
    return O;
}

lmx::apptest::TAppServers*& gServers = lmx::apptest::AddAppServers(Options());

using lmx::apptest::Click;
using lmx::apptest::Settle;

std::size_t SizeOf(const std::string& F) {
    std::error_code Ec;
    const auto S = std::filesystem::file_size(F, Ec);
    return Ec ? 0 : S;
}

/// 10-ms windows recorded so far in a raw stereo float file.
std::size_t Windows(const std::string& F) {
    return SizeOf(F) / (2 * sizeof(float)) / kWindow;
}

/// The 10-ms window of a raw stereo float file's first sound, 0 before it.
std::size_t FirstSound(const std::string& F) {
    const std::vector<float> Got = lmx::peer::readRawFloat(F);
    for (std::size_t f = 0; f < Got.size() / 2; ++f)
        if (std::fabs(Got[2 * f]) >= 0.01f || std::fabs(Got[2 * f + 1]) >= 0.01f) return f / kWindow + 1;
    return 0;
}

/// A tone's delay each second from 10-ms window `Start` to `End`, against
/// that at `From`: how a delay that moved got there.
std::string DelayTrace(const Tracks& Phases, std::size_t Tone, double Freq, std::size_t Start, std::size_t From,
                       std::size_t End) {
    std::string T = "delay each second from " + std::to_string(Start / 100) + " s against " + std::to_string(From / 100) + " s:";
    for (std::size_t w = Start; w < End; w += 100) {
        char B[16];
        std::snprintf(B, sizeof B, " %+.1f", DelayMs(Phases, Tone, Freq, From, w));
        T += B;
    }
    return T + " ms";
}

TInputAudioDeviceStream* InputOf(TFormMain& Form, const char* ID) {
    QTreeWidgetItem* Item = Form.FindInputItem(ID);
    return Item ? static_cast<TInputAudioDeviceStream*>(Form.StreamOf(Item)) : nullptr;
}

TOutputAudioDeviceStream* OutputOf(TFormMain& Form, const char* ID) {
    QTreeWidgetItem* Item = Form.FindOutputItem(ID);
    return Item ? static_cast<TOutputAudioDeviceStream*>(Form.StreamOf(Item)) : nullptr;
}

/// Selects the output (enabling it when it is not yet), then the input,
/// whose enable box routes it there, and gives the route `Matrix` as the
/// matrix panel keeps it.
void Route(TFormMain& Form, const char* In, const char* Out, const TBASSMixingMatrix& Matrix) {
    TInputAudioDeviceStream* I = InputOf(Form, In);
    TOutputAudioDeviceStream* O = OutputOf(Form, Out);
    ASSERT_TRUE(I && O) << In << " or " << Out << " is not listed";
    Form.TreeViewOutputDevices->setCurrentItem(Form.FindOutputItem(Out));
    if (!O->GetEnabled()) Click(Form.CheckBoxOutputDeviceEnable);
    ASSERT_TRUE(O->GetEnabled()) << Out;
    Form.TreeViewInputDevices->setCurrentItem(Form.FindInputItem(In));
    Click(Form.CheckBoxInputDeviceEnable);
    ASSERT_TRUE(I->Enabled(O)) << In << " to " << Out;
    POutputChannel R = I->GetOutputAssignedRef(O);
    ASSERT_NE(R, nullptr);
    ASSERT_TRUE(I->ApplyChannelMatrix(O, Matrix, false));
    R->MixingMatrix = Matrix;
    R->MixingMatrixEnabled = true;
}

/// Loads a stereo float pipe source named `Name` at `Rate` reading `Fifo`;
/// its module's index.
std::string LoadPipeSource(const std::string& Name, const std::string& Fifo, int Rate) {
    std::string Id;
    const int Rc = lmx::peer::Pactl(*gServers->Pulse,
                                    {"load-module", "module-pipe-source", "source_name=" + Name, "file=" + Fifo,
                                     "format=float32le", "rate=" + std::to_string(Rate), "channels=2"},
                                    &Id);
    EXPECT_EQ(Rc, 0) << Id << lmx::test::readFile(gServers->Pulse->logPath());
    return Rc == 0 ? Id.substr(0, Id.find_first_of("\r\n")) : std::string();
}

TEST(MixerInputTimingTest, AStartedProgram_KeepsEachInputOnItsOwnTimeThroughAStall) {
    ASSERT_NE(gServers, nullptr);
    const int Seconds = RunSeconds();
    lmx::test::TempFolder Dir;
    lmx::peer::PulseNullSinkFixture& Pulse = *gServers->Pulse;
    const std::string Fifo44 = Dir.file("pipe44.fifo"), FifoSlow = Dir.file("slow.fifo");
    const std::string Module44 = LoadPipeSource("lm_pipe44", Fifo44, kPipeRate);
    const std::string ModuleSlow = LoadPipeSource("lm_slow", FifoSlow, kRate);
    ASSERT_FALSE(Module44.empty() || ModuleSlow.empty());
    PacedPipe Pipe44(Fifo44, kTone44, kPipeRate, 1.0), Slow(FifoSlow, kToneSlow, kRate, kSlowPace);
    Pipe44.start();
    Slow.start();
    // A pipe source reads its FIFO only while it is recorded from: one
    // recorder each keeps them running for the whole test, as a device's
    // clock runs whether or not it is used; else the FIFO would fill while
    // no program runs and the program would open the source on a backlog
    // and a burst, which no device of its own clock delivers.
    lmx::peer::Process Keep44, KeepSlow;
    ASSERT_TRUE(Pulse.record(Keep44, "lm_pipe44", "/dev/null", kPipeRate, 2));
    ASSERT_TRUE(Pulse.record(KeepSlow, "lm_slow", "/dev/null", kRate, 2));
    const std::string Sine2 = Dir.file("sine2.raw");
    ASSERT_TRUE(lmx::peer::writeRawFloat(Sine2, lmx::peer::sine(kRate, 2, kRate * FeedSeconds(), kTone2, 0.5)));
    lmx::peer::Process Player2;
    ASSERT_TRUE(Pulse.play(Player2, "lm_src2", Sine2, kRate, 2));

    // The state. The first input sounds on the left channel of each output,
    // the others on the right: each channel's fit holds tones on the
    // recording's clock from the first window judged. The slow tone lies far
    // above the 44.1-kHz one, so that while its path learns its clock (its
    // pitch a little off) it bends the other's fit by hardly a hundredth of
    // a frame.
    const TBASSMixingMatrix Right{{0.0f, 0.0f}, {1.0f, 1.0f}}, Left{{1.0f, 1.0f}, {0.0f, 0.0f}};
    {
        TFormMain Form;
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        // The rate list's first entry, 44.1 kHz, is the pipe's own.
        ASSERT_NO_FATAL_FAILURE(Route(Form, kIn44, kOutA, Right));
        ASSERT_NO_FATAL_FAILURE(Route(Form, kIn1, kOutA, Left));
        ASSERT_NO_FATAL_FAILURE(Route(Form, kInSlow, kOutA, Right));
        ASSERT_NO_FATAL_FAILURE(Route(Form, kIn1, kOutB, Left));
        ASSERT_NO_FATAL_FAILURE(Route(Form, kIn2, kOutB, Right));
        // The window's rate list holds no 50 kHz: the other devices keep
        // their servers' rate in the state, which the program opens them at.
        for (const char* In : {kIn1, kIn2, kInSlow}) InputOf(Form, In)->SampleRate = kRate;
        for (const char* Out : {kOutA, kOutB}) OutputOf(Form, Out)->SampleRate = kRate;
        ASSERT_EQ(InputOf(Form, kIn44)->SampleRate, kPipeRate);
        Settle(500ms);
        Form.Panels->SaveStateSettings();
        Form.SaveState(GetLastStateFileName());
    }
    const std::string Saved = lmx::test::readFile(GetLastStateFileName());
    ASSERT_NE(Saved.find("Sample rate=44100"), std::string::npos) << Saved;
    ASSERT_NE(Saved.find("Sample rate=50000"), std::string::npos) << Saved;

    // The program from that state, both outputs recorded.
    const std::string RecA = Dir.file("a.raw"), RecB = Dir.file("b.raw");
    lmx::peer::Process RA, RB;
    ASSERT_TRUE(Pulse.record(RA, "lm_out_a.monitor", RecA, kRate, 2));
    ASSERT_TRUE(Pulse.record(RB, "lm_out_b.monitor", RecB, kRate, 2));
    ASSERT_TRUE(lmx::peer::waitUntil([&] { return SizeOf(RecA) > 9600 && SizeOf(RecB) > 9600; }, 10s));
    std::size_t SoundA = 0, SoundB = 0, StallAt = 0, ResumedAt = 0;
    {
        lmx::peer::Process Program;
        ASSERT_TRUE(Program.start({LMX_PROGRAM}, {}, Dir.file("program.log")));
        const bool Heard = lmx::peer::waitUntil(
            [&] {
                if (!SoundA) SoundA = FirstSound(RecA);
                if (!SoundB) SoundB = FirstSound(RecB);
                return SoundA && SoundB;
            },
            120s, 250ms);
        ASSERT_TRUE(Heard) << lmx::test::readFile(Dir.file("program.log"));
        // 20 s for every path to settle (and the slow one to learn its
        // clock), the stall of 3 s, then the rest of the run.
        ASSERT_TRUE(lmx::peer::waitUntil([&] { return Windows(RecB) >= SoundB + 2000; }, 60s, 50ms));
        StallAt = Windows(RecB);
        ASSERT_EQ(lmx::peer::Pactl(Pulse, {"suspend-sink", "lm_src2", "1"}), 0);
        std::this_thread::sleep_for(3s);
        ASSERT_EQ(lmx::peer::Pactl(Pulse, {"suspend-sink", "lm_src2", "0"}), 0);
        ResumedAt = Windows(RecB);
        std::this_thread::sleep_for(std::chrono::seconds(std::max(Seconds - 23, 10)));
        RA.requestStop();
        RB.requestStop();
        RA.stop();
        RB.stop();
        Program.requestStop();  // File > Exit
        Program.stop(30000);
    }
    Slow.stop();
    Pipe44.stop();
    Keep44.stop();
    KeepSlow.stop();
    lmx::peer::Pactl(Pulse, {"unload-module", ModuleSlow});
    lmx::peer::Pactl(Pulse, {"unload-module", Module44});
    Player2.stop();

    const std::vector<float> GotA = lmx::peer::readRawFloat(RecA), GotB = lmx::peer::readRawFloat(RecB);
    const std::vector<double> RightOfA{kTone44, kToneSlow * kSlowPace};
    const auto Follow = [](const std::vector<float>& Got, const std::vector<double>& Tones, int Chan, std::size_t W) {
        return lmx::peer::Follow(Got, Tones, Chan, W, kRate);
    };
    // Levels in 10-ms windows, phases in 20-ms ones (a steadier fit).
    const Tracks OnA = Follow(GotA, {kTone1}, 0, kWindow), RightA = Follow(GotA, RightOfA, 1, kWindow);
    const Tracks OnB = Follow(GotB, {kTone1}, 0, kWindow), StalledOnB = Follow(GotB, {kTone2}, 1, kWindow);
    const Tracks OnA20 = Follow(GotA, {kTone1}, 0, 2 * kWindow), RightA20 = Follow(GotA, RightOfA, 1, 2 * kWindow);
    const Tracks OnB20 = Follow(GotB, {kTone1}, 0, 2 * kWindow), StalledOnB20 = Follow(GotB, {kTone2}, 1, 2 * kWindow);
    // From 10 s after both outputs sounded (the routes' fade-in done, each
    // path settled on its cushion), the reference 1 s before the stall, 2 s
    // after it, the end.
    const std::size_t From = std::max(SoundA, SoundB) + 1000, Reference = StallAt - 100, After = ResumedAt + 200;
    const std::size_t End = std::min(OnA.level[0].size(), OnB.level[0].size()) - 50;
    ASSERT_GT(End, After + 500) << "the outputs were not recorded to the end";
    const auto Judge = [&](const Tracks& Levels, const Tracks& Phases, std::size_t Tone, double Freq, std::size_t F,
                           std::size_t To, std::size_t Ref, const std::vector<std::size_t>& Checks) {
        return lmx::peer::Judge(Levels, Phases, Tone, Freq, kRate, F, To, Ref, Checks);
    };
    struct TRow {
        const char* Name;
        const Tracks& Levels;
        const Tracks& Phases;
        std::size_t Tone;
        double Freq;
    };
    const TRow Rows[] = {{"first input on the first output", OnA, OnA20, 0, kTone1},
                         {"44.1-kHz input on the first output", RightA, RightA20, 0, kTone44},
                         {"first input on the second output", OnB, OnB20, 0, kTone1}};
    for (const TRow& R : Rows) {
        const Judged J = Judge(R.Levels, R.Phases, R.Tone, R.Freq, From, End, Reference, {After, End});
        ExpectHeld(R.Name, R.Name, J, DelayTrace(R.Phases, R.Tone, R.Freq, std::max(SoundA, SoundB) + 50, From, End) + "; ");
        const double Crept = DelayMs(R.Phases, R.Tone, R.Freq, From, End);
        std::printf("[ %s ] delay at the end %+.2f ms against the start\n", R.Name, Crept);
        EXPECT_LT(std::fabs(Crept), 5.0) << DelayTrace(R.Phases, R.Tone, R.Freq, std::max(SoundA, SoundB) + 50, From, End) << "; "
                                         << R.Name << ": the delay moved " << Crept
                                         << " ms from 10 s after the first sound to the end";
    }
    // The slow input sounds beside them; over a run of minutes its path has
    // learned its clock a minute in, and from then on it has no gap, no
    // step, and its delay stays. (Its pipe is fed by a thread of this test,
    // which a loaded machine can hold up now and then: a hole of its own,
    // which a short run under the sanitizers does not judge.)
    ASSERT_GT(RightA.level[1][End - 10], 0.25) << "the slow input was not mixed";
    const std::size_t Minute = SoundA + 6000;
    if (End > Minute + 6000) {
        ExpectHeld("slow input on the first output", "slow input",
                   Judge(RightA, RightA20, 1, kToneSlow * kSlowPace, StallAt, End, Minute, {End}));
    }
    // The stalled input: silent on its own path while stalled, back after it.
    const Judged Before = Judge(StalledOnB, StalledOnB20, 0, kTone2, From, StallAt, From, {});
    std::printf("[ stalled input before its stall ] %s\n", Format("stalled input", Before).c_str());
    EXPECT_EQ(Before.gaps + Before.steps, 0) << Format("stalled input", Before);
    EXPECT_LT(StalledOnB.level[0][ResumedAt - 50], 0.05) << "the stalled input still sounded";
    EXPECT_GT(StalledOnB.level[0][After], 0.25) << "the stalled input did not come back";
}

}  // namespace
