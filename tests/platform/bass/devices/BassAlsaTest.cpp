// The DirectSound devices on ALSA, through bass.h, against PCMs of a private
// ALSA configuration: a file PCM receives exactly what was played, in real
// time; an infile capture delivers the file's samples, in real time; a
// PulseAudio-backed PCM keeps its own clock; device lists and error codes.
#include "bass.h"

#include "AlsaFamily.h"
#include "AlsaDevice.h"

#include "AsoundrcWriter.h"
#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "Wait.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using lmx::peer::waitUntil;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The sink, the generated noise and the BASS streams share this rate, so one second of stereo is
// 88200 floats wherever a test turns sizes into time.
constexpr int kRate = 44100;

// Both are created in SetUp and deleted in TearDown, so their lifetime follows the gtest
// environment and not static initialisation order. Tests may use them freely in between.
lmx::test::TempFolder* gDir = nullptr;
lmx::peer::PulseNullSinkFixture* gPulse = nullptr;
std::vector<float> gInfileSamples;  // what lmx_in delivers

class AlsaConfig : public ::testing::Environment {
public:
    // Runs once before the first test. The order matters: the sink and the raw input file exist
    // before the configuration that refers to them is installed, and that happens before a test
    // makes its first device call.
    void SetUp() override {
        gDir = new lmx::test::TempFolder("lmx-alsa");
        gPulse = new lmx::peer::PulseNullSinkFixture({{"lm_alsa", kRate, 2}});
        ASSERT_TRUE(gPulse->start());
        gPulse->makeDefault();
        // Three seconds of stereo. The capture test reads a little over one second, so it stays
        // well inside the file.
        gInfileSamples = lmx::peer::noise(2, kRate * 3, 0.8, 777);
        ASSERT_TRUE(lmx::peer::writeRawFloat(gDir->file("in.raw"), gInfileSamples));
        lmx::peer::AsoundrcWriter rc;
        rc.addFile("lmx_file", gDir->file("out.raw"), "Lanternmix test file output")
            .addInfile("lmx_in", gDir->file("in.raw"), "Lanternmix test file input")
            .addPulse("lmx_pulse", "lm_alsa", "Lanternmix test pulse output");
        ASSERT_TRUE(rc.install(gDir->file("asoundrc")));
    }
    // Undone in reverse order of creation.
    void TearDown() override {
        delete gPulse;
        delete gDir;
    }
};
::testing::Environment* const gConfig = ::testing::AddGlobalTestEnvironment(new AlsaConfig);

// Index of the device whose driver is `driver` in BASS's output or recording list.
int findDevice(const std::string& driver, bool input) {
    BASS_DEVICEINFO info{};
    // Output index 0 is the no-sound device, so that search starts at 1, while recording devices
    // count from 0. The info call returns false past the last device, which ends the loop. The
    // index found can be passed straight to BASS_Init or BASS_RecordInit.
    for (DWORD i = input ? 0 : 1; input ? BASS_RecordGetDeviceInfo(i, &info) : BASS_GetDeviceInfo(i, &info); ++i)
        if (driver == info.driver) return static_cast<int>(i);
    // Lies below both valid ranges, so the callers' assertions on the index fail before it reaches
    // a BASS call.
    return -1;
}

// A file that does not exist yet counts as empty. The error_code overload keeps file_size from
// throwing, so this can be polled while a device is writing.
std::uintmax_t sizeOf(const std::string& path) {
    std::error_code ec;
    const auto s = fs::file_size(path, ec);
    return ec ? 0 : s;
}

TEST(BassAlsaTest, DeviceLists_ShowTheHintedPcmsWithSafeDrivers) {
    BASS_DEVICEINFO info{};
    ASSERT_TRUE(BASS_GetDeviceInfo(0, &info));  // the no-sound device, not an ALSA PCM
    struct Case {
        const char* driver;
        bool input;
        const char* name;
    };
    for (const Case& c : {Case{"lmx_file", false, "Lanternmix test file output"},
                          Case{"lmx_pulse", false, "Lanternmix test pulse output"},
                          Case{"lmx_in", true, "Lanternmix test file input"}}) {
        SCOPED_TRACE(c.driver);
        const int i = findDevice(c.driver, c.input);
        ASSERT_GE(i, c.input ? 0 : 1);
        ASSERT_TRUE(c.input ? BASS_RecordGetDeviceInfo(i, &info) : BASS_GetDeviceInfo(i, &info));
        EXPECT_STREQ(info.name, c.name);
        EXPECT_TRUE(info.flags & BASS_DEVICE_ENABLED);
        // Holds because the tests that initialise a device also free it again.
        EXPECT_FALSE(info.flags & BASS_DEVICE_INIT);
    }
    // Goes through both complete lists, so PCMs other than the three above are checked too.
    for (bool input : {false, true})
        for (DWORD i = input ? 0 : 1; input ? BASS_RecordGetDeviceInfo(i, &info) : BASS_GetDeviceInfo(i, &info); ++i) {
            const std::string d = info.driver;
            // These characters, and a leading semicolon, have a meaning of their own in INI-style
            // text.
            EXPECT_EQ(d.find_first_of("=[]"), std::string::npos) << d;
            // The emptiness test must come first, since front() on an empty string is undefined.
            EXPECT_FALSE(!d.empty() && d.front() == ';') << d;
        }
}

TEST(BassAlsaTest, FilePcm_ReceivesExactlyWhatWasPlayed_InRealTime) {
    const int dev = findDevice("lmx_file", false);
    ASSERT_GT(dev, 0);
    ASSERT_TRUE(BASS_Init(dev, kRate, BASS_DEVICE_DSOUND, nullptr, nullptr)) << BASS_ErrorGetCode();
    EXPECT_FALSE(BASS_Init(dev, kRate, BASS_DEVICE_DSOUND, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    const auto played = lmx::peer::noise(2, kRate * 2, 0.7, 4242);
    const HSTREAM s = BASS_StreamCreate(kRate, 2, BASS_SAMPLE_FLOAT, STREAMPROC_PUSH, nullptr);
    ASSERT_NE(s, 0u) << BASS_ErrorGetCode();
    // The whole two seconds are queued before playback starts, so the test thread cannot cause a
    // gap by refilling late.
    BASS_StreamPutData(s, played.data(), static_cast<DWORD>(played.size() * sizeof(float)));
    const std::string out = gDir->file("out.raw");
    std::this_thread::sleep_for(100ms);  // past the device's start-up probe
    // The open device may already have written silence, so growth is measured from here and not
    // from zero.
    const auto before = sizeOf(out);
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(BASS_ChannelPlay(s, TRUE));
    // 44100 frames * 2 s * 2 channels * 4 bytes = 705600 bytes.
    const std::uintmax_t twoSeconds = std::uintmax_t(kRate) * 2 * 2 * sizeof(float);
    ASSERT_TRUE(waitUntil([&] { return sizeOf(out) >= before + twoSeconds; }, 5s));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A device that wrote as fast as the disk allows would finish far sooner than 1.8 s, one that
    // stalls later than 2.2 s.
    EXPECT_NEAR(took, 2.0, 0.2);
    // The growth counted above can include some silence written before the first sample, so the
    // last samples may still be on their way. Freeing at once could cut them off.
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(BASS_Free());

    // The file: silence while nothing played, then exactly the samples.
    const auto got = lmx::peer::readRawFloat(out);
    std::size_t first = 0;
    while (first < got.size() && got[first] == 0.0f) ++first;
    // Steps back to a frame boundary. If the first left sample happens to be exactly 0, the scan
    // stops on the right one, say at index 4411; 4410 keeps the channels aligned.
    first -= first % 2;
    // Keeps the comparison below inside the file's contents.
    ASSERT_LE(first + played.size(), got.size());
    std::size_t mismatches = 0;
    // Compares floats for exact equality, so any gain, dither or resampling on the way would show.
    // Counting gives one failure message instead of thousands.
    for (std::size_t i = 0; i < played.size(); ++i) mismatches += got[first + i] != played[i];
    EXPECT_EQ(mismatches, 0u);
}

TEST(BassAlsaTest, InfileCapture_DeliversTheFilesSamples_InRealTime) {
    const int dev = findDevice("lmx_in", true);
    ASSERT_GE(dev, 0);
    // A listed device cannot be selected before BASS_RecordInit; the same call succeeds just after
    // it.
    EXPECT_FALSE(BASS_RecordSetDevice(static_cast<DWORD>(dev)));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    ASSERT_TRUE(BASS_RecordInit(dev));
    ASSERT_TRUE(BASS_RecordSetDevice(static_cast<DWORD>(dev)));
    const auto t0 = std::chrono::steady_clock::now();
    // No record procedure is given, so the test fetches the data itself with BASS_ChannelGetData.
    const HRECORD r = BASS_RecordStart(kRate, 2, BASS_SAMPLE_FLOAT, nullptr, nullptr);
    ASSERT_NE(r, 0u) << BASS_ErrorGetCode();
    std::vector<float> got;
    // 44100 floats are half a second of stereo, ample for a poll every 10 ms.
    std::vector<float> buf(kRate);
    const std::size_t want = kRate * 2;  // one second
    ASSERT_TRUE(waitUntil([&] {
        // The result is a byte count, or -1 as a DWORD on error. An error adds nothing and the
        // poll goes on until the timeout.
        const DWORD n = BASS_ChannelGetData(r, buf.data(), static_cast<DWORD>(buf.size() * sizeof(float)));
        if (n != static_cast<DWORD>(-1)) got.insert(got.end(), buf.begin(), buf.begin() + n / sizeof(float));
        return got.size() >= want;
    }, 5s, 10ms));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // Paced by the clock: a second of the file takes about a second, not the
    // few milliseconds the unclocked PCM would need.
    EXPECT_NEAR(took, 1.0, 0.15);
    ASSERT_TRUE(BASS_RecordFree());
    std::size_t mismatches = 0;
    // Starts at the file's very first sample, so a capture that dropped its opening period would
    // fail here. The vector may hold more than `want`; the surplus is ignored.
    for (std::size_t i = 0; i < want; ++i) mismatches += got[i] != gInfileSamples[i];
    EXPECT_EQ(mismatches, 0u);
}

TEST(BassAlsaTest, Errors_BadDeviceAndUninitialisedSelection) {
    EXPECT_FALSE(BASS_Init(5000, kRate, BASS_DEVICE_DSOUND, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    EXPECT_FALSE(BASS_RecordInit(5000));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    // Needs a PCM that is listed but not initialised through BASS, and no test here calls
    // BASS_Init on this one.
    const int dev = findDevice("lmx_pulse", false);
    ASSERT_GT(dev, 0);
    EXPECT_FALSE(BASS_SetDevice(static_cast<DWORD>(dev)));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

// At the family level: which PCMs the device thread paces itself.
struct Counter final : platform::bass::detail::DeviceCallback {
    // Atomic because the device calls process() while the test thread reads the total.
    std::atomic<std::uint64_t> frames{0};
    void process(const float*, float* out, uint32_t n) noexcept override {
        // Two channels, matching outputChannels in the request below; n counts frames, not
        // samples.
        if (out) std::memset(out, 0, n * 2 * sizeof(float));
        frames.fetch_add(n);
    }
};

TEST(AlsaFamilyTest, UnclockedPcmsArePaced_ClockedOnesKeepTheirClock) {
    platform::bass::linux_audio::AlsaFamily family;
    family.listDevices(false);
    struct Case {
        const char* driver;
        bool paced;
        std::chrono::milliseconds warmUp;  // the pulse plug-in starts slowly
    };
    for (const Case& c : {Case{"lmx_file", true, 300ms}, Case{"lmx_pulse", false, 1000ms}}) {
        SCOPED_TRACE(c.driver);
        // Declared before the device, so it is destroyed after it and outlives the callbacks that
        // refer to it.
        Counter counter;
        platform::bass::detail::OpenRequest req;
        req.rate = kRate;
        req.outputChannels = 2;
        int error = 0;
        auto dev = family.open(c.driver, false, req, counter, error);
        ASSERT_TRUE(dev) << error;
        ASSERT_EQ(dev->start(), 0);
        std::this_thread::sleep_for(c.warmUp);  // past the start-up probe and buffer fill
        // A loaded machine may start the server stream later still.
        waitUntil([&] { return counter.frames.load() >= kRate / 4; }, 3s);
        // The wait above is not asserted: if the device never gets going, the rate check below
        // reports it. Counting from this point leaves the start-up burst out of the measurement.
        const auto f0 = counter.frames.load();
        const auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(1000ms);
        // Divides by the time really elapsed, since a sleep may overrun: 45000 frames in 1.02 s
        // are still about 44118 per second.
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double rate = double(counter.frames.load() - f0) / secs;
        // Both kinds of PCM must run at the nominal rate within 10 percent, 39690 to 48510 frames
        // per second. Who keeps the time is checked separately below.
        EXPECT_NEAR(rate, kRate, kRate * 0.1);
        // paced() is reached through the concrete ALSA class, hence the cast.
        auto* alsa = dynamic_cast<platform::bass::linux_audio::AlsaDevice*>(dev.get());
        ASSERT_NE(alsa, nullptr);
        EXPECT_EQ(alsa->paced(), c.paced);
        dev->stop();
    }
}

}  // namespace
