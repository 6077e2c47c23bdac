// basswasapi on a PulseAudio server started by this program, with two null
// sinks: the device list and flags the server offers, a sine played into a
// sink arriving through its monitor (a loopback input) at its level, output
// procedure data appearing on a sink's monitor, a procedure late behind the
// server's requests played without silences, and the error codes.
#include "basswasapi.h"

#include "PulseNullSinkFixture.h"
#include "Signals.h"
#include "TempFolder.h"
#include "Wait.h"
#include "Wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

using lmx::peer::PulseNullSinkFixture;
using lmx::peer::waitUntil;
using namespace std::chrono_literals;

namespace {

PulseNullSinkFixture* gPulse = nullptr;

class PulseServer : public ::testing::Environment {
public:
    void SetUp() override {
        gPulse = new PulseNullSinkFixture({{"lm_out", 48000, 2}, {"lm_src", 44100, 6}});
        ASSERT_TRUE(gPulse->start());
        gPulse->makeDefault();
    }
    void TearDown() override { delete gPulse; }
};
::testing::Environment* const gServer = ::testing::AddGlobalTestEnvironment(new PulseServer);

struct Found {
    DWORD index = 0;
    BASS_WASAPI_DEVICEINFO info{};
};

// The device whose id is `id`, by walking the list as the mixer does.
bool findDevice(const std::string& id, Found& out) {
    BASS_WASAPI_DEVICEINFO info{};
    for (DWORD i = 0; BASS_WASAPI_GetDeviceInfo(i, &info); ++i)
        if (id == info.id) {
            out.index = i;
            out.info = info;
            return true;
        }
    return false;
}

void ensureNoSoundDevice() {
    BASS_DEVICEINFO info{};
    if (BASS_GetDeviceInfo(0, &info) && !(info.flags & BASS_DEVICE_INIT)) BASS_Init(0, 44100, 0x40000, nullptr, nullptr);
}

// A capture sink for input procedures: preallocated, filled on the device thread.
struct Capture {
    explicit Capture(std::size_t samples) : data(samples) {}
    std::vector<float> data;
    std::atomic<std::size_t> count{0};
    std::atomic<int> calls{0};
};

DWORD captureProc(void* buffer, DWORD length, void* user) {
    auto* c = static_cast<Capture*>(user);
    c->calls.fetch_add(1);
    const std::size_t n = length / sizeof(float);
    const std::size_t at = c->count.load();
    const std::size_t take = std::min(n, c->data.size() - at);
    std::memcpy(c->data.data() + at, buffer, take * sizeof(float));
    c->count.store(at + take);
    return 1;
}

// A sine source for output procedures.
struct Tone {
    double phase = 0.0, step = 0.0, amplitude = 0.25;
    DWORD channels = 2;
    std::atomic<int> calls{0};
};

DWORD toneProc(void* buffer, DWORD length, void* user) {
    auto* t = static_cast<Tone*>(user);
    t->calls.fetch_add(1);
    auto* out = static_cast<float*>(buffer);
    const std::size_t frames = length / sizeof(float) / t->channels;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<float>(t->amplitude * std::sin(t->phase));
        t->phase += t->step;
        for (DWORD c = 0; c < t->channels; ++c) out[i * t->channels + c] = v;
    }
    return length;
}

TEST(BassWasapiPulseTest, Init_WithoutTheNoSoundDevice_Fails8) {
    BASS_DEVICEINFO info{};
    ASSERT_TRUE(BASS_GetDeviceInfo(0, &info));
    ASSERT_FALSE(info.flags & BASS_DEVICE_INIT) << "this check runs before BASS_Init(0)";
    Found out;
    ASSERT_TRUE(findDevice("lm_out", out));
    Tone tone;
    EXPECT_FALSE(BASS_WASAPI_Init(static_cast<int>(out.index), 0, 0, 6, 0.05f, 0, toneProc, &tone));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    ensureNoSoundDevice();
}

TEST(BassWasapiPulseTest, DeviceList_SinksSourcesAndMonitorsWithTheirFlags) {
    struct Case {
        const char* id;
        DWORD flags;
        DWORD rate, channels;
        const char* name;
    };
    // Both null sinks are described as "Null Output": each name carries the
    // server's own name of the device beside that.
    const Case cases[] = {
        {"lm_out", BASS_DEVICE_ENABLED, 48000, 2, "Null Output (lm_out)"},
        {"lm_out.monitor", BASS_DEVICE_ENABLED | BASS_DEVICE_INPUT | BASS_DEVICE_LOOPBACK, 48000, 2,
         "Monitor of Null Output (lm_out.monitor)"},
        {"lm_src", BASS_DEVICE_ENABLED, 44100, 6, "Null Output (lm_src)"},
        {"lm_src.monitor", BASS_DEVICE_ENABLED | BASS_DEVICE_INPUT | BASS_DEVICE_LOOPBACK, 44100, 6,
         "Monitor of Null Output (lm_src.monitor)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Found f;
        ASSERT_TRUE(findDevice(c.id, f));
        // The server's default flag may sit on any of them; the rest is exact.
        EXPECT_EQ(f.info.flags & ~DWORD(BASS_DEVICE_DEFAULT), c.flags);
        EXPECT_EQ(f.info.mixfreq, c.rate);
        EXPECT_EQ(f.info.mixchans, c.channels);
        EXPECT_EQ(std::string(f.info.name), c.name);
    }
    BASS_WASAPI_DEVICEINFO info{};
    DWORD n = 0;
    while (BASS_WASAPI_GetDeviceInfo(n, &info)) {
        const std::string id = info.id;
        EXPECT_EQ(id.find_first_of("=[]"), std::string::npos) << id;
        EXPECT_NE(id.front(), ';');
        ++n;
    }
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
}

TEST(BassWasapiPulseTest, Errors_BadIndexTwiceNoProcAndUninitialisedSetDevice) {
    ensureNoSoundDevice();
    Tone tone;
    EXPECT_FALSE(BASS_WASAPI_Init(99, 48000, 2, 6, 0.05f, 0, toneProc, &tone));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
    Found in, out;
    ASSERT_TRUE(findDevice("lm_out.monitor", in));
    ASSERT_TRUE(findDevice("lm_out", out));
    EXPECT_FALSE(BASS_WASAPI_Init(static_cast<int>(in.index), 0, 0, 6, 0.1f, 0.1f, nullptr, nullptr));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    EXPECT_FALSE(BASS_WASAPI_SetDevice(out.index));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);

    ASSERT_TRUE(BASS_WASAPI_Init(static_cast<int>(out.index), 48000, 2, 6, 0.05f, 0, toneProc, &tone));
    EXPECT_FALSE(BASS_WASAPI_Init(static_cast<int>(out.index), 48000, 2, 6, 0.05f, 0, toneProc, &tone));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
    EXPECT_TRUE(BASS_WASAPI_SetDevice(out.index));
    EXPECT_FALSE(BASS_WASAPI_SetDevice(in.index));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
    DWORD seen = 0;
    std::thread([&] { seen = BASS_WASAPI_GetDevice(); }).join();  // per thread
    EXPECT_EQ(seen, static_cast<DWORD>(-1));
    EXPECT_EQ(BASS_WASAPI_GetDevice(), out.index);
    EXPECT_TRUE(BASS_WASAPI_Free());
    EXPECT_FALSE(BASS_WASAPI_Free());
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

TEST(BassWasapiPulseTest, AutoFormat_ReportsTheDevicesOwnFormat_ExclusiveRunsShared) {
    ensureNoSoundDevice();
    Found src;
    ASSERT_TRUE(findDevice("lm_src", src));
    Tone tone;
    tone.channels = 6;
    ASSERT_TRUE(BASS_WASAPI_Init(static_cast<int>(src.index), 48000, 2, 6 | BASS_WASAPI_EXCLUSIVE, 0.05f, 0, toneProc, &tone));
    BASS_WASAPI_INFO info{};
    ASSERT_TRUE(BASS_WASAPI_GetInfo(&info));
    EXPECT_EQ(info.freq, 44100u);
    EXPECT_EQ(info.chans, 6u);
    EXPECT_EQ(info.initflags, 6u);
    BASS_WASAPI_DEVICEINFO di{};
    ASSERT_TRUE(BASS_WASAPI_GetDeviceInfo(src.index, &di));
    EXPECT_TRUE(di.flags & BASS_DEVICE_INIT);
    EXPECT_TRUE(BASS_WASAPI_Free());
}

// The loopback input: a sine that a peer plays into lm_src arrives through
// lm_src.monitor at its level, driven by the server's wake-ups (event) or by
// the library's timer.
void checkLoopback(DWORD drive) {
    lmx::test::TempFolder dir;
    const int rate = 44100;
    const std::string file = dir.file("sine.raw");
    ASSERT_TRUE(lmx::peer::writeRawFloat(file, lmx::peer::sine(rate, 2, rate * 3, 1000.0, 0.5)));
    Found mon;
    ASSERT_TRUE(findDevice("lm_src.monitor", mon));
    auto cap = std::make_unique<Capture>(rate * 6 * 3);
    ASSERT_TRUE(BASS_WASAPI_Init(static_cast<int>(mon.index), rate, 2, 6 | drive, 0.1f, 0.1f, captureProc, cap.get()));
    BASS_WASAPI_INFO info{};
    ASSERT_TRUE(BASS_WASAPI_GetInfo(&info));
    ASSERT_EQ(info.chans, 6u);
    ASSERT_TRUE(BASS_WASAPI_Start());
    lmx::peer::Process player;
    ASSERT_TRUE(gPulse->play(player, "lm_src", file, rate, 2));
    // Wait for the tone, then for most of a second of it.
    std::size_t toneAt = 0;
    ASSERT_TRUE(waitUntil([&] {
        const std::size_t n = cap->count.load() / 6;
        for (std::size_t i = toneAt; i < n; ++i)
            if (std::fabs(cap->data[i * 6]) > 0.1f) { toneAt = i; return true; }
        toneAt = n;
        return false;
    }, 5s));
    const std::size_t span = rate * 3 / 4;
    ASSERT_TRUE(waitUntil([&] { return cap->count.load() / 6 >= toneAt + span; }, 5s));
    float levels[6] = {};
    EXPECT_TRUE(BASS_WASAPI_GetLevelEx(levels, 0.05f, 0));
    EXPECT_NEAR(levels[0], 0.5f, 0.01f);
    EXPECT_TRUE(BASS_WASAPI_Free());
    player.stop();
    // Front left and right carry it (stereo upmixed onto 5.1 by the server).
    const float* seg = cap->data.data() + (toneAt + rate / 8) * 6;
    for (int ch = 0; ch < 2; ++ch) {
        const double level = lmx::peer::goertzelLevel(seg, rate / 2, 6, ch, rate, 1000.0);
        EXPECT_NEAR(lmx::peer::toDb(level / 0.5), 0.0, 0.5) << "channel " << ch << " level " << level;
    }
}

TEST(BassWasapiPulseTest, LoopbackInput_CarriesASinePlayedIntoTheSink) {
    ensureNoSoundDevice();
    for (DWORD drive : {DWORD(BASS_WASAPI_EVENT), DWORD(0)}) {
        SCOPED_TRACE(drive ? "event" : "timer");
        checkLoopback(drive);
    }
}

// Output procedure data appears on the sink's monitor, driven by the
// server's requests (event) or by the library's timer.
void checkOutputOnMonitor(DWORD drive) {
    lmx::test::TempFolder dir;
    const std::string file = dir.file("monitor.raw");
    lmx::peer::Process recorder;
    ASSERT_TRUE(gPulse->record(recorder, "lm_out.monitor", file, 48000, 2));
    // The recorder is connected once its file grows (the monitor of an idle
    // null sink streams silence).
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(file) && std::filesystem::file_size(file) > 9600; }, 5s));
    Found out;
    ASSERT_TRUE(findDevice("lm_out", out));
    Tone tone;
    tone.step = 2.0 * std::numbers::pi * 440.0 / 48000.0;
    ASSERT_TRUE(BASS_WASAPI_Init(static_cast<int>(out.index), 48000, 2, 6 | drive, 0.05f, 0, toneProc, &tone));
    ASSERT_TRUE(BASS_WASAPI_Start());
    EXPECT_TRUE(BASS_WASAPI_IsStarted());
    std::this_thread::sleep_for(900ms);
    float levels[2] = {};
    EXPECT_TRUE(BASS_WASAPI_GetLevelEx(levels, 0.05f, 0));
    EXPECT_NEAR(levels[0], 0.25f, 0.005f);
    EXPECT_NEAR(levels[1], 0.25f, 0.005f);
    EXPECT_TRUE(BASS_WASAPI_Stop(TRUE));
    EXPECT_FALSE(BASS_WASAPI_IsStarted());
    EXPECT_TRUE(BASS_WASAPI_Free());
    std::this_thread::sleep_for(200ms);  // the recorder's latency
    recorder.stop();
    const auto got = lmx::peer::readRawFloat(file);
    const std::size_t frames = got.size() / 2;
    ASSERT_GT(frames, 48000u / 2);
    // The loudest half second: the tone, wherever the recorder's start put it.
    const std::size_t len = 24000;
    double best = 0.0;
    for (std::size_t at = 0; at + len <= frames; at += 4800)
        best = std::max(best, lmx::peer::goertzelLevel(got.data() + at * 2, len, 2, 0, 48000, 440.0));
    EXPECT_NEAR(lmx::peer::toDb(best / 0.25), 0.0, 0.5) << best;
    EXPECT_GT(tone.calls.load(), 10);
}

TEST(BassWasapiPulseTest, OutputProcedureDataAppearsOnTheMonitor) {
    ensureNoSoundDevice();
    for (DWORD drive : {DWORD(BASS_WASAPI_EVENT), DWORD(0)}) {
        SCOPED_TRACE(drive ? "event" : "timer");
        checkOutputOnMonitor(drive);
    }
}

// A procedure that has audio only in bursts, as a route fed by an input
// with a long fragment: a level of 0.25 in 30 ms pieces, each available once
// the wall clock has reached it. Everything else is asked in vain (0 bytes).
struct Bursts {
  std::chrono::steady_clock::time_point start;
  std::size_t given = 0; ///< frames handed out
  std::atomic<int> shortCalls{0};
};

DWORD burstProc(void* buffer, DWORD length, void* user) {
  auto* b = static_cast<Bursts*>(user);
  constexpr std::size_t kBurst = 48000 * 30 / 1000;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - b->start);
  const std::size_t ready = std::size_t(ms.count() / 30 + 1) * kBurst;
  const std::size_t frames = std::min<std::size_t>(length / 8, ready - std::min(ready, b->given));
  auto* out = static_cast<float*>(buffer);
  std::fill(out, out + frames * 2, 0.25f);
  b->given += frames;
  if (frames * 8 < length)
    b->shortCalls.fetch_add(1);
  return DWORD(frames * 8);
}

// A late procedure is not padded with silence: the server's buffer plays on
// and the audio resumes where it stopped, in either drive.
void checkBurstsWithoutSilence(DWORD drive) {
  lmx::test::TempFolder dir;
  const std::string file = dir.file("monitor.raw");
  lmx::peer::Process recorder;
  ASSERT_TRUE(gPulse->record(recorder, "lm_out.monitor", file, 48000, 2));
  ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(file) && std::filesystem::file_size(file) > 9600; }, 5s));
  Found out;
  ASSERT_TRUE(findDevice("lm_out", out));
  Bursts bursts;
  bursts.start = std::chrono::steady_clock::now();
  // 10 ms requests, three to a burst; 300 ms of server buffer, a cushion
  // for a loaded machine's late wake-ups.
  ASSERT_TRUE(BASS_WASAPI_Init(static_cast<int>(out.index), 48000, 2, drive, 0.3f, 0.01f, burstProc, &bursts));
  ASSERT_TRUE(BASS_WASAPI_Start());
  std::this_thread::sleep_for(3s);
  recorder.requestStop();
  recorder.stop();
  EXPECT_TRUE(BASS_WASAPI_Free());
  EXPECT_GT(bursts.shortCalls.load(), 0) << "the procedure was asked ahead of its bursts";

  const auto got = lmx::peer::readRawFloat(file);
  const std::size_t frames = got.size() / 2;
  std::size_t first = 0;
  while (first < frames && got[2 * first] < 0.2f)
    ++first;
  // From the first sound (a padded first request shows right after it) to
  // the end of the recording, less the recorder's 0.2 s.
  const std::size_t from = first, to = frames > 9600 ? frames - 9600 : 0;
  ASSERT_GT(to, from + 48000) << "at least a second of the stream was recorded";
  std::size_t silent = 0, gaps = 0;
  for (std::size_t f = from; f < to; ++f) {
    if (std::fabs(got[2 * f]) < 1e-3f) {
      if (++silent == 24)
        ++gaps; // 0.5 ms
    } else {
      silent = 0;
    }
  }
  EXPECT_EQ(gaps, 0u) << "silences in " << double(to - from) / 48000 << " s";
}

TEST(BassWasapiPulseTest, AProcedureThatHasAudioInBursts_PlaysWithoutSilences) {
  ensureNoSoundDevice();
  for (DWORD drive : {DWORD(BASS_WASAPI_EVENT), DWORD(0)}) {
    SCOPED_TRACE(drive ? "event" : "timer");
    checkBurstsWithoutSilence(drive);
  }
}

DWORD silentProc(void*, DWORD, void* user) {
  static_cast<std::atomic<int>*>(user)->fetch_add(1);
  return 0;
}

// An output whose procedure never has audio (no route feeds it yet) is idle,
// not failed: it stays started well past the stall bound and is still asked.
TEST(BassWasapiPulseTest, AnOutputWhoseProcedureHasNothing_StaysStartedAndIsStillAsked) {
  ensureNoSoundDevice();
  Found out;
  ASSERT_TRUE(findDevice("lm_out", out));
  for (DWORD drive : {DWORD(BASS_WASAPI_EVENT), DWORD(0)}) {
    SCOPED_TRACE(drive ? "event" : "timer");
    std::atomic<int> calls{0};
    ASSERT_TRUE(BASS_WASAPI_Init(static_cast<int>(out.index), 48000, 2, drive, 0.1f, 0.01f, silentProc, &calls));
    ASSERT_TRUE(BASS_WASAPI_Start());
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(BASS_WASAPI_IsStarted());
    const int before = calls.load();
    EXPECT_TRUE(waitUntil([&] { return calls.load() > before + 10; }, 2s)) << calls.load() << " calls";
    EXPECT_TRUE(BASS_WASAPI_Free());
  }
}

// Last: the server goes away under a running stream.
TEST(BassWasapiPulseTest, ServerStoppedMidStream_ReportsStoppedAndFrees) {
    ensureNoSoundDevice();
    Found out;
    ASSERT_TRUE(findDevice("lm_out", out));
    Tone tone;
    tone.step = 0.05;
    ASSERT_TRUE(BASS_WASAPI_Init(static_cast<int>(out.index), 48000, 2, 6 | BASS_WASAPI_EVENT, 0.05f, 0, toneProc, &tone));
    ASSERT_TRUE(BASS_WASAPI_Start());
    ASSERT_TRUE(waitUntil([&] { return tone.calls.load() > 3; }, 3s));
    gPulse->stop();
    EXPECT_TRUE(waitUntil([] { return !BASS_WASAPI_IsStarted(); }, 5s));
    EXPECT_TRUE(BASS_WASAPI_Free());
    // No server now: the device keeps its number, and opening it says why it cannot.
    BASS_WASAPI_DEVICEINFO info{};
    ASSERT_TRUE(BASS_WASAPI_GetDeviceInfo(out.index, &info));
    EXPECT_FALSE(info.flags & BASS_DEVICE_ENABLED);
    EXPECT_FALSE(BASS_WASAPI_Init(static_cast<int>(out.index), 48000, 2, 6, 0.05f, 0, toneProc, &tone));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_WASAPI);
}

}  // namespace
