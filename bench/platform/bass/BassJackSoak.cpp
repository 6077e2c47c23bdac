// A long run of the graph on a JACK dummy server of its own (48 kHz, 128-frame
// periods): sixteen inputs queued by the driver's input block, routed through
// splits into four stereo mixers pulled by its output block, while a second
// thread makes the changes and queries a mixer window makes (a route added and
// removed, a matrix and an effect set, levels and positions asked) every 5 ms.
// Reports late periods (a period that came more than half a period late: the
// dummy driver's xruns), silent or short output blocks, missed pulls, the CPU
// share of the process and of the driver's blocks, the waits of pulls and the API side's grace periods, and the
// input-to-output delay at the start and at the end.
//
// Usage: BassJackSoak [seconds]   (default 600). Run once by hand, not in CI.
#include "bass.h"
#include "bass_fx.h"
#include "bassasio.h"
#include "bassmix.h"
#include "detail/Engine.h"

#include "JackServerFixture.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kPeriod = 128;
// A multiple of kPairs, so that each mixer gets the same number of inputs, four; the delay
// measurement divides by that number.
constexpr int kInputs = 16;
constexpr int kPairs = 4;
constexpr DWORD kDecodeFloat = BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE;
using Clock = std::chrono::steady_clock;

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// State shared by the driver's callbacks, the main thread and the change thread. What is read
// across threads while the device runs is atomic. The handles are filled in before the start,
// inBlock belongs to the input callback, and outBlock and lastBlockNs belong to the output
// callback.
struct Rig {
    HSTREAM inputs[kInputs] = {};
    HSTREAM mixers[kPairs] = {};
    std::vector<float> inBlock = std::vector<float>(8192);
    std::vector<float> outBlock = std::vector<float>(8192 * 2);
    std::atomic<uint64_t> pushed{0};
    std::atomic<uint64_t> blocks{0};
    std::atomic<uint64_t> silent{0};
    std::atomic<uint64_t> late{0};
    // Stays -1 until an output block has been decoded; main waits for that before it takes its
    // baselines.
    std::atomic<int64_t> delay{-1};
    std::atomic<int64_t> busyNs{0};
    int64_t lastBlockNs = 0;
};

// Ignores the captured samples and queues a numbered ramp to every input instead, so that
// outputProc can tell from a sample's value which frame it is hearing.
DWORD inputProc(BOOL input, DWORD, void*, DWORD length, void* user) {
    auto* r = static_cast<Rig*>(user);
    if (!input) return 0;
    const int64_t t0 = nowNs();
    // One block carries all joined channels: 8192 bytes / (16 * 4) = 128 frames.
    const uint32_t frames = length / (kInputs * 4);
    const uint64_t first = r->pushed.load(std::memory_order_relaxed);
    // Values run from 1 to 1000000 and then wrap. The added 1 keeps zero out of the signal, so a
    // zero at the output means silence. Even four inputs summed, 4000000 at most, stay below 2^24,
    // where a float holds each integer exactly.
    for (uint32_t f = 0; f < frames; ++f) r->inBlock[f] = float((first + f) % 1000000 + 1);
    for (HSTREAM h : r->inputs) BASS_StreamPutData(h, r->inBlock.data(), frames * 4);
    r->pushed.store(first + frames, std::memory_order_relaxed);
    r->busyNs.fetch_add(nowNs() - t0, std::memory_order_relaxed);
    return 0;
}

// Pulls each mixer in turn, interleaves the pairs into the device's block and reads the delay from
// the first pair's ramp. A block counts as silent once, however many of its mixers fell short.
DWORD outputProc(BOOL input, DWORD, void* buffer, DWORD length, void* user) {
    auto* r = static_cast<Rig*>(user);
    if (input) return 0;
    const int64_t t0 = nowNs();
    // The limit is 128 * 1500000000 / 48000 = 4000000 ns, one and a half periods of about 2.67 ms.
    // The product needs 64 bits. A zero lastBlockNs marks the first block, which has no
    // predecessor to be late against.
    if (r->lastBlockNs && t0 - r->lastBlockNs > int64_t(kPeriod) * 1500000000 / kRate) r->late.fetch_add(1);
    r->lastBlockNs = t0;
    const uint32_t frames = length / (kPairs * 2 * 4);
    auto* out = static_cast<float*>(buffer);
    const uint64_t newest = r->pushed.load(std::memory_order_relaxed) - 1;
    bool silent = false;
    for (int m = 0; m < kPairs; ++m) {
        const DWORD got = BASS_ChannelGetData(r->mixers[m], r->outBlock.data(), frames * 8 | BASS_DATA_FLOAT);
        // An error returns DWORD(-1), which must become zero frames: divided by 8 it would pass
        // for 536870911 frames, and the delay code below would index far outside outBlock.
        const uint32_t n = got == DWORD(-1) ? 0 : got / 8;
        if (n < frames || (n && r->outBlock[0] == 0.0f)) silent = true;
        for (uint32_t f = 0; f < frames; ++f) {
            // Pair m fills channels 2m and 2m + 1 of eight: frame 1 of pair 2 lands at 12 and 13.
            // Frames the mixer did not deliver are written as zeros.
            out[f * kPairs * 2 + m * 2] = f < n ? r->outBlock[f * 2] : 0.0f;
            out[f * kPairs * 2 + m * 2 + 1] = f < n ? r->outBlock[f * 2 + 1] : 0.0f;
        }
        if (m == 0 && n) {
            // Mixer 0 sums inputs 0, 4, 8 and 12, which carry the same ramp, so a sample of 2004
            // means 2004 / 4 - 1 = frame 500. This holds only while those routes play at unity
            // gain.
            const float k = r->outBlock[(n - 1) * 2] / 4.0f - 1.0f;
            int64_t d = int64_t(newest % 1000000) - int64_t(k);
            // The ramp wrapped between the two frames: newest 100 and heard 999900 give -999800,
            // corrected to 200.
            if (d < 0) d += 1000000;
            r->delay.store(d, std::memory_order_relaxed);
        }
    }
    if (silent) r->silent.fetch_add(1, std::memory_order_relaxed);
    r->blocks.fetch_add(1, std::memory_order_relaxed);
    r->busyNs.fetch_add(nowNs() - t0, std::memory_order_relaxed);
    return length;
}

// User plus system time of all threads in the process, so a share computed from it can exceed 100
// % on several cores.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    lmx::peer::JackServerFixture server({kRate, kPeriod, kInputs, kPairs * 2});
    if (!server.start()) {
        std::fprintf(stderr, "jackd did not start (%s)\n", server.logPath().c_str());
        return 1;
    }
    // The BASS calls below name no server, so the default has to be in place before them.
    server.makeDefault();
    ::unsetenv("LMX_JACK_SERVERS");
    BASS_Init(0, kRate, 0, nullptr, nullptr);
    Rig r;
    std::vector<HSTREAM> routes;
    for (int m = 0; m < kPairs; ++m) r.mixers[m] = BASS_Mixer_StreamCreate(kRate, 2, kDecodeFloat | 0x3000);
    for (int i = 0; i < kInputs; ++i) {
        r.inputs[i] = BASS_StreamCreate(kRate, 1, kDecodeFloat, STREAMPROC_PUSH, nullptr);
        const HSTREAM split = BASS_Split_StreamCreate(r.inputs[i], BASS_STREAM_DECODE, nullptr);
        BASS_Mixer_StreamAddChannel(r.mixers[i % kPairs], split, 0x12000);
        routes.push_back(split);
    }
    // The change thread adds its extra routes here and not to the four measured mixers, whose sums
    // must stay at four inputs for the delay to decode.
    const HSTREAM scratch = BASS_Mixer_StreamCreate(kRate, 2, kDecodeFloat);
    BASS_ASIO_SetUnicode(TRUE);
    // Only channel 0 gets a callback; the others join it, so one call handles the interleaved
    // block of all of them. After a failure, the && chain skips the remaining calls.
    bool ok = BASS_ASIO_Init(0, BASS_ASIO_THREAD) && BASS_ASIO_ChannelEnable(TRUE, 0, inputProc, &r);
    for (int i = 1; i < kInputs; ++i) ok = ok && BASS_ASIO_ChannelJoin(TRUE, i, 0);
    ok = ok && BASS_ASIO_ChannelEnable(FALSE, 0, outputProc, &r);
    for (int i = 1; i < kPairs * 2; ++i) ok = ok && BASS_ASIO_ChannelJoin(FALSE, i, 0);
    // The callbacks use the handles in r, so the graph has to be complete before the start.
    if (!ok || !BASS_ASIO_Start(0, 8)) {
        std::fprintf(stderr, "ASIO start failed: %u\n", unsigned(BASS_ASIO_ErrorGetCode()));
        return 1;
    }
    while (r.blocks.load() < 400 || r.delay.load() < 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto& engine = platform::bass::detail::Engine::instance();
    // Reached after at least 400 blocks, about 1.07 s of audio, so start-up is left out of the
    // statistics.
    engine.resetGraceStats();
    engine.audio().resetWaitStats();
    const int64_t delayStart = r.delay.load();
    // The callbacks keep adding to these counters, so the report subtracts baselines and does not
    // reset them.
    const uint64_t blocks0 = r.blocks.load(), silent0 = r.silent.load(), late0 = r.late.load();
    const uint64_t missed0 = engine.missedPulls();
    const int64_t busy0 = r.busyNs.load();
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();

    std::atomic<bool> stop{false};
    std::thread ui([&] {
        // Unity to both sides: setting it is a real API change but leaves the level that the delay
        // decoding depends on.
        const float both[2] = {1.0f, 1.0f};
        float m[2];
        BASS_BFX_VOLUME vol{0, 1.0f};
        unsigned i = 0;
        while (!stop.load()) {
            const HSTREAM extra = BASS_Split_StreamCreate(r.inputs[i % kInputs], BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr);
            BASS_Mixer_StreamAddChannel(scratch, extra, 0x12000);
            BASS_Mixer_ChannelSetMatrix(routes[i % routes.size()], both);
            BASS_Mixer_ChannelGetMatrix(routes[i % routes.size()], m);
            const HFX fx = BASS_ChannelSetFX(extra, BASS_FX_VOLUME, 0);
            BASS_FXSetParameters(fx, &vol);
            BASS_ChannelIsActive(routes[i % routes.size()]);
            BASS_ChannelGetPosition(r.mixers[i % kPairs], BASS_POS_BYTE);
            // A meter's queries: the new split no one reads, and a mixer the driver pulls.
            float levels[2];
            BASS_ChannelGetLevelEx(extra, levels, 0.05f, 0);
            BASS_ChannelGetLevelEx(r.mixers[i % kPairs], levels, 0.05f, BASS_LEVEL_STEREO);
            BASS_Mixer_ChannelRemove(extra);
            BASS_StreamFree(extra);
            ++i;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    for (int s = 0; s < seconds; ++s) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        if ((s + 1) % 60 == 0)
            std::fprintf(stderr, "%d s: blocks %llu, late %llu, silent %llu, delay %lld\n", s + 1,
                         (unsigned long long)(r.blocks.load() - blocks0), (unsigned long long)(r.late.load() - late0),
                         (unsigned long long)(r.silent.load() - silent0), (long long)r.delay.load());
    }
    // The thread sees the flag after finishing its current round. Joining it before the statistics
    // are read keeps its calls out of the reading, and it must end before the locals it captured
    // by reference.
    stop.store(true);
    ui.join();
    // Measured and not taken from the argument, since sleeps overrun and the join adds time.
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpuSeconds() - cpu0;
    const auto grace = engine.graceStats();
    std::printf("seconds              %.1f\n", wall);
    std::printf("blocks               %llu\n", (unsigned long long)(r.blocks.load() - blocks0));
    std::printf("late periods (xruns) %llu\n", (unsigned long long)(r.late.load() - late0));
    std::printf("silent/short blocks  %llu\n", (unsigned long long)(r.silent.load() - silent0));
    std::printf("missed pulls         %llu\n", (unsigned long long)(engine.missedPulls() - missed0));
    std::printf("process CPU share    %.2f %%\n", 100.0 * cpu / wall);
    // Elapsed time inside both callbacks, waits included, so unlike the line above it is not CPU
    // time.
    std::printf("driver blocks share  %.2f %%\n", 100.0 * double(r.busyNs.load() - busy0) * 1e-9 / wall);
    // The API side holds no lock a pull takes; a pull waits only for another pull.
    std::printf("pull waits           %llu, longest %.1f us (for other pulls only)\n",
                (unsigned long long)engine.audio().contended(), double(engine.audio().longestWaitNs()) / 1000.0);
    std::printf("publications         %llu, grace waits %llu, longest %.1f us (API side)\n",
                (unsigned long long)grace.publications, (unsigned long long)grace.waits,
                double(grace.longestNs) / 1000.0);
    // A difference between the two shows that the queued audio grew or shrank during the run.
    std::printf("delay frames         start %lld, end %lld\n", (long long)delayStart, (long long)r.delay.load());
    // The driver's callbacks point into r, so the device is released while r still exists.
    BASS_ASIO_Free();
    return 0;
}
