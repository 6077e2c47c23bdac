// The graph in real time on a JACK dummy server started by this program
// (48 kHz, 128-frame periods): sixteen inputs queued by the input block of the
// JACK driver's thread, routed through splits into four stereo mixers that the
// output block pulls, while another thread changes and queries the graph as
// fast as it can (level queries included), or a meter thread asks for levels
// as fast as it can. No output block may come out silent or short, and the
// delay from input to output must stay where it started.
//
// Every input carries its frame number (plus one), so each output frame says
// which input frame it came from: the four inputs of a mixer add up to four
// times that number, exactly, in float.
//
// LMX_BASS_RT_SECONDS sets the length of the tight loop (default 5; the slow
// run uses 60).
#include "bass.h"
#include "bass_fx.h"
#include "bassasio.h"
#include "bassmix.h"

#include "detail/Engine.h"

#include "JackServerFixture.h"
#include "Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using lmx::peer::JackServerFixture;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = 48000;
constexpr int kPeriod = 128;
constexpr int kInputs = 16;
constexpr int kPairs = 4;
constexpr DWORD kDecodeFloat = BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE;

JackServerFixture* gServer = nullptr;

class JackServer : public ::testing::Environment {
public:
    void SetUp() override {
        gServer = new JackServerFixture({kRate, kPeriod, kInputs, kPairs * 2});
        ASSERT_TRUE(gServer->start()) << gServer->logPath();
        gServer->makeDefault();
        ::unsetenv("LMX_JACK_SERVERS");
        BASS_ASIO_SetUnicode(TRUE);
    }
    void TearDown() override { delete gServer; }
};
::testing::Environment* const gEnv = ::testing::AddGlobalTestEnvironment(new JackServer);

int seconds() {
    const char* s = std::getenv("LMX_BASS_RT_SECONDS");
    const int n = s ? std::atoi(s) : 5;
    return n > 0 ? n : 5;
}

// What the driver's thread shares with the test.
struct Rig {
    HSTREAM inputs[kInputs] = {};
    HSTREAM mixers[kPairs] = {};
    std::vector<float> inBlock = std::vector<float>(8192);
    std::vector<float> outBlock = std::vector<float>(8192 * 2);
    std::atomic<uint64_t> pushed{0};     ///< frames queued into every input
    std::atomic<uint64_t> blocks{0};     ///< output blocks pulled
    std::atomic<bool> measuring{false};  ///< count faults from now on
    std::atomic<uint64_t> silentBlocks{0};
    std::atomic<uint64_t> wrongFrames{0};
    std::atomic<int64_t> delay{-1};      ///< frames from input to output, last block
};

DWORD inputProc(BOOL input, DWORD, void*, DWORD length, void* user) {
    auto* r = static_cast<Rig*>(user);
    if (!input) return 0;
    const uint32_t frames = length / (kInputs * 4);
    const uint64_t first = r->pushed.load(std::memory_order_relaxed);
    for (uint32_t f = 0; f < frames; ++f) r->inBlock[f] = float((first + f) % 1000000 + 1);
    for (HSTREAM h : r->inputs) BASS_StreamPutData(h, r->inBlock.data(), frames * 4);
    r->pushed.store(first + frames, std::memory_order_relaxed);
    return 0;
}

DWORD outputProc(BOOL input, DWORD, void* buffer, DWORD length, void* user) {
    auto* r = static_cast<Rig*>(user);
    if (input) return 0;
    const uint32_t frames = length / (kPairs * 2 * 4);
    auto* out = static_cast<float*>(buffer);
    const bool measuring = r->measuring.load(std::memory_order_relaxed);
    const uint64_t newest = r->pushed.load(std::memory_order_relaxed) - 1;
    bool silent = false;
    for (int m = 0; m < kPairs; ++m) {
        const DWORD got = BASS_ChannelGetData(r->mixers[m], r->outBlock.data(), frames * 2 * 4 | BASS_DATA_FLOAT);
        const uint32_t n = got == DWORD(-1) ? 0 : got / 8;
        if (n < frames) silent = true;
        for (uint32_t f = 0; f < frames; ++f) {
            const float v = f < n ? r->outBlock[f * 2] : 0.0f;
            out[f * kPairs * 2 + m * 2] = v;
            out[f * kPairs * 2 + m * 2 + 1] = f < n ? r->outBlock[f * 2 + 1] : 0.0f;
            if (v == 0.0f) {
                silent = true;
                continue;
            }
            // Four inputs of frame k give 4 (k + 1).
            const float k = v / 4.0f - 1.0f;
            if (k != float(int64_t(k)) || r->outBlock[f * 2 + 1] != v) {
                if (measuring) r->wrongFrames.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            if (m == 0 && f + 1 == n) {
                const int64_t newestMod = int64_t(newest % 1000000);
                int64_t d = newestMod - int64_t(k);
                if (d < 0) d += 1000000;
                r->delay.store(d, std::memory_order_relaxed);
            }
        }
    }
    if (silent && measuring) r->silentBlocks.fetch_add(1, std::memory_order_relaxed);
    r->blocks.fetch_add(1, std::memory_order_relaxed);
    return length;
}

// Sixteen mono inputs, each through a master split into mixer i % 4.
void buildGraph(Rig& r, std::vector<HSTREAM>& routes) {
    for (int m = 0; m < kPairs; ++m) {
        r.mixers[m] = BASS_Mixer_StreamCreate(kRate, 2, kDecodeFloat | 0x3000);
        ASSERT_NE(r.mixers[m], 0u);
    }
    for (int i = 0; i < kInputs; ++i) {
        r.inputs[i] = BASS_StreamCreate(kRate, 1, kDecodeFloat, STREAMPROC_PUSH, nullptr);
        ASSERT_NE(r.inputs[i], 0u);
        const HSTREAM split = BASS_Split_StreamCreate(r.inputs[i], BASS_STREAM_DECODE, nullptr);
        ASSERT_NE(split, 0u);
        ASSERT_TRUE(BASS_Mixer_StreamAddChannel(r.mixers[i % kPairs], split, 0x12000));
        routes.push_back(split);
    }
}

bool startDriver(Rig& r) {
    if (!BASS_ASIO_Init(0, BASS_ASIO_THREAD)) return false;
    bool ok = BASS_ASIO_ChannelEnable(TRUE, 0, inputProc, &r);
    for (int i = 1; i < kInputs; ++i) ok = ok && BASS_ASIO_ChannelJoin(TRUE, i, 0);
    ok = ok && BASS_ASIO_ChannelEnable(FALSE, 0, outputProc, &r);
    for (int i = 1; i < kPairs * 2; ++i) ok = ok && BASS_ASIO_ChannelJoin(FALSE, i, 0);
    return ok && BASS_ASIO_Start(0, 8);
}

// What a mixer program's window does all the time: routes come and go
// (splits into a scratch mixer), matrices and effects are set to the values
// they have, effects come and go, and everything is asked about.
void churn(const Rig& r, const std::vector<HSTREAM>& routes, HSTREAM scratch, std::atomic<bool>& stop,
           uint64_t& calls) {
    const float identity[2] = {1.0f, 1.0f};  // a mono source onto both channels
    float matrix[2];
    BASS_BFX_VOLUME vol{0, 1.0f};
    BASS_BFX_PEAKEQ eq{0, 2.5f, 0.0f, 1000.0f, 0.0f, -1};
    unsigned i = 0;
    while (!stop.load()) {
        const HSTREAM in = r.inputs[i % kInputs];
        const HSTREAM route = routes[i % routes.size()];
        const HSTREAM extra = BASS_Split_StreamCreate(in, BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr);
        BASS_Mixer_StreamAddChannel(scratch, extra, 0x12000);
        BASS_Mixer_ChannelSetMatrix(route, identity);
        BASS_Mixer_ChannelGetMatrix(route, matrix);
        const HFX fx = BASS_ChannelSetFX(route, BASS_FX_VOLUME, 0);
        BASS_FXSetParameters(fx, &vol);
        const HFX peq = BASS_ChannelSetFX(extra, BASS_FX_BFX_PEAKEQ, 0);
        eq.lBand = int(i % 11);
        BASS_FXSetParameters(peq, &eq);
        BASS_FXGetParameters(peq, &eq);
        BASS_ChannelIsActive(route);
        BASS_ChannelGetPosition(r.mixers[i % kPairs], BASS_POS_BYTE);
        BASS_CHANNELINFO info;
        BASS_ChannelGetInfo(route, &info);
        BASS_Split_StreamGetSplits(in, nullptr, 0);
        BASS_ChannelFlags(extra, 0, 0);
        float levels[2];
        BASS_ChannelGetLevelEx(extra, levels, 0.05f, 0);
        BASS_ChannelGetLevelEx(r.mixers[i % kPairs], levels, 0.05f, BASS_LEVEL_RMS);
        BASS_ChannelRemoveFX(route, fx);
        BASS_Mixer_ChannelRemove(extra);
        BASS_StreamFree(extra);
        calls += 19;
        ++i;
    }
}

class BassRealTimeJackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gServer && gServer->running());
        if (!BASS_Init(0, kRate, 0, nullptr, nullptr)) { ASSERT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY); }
    }
};

// What one run beside the driver's thread found.
struct Outcome {
    uint64_t blocks = 0, calls = 0, silent = 0, missed = 0, wrong = 0;
    int64_t delayDrift = 0;
    platform::bass::detail::GraceStats grace;
};

// Builds the graph, starts the driver, lets `beside` run on another thread for
// seconds() and counts what the output blocks met meanwhile.
template <class Beside>
Outcome runBeside(Beside beside) {
    Outcome o;
    Rig r;
    std::vector<HSTREAM> routes;
    buildGraph(r, routes);
    const HSTREAM scratch = BASS_Mixer_StreamCreate(kRate, 2, kDecodeFloat);
    EXPECT_TRUE(startDriver(r)) << BASS_ASIO_ErrorGetCode();
    // Past the first blocks (the splits' rings fill), then measure.
    EXPECT_TRUE(lmx::peer::waitUntil([&] { return r.blocks.load() > 200 && r.delay.load() >= 0; }, 10s));
    const int64_t delayAtStart = r.delay.load();
    r.measuring.store(true);
    const uint64_t blocksAtStart = r.blocks.load();
    std::atomic<bool> stop{false};
    auto& engine = platform::bass::detail::Engine::instance();
    const uint64_t missedAtStart = engine.missedPulls();
    engine.resetGraceStats();
    std::thread other([&] { beside(r, routes, scratch, stop, o.calls); });
    std::this_thread::sleep_for(std::chrono::seconds(seconds()));
    stop.store(true);
    other.join();
    o.blocks = r.blocks.load() - blocksAtStart;
    o.delayDrift = std::abs(r.delay.load() - delayAtStart);
    o.missed = engine.missedPulls() - missedAtStart;
    o.grace = engine.graceStats();
    r.measuring.store(false);
    EXPECT_TRUE(BASS_ASIO_Free());
    o.silent = r.silentBlocks.load();
    o.wrong = r.wrongFrames.load();
    BASS_StreamFree(scratch);
    for (HSTREAM h : r.inputs) BASS_StreamFree(h);
    for (HSTREAM h : r.mixers) BASS_StreamFree(h);
    return o;
}

// What every run must show: the server ran, and the thread beside it held
// nothing the driver's pulls wait for (it publishes snapshots, and level
// queries read what the pulls published), so not one block was lost to it,
// however loaded the machine: no silent or short block, no pull that missed
// the audio lock, no wrong frame, no delay added.
void expectNothingLost(const Outcome& o) {
    ::testing::Test::RecordProperty("blocks", std::to_string(o.blocks));
    ::testing::Test::RecordProperty("calls", std::to_string(o.calls));
    ::testing::Test::RecordProperty("silent", std::to_string(o.silent));
    ::testing::Test::RecordProperty("missedPulls", std::to_string(o.missed));
    ::testing::Test::RecordProperty("longestGraceNs", std::to_string(o.grace.longestNs));
    std::printf("%llu blocks, %llu calls beside them: %llu silent, %llu pulls missed the audio lock\n",
                static_cast<unsigned long long>(o.blocks), static_cast<unsigned long long>(o.calls),
                static_cast<unsigned long long>(o.silent), static_cast<unsigned long long>(o.missed));
    EXPECT_GT(o.calls, 1000u);
    EXPECT_GT(o.blocks, uint64_t(seconds()) * kRate / kPeriod / 4);  // the server ran
    EXPECT_EQ(o.silent, 0u) << "of " << o.blocks << " blocks, with " << o.calls << " calls; " << o.missed
                            << " pulls missed the audio lock; " << o.grace.publications << " publications";
    EXPECT_EQ(o.missed, 0u);
    EXPECT_EQ(o.wrong, 0u);
    EXPECT_LE(o.delayDrift, kPeriod);
}

TEST_F(BassRealTimeJackTest, TightLoopOfCallsNeverSilencesAnOutputBlockNorAddsDelay) {
    expectNothingLost(runBeside(churn));
}

// A meter's view: level queries over 50 ms, as fast as they come, of splits
// that nothing else reads (one per input) and of the mixers the driver pulls.
TEST_F(BassRealTimeJackTest, LevelQueriesAsFastAsTheyComeNeverSilenceAnOutputBlock) {
    uint64_t heard = 0, refused = 0;
    expectNothingLost(runBeside([&](const Rig& r, const std::vector<HSTREAM>&, HSTREAM, std::atomic<bool>& stop,
                                    uint64_t& calls) {
        std::vector<HSTREAM> meters;
        for (HSTREAM in : r.inputs)
            meters.push_back(BASS_Split_StreamCreate(in, BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr));
        float levels[2];
        while (!stop.load()) {
            for (std::size_t i = 0; i < meters.size(); ++i) {
                if (!BASS_ChannelGetLevelEx(meters[i], levels, 0.05f, 0)) ++refused;
                else if (levels[0] > 0.0f) ++heard;
                if (!BASS_ChannelGetLevelEx(r.mixers[i % kPairs], levels, 0.05f, BASS_LEVEL_STEREO)) ++refused;
                calls += 2;
            }
        }
        for (HSTREAM m : meters) BASS_StreamFree(m);
    }));
    // The meters see the inputs' signal (every frame of it is 1 or more), and
    // a query is never turned away as busy.
    EXPECT_GT(heard, 100u);
    EXPECT_EQ(refused, 0u);
}

}  // namespace
