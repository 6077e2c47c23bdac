// The engine on a PulseAudio server of its own (WASAPI family): a loopback
// input (a sink's monitor source) routed to another sink arrives at the
// right level after fading in over one second; refused devices raise the
// texts the shell shows.
#include "AudioDevices.h"
#include "DeviceListing.h"

#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempDir.h"
#include "Wait.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

using namespace lanternmix;
using namespace std::chrono_literals;

namespace {

// The sinks, the tone, the recording and the frame arithmetic below share this rate, so a frame
// index divided by it is a time in seconds.
constexpr int kRate = 48000;
// Set in the environment's SetUp and deleted in its TearDown, so it may be used only while tests
// run, not during static initialisation.
lmx::peer::PulseNullSinkFixture* gPulse = nullptr;

// GoogleTest takes ownership of the registered environment and runs SetUp before the first test.
// The server must be running before makeDefault and the engine's start.
class PulseServer : public ::testing::Environment {
public:
    void SetUp() override {
        gPulse = new lmx::peer::PulseNullSinkFixture({{"lm_out", kRate, 2}, {"lm_src", kRate, 2}});
        ASSERT_TRUE(gPulse->start());
        gPulse->makeDefault();
        ASSERT_TRUE(InitializeAudioEngine());
    }
    void TearDown() override { delete gPulse; }
};
::testing::Environment* const gServer = ::testing::AddGlobalTestEnvironment(new PulseServer);

// The error_code overload does not throw, so polling can begin before the recorder has created its
// file; any failure counts as size 0.
std::size_t SizeOf(const std::string& f) {
    std::error_code ec;
    const auto s = std::filesystem::file_size(f, ec);
    return ec ? 0 : s;
}

TEST(EnginePulseTest, ListsSinksSourcesAndMonitorsWithTheirIds) {
    TAudioDeviceList list;
    list.ListInputDevicesWASAPI();
    list.ListOutputDevicesWASAPI();
    TInputAudioDeviceStream* loop = list.FindInputDeviceStream("Input: WASAPI lm_src.monitor");
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(loop->Name.find(" (loopback)"), std::string::npos) << loop->Name;
    EXPECT_EQ(loop->DeviceType, dtWASAPI);
    ASSERT_NE(list.FindOutputDeviceStream("Output: WASAPI lm_out"), nullptr);
    EXPECT_EQ(list.FindOutputDeviceStream("Input: WASAPI lm_src.monitor"), nullptr);
}

TEST(EnginePulseTest, LoopbackInputToAnOutput_FadesInOverOneSecondToTheInputsLevel) {
    lmx::peer::TempDir dir;
    // Eight seconds of tone outlast the roughly 4.7 s of sleeps below, so the source does not run
    // dry while the route is measured.
    ASSERT_TRUE(lmx::peer::writeRawFloat(dir.file("sine.raw"), lmx::peer::sine(kRate, 2, kRate * 8, 440.0, 0.5)));
    lmx::peer::Process player, recorder;
    const std::string captured = dir.file("out.raw");
    ASSERT_TRUE(gPulse->record(recorder, "lm_out.monitor", captured, kRate, 2));
    // 9600 bytes are 1200 stereo float frames, 25 ms: the recorder is really writing before the
    // tone starts, so the beginning of the fade is not lost.
    ASSERT_TRUE(lmx::peer::waitUntil([&] { return SizeOf(captured) > 9600; }, 5s));
    ASSERT_TRUE(gPulse->play(player, "lm_src", dir.file("sine.raw"), kRate, 2));
    // The player's own start-up latency passes before the route is made, so
    // the first sound at the output is the route's fade, not the player's start.
    std::this_thread::sleep_for(1500ms);

    TAudioDeviceList list;
    list.ListInputDevicesWASAPI();
    list.ListOutputDevicesWASAPI();
    TInputAudioDeviceStream* in = list.FindInputDeviceStream("Input: WASAPI lm_src.monitor");
    TOutputAudioDeviceStream* out = list.FindOutputDeviceStream("Output: WASAPI lm_out");
    ASSERT_TRUE(in && out);
    in->Enable();
    out->Enable();
    ASSERT_TRUE(in->GetEnabled());
    ASSERT_TRUE(out->GetEnabled());
    EXPECT_EQ(out->ChannelInfo.chans, 2u);
    std::this_thread::sleep_for(500ms);
    out->AddInputDeviceStream(in);
    ASSERT_EQ(in->OutputChannels.size(), 1u);
    EXPECT_EQ(in->OutputChannels[0].DefaultMixingMatrix, (TBASSMixingMatrix{{1, 0}, {0, 1}}));
    std::this_thread::sleep_for(2500ms);
    in->Disable(out, false);
    EXPECT_FALSE(in->GetEnabled());
    out->Disable();
    std::this_thread::sleep_for(200ms);
    recorder.stop();
    player.stop();

    const std::vector<float> got = lmx::peer::readRawFloat(captured);
    const std::size_t frames = got.size() / 2;
    // The left channel marks the start: 0.01 is 2 % of the tone's 0.5 peak, which a linear
    // one-second fade reaches after about 20 ms. The times below therefore run slightly late
    // against the fade.
    std::size_t start = 0;
    while (start < frames && std::fabs(got[2 * start]) < 0.01f) ++start;
    // The latest window read ends 1.8 s after the start, so two seconds of frames also keep the
    // reads below inside the buffer.
    ASSERT_LT(start + std::size_t(kRate) * 2, frames) << "no signal reached the output";
    const std::size_t window = kRate / 25;  // 40 ms
    // The window is centred on the given time: 0.1 s gives frames 3840 to 5760 after the start.
    // Times under 0.02 s would reach back before it.
    auto rmsAt = [&](double seconds) {
        const std::size_t at = start + static_cast<std::size_t>(seconds * kRate) - window / 2;
        return lmx::peer::rms(got.data() + 2 * at, window, 2, 0);
    };
    // Half a second from 1.3 s, past the fade's end, holds 220 whole cycles of 440 Hz, so the RMS
    // does not depend on phase.
    const double plateau = lmx::peer::rms(got.data() + 2 * (start + kRate * 13 / 10), kRate / 2, 2, 0);
    // A sine of peak 0.5 has an RMS of 0.354; 0.5 dB either way allows about 0.334 to 0.375.
    EXPECT_NEAR(lmx::peer::toDb(plateau / (0.5 / std::sqrt(2.0))), 0.0, 0.5) << plateau;
    EXPECT_NEAR(rmsAt(0.5) / plateau, 0.5, 0.12);
    EXPECT_LT(rmsAt(0.1) / plateau, 0.2);
    EXPECT_NEAR(rmsAt(1.1) / plateau, 1.0, 0.05);
}

TEST(EnginePulseTest, RefusedDevices_RaiseTheShellsTexts) {
    TInputAudioDeviceStream in;
    in.DeviceType = dtWASAPI;
    in.DeviceNumber = 999;
    try {
        in.Enable();
        // FAIL returns from the test, so the output device is tried only if the input was refused.
        FAIL() << "no exception";
    } catch (const EAudioEngineError& e) {
        EXPECT_STREQ(e.what(), "Error while initializing WASAPI input device: Device number is invalid.");
    }
    TOutputAudioDeviceStream out;
    out.DeviceType = dtWASAPI;
    out.DeviceNumber = 999;
    try {
        out.Enable();
        FAIL() << "no exception";
    } catch (const EAudioEngineError& e) {
        EXPECT_STREQ(e.what(), "Error: can't initialize selected WASAPI output device: \r\nBASS error code: 23");
    }
}

}  // namespace
