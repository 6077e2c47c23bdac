// Devices: numbering, per-thread selection, a fake family driven by hand.
#include "../BassTestSupport.h"

#include "detail/DeviceDriver.h"

#include <thread>

namespace pbd = platform::bass::detail;
using namespace bass_test;

namespace {

// Declared ahead because the family keeps a pointer to the device, while open() builds one and so
// has to be defined after FakeDevice is complete.
struct FakeDevice;
struct FakeFamily final : pbd::DeviceFamily {
  std::vector<pbd::DeviceDescription> outs, ins;
  // Borrowed pointer to the most recently opened device, which belongs to the caller of open().
  // The device's destructor clears it, so null here means that the latest device is gone.
  FakeDevice* last = nullptr;
  int opens = 0;
  const char* familyName() const override { return "fake"; }
  // Hands out a copy of the current lists on each call, so a test can plug or unplug a device by
  // editing outs or ins.
  std::vector<pbd::DeviceDescription> listDevices(bool input) override { return input ? ins : outs; }
  std::unique_ptr<pbd::OpenDevice> open(const std::string& driver, bool input,
                                        const pbd::OpenRequest& request,
                                        pbd::DeviceCallback& callback, int& error) override;
};

struct FakeDevice final : pbd::OpenDevice {
  pbd::DeviceFormat fmt;
  pbd::DeviceCallback* callback = nullptr;
  bool started = false;
  FakeFamily* family = nullptr;
  ~FakeDevice() override {
    // An older device that dies after a newer one was opened must leave the newer one's entry
    // alone. The family has to outlive its devices, as this reads through it.
    if (family && family->last == this) family->last = nullptr;
  }
  pbd::DeviceFormat format() const override { return fmt; }
  int start() override {
    started = true;
    return 0;
  }
  void stop() override { started = false; }
};

std::unique_ptr<pbd::OpenDevice> FakeFamily::open(const std::string& driver, bool input,
                                                  const pbd::OpenRequest& request,
                                                  pbd::DeviceCallback& callback, int& error) {
  const auto& list = input ? ins : outs;
  // Devices are matched by driver string, not by name or position. The error is written only when
  // nothing matches.
  for (const auto& d : list) {
    if (d.driver != driver) continue;
    auto dev = std::make_unique<FakeDevice>();
    // A requested rate of 0 means no preference and gives 48000; a request for 44100 is kept as it
    // is.
    dev->fmt.rate = request.rate ? request.rate : 48000;
    dev->fmt.outputChannels = input ? 0 : 2;
    dev->fmt.inputChannels = input ? request.inputChannels : 0;
    dev->fmt.periodFrames = 64;
    // Only stored: no thread runs behind the fake, so a block moves when a test calls process()
    // itself.
    dev->callback = &callback;
    dev->family = this;
    last = dev.get();
    ++opens;
    return dev;
  }
  error = BASS_ERROR_DEVICE;
  return nullptr;
}

FakeFamily* gFamily = nullptr;

class BassDeviceApi : public ::testing::Test {
protected:
  // Runs once for the suite, so the tests share one family and whatever device state an earlier
  // test leaves behind.
  static void SetUpTestSuite() {
    auto f = std::make_unique<FakeFamily>();
    // Outputs are numbered after "No sound" at 0: "Speakers" becomes 1, "Headset" 2, and 3 is the
    // first number out of range.
    f->outs = {{"Speakers", "hw:CARD_A", pbd::kDeviceEnabled | pbd::kDeviceDefault, 0, 2, 48000},
               {"Headset", "hw:CARD_B", pbd::kDeviceEnabled, 0, 2, 44100}};
    f->ins = {{"Mic", "mic", pbd::kDeviceEnabled | pbd::kDeviceInput, 2, 0, 48000}};
    // Must be taken before the move below, which leaves f empty. The registry then owns the
    // family.
    gFamily = f.get();
    pbd::registerDeviceFamily(pbd::DeviceFamilyKind::DirectSound, std::move(f));
  }
};

}  // namespace

TEST_F(BassDeviceApi, ListsNoSoundThenFamilyOutputsFromOne) {
  BASS_DEVICEINFO info{};
  ASSERT_TRUE(BASS_GetDeviceInfo(0, &info));
  EXPECT_STREQ(info.name, "No sound");
  ASSERT_TRUE(BASS_GetDeviceInfo(1, &info));
  EXPECT_STREQ(info.driver, "hw:CARD_A");
  EXPECT_EQ(info.flags & (BASS_DEVICE_ENABLED | BASS_DEVICE_DEFAULT),
            DWORD(BASS_DEVICE_ENABLED | BASS_DEVICE_DEFAULT));
  ASSERT_TRUE(BASS_GetDeviceInfo(2, &info));
  EXPECT_STREQ(info.name, "Headset");
  EXPECT_FALSE(BASS_GetDeviceInfo(3, &info));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
  // Recording devices count from 0, with no silent entry in front, so the single "Mic" makes 1
  // already invalid.
  ASSERT_TRUE(BASS_RecordGetDeviceInfo(0, &info));
  EXPECT_STREQ(info.name, "Mic");
  EXPECT_FALSE(BASS_RecordGetDeviceInfo(1, &info));
}

TEST_F(BassDeviceApi, NumbersStayWhenADeviceVanishes) {
  BASS_DEVICEINFO info{};
  ASSERT_TRUE(BASS_GetDeviceInfo(2, &info));
  auto saved = gFamily->outs;
  gFamily->outs.erase(gFamily->outs.begin());  // "Speakers" unplugged
  // The missing device keeps number 1 and merely loses its enabled flag, so "Headset" stays at 2
  // instead of sliding down.
  ASSERT_TRUE(BASS_GetDeviceInfo(1, &info));
  EXPECT_STREQ(info.driver, "hw:CARD_A");
  EXPECT_EQ(info.flags & BASS_DEVICE_ENABLED, 0u);
  ASSERT_TRUE(BASS_GetDeviceInfo(2, &info));
  EXPECT_STREQ(info.driver, "hw:CARD_B");
  // The family is shared, so the list has to be put back for the tests that follow.
  gFamily->outs = saved;
  ASSERT_TRUE(BASS_GetDeviceInfo(1, &info));
  EXPECT_EQ(info.flags & BASS_DEVICE_ENABLED, DWORD(BASS_DEVICE_ENABLED));
}

TEST_F(BassDeviceApi, InitTwiceGives14_SetDeviceIsPerThread) {
  initNoSound();
  EXPECT_FALSE(BASS_Init(0, 44100, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
  // Device 2 exists but is not initialised, which gives a different code from 9, which does not
  // exist at all.
  EXPECT_FALSE(BASS_SetDevice(2));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  EXPECT_FALSE(BASS_SetDevice(9));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
  ASSERT_TRUE(BASS_Init(2, 44100, BASS_DEVICE_DSOUND, nullptr, nullptr));
  EXPECT_EQ(BASS_GetDevice(), 2u);
  // 99 matches no device, so the check below fails unless the thread really wrote its answer.
  DWORD other = 99;
  std::thread([&] {
    BASS_SetDevice(0);
    other = BASS_GetDevice();
  }).join();
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(BASS_GetDevice(), 2u);
  BASS_DEVICEINFO info{};
  BASS_GetDeviceInfo(2, &info);
  EXPECT_EQ(info.flags & BASS_DEVICE_INIT, DWORD(BASS_DEVICE_INIT));
  // Frees this thread's current device, 2; device 0 stays initialised and is selected again at the
  // end.
  ASSERT_TRUE(BASS_Free());
  EXPECT_FALSE(BASS_SetDevice(2));
  BASS_SetDevice(0);
}

TEST_F(BassDeviceApi, PlayingSplitRendersThroughTheDeviceCallback) {
  initNoSound();
  ASSERT_TRUE(BASS_Init(1, 48000, BASS_DEVICE_DSOUND, nullptr, nullptr));
  FakeDevice* dev = gFamily->last;
  ASSERT_NE(dev, nullptr);
  EXPECT_TRUE(dev->started);
  // The output's graph: a decoding mixer, and a playing split of it on device 1.
  HSTREAM mix = BASS_Mixer_StreamCreate(48000, 2, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE | 0x3000);
  HSTREAM play = BASS_Split_StreamCreate(mix, 0, nullptr);
  ASSERT_NE(play, 0u);
  HSTREAM src = makePush(48000, 2);
  BASS_Mixer_StreamAddChannel(mix, src, 0x12000);
  put(src, frames(40, 2, ramp));
  ASSERT_TRUE(BASS_ChannelPlay(play, TRUE));
  // The filler tells samples the callback left untouched from silence it wrote.
  std::vector<float> block(64 * 2, -9.0f);
  // Asks for 64 frames when 40 are queued: frames 0 to 39 carry the ramp and 40 to 63 must be
  // zero.
  dev->callback->process(nullptr, block.data(), 64);
  for (uint32_t f = 0; f < 64; ++f) {
    EXPECT_EQ(block[f * 2], f < 40 ? ramp(f, 0) : 0.0f) << f;  // underrun: silence
    EXPECT_EQ(block[f * 2 + 1], f < 40 ? ramp(f, 1) : 0.0f) << f;
  }
  // While another thread holds the graph (BASS_ChannelLock), the device still
  // renders its block in full: the graph lock never holds off the audio side.
  put(src, frames(64, 2, ramp));
  ASSERT_TRUE(BASS_ChannelLock(mix, TRUE));
  std::fill(block.begin(), block.end(), -9.0f);
  // Rendering runs on a second thread because this one holds the lock. If it waited for the graph,
  // the join would hang, since the unlock comes only afterwards.
  std::thread([&] { dev->callback->process(nullptr, block.data(), 64); }).join();
  ASSERT_TRUE(BASS_ChannelLock(mix, FALSE));
  for (uint32_t f = 0; f < 64; ++f) {
    ASSERT_EQ(block[f * 2], ramp(f, 0)) << f;
    ASSERT_EQ(block[f * 2 + 1], ramp(f, 1)) << f;
  }
  BASS_SetDevice(1);
  ASSERT_TRUE(BASS_Free());  // frees device 1's channels (the mixer was made on it)
  BASS_CHANNELINFO info;
  EXPECT_FALSE(BASS_ChannelGetInfo(play, &info));
  BASS_SetDevice(0);
  BASS_StreamFree(src);
}

TEST_F(BassDeviceApi, RecordStartFeedsAPulledChannel) {
  EXPECT_FALSE(BASS_RecordStart(48000, 2, BASS_SAMPLE_FLOAT, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  ASSERT_TRUE(BASS_RecordInit(0));
  EXPECT_FALSE(BASS_RecordInit(0));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
  ASSERT_TRUE(BASS_RecordSetDevice(0));
  EXPECT_FALSE(BASS_RecordSetInput(0, BASS_INPUT_OFF, -1));  // no input lines: the loop ends at once
  HRECORD rec = BASS_RecordStart(48000, 2, BASS_SAMPLE_FLOAT, nullptr, nullptr);
  ASSERT_NE(rec, 0u);
  FakeDevice* dev = gFamily->last;
  ASSERT_NE(dev, nullptr);
  EXPECT_TRUE(dev->started);
  auto block = frames(64, 2, ramp);
  // Captured audio goes in through the first argument. It arrives before the split exists, so the
  // recording channel has to hold it until the pull.
  dev->callback->process(block.data(), nullptr, 64);
  HSTREAM split = BASS_Split_StreamCreate(rec, BASS_STREAM_DECODE, nullptr);
  EXPECT_EQ(pull(split, 64, 2), block);  // the queued capture comes through a split
}

TEST_F(BassDeviceApi, RecordFreeEndsItsChannel) {
  // Continues the recording of the test before when run in order; stands alone too.
  if (BASS_RecordSetDevice(0)) {
    ASSERT_TRUE(BASS_RecordFree());
  }
  EXPECT_FALSE(BASS_RecordSetDevice(0));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
}

TEST_F(BassDeviceApi, InitMinusOnePicksTheDefaultOutput) {
  ASSERT_TRUE(BASS_Init(-1, 44100, BASS_DEVICE_DSOUND, nullptr, nullptr)) << BASS_ErrorGetCode();
  EXPECT_EQ(BASS_GetDevice(), 1u);  // "Speakers" carries the default flag
  ASSERT_NE(gFamily->last, nullptr);
  EXPECT_EQ(gFamily->last->fmt.rate, 44100u);
  ASSERT_TRUE(BASS_Free());
  // Null through the fake's destructor, which shows that BASS_Free destroyed the device and did
  // not merely stop it.
  EXPECT_EQ(gFamily->last, nullptr);  // the open device was released
  EXPECT_FALSE(BASS_Init(7, 44100, 0, nullptr, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_DEVICE);
  BASS_SetDevice(0);
}
