// Every input keeps its own time on real PulseAudio devices. Four inputs:
// the monitors of three null sinks (two at the outputs' 50 kHz, one at
// 40 kHz), each fed a sine by pacat, and a pipe source fed by this program
// 0.5 % slower than its rate says (a device whose clock runs slow). The
// engine routes the first input to both outputs, the second to the second
// output only, the 40-kHz one and the slow one to the first output. Meanwhile the
// second source's sink is suspended for 3 s (pactl suspend-sink): its
// device stalls. Both outputs' monitors are recorded and each tone in them
// followed window by window (least squares at every tone's frequency):
// - no 10-ms window of a source that did not stall lies 3 dB or more under
//   its level (a gap);
// - no tone's phase steps by half a frame or more between 20-ms windows
//   (lines through the windows on either side part: a dropped or added
//   frame moves it by one for good; a clock being followed bends it
//   smoothly);
// - the delay that phase gives, after the stall and at the end, lies within
//   5 ms of its value before the stall, and at the end within 5 ms of its
//   value at the start (a delay that creeps shows over a long run).
// The phase is read against the recording's frame count, which is only
// the sources' time if every null sink keeps the same time. A null sink
// keeps time by adding up what it plays in whole microseconds, each piece
// rounded down: at 48 or 44.1 kHz a frame is no whole number of them, and
// each sink runs fast by what the sizes of its pieces make, tens of
// millionths apart (the tones of a 48-kHz run crept late by some 0.05 ms a
// second, on every path alike). At 50 and 40 kHz a frame lasts 20 and 25 us:
// every sink keeps the same time, and the recordings the sources'.
// The slow source is judged from when its path has learned its clock. The
// run length comes from LMX_TIMING_SECONDS (the suite's 40 s; a run of
// minutes also judges the slow input's delay).
#include "AudioDevices.h"
#include "DeviceListing.h"
#include "EngineTestSupport.h"

#include "Process.h"
#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "ToneTiming.h"
#include "Wait.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace lanternmix;
using namespace std::chrono_literals;

namespace {

using lmx::mixertest::sizeOf;
using lmx::peer::DelayMs;
using lmx::peer::ExpectHeld;
using lmx::peer::Format;
using lmx::peer::Judged;
using lmx::peer::PacedPipe;
using lmx::peer::Tracks;

constexpr int kRate = 50000;       ///< 20 us a frame (see above)
constexpr int kOtherRate = 40000;  ///< 25 us a frame
constexpr double kSlowPace = 0.995;
lmx::peer::PulseNullSinkFixture* gPulse = nullptr;

::testing::Environment* const gServer = ::testing::AddGlobalTestEnvironment(new lmx::mixertest::PulseServer(
    gPulse,
    {{"lm_src1", kRate, 2}, {"lm_src2", kRate, 2}, {"lm_src3", kOtherRate, 2}, {"lm_out_a", kRate, 2}, {"lm_out_b", kRate, 2}}));

int Pactl(const std::vector<std::string>& args, std::string* out = nullptr) {
    return lmx::peer::Pactl(*gPulse, args, out);
}

constexpr int kWindow = kRate / 100;  ///< 10 ms

Tracks Follow(const std::vector<float>& got, const std::vector<double>& tones, int chan, std::size_t window) {
    return lmx::peer::Follow(got, tones, chan, window, kRate);
}

Judged Judge(const Tracks& levels, const Tracks& phases, std::size_t tone, double freq, std::size_t from, std::size_t to,
             std::size_t reference, const std::vector<std::size_t>& checks) {
    return lmx::peer::Judge(levels, phases, tone, freq, kRate, from, to, reference, checks);
}

TEST(EnginePulseInputTimingTest, StalledSlowAndOtherRateInputs_MoveNoOtherInput) {
    const int seconds = lmx::mixertest::runSeconds("LMX_TIMING_SECONDS", 40);
    lmx::test::TempFolder dir;
    constexpr double kTone1 = 440.0, kTone2 = 330.0, kTone3 = 550.0, kToneSlow = 2500.0;
    // The slow pipe source, loaded on this test's server (which makes the FIFO).
    const std::string fifo = dir.file("slow.fifo");
    std::string moduleId;
    ASSERT_EQ(Pactl({"load-module", "module-pipe-source", "source_name=lm_slow", "file=" + fifo, "format=float32le",
                     "rate=" + std::to_string(kRate), "channels=2"},
                    &moduleId),
              0)
        << moduleId << lmx::test::readFile(gPulse->logPath());
    PacedPipe slow(fifo, kToneSlow, kRate, kSlowPace);
    slow.start();

    const std::size_t feed = std::size_t(seconds + 30);
    const std::string s1 = dir.file("s1.raw"), s2 = dir.file("s2.raw"), s3 = dir.file("s3.raw");
    ASSERT_TRUE(lmx::peer::writeRawFloat(s1, lmx::peer::sine(kRate, 2, kRate * feed, kTone1, 0.5)));
    ASSERT_TRUE(lmx::peer::writeRawFloat(s2, lmx::peer::sine(kRate, 2, kRate * feed, kTone2, 0.5)));
    ASSERT_TRUE(lmx::peer::writeRawFloat(s3, lmx::peer::sine(kOtherRate, 2, kOtherRate * feed, kTone3, 0.5)));
    lmx::peer::Process p1, p2, p3, recA, recB;
    ASSERT_TRUE(gPulse->play(p1, "lm_src1", s1, kRate, 2));
    ASSERT_TRUE(gPulse->play(p2, "lm_src2", s2, kRate, 2));
    ASSERT_TRUE(gPulse->play(p3, "lm_src3", s3, kOtherRate, 2));
    const std::string outA = dir.file("a.raw"), outB = dir.file("b.raw");
    ASSERT_TRUE(gPulse->record(recA, "lm_out_a.monitor", outA, kRate, 2));
    ASSERT_TRUE(gPulse->record(recB, "lm_out_b.monitor", outB, kRate, 2));
    ASSERT_TRUE(lmx::peer::waitUntil([&] { return sizeOf(outA) > 9600 && sizeOf(outB) > 9600; }, 10s));

    TAudioDeviceList list;
    list.ListInputDevicesWASAPI();
    list.ListOutputDevicesWASAPI();
    TInputAudioDeviceStream* in1 = list.FindInputDeviceStream("Input: WASAPI lm_src1.monitor");
    TInputAudioDeviceStream* in2 = list.FindInputDeviceStream("Input: WASAPI lm_src2.monitor");
    TInputAudioDeviceStream* in3 = list.FindInputDeviceStream("Input: WASAPI lm_src3.monitor");
    TInputAudioDeviceStream* inSlow = list.FindInputDeviceStream("Input: WASAPI lm_slow");
    TOutputAudioDeviceStream* a = list.FindOutputDeviceStream("Output: WASAPI lm_out_a");
    TOutputAudioDeviceStream* b = list.FindOutputDeviceStream("Output: WASAPI lm_out_b");
    ASSERT_TRUE(in1 && in2 && in3 && inSlow && a && b) << gPulse->list("sources");
    for (TAudioDeviceStream* s : std::initializer_list<TAudioDeviceStream*>{in1, in2, inSlow, a, b}) s->SampleRate = kRate;
    in3->SampleRate = kOtherRate;
    for (TInputAudioDeviceStream* s : {in1, in2, in3, inSlow}) {
        s->Enable();
        ASSERT_TRUE(s->GetEnabled());
    }
    for (TOutputAudioDeviceStream* s : {a, b}) {
        s->Enable();
        ASSERT_TRUE(s->GetEnabled());
    }
    // Measured from the routes' start on the recordings' clock.
    const std::size_t routedAt = sizeOf(outA) / (2 * sizeof(float)) / kWindow;
    a->AddInputDeviceStream(in1);
    b->AddInputDeviceStream(in1);
    b->AddInputDeviceStream(in2);
    a->AddInputDeviceStream(in3);
    a->AddInputDeviceStream(inSlow);
    // The first input sounds on the left channel of each output, the others
    // on the right: each channel's fit holds tones that run on the
    // recording's clock from the first window judged, which a tone that
    // stops or runs off its pitch would bend. Their paths are the same
    // mixers' still.
    const TBASSMixingMatrix right{{0.0f, 0.0f}, {1.0f, 1.0f}}, left{{1.0f, 1.0f}, {0.0f, 0.0f}};
    for (TInputAudioDeviceStream* in : {in3, inSlow}) ASSERT_TRUE(in->ApplyChannelMatrix(a, right, false));
    ASSERT_TRUE(in2->ApplyChannelMatrix(b, right, false));
    for (TOutputAudioDeviceStream* out : {a, b}) ASSERT_TRUE(in1->ApplyChannelMatrix(out, left, false));

    // 20 s for every path to settle (and the slow one to learn its clock),
    // the stall of 3 s, then the rest of the run.
    std::this_thread::sleep_for(20s);
    const std::size_t stallAt = sizeOf(outB) / (2 * sizeof(float)) / kWindow;
    ASSERT_EQ(Pactl({"suspend-sink", "lm_src2", "1"}), 0);
    std::this_thread::sleep_for(3s);
    ASSERT_EQ(Pactl({"suspend-sink", "lm_src2", "0"}), 0);
    const std::size_t resumedAt = sizeOf(outB) / (2 * sizeof(float)) / kWindow;
    std::this_thread::sleep_for(std::chrono::seconds(std::max(seconds - 23, 10)));
    recA.requestStop();
    recB.requestStop();
    recA.stop();
    recB.stop();
    for (TInputAudioDeviceStream* in : {in1, in3, inSlow}) in->Disable(a, false);
    for (TInputAudioDeviceStream* in : {in1, in2}) in->Disable(b, false);
    a->Disable();
    b->Disable();
    slow.stop();
    Pactl({"unload-module", moduleId.substr(0, moduleId.find_first_of("\r\n"))});
    p1.stop();
    p2.stop();
    p3.stop();

    const std::vector<float> gotA = lmx::peer::readRawFloat(outA), gotB = lmx::peer::readRawFloat(outB);
    // Levels in 10-ms windows, phases in 20-ms ones (a steadier fit).
    // The slow input's tone lies far above the 40-kHz input's, so that
    // while its path learns its clock (its pitch a little off) it bends
    // the other's fit by hardly a hundredth of a frame.
    const std::vector<double> rightOfA{kTone3, kToneSlow * kSlowPace};
    const Tracks onA = Follow(gotA, {kTone1}, 0, kWindow), rightA = Follow(gotA, rightOfA, 1, kWindow);
    const Tracks onB = Follow(gotB, {kTone1}, 0, kWindow), stalledOnB = Follow(gotB, {kTone2}, 1, kWindow);
    const Tracks onA20 = Follow(gotA, {kTone1}, 0, 2 * kWindow), rightA20 = Follow(gotA, rightOfA, 1, 2 * kWindow);
    const Tracks onB20 = Follow(gotB, {kTone1}, 0, 2 * kWindow), stalledOnB20 = Follow(gotB, {kTone2}, 1, 2 * kWindow);
    // Windows on the recordings' clock: from 10 s after the routes (their
    // fade-in done, each path's loop settled on its cushion), the
    // reference 1 s before the stall, 2 s after it, the end.
    const std::size_t from = routedAt + 1000, reference = stallAt - 100, after = resumedAt + 200;
    const std::size_t end = std::min(onA.level[0].size(), onB.level[0].size()) - 50;
    const std::vector<std::size_t> checks{after, end};
    struct Row {
        const char* name;
        const Tracks& tracks;
        const Tracks& phases;
        std::size_t tone;
        double freq;
    };
    const Row rows[] = {{"first input on the first output", onA, onA20, 0, kTone1},
                        {"40-kHz input on the first output", rightA, rightA20, 0, kTone3},
                        {"first input on the second output", onB, onB20, 0, kTone1}};
    for (const Row& r : rows) {
        ExpectHeld(r.name, r.name, Judge(r.tracks, r.phases, r.tone, r.freq, from, end, reference, checks));
        // The end against the start: what a delay that creeps (a path that
        // slips a little all along) has gathered over the run.
        const double crept = DelayMs(r.phases, r.tone, r.freq, from, end);
        std::printf("[ %s ] delay at the end %+.2f ms against the start\n", r.name, crept);
        EXPECT_LT(std::fabs(crept), 5.0) << r.name << ": the delay moved " << crept << " ms from "
                                         << double(from - routedAt) / 100 << " s after the routes to the end";
    }
    // The slow input sounds beside them. Over a long run (minutes)
    // its path has learned its clock before the stall, and from then on it
    // has no gap and no step and its delay stays: the end against a minute
    // in. (The pipe is fed by a thread of this test, which a loaded machine
    // can hold up now and then: a hole of its own, which a short run under
    // the sanitizers does not judge.)
    ASSERT_GT(rightA.level[1][end - 10], 0.25) << "the slow input was not mixed";
    const std::size_t minute = routedAt + 6000;
    if (end > minute + 6000) {
        ExpectHeld("slow input on the first output", "slow input",
                   Judge(rightA, rightA20, 1, kToneSlow * kSlowPace, stallAt, end, minute, {end}));
    }
    // The stalled input: silent on its own path while stalled, back after it.
    const Judged before = Judge(stalledOnB, stalledOnB20, 0, kTone2, from, stallAt, from, {});
    std::printf("[ stalled input before its stall ] %s\n", Format("stalled input", before).c_str());
    EXPECT_EQ(before.gaps + before.steps, 0) << Format("stalled input", before);
    ASSERT_LT(after + 100, stalledOnB.level[0].size());
    EXPECT_LT(stalledOnB.level[0][resumedAt - 50], 0.05) << "the stalled input still sounded";
    EXPECT_GT(stalledOnB.level[0][after], 0.25) << "the stalled input did not come back";
}

}  // namespace
