// ALSA devices whose other end fails while a channel plays: a `jack` PCM whose
// JACK server is killed, terminated or frozen, a file PCM piping into a
// program that exits or is stopped (SIGSTOP), a playing channel on a `pulse`
// PCM whose server is killed or frozen, and a recording channel on a `pulse`
// PCM whose server is killed. The process survives, BASS_Free returns
// within its bound and leaves no error, the failure shows (the channel stops,
// the device loses ENABLED, new streams and plays give BASS_ERROR_REINIT),
// and once the server is back BASS_Init plays again. On a failed device every
// call of a long sequence gives its own answer and code, never a stale one. A
// device listing once a second meanwhile changes nothing for the audio.
#include "bass.h"
#include "bass_fx.h"
#include "bassmix.h"

#include "AsoundrcWriter.h"
#include "CallSequence.h"
#include "JackServerFixture.h"
#include "PulseNullSinkFixture.h"
#include "TempFolder.h"
#include "Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using lmx::peer::waitUntil;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kHang = 2500ms;  // far above BASS_Free's one-second bound

lmx::test::TempFolder* gDir = nullptr;
lmx::peer::JackServerFixture* gJack = nullptr;
lmx::peer::PulseNullSinkFixture* gPulse = nullptr;

class Config : public ::testing::Environment {
public:
    void SetUp() override {
        gDir = new lmx::test::TempFolder("lmx-alsafault");
        gJack = new lmx::peer::JackServerFixture({48000, 256, 2, 2});
        ASSERT_TRUE(gJack->start()) << gJack->logPath();
        gJack->makeDefault();
        gPulse = new lmx::peer::PulseNullSinkFixture({{"lm_alsafault", 48000, 2}});
        ASSERT_TRUE(gPulse->start());
        gPulse->makeDefault();
        lmx::peer::AsoundrcWriter rc;
        const std::string system = "system:playback_";
        // The stopped reader writes its process id first (exec keeps it).
        rc.addJack("lmx_jack", {system + "1", system + "2"}, "Lanternmix test JACK output")
            .addPipe("lmx_pipe", "head -c 400000 > /dev/null", "Lanternmix test pipe output")
            .addPipe("lmx_pipe_held", "echo $$ > " + gDir->file("reader.pid") + "; exec cat > /dev/null",
                     "Lanternmix test pipe output, reader stopped")
            .addPulse("lmx_pulse_in", "lm_alsafault.monitor", "Lanternmix test pulse input")
            .addPulse("lmx_pulse_out", "lm_alsafault", "Lanternmix test pulse output");
        ASSERT_TRUE(rc.install(gDir->file("asoundrc")));
    }
    void TearDown() override {
        delete gPulse;
        delete gJack;
        delete gDir;
    }
};
::testing::Environment* const gConfig = ::testing::AddGlobalTestEnvironment(new Config);

int findDevice(const std::string& driver, bool input = false) {
    BASS_DEVICEINFO info{};
    for (DWORD i = input ? 0 : 1; input ? BASS_RecordGetDeviceInfo(i, &info) : BASS_GetDeviceInfo(i, &info); ++i)
        if (driver == info.driver) return static_cast<int>(i);
    return -1;
}

DWORD flagsOf(int device) {
    BASS_DEVICEINFO info{};
    return BASS_GetDeviceInfo(static_cast<DWORD>(device), &info) ? info.flags : 0;
}

// A playing push stream on `device`, kept fed by the caller.
HSTREAM playOn(int device) {
    EXPECT_TRUE(BASS_Init(device, 48000, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    HSTREAM s = BASS_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT, STREAMPROC_PUSH, nullptr);
    EXPECT_NE(s, 0u);
    std::vector<float> second(48000 * 2, 0.25f);
    BASS_StreamPutData(s, second.data(), DWORD(second.size() * 4));
    EXPECT_TRUE(BASS_ChannelPlay(s, FALSE));
    return s;
}

// The failure as the API shows it, then a bounded Free.
void expectFailedAndFree(int device, HSTREAM s) {
    EXPECT_TRUE(waitUntil([&] { return BASS_ChannelIsActive(s) == BASS_ACTIVE_STOPPED; }, 5s));
    EXPECT_EQ(flagsOf(device) & BASS_DEVICE_ENABLED, 0u);
    EXPECT_EQ(BASS_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT, STREAMPROC_PUSH, nullptr), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_REINIT);
    // Playing again (the channel was playing when the device failed) is
    // refused the same way, every time.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(BASS_ChannelPlay(s, FALSE)) << "attempt " << attempt;
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_REINIT) << "attempt " << attempt;
    }
    // Stopped and played again, or played with a restart: still the failed
    // device's answer, never a FALSE without an error.
    EXPECT_TRUE(BASS_ChannelStop(s));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
    for (BOOL restart : {FALSE, TRUE}) {
      EXPECT_FALSE(BASS_ChannelPlay(s, restart)) << "after a stop, restart " << restart;
      EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_REINIT) << "after a stop, restart " << restart;
    }
    BOOL freed = FALSE;
    const auto t0 = Clock::now();
    freed = BASS_Free();
    EXPECT_LT(Clock::now() - t0, kHang);
    EXPECT_TRUE(freed);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK) << "a Free that worked leaves no error";
}

enum class Fault { Kill, Terminate, Freeze };

void inject(Fault fault) {
  if (fault == Fault::Kill) {
    ASSERT_TRUE(gJack->kill());
  }
  if (fault == Fault::Terminate) {
    ASSERT_TRUE(gJack->terminate());
  }
  if (fault == Fault::Freeze) {
    ASSERT_TRUE(gJack->freeze());
  }
}

void revive(Fault fault) {
  if (fault == Fault::Freeze) {
    ASSERT_TRUE(gJack->thaw());
  } else {
    gJack->stop();
    ASSERT_TRUE(gJack->start());
  }
}

// Back: a new Init plays again (the PCM's plug-in may need a moment).
void expectPlaysAgain(int dev) {
  EXPECT_TRUE(waitUntil(
      [&] {
        if (!BASS_Init(dev, 48000, 0, nullptr, nullptr))
          return false;
        HSTREAM again = BASS_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT, STREAMPROC_PUSH, nullptr);
        std::vector<float> block(4800 * 2, 0.25f);
        BASS_StreamPutData(again, block.data(), DWORD(block.size() * 4));
        BASS_ChannelPlay(again, FALSE);
        const bool moved = waitUntil([&] { return BASS_StreamPutData(again, nullptr, 0) == 0; }, 3s);
        BASS_Free();
        return moved;
      },
      15s));
}

class JackPcm : public ::testing::TestWithParam<Fault> {};

// What the program calls on a device that failed, with the answer and code of
// each: `s` was playing on `dev`, `split` (of the decoding `mixer`) too.
std::vector<bass_test::CallStep> failedDeviceCalls(int dev, HSTREAM s, HSTREAM mixer, HSTREAM split) {
  using bass_test::kAnyResult;
  static BASS_DEVICEINFO info{};
  static BASS_CHANNELINFO channelInfo{};
  constexpr int64_t kFalse = FALSE, kTrue = TRUE;
  const auto freed = [dev] {
    BASS_DEVICEINFO i{};
    return BASS_GetDeviceInfo(DWORD(dev), &i) && !(i.flags & BASS_DEVICE_INIT);
  };
  return {
      {"BASS_GetVersion", [] { return int64_t(BASS_GetVersion() != 0); }, kTrue, BASS_OK},
      {"BASS_Mixer_GetVersion", [] { return int64_t(BASS_Mixer_GetVersion() != 0); }, kTrue, BASS_OK},
      {"BASS_FX_GetVersion", [] { return int64_t(BASS_FX_GetVersion() != 0); }, kTrue, BASS_OK},
      {"BASS_ChannelIsActive", [=] { return int64_t(BASS_ChannelIsActive(s)); }, BASS_ACTIVE_STOPPED, BASS_OK},
      {"BASS_GetDeviceInfo", [=] { return int64_t(BASS_GetDeviceInfo(DWORD(dev), &info)); }, kTrue, BASS_OK},
      {"BASS_GetDevice", [] { return int64_t(BASS_GetDevice()); }, dev, BASS_OK},
      {"BASS_SetDevice", [=] { return int64_t(BASS_SetDevice(DWORD(dev))); }, kTrue, BASS_OK},
      {"BASS_ChannelPlay", [=] { return int64_t(BASS_ChannelPlay(s, FALSE)); }, kFalse, BASS_ERROR_REINIT},
      {"BASS_ChannelStop", [=] { return int64_t(BASS_ChannelStop(s)); }, kTrue, BASS_OK},
      {"BASS_ChannelPlay after the stop", [=] { return int64_t(BASS_ChannelPlay(s, FALSE)); }, kFalse,
       BASS_ERROR_REINIT},
      {"BASS_ChannelPlay restart", [=] { return int64_t(BASS_ChannelPlay(s, TRUE)); }, kFalse, BASS_ERROR_REINIT},
      {"BASS_ChannelIsActive again", [=] { return int64_t(BASS_ChannelIsActive(s)); }, BASS_ACTIVE_STOPPED, BASS_OK},
      {"BASS_StreamPutData", [=] { return int64_t(BASS_StreamPutData(s, nullptr, 0)); }, kAnyResult, BASS_OK},
      {"BASS_ChannelSetPosition", [=] { return int64_t(BASS_ChannelSetPosition(s, 0, BASS_POS_BYTE)); }, kTrue,
       BASS_OK},
      {"BASS_ChannelGetInfo", [=] { return int64_t(BASS_ChannelGetInfo(s, &channelInfo)); }, kTrue, BASS_OK},
      {"BASS_ChannelFlags", [=] { return int64_t(BASS_ChannelFlags(s, 0, 0) != DWORD(-1)); }, kTrue, BASS_OK},
      {"BASS_StreamCreate",
       [] { return int64_t(BASS_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT, STREAMPROC_PUSH, nullptr)); }, 0,
       BASS_ERROR_REINIT},
      {"BASS_Mixer_StreamCreate",
       [] { return int64_t(BASS_Mixer_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT)); }, 0,
       BASS_ERROR_REINIT},
      {"BASS_Split_StreamCreate", [=] { return int64_t(BASS_Split_StreamCreate(mixer, 0, nullptr)); }, 0,
       BASS_ERROR_REINIT},
      {"BASS_ChannelPlay of the split", [=] { return int64_t(BASS_ChannelPlay(split, TRUE)); }, kFalse,
       BASS_ERROR_REINIT},
      {"BASS_ChannelStop of the split", [=] { return int64_t(BASS_ChannelStop(split)); }, kTrue, BASS_OK},
      {"BASS_ChannelPlay of the stopped split", [=] { return int64_t(BASS_ChannelPlay(split, TRUE)); }, kFalse,
       BASS_ERROR_REINIT},
      {"BASS_Init again", [=] { return int64_t(BASS_Init(dev, 48000, 0, nullptr, nullptr)); }, kFalse,
       BASS_ERROR_ALREADY},
      {"BASS_StreamFree", [=] { return int64_t(BASS_StreamFree(s)); }, kTrue, BASS_OK},
      {"BASS_Free", [] { return int64_t(BASS_Free()); }, kTrue, BASS_OK},
      {"BASS_GetDeviceInfo after the free", [=] { return int64_t(freed()); }, kTrue, BASS_OK},
      {"BASS_Free again", [] { return int64_t(BASS_Free()); }, kFalse, BASS_ERROR_INIT},
      {"BASS_GetDevice after the free", [] { return int64_t(int32_t(BASS_GetDevice())); }, -1, BASS_ERROR_INIT},
      {"BASS_ChannelPlay of a freed split", [=] { return int64_t(BASS_ChannelPlay(split, TRUE)); }, kFalse,
       BASS_ERROR_HANDLE},
      {"BASS_StreamFree of the mixer the free took", [=] { return int64_t(BASS_StreamFree(mixer)); }, kFalse,
       BASS_ERROR_HANDLE},
  };
}

TEST_P(JackPcm, EveryCallOnTheFailedDeviceSaysWhatItDid) {
  const Fault fault = GetParam();
  const int dev = findDevice("lmx_jack");
  ASSERT_GT(dev, 0);
  const HSTREAM s = playOn(dev);
  const HSTREAM mixer = BASS_Mixer_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
  ASSERT_NE(mixer, 0u) << BASS_ErrorGetCode();
  const HSTREAM split = BASS_Split_StreamCreate(mixer, 0, nullptr);
  ASSERT_NE(split, 0u) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_ChannelPlay(split, TRUE)) << BASS_ErrorGetCode();
  ASSERT_TRUE(waitUntil([&] { return BASS_StreamPutData(s, nullptr, 0) < 48000 * 8 - 8192; }, 5s));
  inject(fault);
  ASSERT_TRUE(waitUntil([&] { return (flagsOf(dev) & BASS_DEVICE_ENABLED) == 0; }, 5s));
  bass_test::expectCallSequence(failedDeviceCalls(dev, s, mixer, split), bass_test::coreErrors());
  revive(fault);
  expectPlaysAgain(dev);
}

TEST_P(JackPcm, AChannelStoppedBeforeTheFailureIsRefusedItsNextPlay) {
  const Fault fault = GetParam();
  const int dev = findDevice("lmx_jack");
  ASSERT_GT(dev, 0);
  const HSTREAM s = playOn(dev);
  ASSERT_TRUE(waitUntil([&] { return BASS_StreamPutData(s, nullptr, 0) < 48000 * 8 - 8192; }, 5s));
  EXPECT_TRUE(BASS_ChannelStop(s));
  inject(fault);
  // The device goes on writing (silence) and so finds the failure.
  EXPECT_TRUE(waitUntil([&] { return (flagsOf(dev) & BASS_DEVICE_ENABLED) == 0; }, 5s));
  EXPECT_FALSE(BASS_ChannelPlay(s, FALSE));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_REINIT);
  BOOL freed = FALSE;
  const auto t0 = Clock::now();
  freed = BASS_Free();
  EXPECT_LT(Clock::now() - t0, kHang);
  EXPECT_TRUE(freed);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK) << "a Free that worked leaves no error";
  revive(fault);
  expectPlaysAgain(dev);
}

// The program's own output graph: a decoding mixer whose split plays on the device.
TEST_P(JackPcm, AMixersSplitOnTheFailedDeviceIsRefusedItsPlaysAlike) {
  const Fault fault = GetParam();
  const int dev = findDevice("lmx_jack");
  ASSERT_GT(dev, 0);
  ASSERT_TRUE(BASS_Init(dev, 48000, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
  const HSTREAM mixer =
      BASS_Mixer_StreamCreate(48000, 2, BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT | BASS_MIXER_RESUME | BASS_MIXER_POSEX);
  ASSERT_NE(mixer, 0u) << BASS_ErrorGetCode();
  const HSTREAM split = BASS_Split_StreamCreate(mixer, 0, nullptr);
  ASSERT_NE(split, 0u) << BASS_ErrorGetCode();
  ASSERT_TRUE(BASS_ChannelPlay(split, TRUE)) << BASS_ErrorGetCode();
  std::this_thread::sleep_for(300ms);
  inject(fault);
  EXPECT_TRUE(waitUntil([&] { return BASS_ChannelIsActive(split) == BASS_ACTIVE_STOPPED; }, 5s));
  EXPECT_FALSE(BASS_ChannelPlay(split, TRUE));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_REINIT);
  EXPECT_TRUE(BASS_ChannelStop(split));
  EXPECT_FALSE(BASS_ChannelPlay(split, TRUE));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_REINIT) << "after a stop";
  const auto t0 = Clock::now();
  const BOOL freed = BASS_Free();
  EXPECT_LT(Clock::now() - t0, kHang);
  EXPECT_TRUE(freed);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK) << "a Free that worked leaves no error";
  revive(fault);
  expectPlaysAgain(dev);
}

TEST_P(JackPcm, ServerFailureFailsTheDeviceAndFreeReturns) {
  const Fault fault = GetParam();
  const int dev = findDevice("lmx_jack");
  ASSERT_GT(dev, 0);
  const HSTREAM s = playOn(dev);
  ASSERT_TRUE(waitUntil([&] { return BASS_StreamPutData(s, nullptr, 0) < 48000 * 8 - 8192; }, 5s))
      << "the PCM takes audio";
  inject(fault);
  expectFailedAndFree(dev, s);
  revive(fault);
  expectPlaysAgain(dev);
}

INSTANTIATE_TEST_SUITE_P(AllFaults, JackPcm, ::testing::Values(Fault::Kill, Fault::Terminate, Fault::Freeze));

TEST(PipePcm, ReaderGoneFailsTheDeviceNotTheProcess) {
    const int dev = findDevice("lmx_pipe");
    ASSERT_GT(dev, 0);
    // About a second is read, then the reader exits: the next writes get EPIPE.
    const HSTREAM s = playOn(dev);
    expectFailedAndFree(dev, s);
}

TEST(PipePcm, ReaderStoppedFailsTheDevice) {
    const int dev = findDevice("lmx_pipe_held");
    ASSERT_GT(dev, 0);
    // The reader takes what comes until it is stopped; then the pipe fills
    // and the PCM's writes block: the device moves no frame any more.
    const HSTREAM s = playOn(dev);
    int reader = 0;
    ASSERT_TRUE(waitUntil([&] { return bool(std::ifstream(gDir->file("reader.pid")) >> reader) && reader > 0; }, 5s));
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(::kill(reader, SIGSTOP), 0);
    expectFailedAndFree(dev, s);
    ::kill(reader, SIGKILL);
    ::kill(reader, SIGCONT);
}

TEST(PulsePcm, RecordingChannelStopsWhenTheServerDies) {
    const int dev = findDevice("lmx_pulse_in", true);
    ASSERT_GE(dev, 0);
    ASSERT_TRUE(BASS_RecordInit(dev)) << BASS_ErrorGetCode();
    const HRECORD rec = BASS_RecordStart(48000, 2, BASS_SAMPLE_FLOAT, nullptr, nullptr);
    ASSERT_NE(rec, 0u) << BASS_ErrorGetCode();
    EXPECT_EQ(BASS_ChannelIsActive(rec), DWORD(BASS_ACTIVE_PLAYING));
    ASSERT_TRUE(waitUntil([&] { return BASS_ChannelGetData(rec, nullptr, BASS_DATA_AVAILABLE) > 0; }, 5s))
        << "the capture delivers";
    ASSERT_TRUE(gPulse->kill());
    EXPECT_TRUE(waitUntil([&] { return BASS_ChannelIsActive(rec) == BASS_ACTIVE_STOPPED; }, 5s));
    const auto t0 = Clock::now();
    EXPECT_TRUE(BASS_RecordFree());
    EXPECT_LT(Clock::now() - t0, kHang);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK) << "a Free that worked leaves no error";
    gPulse->stop();
    ASSERT_TRUE(gPulse->start());
}

// A `pulse` PCM whose server is killed or frozen under a playing channel:
// the same answers as a JACK one, and the server's next start plays again.
class PulseOutPcm : public ::testing::TestWithParam<Fault> {};

TEST_P(PulseOutPcm, ServerFailureFailsTheDeviceAndEveryCallSaysWhatHappened) {
  const Fault fault = GetParam();
  const int dev = findDevice("lmx_pulse_out");
  ASSERT_GT(dev, 0);
  const HSTREAM s = playOn(dev);
  ASSERT_TRUE(waitUntil([&] { return BASS_StreamPutData(s, nullptr, 0) < 48000 * 8 - 8192; }, 5s))
      << "the PCM takes audio";
  if (fault == Fault::Freeze) {
    ASSERT_TRUE(gPulse->freeze());
  } else {
    ASSERT_TRUE(gPulse->kill());
  }
  expectFailedAndFree(dev, s);
  if (fault == Fault::Freeze) {
    ASSERT_TRUE(gPulse->thaw());
    gPulse->stop();
  } else {
    gPulse->stop();
  }
  ASSERT_TRUE(gPulse->start());
  expectPlaysAgain(dev);
}

INSTANTIATE_TEST_SUITE_P(KillAndFreeze, PulseOutPcm, ::testing::Values(Fault::Kill, Fault::Freeze));

TEST(Listing, OnceASecondWhileAudioRunsLosesNothing) {
    const int dev = findDevice("lmx_jack");
    ASSERT_GT(dev, 0);
    ASSERT_TRUE(waitUntil([] { return gJack->running(); }, 1s));
    ASSERT_TRUE(BASS_Init(dev, 48000, 0, nullptr, nullptr)) << BASS_ErrorGetCode();
    HSTREAM s = BASS_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT, STREAMPROC_PUSH, nullptr);
    ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
    // Keep a steady 100 ms queued; the queue level stays there as long as the
    // device consumes in real time, listing or not.
    std::vector<float> block(480 * 2, 0.25f);
    auto feed = [&](std::chrono::milliseconds span, DWORD& most) {
        const auto end = Clock::now() + span;
        while (Clock::now() < end) {
            const DWORD q = BASS_StreamPutData(s, nullptr, 0);
            if (q < 4800 * 8) BASS_StreamPutData(s, block.data(), DWORD(block.size() * 4));
            most = std::max(most, q);
            std::this_thread::sleep_for(2ms);
        }
    };
    DWORD before = 0, during = 0;
    feed(1500ms, before);
    const auto t0 = Clock::now();
    for (int i = 0; i < 5; ++i) {
        BASS_DEVICEINFO info{};
        for (DWORD d = 1; BASS_GetDeviceInfo(d, &info); ++d) {
        }
        feed(1000ms, during);
    }
    EXPECT_LT(Clock::now() - t0, 15s);
    EXPECT_NE(BASS_ChannelIsActive(s), DWORD(BASS_ACTIVE_STOPPED));
    // The queue never backs up: no block was held back by the listings.
    EXPECT_LE(during, before + 480 * 8 * 4) << "queued at most " << before << " bytes before, " << during
                                            << " while listing";
    EXPECT_TRUE(BASS_Free());
}

}  // namespace
