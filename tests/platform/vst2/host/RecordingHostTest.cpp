// The host callback finds the right handler, and the recording host answers
// like a plain 2.4 host while keeping every call.
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace platform::vst2::host {
namespace {

// MainOnlyModule.cpp returns null when the callback answers 0 for the version, so the bare
// callback has to say 2400 even before any handler exists.
TEST(HostCallback, WithoutHandlerOnlyTheVersionIsAnswered) {
  EXPECT_EQ(hostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
  for (VstInt32 op : {audioMasterAutomate, audioMasterGetTime, audioMasterCanDo,
                      audioMasterGetSampleRate}) {
    SCOPED_TRACE(op);
    EXPECT_EQ(hostCallback(nullptr, op, 0, 0, nullptr, 0.0f), 0);
  }
}

TEST(HostCallback, BoundEffectsReachTheirHandlerAndEntryCallsTheScope) {
  RecordingHost bound, entry;
  // Two different versions, neither of them the fallback 2400, so the number answered tells which
  // handler was reached.
  bound.config().version = 2301;
  entry.config().version = 2302;
  AEffect effect{};
  bindEffect(&effect, &bound);
  AEffect unbound{};
  {
    EntryScope scope(&entry);
    EXPECT_EQ(hostCallback(&effect, audioMasterVersion, 0, 0, nullptr, 0.0f), 2301);
    EXPECT_EQ(hostCallback(&unbound, audioMasterVersion, 0, 0, nullptr, 0.0f), 2302);
    EXPECT_EQ(hostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2302);
    // The scope belongs to this thread only.
    std::thread other([&] {
      EXPECT_EQ(hostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
      // The binding is found through the effect, not the thread, so it still answers 2301 where
      // the scope does not reach.
      EXPECT_EQ(hostCallback(&effect, audioMasterVersion, 0, 0, nullptr, 0.0f), 2301);
    });
    other.join();
  }
  EXPECT_EQ(hostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
  // The bound host took one call from each thread. The entry host took the unbound and the null
  // effect. The two calls answered with 2400 reached neither.
  EXPECT_EQ(bound.calls().size(), 2u);
  EXPECT_EQ(entry.calls().size(), 2u);
  bindEffect(&effect, nullptr);
  EXPECT_EQ(effect.resvd1, 0);
}

TEST(RecordingHost, AnswersFollowTheConfiguration) {
  RecordingHost host;
  host.config().sampleRate = 96000.0;
  host.config().blockSize = 128;
  host.config().processLevel = kVstProcessLevelOffline;
  host.config().canDo["offline"] = -1;
  AEffect e{};
  auto call = [&](VstInt32 op, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr) {
    return host.onHostCall(&e, op, index, value, ptr, 0.0f);
  };
  char text[65] = "sizeWindow";
  EXPECT_EQ(call(audioMasterGetSampleRate), 96000);
  EXPECT_EQ(call(audioMasterGetBlockSize), 128);
  EXPECT_EQ(call(audioMasterGetCurrentProcessLevel), kVstProcessLevelOffline);
  EXPECT_EQ(call(audioMasterCanDo, 0, 0, text), 1);
  // The same buffer is overwritten between calls. The records checked below still hold the earlier
  // words, which works only if the host copies the text during the call.
  std::strcpy(text, "offline");
  EXPECT_EQ(call(audioMasterCanDo, 0, 0, text), -1);
  std::strcpy(text, "somethingElse");
  EXPECT_EQ(call(audioMasterCanDo, 0, 0, text), 0);
  EXPECT_EQ(call(audioMasterCanDo), 0);
  EXPECT_EQ(call(audioMasterGetVendorString), 0);  // no buffer
  // The width travels in index and the height in value.
  EXPECT_EQ(call(audioMasterSizeWindow, 321, 123), 1);
  EXPECT_EQ(host.lastWidth(), 321);
  EXPECT_EQ(host.lastHeight(), 123);
  EXPECT_EQ(call(audioMasterOpenFileSelector), 0);

  const auto canDos = host.callsOf(audioMasterCanDo);
  // Three calls with text and one with a null pointer. The null one is recorded too.
  ASSERT_EQ(canDos.size(), 4u);
  EXPECT_EQ(canDos[0].text, "sizeWindow");
  EXPECT_EQ(canDos[1].text, "offline");
  EXPECT_EQ(canDos[1].answer, -1);
  // Calls answered with 0 count as well: three settings, four can-do questions, the vendor string,
  // the resize and the file selector make 10.
  EXPECT_EQ(host.calls().size(), 10u);
  host.clear();
  EXPECT_TRUE(host.calls().empty());
}

TEST(RecordingHost, RecordsCallsFromSeveralThreads) {
  RecordingHost host;
  AEffect e{};
  constexpr int kThreads = 4, kCalls = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kCalls; ++i) host.onHostCall(&e, audioMasterAutomate, t, 0, nullptr, 0.5f);
    });
  for (auto& t : threads) t.join();
  // 4 threads with 200 calls each must leave 800 records; an unguarded append could lose some. The
  // joins above come first, so nothing is still writing here.
  EXPECT_EQ(host.callsOf(audioMasterAutomate).size(), std::size_t{kThreads * kCalls});
}

}  // namespace
}  // namespace platform::vst2::host
