/*
 * Exercises the driver-string cleaner, the no-sound device family and the per-kind family
 * registry, with no audio hardware needed. The device calls back on a thread of its own while the
 * test thread polls, so what the callback records is kept in atomics. A device is opened stopped,
 * runs between start() and stop(), and must make no further call once stop() has returned.
 */
#include "detail/DeviceDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pbd = platform::bass::detail;

namespace {

class CountingCallback : public pbd::DeviceCallback {
public:
  // Fills frames * channels samples, so `channels` must equal the opened output count (2 in both).
  // `calls` is raised last: a test that has seen the count go up also sees the stores made before
  // it.
  void process(const float* input, float* output, uint32_t frames) noexcept override {
    lastFrames.store(frames);
    if (output) {
      for (uint32_t i = 0; i < frames * channels; ++i) output[i] = 0.25f;
    }
    sawInput.store(input != nullptr);
    calls.fetch_add(1);
  }
  uint32_t channels = 2;
  std::atomic<int> calls{0};
  std::atomic<uint32_t> lastFrames{0};
  std::atomic<bool> sawInput{false};
};

}  // namespace

TEST(DeviceDriver, SanitizeDriverString_RemovesIniSpecials) {
  // '=', '[' and ']' become '_' wherever they stand, but ';' only in first place: ";front" changes
  // and "a;b" does not.
  struct Case { const char* raw; const char* expected; };
  const Case cases[] = {
      {"hw:CARD=PCH,DEV=0", "hw:CARD_PCH,DEV_0"},
      {";front", "_front"},
      {"a;b", "a;b"},
      {"[x]", "_x_"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    EXPECT_EQ(pbd::sanitizeDriverString(c.raw), c.expected);
  }
}

TEST(DeviceDriver, NoSound_ListsOneDevicePerDirection) {
  auto family = pbd::makeNoSoundFamily();
  auto outs = family->listDevices(false);
  auto ins = family->listDevices(true);
  ASSERT_EQ(outs.size(), 1u);
  ASSERT_EQ(ins.size(), 1u);
  EXPECT_EQ(ins[0].flags & pbd::kDeviceInput, pbd::kDeviceInput);
  EXPECT_EQ(outs[0].flags & pbd::kDeviceInput, 0u);
  EXPECT_EQ(outs[0].flags & pbd::kDeviceInit, 0u);
}

TEST(DeviceDriver, NoSound_UnknownDriverGives23) {
  auto family = pbd::makeNoSoundFamily();
  CountingCallback cb;
  int error = 0;
  EXPECT_EQ(family->open("missing", false, {}, cb, error), nullptr);
  EXPECT_EQ(error, 23);
}

TEST(DeviceDriver, NoSound_CallsProcessUntilStopped) {
  auto family = pbd::makeNoSoundFamily();
  CountingCallback cb;
  pbd::OpenRequest req;
  req.rate = 48000;
  req.outputChannels = 2;
  req.periodSeconds = 0.001;
  // Starts at -1 so that the 0 expected below must have been written by open().
  int error = -1;
  auto dev = family->open("nosound", false, req, cb, error);
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(dev->format().rate, 48000u);
  EXPECT_EQ(dev->format().outputChannels, 2u);
  // 48000 frames/s * 0.001 s = 48 frames a period.
  EXPECT_EQ(dev->format().periodFrames, 48u);
  EXPECT_EQ(cb.calls.load(), 0);  // created stopped
  ASSERT_EQ(dev->start(), 0);
  while (cb.calls.load() < 3) std::this_thread::yield();
  dev->stop();
  // Read only after stop() has returned; the 5 ms sleep then spans about five 1 ms periods, enough
  // for a thread still running to show itself.
  const int after = cb.calls.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(cb.calls.load(), after);  // no call after stop() returned
  EXPECT_EQ(cb.lastFrames.load(), 48u);
  EXPECT_FALSE(cb.sawInput.load());
}

TEST(DeviceDriver, Registry_ReplacesFamilyOfKind) {
  pbd::registerDeviceFamily(pbd::DeviceFamilyKind::Asio, pbd::makeNoSoundFamily());
  pbd::DeviceFamily* f = pbd::deviceFamily(pbd::DeviceFamilyKind::Asio);
  ASSERT_NE(f, nullptr);
  EXPECT_STREQ(f->familyName(), "No sound");
  // Registering null empties the slot, so later tests in this process don't find the no-sound
  // family under this kind.
  pbd::registerDeviceFamily(pbd::DeviceFamilyKind::Asio, nullptr);
  EXPECT_EQ(pbd::deviceFamily(pbd::DeviceFamilyKind::Asio), nullptr);
}
