// The engine on a 48 kHz JACK dummy server of its own: a JACK device starts
// at the server's rate, an output enable the server refuses (44100 Hz) leaves
// nothing of the device behind, and after it a tone routed from input pair
// 1/2 to output pair 1/2 keeps its pitch.
#include "AudioDevices.h"
#include "DeviceListing.h"

#include "JackServerFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "Wait.h"
#include "Wav.h"

#include "bassasio.h"

#include <gtest/gtest.h>

#include <thread>

using namespace lanternmix;
using namespace std::chrono_literals;

namespace {

// Starts one JACK server for the whole run, then lets the fixture list its devices afresh for each
// test. The first test only reads the rates of the listed streams. The second enables the output
// root at a wrong rate, then enables the same stream objects again, routes input to output,
// records at the output pair and measures the recorded pitch. Roots are enabled before their
// pairs, and the route exists before the tone is connected.
constexpr int kServerRate = 48000;
constexpr double kTone = 880.0;

lmx::peer::JackServerFixture* gJack = nullptr;

// GoogleTest owns the registered environment and runs SetUp before the first test. The server has
// to run and be the default before the engine is initialised.
class JackServer : public ::testing::Environment {
public:
    void SetUp() override {
        gJack = new lmx::peer::JackServerFixture({kServerRate, 256, 2, 2});
        ASSERT_TRUE(gJack->start()) << gJack->logPath();
        gJack->makeDefault();
        ASSERT_TRUE(InitializeAudioEngine());
    }
    void TearDown() override {
        delete gJack;
        gJack = nullptr;
    }
};
::testing::Environment* const gServer = ::testing::AddGlobalTestEnvironment(new JackServer);

// The frequency in [from, to] Hz where channel 0 of `audio` is strongest: a
// Goertzel scan in 1 Hz steps, refined by a parabola through the best three.
double strongestFrequency(const lmx::peer::Audio& audio, double from, double to) {
    auto level = [&](double f) {
        // Channel 0 stands for both, since the tone feeds both sides of the pair.
        return lmx::peer::goertzelLevel(audio.samples.data(), audio.frames(), audio.channels, 0, audio.rate, f);
    };
    double best = from, bestLevel = -1.0;
    for (double f = from; f <= to; f += 1.0)
        if (const double l = level(f); l > bestLevel) best = f, bestLevel = l;
    // The neighbours may lie 1 Hz outside [from, to] when the maximum sits at an edge.
    const double below = level(best - 1.0), above = level(best + 1.0);
    const double bend = below - 2.0 * bestLevel + above;
    // The vertex of the parabola: levels 0.2, 0.5, 0.4 give bend -0.4 and a shift of 0.5 * -0.2 /
    // -0.4 = +0.25 Hz. A bend of zero or more is no peak, so the scan's step stands and nothing is
    // divided by zero.
    return bend < 0.0 ? best + 0.5 * (below - above) / bend : best;
}

class EngineJackRateTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.ListInputDevicesASIO();
        list.ListOutputDevicesASIO();
        ASSERT_EQ(list.ASIODevicesUsage.size(), 1u);
        usage = list.ASIODevicesUsage[0].get();
        ASSERT_EQ(usage->InputDevices.size(), 3u);  // 1 pair, 2 mono channels
        ASSERT_EQ(usage->OutputDevices.size(), 3u);
    }
    // Owns the device record that `usage` borrows, so the pointer is good only as long as the
    // list.
    TAudioDeviceList list;
    TASIODeviceUsage* usage = nullptr;
};

TEST_F(EngineJackRateTest, EveryStreamOfTheDevice_StartsAtTheServersRate) {
    // With equal rates the checks below would also pass for streams left at the default.
    ASSERT_NE(DefaultSampleRate, kServerRate);
    EXPECT_EQ(usage->RootInputDevice->SampleRate, kServerRate);
    EXPECT_EQ(usage->RootOutputDevice->SampleRate, kServerRate);
    for (const TInputAudioDeviceStream* s : usage->InputDevices) EXPECT_EQ(s->SampleRate, kServerRate) << s->Name;
    for (const TOutputAudioDeviceStream* s : usage->OutputDevices) EXPECT_EQ(s->SampleRate, kServerRate) << s->Name;
}

TEST_F(EngineJackRateTest, ARefusedOutputRate_LeavesNothingBehind_AndTheNextEnableKeepsThePitch) {
    TInputAudioDeviceStream& inRoot = *usage->RootInputDevice;
    TOutputAudioDeviceStream& outRoot = *usage->RootOutputDevice;
    TInputAudioDeviceStream& inPair = *usage->InputDevices[0];
    TOutputAudioDeviceStream& outPair = *usage->OutputDevices[0];

    outRoot.SampleRate = 44100;
    EXPECT_THROW(outRoot.Enable(), EAudioEngineError);
    EXPECT_FALSE(outRoot.GetEnabled());
    EXPECT_EQ(outRoot.SourceChannel, 0u);
    EXPECT_EQ(outRoot.RecorderSplitChannel, 0u);
    EXPECT_EQ(usage->RefCount, 0);
    EXPECT_EQ(usage->InChannel, 0u);
    EXPECT_EQ(usage->OutMixer, 0u);
    EXPECT_FALSE(BASS_ASIO_SetDevice(0));  // the driver was released

    // The same objects are used again, so anything the refused enable had left in them would show
    // here.
    outRoot.SampleRate = kServerRate;
    outRoot.Enable();
    outPair.Enable();
    inRoot.Enable();
    inPair.Enable();
    ASSERT_TRUE(outRoot.GetEnabled() && outPair.GetEnabled() && inRoot.GetEnabled() && inPair.GetEnabled());
    outPair.AddInputDeviceStream(&inPair);

    const std::string metroName = lmx::test::uniqueName("tone");
    lmx::peer::Process tone;
    // Beeps of 990 ms at 60 per minute with 1 % ramps: nearly a steady tone.
    ASSERT_TRUE(tone.start(
        {"jack_metro", "-n", metroName, "-b", "60", "-f", "880", "-A", "0.5", "-D", "990", "-a", "1", "-d", "1"}));
    std::vector<std::string> outs;
    // The lambda refills `outs` at each try, so outs[0] exists once the wait succeeds.
    ASSERT_TRUE(lmx::peer::waitUntil([&] { return !(outs = gJack->ports("^" + metroName + ":", false, true)).empty(); },
                                     5s, 50ms));
    for (const auto& port : gJack->ports("^lanternmix.*:capture_[12]$", true, false))
        ASSERT_TRUE(gJack->connect(outs[0], port));
    std::this_thread::sleep_for(300ms);

    lmx::test::TempFolder dir;
    TAudioDeviceRecording& r = outPair.DeviceRecording;
    r.FileName = dir.file("tone.wav");
    r.EncodingPresetType = eptWAV;
    r.Channels = 2;
    r.SampleRate = kServerRate;
    outPair.StartRecording();
    std::this_thread::sleep_for(2000ms);
    outPair.StopRecording();
    tone.stop();

    lmx::peer::Audio audio;
    std::string error;
    ASSERT_TRUE(lmx::peer::readWav(r.FileName, audio, &error)) << error;
    ASSERT_EQ(audio.rate, kServerRate);
    ASSERT_GT(audio.frames(), std::size_t(kServerRate));
    // The range also holds the pitches a mix-up of the two rates would give, 880 * 44100 / 48000 =
    // 808.5 Hz and 880 * 48000 / 44100 = 957.8 Hz, both far beyond the 2 Hz tolerance.
    const double pitch = strongestFrequency(audio, 700.0, 1000.0);
    std::printf("tone of %.1f Hz through the mixer: %.2f Hz\n", kTone, pitch);
    EXPECT_NEAR(pitch, kTone, 2.0);

    // Neither inRoot nor outPair is disabled by name: the count reaches zero only if each goes
    // along with the stream released here.
    inPair.Disable(&outPair, false);
    outRoot.Disable();
    EXPECT_EQ(usage->RefCount, 0);
    EXPECT_EQ(usage->InChannel, 0u);
}

}  // namespace
