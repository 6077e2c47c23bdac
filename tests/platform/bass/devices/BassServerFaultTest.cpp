// Servers that die or freeze under a running device: a JACK server behind
// bassasio and a PulseAudio server behind basswasapi, each killed (SIGKILL),
// terminated (SIGTERM) and frozen (SIGSTOP) while a stream runs. Nothing
// crashes, no call hangs (each one is timed against a bound far above what it
// needs, to catch a hang), the failure shows through the API, Free returns,
// and once the server is back Init brings audio through again. An ASIO Init
// against a failed server is bounded too and holds off no other call. On a
// failed device every call of a sequence gives its own answer and code (a
// start after a stop included), never a stale one.
#include "bass.h"
#include "bassasio.h"
#include "basswasapi.h"

#include "CallSequence.h"
#include "JackServerFixture.h"
#include "PulseNullSinkFixture.h"
#include "Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <string>

using lmx::peer::waitUntil;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Far above the bounds the libraries keep (about 1 s for Free, 2 s for a
// WASAPI call): longer means a call hangs on the server.
constexpr auto kHang = 4s;

enum class Fault { Kill, Terminate, Freeze };
const char* nameOf(Fault f) {
    return f == Fault::Kill ? "SIGKILL" : f == Fault::Terminate ? "SIGTERM" : "SIGSTOP";
}

template <class Server>
void inject(Server& s, Fault f) {
    if (f == Fault::Kill) { ASSERT_TRUE(s.kill()); }
    if (f == Fault::Terminate) { ASSERT_TRUE(s.terminate()); }
    if (f == Fault::Freeze) { ASSERT_TRUE(s.freeze()); }
}

// Brings the server back: a frozen one is continued, a dead one started again.
template <class Server>
void revive(Server& s, Fault f) {
    if (f == Fault::Freeze) {
        ASSERT_TRUE(s.thaw());
    } else {
        s.stop();
        ASSERT_TRUE(s.start());
    }
}

// Runs `call` and says how long it took.
template <class F>
Clock::duration timed(F call) {
    const auto t0 = Clock::now();
    call();
    return Clock::now() - t0;
}

std::atomic<uint64_t> gBlocks{0};

DWORD asioOut(BOOL input, DWORD, void* buffer, DWORD length, void*) {
    if (!input) std::memset(buffer, 0, length);
    gBlocks.fetch_add(1);
    return input ? 0 : length;
}

DWORD wasapiOut(void* buffer, DWORD length, void*) {
    std::memset(buffer, 0, length);
    gBlocks.fetch_add(1);
    return length;
}

bool asioRunning() {
    gBlocks.store(0);
    if (!BASS_ASIO_Init(0, BASS_ASIO_THREAD)) return false;
    if (!BASS_ASIO_ChannelEnable(FALSE, 0, asioOut, nullptr) || !BASS_ASIO_ChannelJoin(FALSE, 1, 0) ||
        !BASS_ASIO_Start(0, 8))
        return false;
    return waitUntil([] { return gBlocks.load() > 20; }, 5s);
}

// One server of each kind for the whole program, brought back after each
// fault (libjack serves one server name per process once a client was open).
class Faults : public ::testing::TestWithParam<Fault> {
public:
    static void SetUpTestSuite() {
        sJack = new lmx::peer::JackServerFixture({48000, 256, 2, 2});
        sPulse = new lmx::peer::PulseNullSinkFixture({{"lm_fault", 48000, 2}});
        ASSERT_TRUE(sJack->start()) << sJack->logPath();
        ASSERT_TRUE(sPulse->start());
        sJack->makeDefault();
        sPulse->makeDefault();
    }
    static void TearDownTestSuite() {
        delete sJack;
        delete sPulse;
    }

protected:
    static lmx::peer::JackServerFixture* sJack;
    static lmx::peer::PulseNullSinkFixture* sPulse;
};
lmx::peer::JackServerFixture* Faults::sJack = nullptr;
lmx::peer::PulseNullSinkFixture* Faults::sPulse = nullptr;

TEST_P(Faults, JackServerBehindAsio) {
    const Fault fault = GetParam();
    SCOPED_TRACE(nameOf(fault));
    auto& server = *sJack;
    ASSERT_TRUE(server.running());
    ASSERT_TRUE(asioRunning()) << BASS_ASIO_ErrorGetCode();
    inject(server, fault);
    // The failure shows: the driver reports itself stopped.
    EXPECT_TRUE(waitUntil([] { return !BASS_ASIO_IsStarted(); }, kHang));
    BOOL started = TRUE;
    EXPECT_LT(timed([&] { started = BASS_ASIO_Start(0, 8); }), kHang);
    EXPECT_FALSE(started);
    EXPECT_NE(BASS_ASIO_ErrorGetCode(), DWORD(BASS_ERROR_ALREADY));
    BOOL freed = FALSE;
    EXPECT_LT(timed([&] { freed = BASS_ASIO_Free(); }), kHang);
    EXPECT_TRUE(freed);
    EXPECT_EQ(BASS_ASIO_ErrorGetCode(), DWORD(BASS_OK)) << "a Free that worked leaves no error";
    revive(server, fault);
    if (fault == Fault::Freeze) std::this_thread::sleep_for(500ms);  // the old client's close ends
    EXPECT_TRUE(waitUntil([] {
        if (asioRunning()) return true;
        BASS_ASIO_Free();
        return false;
    }, 10s)) << "audio after the server came back";
    EXPECT_TRUE(BASS_ASIO_Free());
}

TEST_P(Faults, AsioInitAgainstAFailedServerIsBoundedAndHoldsNoOtherCall) {
    const Fault fault = GetParam();
    SCOPED_TRACE(nameOf(fault));
    auto& server = *sJack;
    ASSERT_TRUE(server.running());
    inject(server, fault);
    std::atomic<bool> initEnded{false};
    BOOL inited = TRUE;
    Clock::duration initTook{};
    std::thread opener([&] {
        initTook = timed([&] { inited = BASS_ASIO_Init(0, BASS_ASIO_THREAD); });
        initEnded.store(true);
    });
    std::this_thread::sleep_for(100ms);
    // Another thread's device listing does not wait for the Init.
    BASS_ASIO_DEVICEINFO info{};
    BOOL listed = FALSE;
    const auto listTook = timed([&] { listed = BASS_ASIO_GetDeviceInfo(0, &info); });
    const bool initStillRunning = !initEnded.load();
    opener.join();
    EXPECT_TRUE(listed);
    EXPECT_LT(listTook, 1s) << (initStillRunning ? "while the Init ran" : "");
    EXPECT_LT(initTook, kHang);
    EXPECT_FALSE(inited);
    if (inited) BASS_ASIO_Free();
    revive(server, fault);
    EXPECT_TRUE(waitUntil([] {
        if (asioRunning()) return true;
        BASS_ASIO_Free();
        return false;
    }, 10s)) << "audio after the server came back";
    EXPECT_TRUE(BASS_ASIO_Free());
}

// The WASAPI device of the sink "lm_fault".
int faultSink() {
    BASS_WASAPI_DEVICEINFO info{};
    for (DWORD i = 0; BASS_WASAPI_GetDeviceInfo(i, &info); ++i)
        if (std::string(info.id) == "lm_fault" && !(info.flags & BASS_DEVICE_INPUT)) return int(i);
    return -1;
}

bool wasapiRunning() {
    gBlocks.store(0);
    const int dev = faultSink();
    if (dev < 0) return false;
    if (!BASS_WASAPI_Init(dev, 48000, 2, BASS_WASAPI_EVENT, 0.1f, 0.01f, wasapiOut, nullptr)) return false;
    if (!BASS_WASAPI_Start()) return false;
    return waitUntil([] { return gBlocks.load() > 20; }, 5s);
}

TEST_P(Faults, PulseServerBehindWasapi) {
    const Fault fault = GetParam();
    SCOPED_TRACE(nameOf(fault));
    if (!BASS_Init(0, 48000, 0, nullptr, nullptr)) { ASSERT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY); }
    auto& server = *sPulse;
    ASSERT_TRUE(server.running());
    ASSERT_TRUE(wasapiRunning()) << BASS_ErrorGetCode();
    inject(server, fault);
    EXPECT_TRUE(waitUntil([] { return !BASS_WASAPI_IsStarted(); }, kHang));
    // No level is reported as if the sink still played.
    float levels[2] = {1.0f, 1.0f};
    EXPECT_FALSE(BASS_WASAPI_GetLevelEx(levels, 0.02f, 0));
    EXPECT_EQ(levels[0], 0.0f);
    EXPECT_EQ(levels[1], 0.0f);
    // Calls that ask the server return within their bound.
    BASS_WASAPI_DEVICEINFO info{};
    EXPECT_LT(timed([&] { BASS_WASAPI_GetDeviceInfo(0, &info); }), kHang);
    BOOL freed = FALSE;
    EXPECT_LT(timed([&] { freed = BASS_WASAPI_Free(); }), kHang);
    EXPECT_TRUE(freed);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK) << "a Free that worked leaves no error";
    revive(server, fault);
    EXPECT_TRUE(waitUntil([] {
        if (wasapiRunning()) return true;
        BASS_WASAPI_Free();
        return false;
    }, 10s)) << "audio after the server came back";
    EXPECT_TRUE(BASS_WASAPI_Free());
}

TEST_P(Faults, EveryAsioCallOnTheFailedDriverSaysWhatItDid) {
  const Fault fault = GetParam();
  SCOPED_TRACE(nameOf(fault));
  auto& server = *sJack;
  ASSERT_TRUE(server.running());
  ASSERT_TRUE(asioRunning()) << BASS_ASIO_ErrorGetCode();
  inject(server, fault);
  ASSERT_TRUE(waitUntil([] { return !BASS_ASIO_IsStarted(); }, kHang));
  static BASS_ASIO_INFO info{};
  constexpr int64_t kFalse = FALSE, kTrue = TRUE;
  const std::vector<bass_test::CallStep> calls = {
      {"BASS_ASIO_IsStarted", [] { return int64_t(BASS_ASIO_IsStarted()); }, kFalse, BASS_OK},
      {"BASS_ASIO_GetDevice", [] { return int64_t(BASS_ASIO_GetDevice()); }, 0, BASS_OK},
      {"BASS_ASIO_GetInfo", [] { return int64_t(BASS_ASIO_GetInfo(&info)); }, kTrue, BASS_OK},
      {"BASS_ASIO_GetRate", [] { return int64_t(BASS_ASIO_GetRate()); }, 48000, BASS_OK},
      {"BASS_ASIO_ChannelGetFormat", [] { return int64_t(BASS_ASIO_ChannelGetFormat(FALSE, 0)); },
       BASS_ASIO_FORMAT_FLOAT, BASS_OK},
      {"BASS_ASIO_SetUnicode", [] { return int64_t(BASS_ASIO_SetUnicode(TRUE)); }, kTrue, BASS_OK},
      {"BASS_ASIO_Stop", [] { return int64_t(BASS_ASIO_Stop()); }, kTrue, BASS_OK},
      {"BASS_ASIO_Start after the stop", [] { return int64_t(BASS_ASIO_Start(0, 8)); }, kFalse, BASS_ERROR_DRIVER},
      {"BASS_ASIO_Stop of a stopped driver", [] { return int64_t(BASS_ASIO_Stop()); }, kFalse, BASS_ERROR_START},
      {"BASS_ASIO_Free", [] { return int64_t(BASS_ASIO_Free()); }, kTrue, BASS_OK},
      {"BASS_ASIO_Free again", [] { return int64_t(BASS_ASIO_Free()); }, kFalse, BASS_ERROR_INIT},
      {"BASS_ASIO_GetRate after the free", [] { return int64_t(BASS_ASIO_GetRate()); }, -1, BASS_ERROR_INIT},
  };
  bass_test::expectCallSequence(
      calls, {[] { return int(BASS_ASIO_ErrorGetCode()); }, [] { BASS_ASIO_GetDeviceInfo(0, nullptr); }});
  revive(server, fault);
  if (fault == Fault::Freeze)
    std::this_thread::sleep_for(500ms); // the old client's close ends
  EXPECT_TRUE(waitUntil(
      [] {
        if (asioRunning())
          return true;
        BASS_ASIO_Free();
        return false;
      },
      10s))
      << "audio after the server came back";
  EXPECT_TRUE(BASS_ASIO_Free());
}

TEST_P(Faults, EveryWasapiCallOnTheFailedDeviceSaysWhatItDid) {
  const Fault fault = GetParam();
  SCOPED_TRACE(nameOf(fault));
  if (!BASS_Init(0, 48000, 0, nullptr, nullptr)) {
    ASSERT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
  }
  auto& server = *sPulse;
  ASSERT_TRUE(server.running());
  const int dev = faultSink();
  ASSERT_GE(dev, 0);
  ASSERT_TRUE(wasapiRunning()) << BASS_ErrorGetCode();
  inject(server, fault);
  ASSERT_TRUE(waitUntil([] { return !BASS_WASAPI_IsStarted(); }, kHang));
  static BASS_WASAPI_INFO info{};
  static float levels[2] = {};
  constexpr int64_t kFalse = FALSE, kTrue = TRUE;
  const std::vector<bass_test::CallStep> calls = {
      {"BASS_WASAPI_IsStarted", [] { return int64_t(BASS_WASAPI_IsStarted()); }, kFalse, BASS_OK},
      {"BASS_WASAPI_GetDevice", [] { return int64_t(BASS_WASAPI_GetDevice()); }, dev, BASS_OK},
      {"BASS_WASAPI_GetInfo", [] { return int64_t(BASS_WASAPI_GetInfo(&info)); }, kTrue, BASS_OK},
      {"BASS_WASAPI_GetLevelEx", [] { return int64_t(BASS_WASAPI_GetLevelEx(levels, 0.02f, 0)); }, kFalse,
       BASS_ERROR_START},
      {"BASS_WASAPI_SetDevice", [=] { return int64_t(BASS_WASAPI_SetDevice(DWORD(dev))); }, kTrue, BASS_OK},
      {"BASS_WASAPI_Stop", [] { return int64_t(BASS_WASAPI_Stop(TRUE)); }, kTrue, BASS_OK},
      {"BASS_WASAPI_Start after the stop", [] { return int64_t(BASS_WASAPI_Start()); }, kFalse, BASS_ERROR_DRIVER},
      {"BASS_WASAPI_IsStarted after the start", [] { return int64_t(BASS_WASAPI_IsStarted()); }, kFalse, BASS_OK},
      {"BASS_WASAPI_Free", [] { return int64_t(BASS_WASAPI_Free()); }, kTrue, BASS_OK},
      {"BASS_WASAPI_Free again", [] { return int64_t(BASS_WASAPI_Free()); }, kFalse, BASS_ERROR_INIT},
      {"BASS_WASAPI_GetInfo after the free", [] { return int64_t(BASS_WASAPI_GetInfo(&info)); }, kFalse,
       BASS_ERROR_INIT},
      {"BASS_WASAPI_Start after the free", [] { return int64_t(BASS_WASAPI_Start()); }, kFalse, BASS_ERROR_INIT},
  };
  bass_test::expectCallSequence(calls, bass_test::coreErrors());
  revive(server, fault);
  EXPECT_TRUE(waitUntil(
      [] {
        if (wasapiRunning())
          return true;
        BASS_WASAPI_Free();
        return false;
      },
      10s))
      << "audio after the server came back";
  EXPECT_TRUE(BASS_WASAPI_Free());
}

INSTANTIATE_TEST_SUITE_P(AllFaults, Faults, ::testing::Values(Fault::Kill, Fault::Terminate, Fault::Freeze),
                         [](const ::testing::TestParamInfo<Fault>& i) {
                             return std::string(i.param == Fault::Kill ? "Kill"
                                                : i.param == Fault::Terminate ? "Terminate" : "Freeze");
                         });

}  // namespace
