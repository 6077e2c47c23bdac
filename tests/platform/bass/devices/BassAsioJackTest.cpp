// bassasio on JACK dummy servers started by this program: device list, counts
// and channel names as the servers offer them, the error codes, and audio
// round trips from an output pair into an input pair in every sample format.
#include "bassasio.h"

#include "JackServerFixture.h"
#include "Signals.h"
#include "Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using lmx::peer::JackServerFixture;
using lmx::peer::waitUntil;
using namespace std::chrono_literals;

namespace {

JackServerFixture* gEight = nullptr;  // driver 0: 8 capture, 8 playback ports
JackServerFixture* gThree = nullptr;  // driver 1: 3 and 3
JackServerFixture* gDoomed = nullptr; // driver 2: stopped during a test

// The servers live for the whole program (a global environment, so the
// parameterised suite shares them).
class JackServers : public ::testing::Environment {
public:
    // All three servers are launched before the first wait, so their start-up times overlap.
    // Everything that decides the device list is set before the first bassasio call.
    void SetUp() override {
        gEight = new JackServerFixture({44100, 256, 8, 8});
        gThree = new JackServerFixture({48000, 128, 3, 3});
        gDoomed = new JackServerFixture({44100, 256, 2, 2});
        for (auto* s : {gEight, gThree, gDoomed}) ASSERT_TRUE(s->launch());
        for (auto* s : {gEight, gThree, gDoomed}) ASSERT_TRUE(s->waitReady()) << s->logPath();
        gEight->makeDefault();
        // The order here fixes the numbering the tests rely on: the default server is driver 0,
        // then the two names in this list become drivers 1 and 2.
        const std::string extra = gThree->name() + "," + gDoomed->name();
        ::setenv("LMX_JACK_SERVERS", extra.c_str(), 1);
        BASS_ASIO_SetUnicode(TRUE);
    }
    // All servers are asked to stop before the first is deleted, so they can shut down side by
    // side.
    void TearDown() override {
        for (auto* s : {gEight, gThree, gDoomed}) s->requestStop();
        delete gEight;
        delete gThree;
        delete gDoomed;
    }
};
::testing::Environment* const gServers = ::testing::AddGlobalTestEnvironment(new JackServers);

class BassAsioJackTest : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so no test runs against a dead
    // server. The doomed server is left out because one test stops it on purpose.
    void SetUp() override {
        ASSERT_TRUE(gEight && gEight->running() && gThree && gThree->running());
    }
};

// Sample encoders of the test's own, independent of the library's converters.
std::vector<unsigned char> encode(const std::vector<float>& x, DWORD format) {
    std::vector<unsigned char> out;
    for (float v : x) {
        // Scaling in double keeps the product exact even for the 32-bit format, where float
        // arithmetic would add nothing but risk of rounding.
        const double d = v;
        switch (format) {
            case BASS_ASIO_FORMAT_16BIT: {
                // 0.5 becomes 16384, stored as the bytes 00 40. Input must stay below 1.0, which
                // would give 32768, one more than int16_t holds.
                const auto s = static_cast<int16_t>(std::lround(d * 32768.0));
                out.push_back(static_cast<unsigned char>(s));
                out.push_back(static_cast<unsigned char>(s >> 8));
                break;
            }
            case BASS_ASIO_FORMAT_24BIT: {
                const auto s = static_cast<int32_t>(std::lround(d * 8388608.0));
                // Low byte first, dropping the top byte of the int32_t. -0.5 gives -4194304, or
                // FFC00000 in hex, stored as 00 00 C0; the sign survives in bit 23.
                for (int b = 0; b < 3; ++b) out.push_back(static_cast<unsigned char>(s >> (8 * b)));
                break;
            }
            case BASS_ASIO_FORMAT_32BIT: {
                // llround, because long may have just 32 bits on some platforms.
                const auto s = static_cast<int32_t>(std::llround(d * 2147483648.0));
                for (int b = 0; b < 4; ++b) out.push_back(static_cast<unsigned char>(s >> (8 * b)));
                break;
            }
            // Float, and any format not named above, is copied bit for bit, which is what allows a
            // zero tolerance in the round trip.
            default: {
                unsigned char b[4];
                std::memcpy(b, &v, 4);
                out.insert(out.end(), b, b + 4);
            }
        }
    }
    return out;
}

// The inverse of encode() for a single sample. The pointer need not be aligned, since the bytes
// are combined one by one or copied with memcpy.
double decodeOne(const unsigned char* p, DWORD format) {
    switch (format) {
        // The cast to int16_t restores the sign: bytes 00 C0 form 49152, which becomes -16384 and
        // so -0.5.
        case BASS_ASIO_FORMAT_16BIT: return static_cast<int16_t>(p[0] | p[1] << 8) / 32768.0;
        case BASS_ASIO_FORMAT_24BIT: {
            // Shifting the 24 bits to the top of the word and back down extends the sign. 00 00 C0
            // turns into C0000000, then FFC00000, which is -4194304 or -0.5.
            const int32_t s = static_cast<int32_t>((p[0] | p[1] << 8 | uint32_t(p[2]) << 16) << 8) >> 8;
            return s / 8388608.0;
        }
        case BASS_ASIO_FORMAT_32BIT: {
            int32_t s;
            // Reads in host byte order, so it matches the low-byte-first encoder on a
            // little-endian machine.
            std::memcpy(&s, p, 4);
            return s / 2147483648.0;
        }
        default: {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
    }
}

// Bytes per sample of one channel. Unknown formats count as 4, in line with the float default of
// encode() and decodeOne().
std::size_t bytesOf(DWORD format) {
    return format == BASS_ASIO_FORMAT_16BIT ? 2 : format == BASS_ASIO_FORMAT_24BIT ? 3 : 4;
}

// What the procedures share with the test: a long pre-encoded stereo signal
// for the output block and room for what the input block brings back.
struct Loop {
    // Must change together with `encoded` and the driver's own channel format, and under the
    // driver lock once the device runs, because the procedure derives its frame size from it.
    DWORD format = BASS_ASIO_FORMAT_FLOAT;
    std::vector<float> signal;             // stereo interleaved, as sent
    std::vector<unsigned char> encoded;    // `signal` in `format`
    // Advanced by the output procedure; the test sets it back to 0 under the lock to replay the
    // signal.
    std::atomic<std::size_t> sentFrames{0};
    // Sized by the test before the start. The procedure writes into it but never grows it, so
    // there is no allocation during a callback.
    std::vector<float> received;           // stereo interleaved, as decoded
    std::atomic<std::size_t> receivedFrames{0};
    // Counts calls in both directions, including those that find no more signal to send.
    std::atomic<int> calls{0};
};

// Serves both directions, with `input` telling them apart. Each side moves as many whole frames as
// fit, then advances its own counter, so sending and receiving progress independently.
DWORD loopProc(BOOL input, DWORD channel, void* buffer, DWORD length, void* user) {
    auto* l = static_cast<Loop*>(user);
    l->calls.fetch_add(1);
    // The enabled channel has a second one joined to it, so a block holds interleaved pairs. A
    // 1024-byte block in 16-bit format is 1024 / 4 = 256 frames.
    const std::size_t frameBytes = 2 * bytesOf(l->format);
    const std::size_t frames = length / frameBytes;
    if (!input) {
        // A joined pair is reported under its first channel, 0 here and 2 on the input side.
        EXPECT_EQ(channel, 0u);
        const std::size_t at = l->sentFrames.load();
        // Limits the copy to what is left of the signal. At its end n is 0 and the procedure
        // returns 0 bytes.
        const std::size_t n = std::min(frames, l->signal.size() / 2 - at);
        std::memcpy(buffer, l->encoded.data() + at * frameBytes, n * frameBytes);
        l->sentFrames.store(at + n);
        // The number of bytes really written, which near the end of the signal is less than the
        // block asked for.
        return static_cast<DWORD>(n * frameBytes);
    }
    EXPECT_EQ(channel, 2u);
    const std::size_t at = l->receivedFrames.load();
    // Frames beyond the room in `received` are dropped, so a long run cannot write past the end.
    const std::size_t n = std::min(frames, l->received.size() / 2 - at);
    const auto* p = static_cast<const unsigned char*>(buffer);
    for (std::size_t i = 0; i < n * 2; ++i)
        l->received[at * 2 + i] = static_cast<float>(decodeOne(p + i * bytesOf(l->format), l->format));
    // Stored after the samples are in place, so a test thread that sees the new count can also
    // read the samples below it.
    l->receivedFrames.store(at + n);
    return length;
}

TEST_F(BassAsioJackTest, DeviceList_DefaultServerThenConfiguredOnes) {
    BASS_ASIO_DEVICEINFO info{};
    const std::string expected[] = {gEight->name(), gThree->name(), gDoomed->name()};
    for (DWORD i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(BASS_ASIO_GetDeviceInfo(i, &info));
        EXPECT_EQ(std::string(info.driver), expected[i]);
        // The readable name has to contain the server name but may have more text around it.
        EXPECT_NE(std::string(info.name).find(expected[i]), std::string::npos);
        const std::string driver = info.driver;
        EXPECT_EQ(driver.find_first_of("=[]"), std::string::npos);
        EXPECT_NE(driver.front(), ';');
    }
    // Index 3 is the first one past the list; this failure is how an enumerating caller finds the
    // end.
    EXPECT_FALSE(BASS_ASIO_GetDeviceInfo(3, &info));
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_DEVICE));
}

TEST_F(BassAsioJackTest, Info_CountsRatesAndNamesMatchTheServers) {
    struct Case {
        DWORD device;
        JackServerFixture** server;
        DWORD channels;
    };
    for (const Case& c : {Case{0, &gEight, 8}, Case{1, &gThree, 3}}) {
        SCOPED_TRACE(c.device);
        ASSERT_TRUE(BASS_ASIO_Init(static_cast<int>(c.device), BASS_ASIO_THREAD)) << "error " << BASS_ASIO_ErrorGetCode();
        BASS_ASIO_INFO info{};
        ASSERT_TRUE(BASS_ASIO_GetInfo(&info));
        EXPECT_EQ(info.inputs, c.channels);
        EXPECT_EQ(info.outputs, c.channels);
        // The preferred buffer length is the server's period, 256 frames for driver 0 and 128 for
        // driver 1.
        EXPECT_EQ(info.bufpref, static_cast<DWORD>((*c.server)->config().period));
        EXPECT_EQ(BASS_ASIO_GetRate(), (*c.server)->config().rate);
        EXPECT_TRUE(BASS_ASIO_SetRate((*c.server)->config().rate));
        // The rate belongs to the running server, so setting the current one succeeds and another
        // one is refused.
        EXPECT_FALSE(BASS_ASIO_SetRate(22050));
        EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_FORMAT));
        for (DWORD ch = 0; ch < c.channels; ++ch) {
            BASS_ASIO_CHANNELINFO ci{};
            ASSERT_TRUE(BASS_ASIO_ChannelGetInfo(TRUE, ch, &ci));
            // Channel indices count from 0 but port names from 1: index 0 is capture_1.
            EXPECT_EQ(std::string(ci.name), "capture_" + std::to_string(ch + 1));
            EXPECT_EQ(ci.format, static_cast<DWORD>(BASS_ASIO_FORMAT_FLOAT));  // float by default
            ASSERT_TRUE(BASS_ASIO_ChannelGetInfo(FALSE, ch, &ci));
            EXPECT_EQ(std::string(ci.name), "playback_" + std::to_string(ch + 1));
        }
        BASS_ASIO_CHANNELINFO ci{};
        // c.channels is the first index past the end, 8 or 3.
        EXPECT_FALSE(BASS_ASIO_ChannelGetInfo(TRUE, c.channels, &ci));
        EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_ILLPARAM));
        EXPECT_FALSE(BASS_ASIO_ControlPanel());
        EXPECT_TRUE(BASS_ASIO_SetDSD(FALSE));
        // Asking for PCM is accepted as there is nothing to change, while DSD is refused.
        EXPECT_FALSE(BASS_ASIO_SetDSD(TRUE));
        // Has to happen inside the loop, because a second driver cannot be opened while the first
        // is still open.
        EXPECT_TRUE(BASS_ASIO_Free());
    }
}

TEST_F(BassAsioJackTest, Errors_BadIndexTwiceAndUninitialised) {
    // Far beyond the three listed drivers, so the index itself is at fault, unlike the listed but
    // unopened driver further down.
    EXPECT_FALSE(BASS_ASIO_Init(17, 0));
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_DEVICE));

    ASSERT_TRUE(BASS_ASIO_Init(0, BASS_ASIO_THREAD));
    EXPECT_FALSE(BASS_ASIO_Init(0, BASS_ASIO_THREAD));
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_ALREADY));
    EXPECT_TRUE(BASS_ASIO_SetDevice(0));
    // The two failures differ in their code: a driver in the list that is not open gives INIT, a
    // number outside the list gives DEVICE.
    EXPECT_FALSE(BASS_ASIO_SetDevice(1));  // listed, not initialised
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_INIT));
    EXPECT_FALSE(BASS_ASIO_SetDevice(99));
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_DEVICE));
    EXPECT_EQ(BASS_ASIO_GetDevice(), 0u);  // a failed SetDevice keeps the selection
    EXPECT_FALSE(BASS_ASIO_Start(0, 8));   // nothing enabled
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_NOCHAN));
    EXPECT_FALSE(BASS_ASIO_Lock(FALSE));   // unlock without lock
    EXPECT_TRUE(BASS_ASIO_Free());
    // Nothing is left to free after the first call, which counts as not initialised.
    EXPECT_FALSE(BASS_ASIO_Free());
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_INIT));
    EXPECT_FALSE(BASS_ASIO_GetInfo(nullptr));
}

TEST_F(BassAsioJackTest, SetDevice_IsPerThread) {
    ASSERT_TRUE(BASS_ASIO_Init(1, 0));
    EXPECT_EQ(BASS_ASIO_GetDevice(), 1u);
    // These start out as the opposite of what is expected, so a thread that stored nothing would
    // fail the checks.
    DWORD seen = 0, inputs = 0;
    BOOL selectOther = TRUE;
    int otherError = 0;
    std::thread t([&] {
        seen = BASS_ASIO_GetDevice();  // nothing selected on a new thread
        selectOther = BASS_ASIO_SetDevice(0);  // listed, not initialised
        // Read on the same thread and before the next call, which could replace the code.
        otherError = static_cast<int>(BASS_ASIO_ErrorGetCode());
        // A driver initialised by one thread can be selected and queried from another; just the
        // selection is separate.
        BASS_ASIO_SetDevice(1);
        BASS_ASIO_INFO info{};
        BASS_ASIO_GetInfo(&info);
        inputs = info.inputs;
    });
    // After the join the plain variables can be read without atomics, and the expectations run on
    // the main thread.
    t.join();
    EXPECT_EQ(seen, static_cast<DWORD>(-1));
    EXPECT_FALSE(selectOther);
    EXPECT_EQ(otherError, BASS_ERROR_INIT);
    EXPECT_EQ(inputs, 3u);
    EXPECT_EQ(BASS_ASIO_GetDevice(), 1u);
    EXPECT_TRUE(BASS_ASIO_Free());
}

TEST_F(BassAsioJackTest, SecondServerWhileOneIsOpen_IsBusyNotTheWrongServer) {
    ASSERT_TRUE(BASS_ASIO_Init(0, 0));
    EXPECT_FALSE(BASS_ASIO_Init(1, 0));
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_BUSY));
    EXPECT_TRUE(BASS_ASIO_Free());
    ASSERT_TRUE(BASS_ASIO_Init(1, 0));  // once the first is closed
    BASS_ASIO_INFO info{};
    ASSERT_TRUE(BASS_ASIO_GetInfo(&info));
    // Three outputs identify the second server, as the first one has eight.
    EXPECT_EQ(info.outputs, 3u);
    EXPECT_TRUE(BASS_ASIO_Free());
}

// Output channels 0+1 (pair 1/2) of driver 0 connected on the server into its
// input channels 2+3 (pair 3/4): what the output procedure produced comes back
// through the input procedure, sample for sample, in every format. One
// session; the format changes under the driver lock between the rounds.
TEST_F(BassAsioJackTest, RoundTrip_OutputPairArrivesInInputPair_InEveryFormat) {
    auto loop = std::make_unique<Loop>();
    // Two seconds. A round needs 2048 + 11025 + 1024 = 14097 frames, about a third of a second, so
    // the signal does not run out.
    const std::size_t frames = 44100 * 2;
    loop->signal = lmx::peer::noise(2, frames, 0.9, 12345);
    loop->received.assign(frames * 2, 0.0f);
    // Filled before the start, since the output procedure may read it as soon as the device runs.
    loop->encoded = encode(loop->signal, loop->format);

    ASSERT_TRUE(BASS_ASIO_Init(0, BASS_ASIO_THREAD));
    ASSERT_TRUE(BASS_ASIO_SetDSD(FALSE));
    // The procedure is set on the first channel of each pair; joining the second makes its blocks
    // stereo. Both directions share one Loop, so what was sent and what came back can be compared
    // directly.
    ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, loopProc, loop.get()));
    ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 1, 0));
    ASSERT_TRUE(BASS_ASIO_ChannelEnable(TRUE, 2, loopProc, loop.get()));
    ASSERT_TRUE(BASS_ASIO_ChannelJoin(TRUE, 3, 2));
    ASSERT_TRUE(BASS_ASIO_ChannelSetRate(TRUE, 2, 44100));
    // Just the server's own rate is accepted for a channel, so no resampling can blur the
    // comparison.
    EXPECT_FALSE(BASS_ASIO_ChannelSetRate(TRUE, 2, 48000));
    ASSERT_TRUE(BASS_ASIO_Start(0, 8)) << BASS_ASIO_ErrorGetCode();
    EXPECT_TRUE(BASS_ASIO_IsStarted());
    EXPECT_FALSE(BASS_ASIO_Start(0, 8));
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_ALREADY));

    // The ports carry the one-based names, so output channels 0 and 1 are playback_1 and
    // playback_2, and input channels 2 and 3 are capture_3 and capture_4.
    const auto outs = gEight->ports("^lanternmix.*:playback_[12]$", false, true);
    const auto ins = gEight->ports("^lanternmix.*:capture_[34]$", true, false);
    ASSERT_EQ(outs.size(), 2u);
    ASSERT_EQ(ins.size(), 2u);
    // First to first and second to second. Crossed cables would swap left and right and fail the
    // comparison below.
    ASSERT_TRUE(gEight->connect(outs[0], ins[0]));
    ASSERT_TRUE(gEight->connect(outs[1], ins[1]));

    struct Case {
        DWORD format;
        double tolerance;  // one LSB; 32-bit integers pass through float's 24-bit mantissa
    };
    for (const Case& c : {Case{BASS_ASIO_FORMAT_16BIT, 1.0 / 32768}, Case{BASS_ASIO_FORMAT_24BIT, 1.0 / 8388608},
                          Case{BASS_ASIO_FORMAT_32BIT, 1.0 / 8388608}, Case{BASS_ASIO_FORMAT_FLOAT, 0.0}}) {
        SCOPED_TRACE(c.format);
        // Without it a callback could pair the new format with old data. Going from 16 to 24 bits
        // the frame grows from 4 to 6 bytes, and assigning `encoded` may free the storage the
        // procedure is copying from.
        ASSERT_TRUE(BASS_ASIO_Lock(TRUE));  // the procedures are held off while the test rewires
        loop->format = c.format;
        loop->encoded = encode(loop->signal, c.format);
        loop->sentFrames.store(0);
        loop->receivedFrames.store(0);
        ASSERT_TRUE(BASS_ASIO_ChannelSetFormat(FALSE, 0, c.format));
        ASSERT_TRUE(BASS_ASIO_ChannelSetFormat(TRUE, 2, c.format));
        ASSERT_TRUE(BASS_ASIO_Lock(FALSE));
        // The first 2048 frames are skipped since they may still hold audio from the previous
        // round or from before the connection. The comparison then covers a quarter of a second.
        const std::size_t settle = 2048, compare = 11025, probeLen = 256;
        ASSERT_TRUE(waitUntil([&] { return loop->receivedFrames.load() >= settle + compare + 1024; }, 5s));
        // Holds both counters and the received samples still while the probe is taken.
        ASSERT_TRUE(BASS_ASIO_Lock(TRUE));
        // Where in the sent signal does a stretch received after the settling start?
        std::vector<float> probe(probeLen);
        // Takes the left channel alone; the search below looks at channel 0 of the stereo signal
        // accordingly. The comparison afterwards checks both channels.
        for (std::size_t i = 0; i < probeLen; ++i) probe[i] = loop->received[(settle + i) * 2];
        const std::size_t sent = loop->sentFrames.load();
        // Searches no further than what has been sent, as nothing later can have come back yet.
        // Noise makes a chance match of 256 samples practically impossible.
        const long at = lmx::peer::findOffset(loop->signal.data(), sent, 2, 0, probe.data(), probeLen, sent - probeLen);
        ASSERT_TRUE(BASS_ASIO_Lock(FALSE));
        ASSERT_GE(at, 0);
        // Received frame i is sent frame i - delay. If the probe from frame 2048 is found at 1536,
        // the delay is 512 and received frame 2049 is compared with sent frame 1537.
        const long delay = static_cast<long>(settle) - at;
        EXPECT_GE(delay, 0);
        EXPECT_LE(delay, 4 * 256);  // a few periods at most
        double worst = 0.0;
        // Runs after the unlock: these frames are complete, and the procedure writes further on.
        // The lowest signal index is `at`, so it never falls below 0.
        for (std::size_t i = settle; i < settle + compare; ++i)
            for (int ch = 0; ch < 2; ++ch)
                worst = std::max(worst, std::fabs(double(loop->received[i * 2 + ch]) -
                                                  loop->signal[(static_cast<long>(i) - delay) * 2 + ch]));
        EXPECT_LE(worst, c.tolerance) << "delay " << delay;
    }
    ASSERT_TRUE(BASS_ASIO_Stop());
    EXPECT_FALSE(BASS_ASIO_IsStarted());
    ASSERT_TRUE(BASS_ASIO_Free());
}

TEST_F(BassAsioJackTest, Lock_HoldsOffTheProcedure) {
    auto loop = std::make_unique<Loop>();
    // Four seconds of a constant level. The content does not matter here, as the test looks at the
    // number of calls.
    loop->signal.assign(44100 * 2 * 4, 0.25f);
    loop->encoded = encode(loop->signal, BASS_ASIO_FORMAT_FLOAT);
    loop->received.assign(44100 * 2 * 4, 0.0f);
    ASSERT_TRUE(BASS_ASIO_Init(0, BASS_ASIO_THREAD));
    ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, loopProc, loop.get()));
    ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 1, 0));
    ASSERT_TRUE(BASS_ASIO_Start(0, 8));
    // Proves the procedure is being called before the lock goes on; otherwise an unchanged count
    // would mean nothing.
    ASSERT_TRUE(waitUntil([&] { return loop->calls.load() > 3; }, 3s));
    ASSERT_TRUE(BASS_ASIO_Lock(TRUE));
    ASSERT_TRUE(BASS_ASIO_Lock(TRUE));  // nests
    std::this_thread::sleep_for(20ms);  // a call in flight finishes
    const int before = loop->calls.load();
    std::this_thread::sleep_for(100ms);  // about 17 periods of 256 frames
    EXPECT_EQ(loop->calls.load(), before);
    // Releases the inner of the two locks, so the count has to stand still until the second
    // release.
    ASSERT_TRUE(BASS_ASIO_Lock(FALSE));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(loop->calls.load(), before);  // still held once
    ASSERT_TRUE(BASS_ASIO_Lock(FALSE));
    EXPECT_TRUE(waitUntil([&] { return loop->calls.load() > before + 3; }, 3s));
    // Frees the driver while it is still started. The Loop is destroyed at the end of the test,
    // after this call, so the procedure's user pointer stays valid.
    EXPECT_TRUE(BASS_ASIO_Free());
}

TEST_F(BassAsioJackTest, ServerStoppedMidStream_ReportsStoppedAndFreesWithoutHanging) {
    auto loop = std::make_unique<Loop>();
    // Thirty seconds, so the signal cannot end before the server is stopped.
    loop->signal.assign(44100 * 2 * 30, 0.1f);
    loop->encoded = encode(loop->signal, BASS_ASIO_FORMAT_FLOAT);
    loop->received.assign(44100 * 2 * 30, 0.0f);
    ASSERT_TRUE(BASS_ASIO_Init(2, BASS_ASIO_THREAD));
    ASSERT_TRUE(BASS_ASIO_ChannelEnable(FALSE, 0, loopProc, loop.get()));
    ASSERT_TRUE(BASS_ASIO_ChannelJoin(FALSE, 1, 0));
    ASSERT_TRUE(BASS_ASIO_Start(0, 8));
    // The stop must hit a running stream, so a few callbacks are awaited first.
    ASSERT_TRUE(waitUntil([&] { return loop->calls.load() > 3; }, 3s));
    gDoomed->stop();
    // The stop is noticed by the driver itself; the test makes no call to BASS_ASIO_Stop.
    EXPECT_TRUE(waitUntil([] { return !BASS_ASIO_IsStarted(); }, 5s));
    const int calls = loop->calls.load();
    std::this_thread::sleep_for(50ms);
    // Once the driver reports itself stopped, no late callback may arrive, or it could touch the
    // Loop after it is gone.
    EXPECT_EQ(loop->calls.load(), calls);
    EXPECT_TRUE(BASS_ASIO_Free());
    // The dead server can no longer be opened; its number stays listed.
    EXPECT_FALSE(BASS_ASIO_Init(2, 0));
    // DRIVER and not DEVICE: index 2 is still a valid entry, but opening its server fails.
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), static_cast<DWORD>(BASS_ERROR_DRIVER));
}

}  // namespace
