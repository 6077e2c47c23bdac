// The engine on a 48 kHz JACK dummy server with 1024-frame periods beside a
// PulseAudio server carrying a steady route whose output runs plug-in work
// (a few milliseconds a block, inside its device's pull): a JACK output
// enabled at once, or first refused at 44100 Hz and then accepted at the
// server's rate. The refusal leaves no client, port or thread behind, and the
// output carries a tone routed from its own device's inputs without a silent
// period, counted in a recording taken at the JACK side beside the tone's own
// port. The run length comes from LMX_ROUTE_SECONDS (20 s by default).
#include "AudioDevices.h"
#include "DeviceListing.h"

#include "JackServerFixture.h"
#include "Process.h"
#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "Wait.h"
#include "Wav.h"

#include "bass.h"
#include "bassasio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <thread>

using namespace lanternmix;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = 48000;
constexpr int kPeriod = 1024;
constexpr auto kPluginWork = std::chrono::microseconds(3000);

lmx::peer::JackServerFixture* gJack = nullptr;
lmx::peer::PulseNullSinkFixture* gPulse = nullptr;

class Servers : public ::testing::Environment {
public:
    void SetUp() override {
        gJack = new lmx::peer::JackServerFixture({kRate, kPeriod, 2, 2, 2000});
        gPulse = new lmx::peer::PulseNullSinkFixture({{"lm_src", kRate, 2}, {"lm_out", kRate, 2}});
        ASSERT_TRUE(gJack->start()) << gJack->logPath();
        ASSERT_TRUE(gPulse->start());
        gJack->makeDefault();
        gPulse->makeDefault();
        ASSERT_TRUE(InitializeAudioEngine());
    }
    void TearDown() override {
        delete gJack;
        delete gPulse;
    }
};
::testing::Environment* const gServer = ::testing::AddGlobalTestEnvironment(new Servers);

int Seconds() {
    const char* s = std::getenv("LMX_ROUTE_SECONDS");
    const int n = s ? std::atoi(s) : 0;
    return n > 0 ? n : 20;
}

int ThreadCount() {
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

struct Silences {
    int periods = 0;  ///< runs of silence at least most of a period long
    double seconds = 0;
    std::string where;
};

/// Runs of at least 7/8 of a period in which channel `ch` stays below 1e-4,
/// from 2 s after its first sound to 0.5 s before its end. The tone's own
/// pauses (10 ms a second) are half a period.
Silences CountSilentPeriods(const lmx::peer::Audio& a, int ch) {
    Silences s;
    const std::size_t frames = a.frames(), n = std::size_t(a.channels);
    std::size_t start = 0;
    while (start < frames && std::fabs(a.samples[start * n + ch]) < 0.01f) ++start;
    start += 2 * kRate;
    const std::size_t end = frames > std::size_t(kRate) / 2 ? frames - kRate / 2 : 0;
    if (start >= end) return s;
    s.seconds = double(end - start) / kRate;
    std::size_t run = 0;
    for (std::size_t f = start; f < end; ++f) {
        if (std::fabs(a.samples[f * n + ch]) < 1e-4f) {
            ++run;
            continue;
        }
        if (run >= std::size_t(kPeriod) * 7 / 8) {
            ++s.periods;
            if (s.periods <= 10)
                s.where +=
                    " " + std::to_string(double(f - run - start) / kRate).substr(0, 6) + " s (" + std::to_string(run) + ")";
        }
        run = 0;
    }
    return s;
}

struct Case {
    const char* name;
    bool refusedFirst;
};

class EngineJackRefusedRateTest : public ::testing::TestWithParam<Case> {};

/// One session from nothing: the PulseAudio route, the JACK output enabled
/// as the case says, the recording; the silent periods of ours and of the
/// tone's own port.
void MeasureOnce(const Case& c, Silences& ours, Silences& source) {
    lmx::test::TempFolder dir;

    // The PulseAudio route: a tone into one null sink, its monitor routed by
    // the engine into another.
    const std::string tone = dir.file("tone.raw");
    ASSERT_TRUE(lmx::peer::writeRawFloat(tone, lmx::peer::sine(kRate, 2, std::size_t(kRate) * (Seconds() + 20), 440.0, 0.5)));
    lmx::peer::Process player;
    ASSERT_TRUE(player.start({"pacat", "--playback", "-d", "lm_src", "--raw", "--format=float32le",
                              "--rate=" + std::to_string(kRate), "--channels=2", "--latency-msec=200", tone},
                             gPulse->clientEnv()));
    TAudioDeviceList list;
    list.ListInputDevicesWASAPI();
    list.ListOutputDevicesWASAPI();
    list.ListInputDevicesASIO();
    list.ListOutputDevicesASIO();
    TInputAudioDeviceStream* pulseIn = list.FindInputDeviceStream("Input: WASAPI lm_src.monitor");
    TOutputAudioDeviceStream* pulseOut = list.FindOutputDeviceStream("Output: WASAPI lm_out");
    ASSERT_TRUE(pulseIn && pulseOut);
    pulseIn->Enable();
    pulseOut->Enable();
    ASSERT_TRUE(pulseIn->GetEnabled() && pulseOut->GetEnabled());
    pulseOut->AddInputDeviceStream(pulseIn);
    // Plug-in work on the PulseAudio side: each block of the route's output
    // costs a few milliseconds of its device's thread, inside its pull.
    ASSERT_TRUE(BASS_ChannelSetDSP(
        pulseOut->SourceChannel,
        [](HDSP, DWORD, void*, DWORD, void*) {
            const auto until = std::chrono::steady_clock::now() + kPluginWork;
            while (std::chrono::steady_clock::now() < until) {}
        },
        nullptr, 0));

    ASSERT_EQ(list.ASIODevicesUsage.size(), 1u);
    TASIODeviceUsage* usage = list.ASIODevicesUsage[0].get();
    TOutputAudioDeviceStream& outRoot = *usage->RootOutputDevice;
    TOutputAudioDeviceStream& outPair = *usage->OutputDevices[0];
    TInputAudioDeviceStream& inRoot = *usage->RootInputDevice;
    TInputAudioDeviceStream& inPair = *usage->InputDevices[0];

    std::this_thread::sleep_for(500ms);
    const int threadsBefore = ThreadCount();
    if (c.refusedFirst) {
        outRoot.SampleRate = 44100;
        EXPECT_THROW(outRoot.Enable(), EAudioEngineError);
        EXPECT_FALSE(outRoot.GetEnabled());
        EXPECT_FALSE(BASS_ASIO_SetDevice(0));
        // Nothing of the refused device stays: no client of ours, no thread
        // (the closes run on helpers of their own, which end).
        EXPECT_TRUE(lmx::peer::waitUntil([&] { return gJack->ports("^lanternmix").empty(); }, 20s, 50ms))
            << gJack->ports("^lanternmix").size() << " ports of ours left";
        EXPECT_TRUE(lmx::peer::waitUntil([&] { return ThreadCount() <= threadsBefore; }, 20s, 50ms))
            << ThreadCount() << " threads, " << threadsBefore << " before";
    }
    outRoot.SampleRate = kRate;
    outRoot.Enable();
    outPair.Enable();
    inRoot.Enable();
    inPair.Enable();
    ASSERT_TRUE(outRoot.GetEnabled() && outPair.GetEnabled() && inRoot.GetEnabled() && inPair.GetEnabled());
    outPair.AddInputDeviceStream(&inPair);

    const std::string metroName = lmx::test::uniqueName("tone");
    lmx::peer::Process metro;
    // Beeps of 990 ms at 60 per minute with 1 % ramps: nearly a steady tone.
    ASSERT_TRUE(
        metro.start({"jack_metro", "-n", metroName, "-b", "60", "-f", "880", "-A", "0.5", "-D", "990", "-a", "1", "-d", "1"}));
    std::vector<std::string> metroOut, oursIn, oursOut;
    ASSERT_TRUE(
        lmx::peer::waitUntil([&] { return !(metroOut = gJack->ports("^" + metroName + ":", false, true)).empty(); }, 10s, 50ms));
    ASSERT_TRUE(lmx::peer::waitUntil(
        [&] { return (oursIn = gJack->ports("^lanternmix.*:capture_[12]$", true, false)).size() == 2; }, 10s, 50ms));
    oursOut = gJack->ports("^lanternmix.*:playback_1$", false, true);
    ASSERT_EQ(oursOut.size(), 1u);
    for (const auto& port : oursIn) ASSERT_TRUE(gJack->connect(metroOut[0], port));
    std::this_thread::sleep_for(1500ms);  // past the route's fade-in

    // Ours and the tone's own port in one recording, on the same cycles.
    const std::string wav = dir.file("jack.wav");
    lmx::peer::Process rec;
    ASSERT_TRUE(rec.start({"jack_rec", "-f", wav, "-d", std::to_string(Seconds()), "-b", "32", oursOut[0], metroOut[0]}));
    EXPECT_TRUE(lmx::peer::waitUntil([&] { return !rec.running(); }, std::chrono::seconds(Seconds() + 60), 100ms));
    rec.stop();
    metro.stop();
    player.stop();

    lmx::peer::Audio audio;
    std::string error;
    ASSERT_TRUE(lmx::peer::readWav(wav, audio, &error)) << error;
    ASSERT_EQ(audio.channels, 2);
    ours = CountSilentPeriods(audio, 0);
    source = CountSilentPeriods(audio, 1);

    inPair.Disable(&outPair, false);
    outRoot.Disable();
    pulseIn->Disable(pulseOut, false);
    pulseOut->Disable();
}

TEST_P(EngineJackRefusedRateTest, TheAcceptedOutputCarriesEveryPeriod) {
    const Case& c = GetParam();
    Silences ours, source;
    // A loaded machine can stall a server once in a run; a second run from
    // nothing tells that from an output that drops periods, which drops them
    // again (dozens a run).
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(MeasureOnce(c, ours, source));
        std::printf("[ %s, run %d ] silent periods: ours %d in %.1f s (%s), the tone's own port %d\n", c.name, attempt,
                    ours.periods, ours.seconds, ours.where.c_str(), source.periods);
        ASSERT_GT(ours.seconds, Seconds() * 0.5) << "the output was not recorded";
        if (ours.periods == 0) break;
    }
    EXPECT_EQ(ours.periods, 0) << ours.where;
}

INSTANTIATE_TEST_SUITE_P(Enables, EngineJackRefusedRateTest,
                         ::testing::Values(Case{"refused first", true}, Case{"accepted at once", false}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(i.param.refusedFirst ? "RefusedFirst" : "AcceptedAtOnce");
                         });

}  // namespace
