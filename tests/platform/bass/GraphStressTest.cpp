// Graph changes on one thread while others pull and push: no deadlock, no
// crash, no data race (run under ASan here, and under TSan by hand).
#include "BassTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

using namespace bass_test;

TEST(GraphStress, ChangesWhilePullingAndPushing) {
  initNoSound();
  double seconds = 10.0;
  if (const char* e = std::getenv("LMX_BASS_STRESS_SECONDS")) seconds = std::atof(e);

  HSTREAM out = BASS_Mixer_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE | 0x3000);
  HSTREAM deviceSplit = BASS_Split_StreamCreate(out, BASS_STREAM_DECODE, nullptr);
  BASS_ChannelSetAttribute(out, BASS_ATTRIB_MIXER_THREADS, 3);
  constexpr int kInputs = 4;
  std::atomic<HSTREAM> inputs[kInputs];
  for (auto& in : inputs) in.store(makePush(44100, 2));

  std::atomic<bool> stop{false};
  std::atomic<long> pulls{0}, pushes{0}, stalePushes{0}, changes{0};

  std::thread puller([&] {
    std::vector<float> buf(512 * 2);
    while (!stop.load()) {
      const DWORD got = BASS_ChannelGetData(deviceSplit, buf.data(), DWORD(buf.size() * 4));
      ASSERT_NE(got, DWORD(-1));
      float levels[2];
      BASS_ChannelGetLevelEx(out, levels, 0.001f, 0);
      pulls.fetch_add(1);
      // A device pulls once a period; a pull loop without pause would starve
      // the changing thread of the lock instead of testing the two together.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  });
  std::thread pusher([&] {
    auto block = frames(441, 2, [](uint32_t f, uint32_t c) { return float(std::sin(f * 0.01 + c)); });
    while (!stop.load()) {
      for (auto& in : inputs) {
        const HSTREAM h = in.load();
        const DWORD q = BASS_StreamPutData(h, block.data(), DWORD(block.size() * 4));
        if (q == DWORD(-1)) {
          EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
          stalePushes.fetch_add(1);
        } else if (q > 44100 * 8) {
          BASS_ChannelSetPosition(h, 0, BASS_POS_BYTE);
        }
        pushes.fetch_add(1);
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });

  std::mt19937 rng(7);
  std::vector<HSTREAM> routes;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const int what = int(rng() % 6);
    auto& slot = inputs[rng() % kInputs];
    if (what == 0) {
      // Replace an input: its splits and routes go with it.
      const HSTREAM old = slot.exchange(makePush(44100, 2));
      BASS_StreamFree(old);
    } else if (what == 1 || routes.size() < 3) {
      const HSTREAM in = slot.load();
      const DWORD n = BASS_Split_StreamGetSplits(in, nullptr, 0);
      const HSTREAM split = BASS_Split_StreamCreate(in, n == 0 ? BASS_STREAM_DECODE : BASS_STREAM_DECODE | BASS_SPLIT_SLAVE, nullptr);
      if (split && BASS_Mixer_StreamAddChannel(out, split, 0x12000)) {
        const BASS_MIXER_NODE nodes[] = {{0, 0.0f}, {BASS_ChannelSeconds2Bytes(out, 1.0), 1.0f}};
        BASS_Mixer_ChannelSetEnvelope(split, BASS_MIXER_ENV_VOL, nodes, 2);
        routes.push_back(split);
      }
    } else if (what == 2 && !routes.empty()) {
      const std::size_t i = rng() % routes.size();
      BASS_StreamFree(routes[i]);  // may already be gone with its input: error 5, no crash
      routes.erase(routes.begin() + std::ptrdiff_t(i));
    } else if (what == 3 && !routes.empty()) {
      const float m[4] = {float(rng() % 100) / 100, 0.1f, 0.2f, float(rng() % 100) / 100};
      BASS_Mixer_ChannelSetMatrixEx(routes[rng() % routes.size()], m, 0.05f);
    } else if (what == 4) {
      const HSTREAM in = slot.load();
      BASS_ChannelLock(in, TRUE);
      const HFX fx = BASS_ChannelSetFX(in, BASS_FX_BFX_PEAKEQ, -1);
      struct { int b; float bw, q, c, g; int ch; } p{0, 2.0f, 0.0f, 1000.0f, 6.0f, -1};
      BASS_FXSetParameters(fx, &p);
      BASS_ChannelLock(in, FALSE);
    } else {
      BASS_ChannelSetAttribute(out, BASS_ATTRIB_MIXER_THREADS, float(1 + rng() % 4));
    }
    changes.fetch_add(1);
    if (changes.load() % 64 == 0) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  stop.store(true);
  puller.join();
  pusher.join();
  EXPECT_GT(pulls.load(), 100);
  EXPECT_GT(pushes.load(), 100);
  EXPECT_GT(changes.load(), 50);
  for (auto& in : inputs) BASS_StreamFree(in.load());
  BASS_StreamFree(out);
  // The whole graph is gone: nothing was leaked into the mixer.
  EXPECT_FALSE(BASS_ChannelGetInfo(deviceSplit, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
}
