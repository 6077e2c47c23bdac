// Push streams and channel operations on decoding channels of device 0.
#include "../BassTestSupport.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

using namespace bass_test;

class BassChannelApi : public ::testing::Test {
protected:
  void SetUp() override { initNoSound(); }
};

TEST_F(BassChannelApi, PutData_ReturnsQueuedBytesAndAskOnlyForm) {
  HSTREAM s = makePush(44100, 2);
  ASSERT_NE(s, 0u);
  EXPECT_EQ(BASS_StreamPutData(s, nullptr, 0), 0u);
  EXPECT_EQ(put(s, frames(100, 2, ramp)), 800u);
  EXPECT_EQ(put(s, frames(50, 2, ramp)), 1200u);
  EXPECT_EQ(BASS_StreamPutData(s, nullptr, 0), 1200u);  // asking queues nothing
  EXPECT_EQ(pull(s, 30, 2).size(), 60u);
  EXPECT_EQ(BASS_StreamPutData(s, nullptr, 0), 1200u - 240u);
  EXPECT_EQ(BASS_ChannelGetData(s, nullptr, BASS_DATA_AVAILABLE), 960u);
  BASS_StreamFree(s);
}

TEST_F(BassChannelApi, PutData_DeliversExactSamplesInOrderAcrossTheRingEnd) {
  HSTREAM s = makePush(8000, 3);
  // Ten seconds in steps, pulled as they come: the fixed queue wraps round
  // more than once and every sample arrives in order.
  const uint32_t n = 8000 * 10;
  auto in = frames(n, 3, [](uint32_t f, uint32_t c) { return float(f * 3 + c); });
  std::vector<float> out;
  for (uint32_t at = 0; at < n; at += 1000) {
    std::vector<float> part(in.begin() + at * 3, in.begin() + (at + 1000) * 3);
    put(s, part);
    auto got = pull(s, (at / 1000) % 2 ? 1300 : 700, 3);
    out.insert(out.end(), got.begin(), got.end());
  }
  auto rest = pull(s, n, 3);
  out.insert(out.end(), rest.begin(), rest.end());
  EXPECT_EQ(out, in);
  BASS_StreamFree(s);
}

TEST_F(BassChannelApi, PutData_QueueIsBoundedAndStartsAgainPastTwoSeconds) {
  // 2000 Hz mono float: 4 bytes a frame, the queue holds 4 s, and a block that
  // arrives while more than 2 s are queued first empties the queue.
  struct Case {
    const char* name;
    std::vector<uint32_t> blocks;  // frames put, in order, without pulling
    uint32_t queued;               // frames queued afterwards
    float first;                   // the first queued frame's value
  } cases[] = {
      {"under two seconds", {3000, 800}, 3800, 0.0f},
      {"exactly two seconds, then more", {4000, 300}, 4300, 0.0f},
      {"past two seconds: emptied first", {4200, 300}, 300, 4200.0f},
      {"one block longer than the queue", {10000}, 8000, 2000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HSTREAM s = makePush(2000, 1);
    uint32_t next = 0;
    for (uint32_t n : c.blocks) {
      put(s, frames(n, 1, [&](uint32_t f, uint32_t) { return float(next + f); }));
      next += n;
    }
    EXPECT_EQ(BASS_StreamPutData(s, nullptr, 0), c.queued * 4);
    auto out = pull(s, 1, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.first);
    BASS_StreamFree(s);
  }
}

TEST_F(BassChannelApi, SetPosition_EmptiesPushQueue) {
  HSTREAM s = makePush(44100, 2);
  put(s, frames(64, 2, ramp));
  ASSERT_TRUE(BASS_ChannelSetPosition(s, 0, BASS_POS_BYTE));
  EXPECT_EQ(BASS_StreamPutData(s, nullptr, 0), 0u);
  EXPECT_TRUE(pull(s, 64, 2).empty());
  EXPECT_FALSE(BASS_ChannelSetPosition(s, 8, BASS_POS_BYTE));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_POSITION);
  BASS_StreamFree(s);
}

TEST_F(BassChannelApi, GetInfo_ReportsFormat) {
  struct Case { DWORD rate, chans, flags; DWORD origres; };
  const Case cases[] = {
      {44100, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE, 32},
      {48000, 1, BASS_STREAM_DECODE, 16},
      {96000, 8, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    HSTREAM s = makePush(c.rate, c.chans, c.flags);
    BASS_CHANNELINFO info{};
    ASSERT_TRUE(BASS_ChannelGetInfo(s, &info));
    EXPECT_EQ(info.freq, c.rate);
    EXPECT_EQ(info.chans, c.chans);
    EXPECT_EQ(info.flags, c.flags);
    EXPECT_EQ(info.origres, c.origres);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(s, 1.0), QWORD(c.rate) * c.chans * (c.origres / 8));
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(s, 0.5), QWORD(c.rate / 2) * c.chans * (c.origres / 8));
    BASS_StreamFree(s);
  }
}

TEST_F(BassChannelApi, Create_RejectsInvalidCounts) {
  struct Case { DWORD rate, chans; int error; };
  const Case cases[] = {{44100, 0, BASS_ERROR_FORMAT}, {44100, 33, BASS_ERROR_FORMAT},
                        {44100, 1000000, BASS_ERROR_FORMAT}, {0, 2, BASS_ERROR_FREQ},
                        {10000000, 2, BASS_ERROR_FREQ}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chans);
    EXPECT_EQ(makePush(c.rate, c.chans), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), c.error);
    EXPECT_EQ(BASS_Mixer_StreamCreate(c.rate, c.chans, BASS_STREAM_DECODE), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), c.error);
  }
}

TEST_F(BassChannelApi, SixteenBit_RoundTripsAndConvertsToFloatOnRequest) {
  HSTREAM s = makePush(44100, 2, BASS_STREAM_DECODE);
  const int16_t in[] = {0, 1, -1, 32767, -32768, 12345, -23456, 7};
  ASSERT_EQ(BASS_StreamPutData(s, in, sizeof in), sizeof in);
  int16_t out[4] = {};
  ASSERT_EQ(BASS_ChannelGetData(s, out, sizeof out), sizeof out);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], in[i]);
  float f[4] = {};
  ASSERT_EQ(BASS_ChannelGetData(s, f, sizeof f | BASS_DATA_FLOAT), sizeof f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(f[i], float(in[4 + i]) / 32768.0f);
  BASS_StreamFree(s);
}

TEST_F(BassChannelApi, StaleAndForeignHandles_Give5) {
  HSTREAM s = makePush(44100, 2);
  ASSERT_TRUE(BASS_StreamFree(s));
  HSTREAM fx = 0;
  {
    HSTREAM t = makePush(44100, 2);
    fx = BASS_ChannelSetFX(t, BASS_FX_VOLUME, 0);
    BASS_StreamFree(t);
  }
  const DWORD handles[] = {s, 0, 0xFFFFFFFFu, 0x12345678u, fx};
  for (DWORD h : handles) {
    SCOPED_TRACE(h);
    float buf[8];
    BASS_CHANNELINFO info;
    EXPECT_EQ(BASS_ChannelGetData(h, buf, sizeof buf), DWORD(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_StreamPutData(h, buf, sizeof buf), DWORD(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(BASS_ChannelGetInfo(h, &info));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(BASS_StreamFree(h));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_ChannelFlags(h, 0, 0), DWORD(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(h, 1.0), QWORD(-1));
    EXPECT_EQ(BASS_Split_StreamGetSplits(h, nullptr, 0), DWORD(-1));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(BASS_ChannelLock(h, TRUE));
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  }
}

TEST_F(BassChannelApi, ErrorCode_IsPerThread) {
  EXPECT_EQ(makePush(44100, 0), 0u);
  ASSERT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FORMAT);
  int other = -2;
  std::thread([&] {
    BASS_StreamFree(0x1234u);
    other = BASS_ErrorGetCode();
  }).join();
  EXPECT_EQ(other, BASS_ERROR_HANDLE);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FORMAT);
}

TEST_F(BassChannelApi, StaleHandleGives5FromAnotherThreadWhileAPullRuns) {
  // A DSP on the pulled channel holds the pull (and so the graph) open until
  // the other thread has made its calls.
  HSTREAM pulled = makePush(44100, 2);
  HSTREAM gone = makePush(44100, 2);
  BASS_StreamFree(gone);
  put(pulled, frames(256, 2, ramp));
  struct Gate {
    std::atomic<int> stage{0};
  } gate;
  auto dsp = [](HDSP, DWORD, void*, DWORD, void* user) {
    auto* g = static_cast<Gate*>(user);
    g->stage.store(1);
    while (g->stage.load() != 2) std::this_thread::yield();
  };
  BASS_ChannelSetDSP(pulled, dsp, &gate, 0);
  std::thread puller([&] { pull(pulled, 256, 2); });
  while (gate.stage.load() != 1) std::this_thread::yield();
  int dataError = 0, putError = 0;
  DWORD dataResult = 0, liveResult = 1;
  std::thread other([&] {
    float buf[16];
    dataResult = BASS_ChannelGetData(gone, buf, sizeof buf);
    dataError = BASS_ErrorGetCode();
    BASS_StreamPutData(gone, buf, sizeof buf);
    putError = BASS_ErrorGetCode();
    liveResult = BASS_ChannelGetData(pulled, buf, sizeof buf);  // busy: nothing now, no wait
  });
  other.join();
  gate.stage.store(2);
  puller.join();
  EXPECT_EQ(dataResult, DWORD(-1));
  EXPECT_EQ(dataError, BASS_ERROR_HANDLE);
  EXPECT_EQ(putError, BASS_ERROR_HANDLE);
  EXPECT_EQ(liveResult, 0u);
  BASS_StreamFree(pulled);
}

TEST_F(BassChannelApi, Seconds2Bytes_SaturatesHugeAndInfiniteTimes) {
  HSTREAM s = makePush(48000, 2);  // 8 bytes a frame
  struct Case {
    double seconds;
    QWORD bytes;
  } cases[] = {
      {1.0, 384000},
      {-3.0, 0},
      {std::nan(""), 0},
      {1e300, QWORD(std::floor(9.2e18 / 8)) * 8},
      {HUGE_VAL, QWORD(std::floor(9.2e18 / 8)) * 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(BASS_ChannelSeconds2Bytes(s, c.seconds), c.bytes);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_OK);
  }
  BASS_StreamFree(s);
}

TEST_F(BassChannelApi, GetData_NullBufferIsAnErrorAlsoWhileAPullRuns) {
  HSTREAM s = makePush(44100, 2);
  EXPECT_EQ(BASS_ChannelGetData(s, nullptr, 64), DWORD(-1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  EXPECT_EQ(BASS_ChannelGetData(s, nullptr, BASS_DATA_AVAILABLE), 0u);  // asking needs no buffer
  // A DSP holds a pull of another channel open: the graph is busy.
  HSTREAM held = makePush(44100, 2);
  put(held, frames(64, 2, ramp));
  std::atomic<int> stage{0};
  auto dsp = [](HDSP, DWORD, void*, DWORD, void* user) {
    auto* st = static_cast<std::atomic<int>*>(user);
    st->store(1);
    while (st->load() != 2) std::this_thread::yield();
  };
  BASS_ChannelSetDSP(held, dsp, &stage, 0);
  std::thread puller([&] { pull(held, 64, 2); });
  while (stage.load() != 1) std::this_thread::yield();
  DWORD result = 0;
  int error = 0;
  std::thread([&] {
    result = BASS_ChannelGetData(s, nullptr, 64);
    error = BASS_ErrorGetCode();
  }).join();
  stage.store(2);
  puller.join();
  EXPECT_EQ(result, DWORD(-1));
  EXPECT_EQ(error, BASS_ERROR_ILLPARAM);
  BASS_StreamFree(held);
  BASS_StreamFree(s);
}

TEST_F(BassChannelApi, GetData_ThatCannotRunSkipsItsFramesOnTheNextPull) {
  // A pull that missed the graph loses its block, not the timing: the next
  // pull starts where the missed one would have ended.
  HSTREAM s = makePush(44100, 1);
  HSTREAM held = makePush(44100, 1);
  put(s, frames(300, 1, [](uint32_t f, uint32_t) { return float(f); }));
  put(held, frames(16, 1, ramp));
  std::atomic<int> stage{0};
  auto dsp = [](HDSP, DWORD, void*, DWORD, void* user) {
    auto* st = static_cast<std::atomic<int>*>(user);
    st->store(1);
    while (st->load() != 2) std::this_thread::yield();
  };
  BASS_ChannelSetDSP(held, dsp, &stage, 0);
  std::thread puller([&] { pull(held, 16, 1); });
  while (stage.load() != 1) std::this_thread::yield();
  DWORD missed = 1;
  std::thread([&] {
    float buf[100];
    missed = BASS_ChannelGetData(s, buf, sizeof buf);
  }).join();
  stage.store(2);
  puller.join();
  EXPECT_EQ(missed, 0u);
  auto next = pull(s, 50, 1);
  ASSERT_EQ(next.size(), 50u);
  EXPECT_EQ(next[0], 100.0f);
  BASS_StreamFree(held);
  BASS_StreamFree(s);
}

TEST_F(BassChannelApi, GetLevelEx_GivesTheLevelsOfTheNewestBlocksPulled_AndReadsNothing) {
  HSTREAM s = makePush(1000, 2);
  // 50 frames at 0.25/-0.5, then 50 frames at 0.75/0.125.
  auto a = frames(50, 2, [](uint32_t, uint32_t c) { return c ? -0.5f : 0.25f; });
  auto b = frames(50, 2, [](uint32_t, uint32_t c) { return c ? 0.125f : 0.75f; });
  put(s, a);
  put(s, b);
  float levels[2] = {1.0f, 1.0f};
  ASSERT_TRUE(BASS_ChannelGetLevelEx(s, levels, 0.05f, 0));  // nothing pulled yet
  EXPECT_EQ(levels[0], 0.0f);
  EXPECT_EQ(levels[1], 0.0f);
  EXPECT_EQ(BASS_StreamPutData(s, nullptr, 0), 100u * 8);  // the query took nothing
  ASSERT_EQ(pull(s, 50, 2).size(), 100u);
  ASSERT_TRUE(BASS_ChannelGetLevelEx(s, levels, 0.05f, 0));  // 50 frames at 1 kHz
  EXPECT_EQ(levels[0], 0.25f);
  EXPECT_EQ(levels[1], 0.5f);
  EXPECT_EQ(BASS_StreamPutData(s, nullptr, 0), 50u * 8);
  ASSERT_EQ(pull(s, 50, 2).size(), 100u);
  float mono = 0;
  ASSERT_TRUE(BASS_ChannelGetLevelEx(s, &mono, 0.05f, BASS_LEVEL_MONO));
  EXPECT_EQ(mono, 0.75f);
  // Over both blocks: the peaks of both, and the root mean square of all 100 frames.
  ASSERT_TRUE(BASS_ChannelGetLevelEx(s, levels, 0.1f, 0));
  EXPECT_EQ(levels[0], 0.75f);
  EXPECT_EQ(levels[1], 0.5f);
  ASSERT_TRUE(BASS_ChannelGetLevelEx(s, levels, 0.1f, BASS_LEVEL_RMS));
  EXPECT_NEAR(levels[0], std::sqrt((0.25 * 0.25 + 0.75 * 0.75) / 2), 1e-6);
  EXPECT_NEAR(levels[1], std::sqrt((0.5 * 0.5 + 0.125 * 0.125) / 2), 1e-6);
  EXPECT_FALSE(BASS_ChannelGetLevelEx(s, levels, 2.0f, 0));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
  // A channel no longer read goes quiet: blocks older than the span (plus a
  // slow device's period) no longer count.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(BASS_ChannelGetLevelEx(s, levels, 0.1f, 0));
  EXPECT_EQ(levels[0], 0.0f);
  EXPECT_EQ(levels[1], 0.0f);
  BASS_StreamFree(s);
}

TEST_F(BassChannelApi, GetLevelEx_OfASplitNoOneReads_IsThatOfWhatItsSourceDelivered) {
  HSTREAM s = makePush(1000, 2);
  HSTREAM master = BASS_Split_StreamCreate(s, BASS_STREAM_DECODE, nullptr);
  const int swapped[3] = {1, 0, -1};
  HSTREAM meter = BASS_Split_StreamCreate(s, BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, swapped);
  ASSERT_NE(master, 0u);
  ASSERT_NE(meter, 0u);
  put(s, frames(50, 2, [](uint32_t f, uint32_t c) { return c ? -0.5f : (f == 7 ? 0.9f : 0.25f); }));
  ASSERT_EQ(pull(master, 50, 2).size(), 100u);
  float levels[2] = {};
  ASSERT_TRUE(BASS_ChannelGetLevelEx(meter, levels, 0.05f, 0));
  EXPECT_EQ(levels[0], 0.5f);  // the map's first channel is the source's second
  EXPECT_EQ(levels[1], 0.9f);
  EXPECT_EQ(BASS_ChannelGetData(meter, nullptr, BASS_DATA_AVAILABLE), 50u * 8);  // still all there
  BASS_StreamFree(s);
}

TEST_F(BassChannelApi, ChannelLock_ReleasesOnlyWhatThisThreadTook) {
  HSTREAM a = makePush(44100, 2);
  // A failed lock (handle 0) followed by an unlock of a live handle releases nothing.
  EXPECT_FALSE(BASS_ChannelLock(0, TRUE));
  EXPECT_FALSE(BASS_ChannelLock(a, FALSE));
  // Lock, free, unlock by the stale value: the lock is released all the same.
  HSTREAM b = makePush(44100, 2);
  ASSERT_TRUE(BASS_ChannelLock(b, TRUE));
  ASSERT_TRUE(BASS_StreamFree(b));
  EXPECT_TRUE(BASS_ChannelLock(b, FALSE));
  // While this thread holds a lock, another thread's pull still runs: the
  // lock orders API callers, it never holds off a pull.
  ASSERT_TRUE(BASS_ChannelLock(a, TRUE));
  put(a, frames(16, 2, ramp));
  DWORD got = 1;
  std::thread([&] {
    float buf[32];
    got = BASS_ChannelGetData(a, buf, sizeof buf);
  }).join();
  EXPECT_EQ(got, 128u);
  EXPECT_TRUE(BASS_ChannelLock(a, FALSE));
  std::thread([&] {
    float buf[32];
    got = BASS_ChannelGetData(a, buf, sizeof buf);
  }).join();
  EXPECT_EQ(got, 0u);
  BASS_StreamFree(a);
}

TEST_F(BassChannelApi, DeviceCallbackCalls_NeverWaitForAnApiCallerHoldingTheGraph) {
  // The calls the mixer's device callbacks make on their real-time threads,
  // each run on a thread of its own while this one holds the graph lock: a
  // call that waited for the lock has not returned while it is held (the
  // deadline only bounds how long a failing run takes).
  HSTREAM s = makePush(48000, 2);
  put(s, frames(64, 2, ramp));
  struct Case {
    const char* name;
    std::function<bool()> call;
  };
  const Case cases[] = {
      {"GetInfo",
       [&] {
         BASS_CHANNELINFO info{};
         return BASS_ChannelGetInfo(s, &info) && info.freq == 48000 && info.chans == 2;
       }},
      {"PutData (ask)", [&] { return BASS_StreamPutData(s, nullptr, 0) == 64u * 8; }},
      {"Seconds2Bytes", [&] { return BASS_ChannelSeconds2Bytes(s, 1.0) == 48000u * 8; }},
      {"GetData",
       [&] {
         float buf[2 * 16];
         return BASS_ChannelGetData(s, buf, sizeof buf) == sizeof buf;
       }},
  };
  ASSERT_TRUE(BASS_ChannelLock(s, TRUE));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> returned{false};
    bool answered = false;
    std::thread t([&] {
      answered = c.call();
      returned.store(true);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!returned.load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool returnedWhileHeld = returned.load();
    if (!returnedWhileHeld) {
      EXPECT_TRUE(BASS_ChannelLock(s, FALSE));
    }
    t.join();
    EXPECT_TRUE(returnedWhileHeld) << "waited for the graph lock";
    EXPECT_TRUE(answered);
    if (!returnedWhileHeld) {
      ASSERT_TRUE(BASS_ChannelLock(s, TRUE));
    }
  }
  EXPECT_TRUE(BASS_ChannelLock(s, FALSE));
  // A freed handle gives the handle error without the lock too.
  BASS_StreamFree(s);
  BASS_CHANNELINFO info{};
  EXPECT_FALSE(BASS_ChannelGetInfo(s, &info));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  EXPECT_FALSE(BASS_ChannelGetInfo(0, &info));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}

TEST_F(BassChannelApi, Play_RefusesDecodingChannels) {
  HSTREAM s = makePush(44100, 2);
  EXPECT_FALSE(BASS_ChannelPlay(s, TRUE));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DECODE);
  BASS_StreamFree(s);
}

TEST_F(BassChannelApi, Play_OnNoSoundDeviceConsumesInRealTime) {
  HSTREAM s = makePush(44100, 2, BASS_SAMPLE_FLOAT);
  put(s, frames(441, 2, ramp));  // 10 ms
  ASSERT_TRUE(BASS_ChannelPlay(s, FALSE));
  EXPECT_EQ(BASS_ChannelIsActive(s), DWORD(BASS_ACTIVE_PLAYING));
  while (BASS_StreamPutData(s, nullptr, 0) != 0) std::this_thread::yield();
  ASSERT_TRUE(BASS_ChannelStop(s));
  EXPECT_EQ(BASS_ChannelIsActive(s), DWORD(BASS_ACTIVE_STOPPED));
  BASS_StreamFree(s);
}
